# The batch command line: every extension, overwriting, failures and their
# exit codes, --set and --keys (tests/e2e/batch/batch.sh).
add_test(NAME e2e_batch
    COMMAND sh ${CMAKE_SOURCE_DIR}/tests/e2e/batch/batch.sh $<TARGET_FILE:kurvo>)
set_tests_properties(e2e_batch PROPERTIES LABELS e2e TIMEOUT 300)
