# The formula compiler and evaluator.
kurvo_benchmark(formula_bench ${CMAKE_SOURCE_DIR}/bench/formula_bench.cpp)
