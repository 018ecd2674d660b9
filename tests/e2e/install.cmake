# A staged install into a temporary prefix, run headless from there.
add_test(NAME e2e_install
    COMMAND sh ${CMAKE_SOURCE_DIR}/tests/e2e/install.sh ${CMAKE_BINARY_DIR} ${CMAKE_SOURCE_DIR})
set_tests_properties(e2e_install PROPERTIES LABELS e2e)
