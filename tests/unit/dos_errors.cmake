# Error texts and the floating-point capture.
kurvo_test(dos_errors_test
    ${CMAKE_CURRENT_LIST_DIR}/dos_errors_test.cpp
)
