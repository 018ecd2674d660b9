# Regression, nonlinear fits and the fit commands.
kurvo_test(fit_regression_test
    ${CMAKE_CURRENT_LIST_DIR}/fit_regression_test.cpp
)
kurvo_test(fit_nonlinear_test
    ${CMAKE_CURRENT_LIST_DIR}/fit_nonlinear_test.cpp
)
kurvo_test(fit_command_test
    ${CMAKE_CURRENT_LIST_DIR}/fit_command_test.cpp
)
