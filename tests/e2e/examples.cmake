# The key scripts of examples/ run as they stand, one case each.
include(${CMAKE_CURRENT_LIST_DIR}/core.cmake)
kurvo_e2e_folder(examples)
# The commands in their comments, run from a stand-in repository.
add_test(NAME e2e_examples_commands
    COMMAND sh ${CMAKE_SOURCE_DIR}/tests/e2e/examples_commands.sh $<TARGET_FILE:kurvo> ${CMAKE_SOURCE_DIR})
set_tests_properties(e2e_examples_commands PROPERTIES LABELS e2e)
