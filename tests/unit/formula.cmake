# Formula compiler, evaluator and function plotting.
kurvo_test(formula_test
    ${CMAKE_CURRENT_LIST_DIR}/formula_compile_test.cpp
)
