# The framebuffer primitives under the plot and the popups.
kurvo_benchmark(platform_bench ${CMAKE_SOURCE_DIR}/bench/platform_bench.cpp)
