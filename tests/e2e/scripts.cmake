# The scripts of scripts/, run on a small stand-in project.
add_test(NAME e2e_scripts_run
    COMMAND sh ${CMAKE_SOURCE_DIR}/tests/e2e/scripts_run.sh ${CMAKE_SOURCE_DIR})
set_tests_properties(e2e_scripts_run PROPERTIES LABELS e2e SKIP_RETURN_CODE 77 TIMEOUT 300)
