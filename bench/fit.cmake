# Every fit model on 512 and 16383 points (the formula benchmark has its own fragment).
kurvo_benchmark(fit_bench ${CMAKE_CURRENT_LIST_DIR}/fit_bench.cpp)
