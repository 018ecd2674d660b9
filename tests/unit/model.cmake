# Error texts and the floating-point capture.
kurvo_test(model_errors_test
    ${CMAKE_CURRENT_LIST_DIR}/model_errors_test.cpp
)
