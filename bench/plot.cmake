# The redraw of full curve tables and the axis computation.
kurvo_benchmark(plot_bench ${CMAKE_SOURCE_DIR}/bench/plot_bench.cpp)
