# The help file and its viewer.
kurvo_test(help_tests ${CMAKE_SOURCE_DIR}/tests/unit/help_file_test.cpp)
add_dependencies(help_tests helpfile)
