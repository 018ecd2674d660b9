# The hot paths on the files of bench/data: text and binary load, redraw
# of what was loaded, the Gauss fit of D1 and D4.
kurvo_benchmark(perf_bench ${CMAKE_CURRENT_LIST_DIR}/perf_bench.cpp)
target_compile_definitions(perf_bench PRIVATE KURVO_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
