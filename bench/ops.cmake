# The spline and the low-pass filter over curves of 16383 points.
kurvo_benchmark(ops_bench ${CMAKE_SOURCE_DIR}/bench/ops_bench.cpp)
