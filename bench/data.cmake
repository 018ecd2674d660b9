# Loading text and binary data files into the curve table.
kurvo_benchmark(data_bench ${CMAKE_SOURCE_DIR}/bench/data_bench.cpp)
