# Curve table, data readers and files.
kurvo_test(data_tests
    ${CMAKE_SOURCE_DIR}/tests/unit/data_curves_test.cpp
    ${CMAKE_SOURCE_DIR}/tests/unit/data_reader_test.cpp
    ${CMAKE_SOURCE_DIR}/tests/unit/data_graphic_test.cpp
    ${CMAKE_SOURCE_DIR}/tests/unit/data_unidat_test.cpp
    ${CMAKE_SOURCE_DIR}/tests/unit/data_files_test.cpp
    ${CMAKE_SOURCE_DIR}/tests/unit/data_robust_test.cpp
    ${CMAKE_SOURCE_DIR}/tests/unit/data_hostile_test.cpp
    ${CMAKE_SOURCE_DIR}/tests/unit/data_filewrite_test.cpp
)
