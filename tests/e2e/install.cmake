# A staged install into a temporary prefix, run headless from there.
add_test(NAME e2e_install
    COMMAND sh ${CMAKE_SOURCE_DIR}/tests/e2e/install.sh ${CMAKE_BINARY_DIR} ${CMAKE_SOURCE_DIR})
set_tests_properties(e2e_install PROPERTIES LABELS e2e)
# The install rules on a stand-in tree with outputs among the examples.
add_test(NAME e2e_install_rules
    COMMAND sh ${CMAKE_SOURCE_DIR}/tests/e2e/install_rules.sh ${CMAKE_SOURCE_DIR})
set_tests_properties(e2e_install_rules PROPERTIES LABELS e2e TIMEOUT 300)
