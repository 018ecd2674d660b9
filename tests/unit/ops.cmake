# Curve operations, value transforms, search and statistics.
kurvo_test(ops_tests
    ${CMAKE_SOURCE_DIR}/tests/unit/ops_arithmetic_test.cpp
    ${CMAKE_SOURCE_DIR}/tests/unit/ops_transform_test.cpp
    ${CMAKE_SOURCE_DIR}/tests/unit/ops_search_test.cpp
    ${CMAKE_SOURCE_DIR}/tests/unit/ops_dialog_test.cpp
)
