# Reliability runs of the whole program: every bad input file loaded
# headless (tests/bad/), writers on a file system that runs full, memcheck.
add_test(NAME e2e_reliability_bad_input
    COMMAND sh ${CMAKE_SOURCE_DIR}/tests/e2e/reliability_bad.sh $<TARGET_FILE:kurvo>)
set_tests_properties(e2e_reliability_bad_input PROPERTIES
    ENVIRONMENT "KURVO_SOURCE_DIR=${CMAKE_SOURCE_DIR}" LABELS e2e)
add_test(NAME e2e_reliability_disk_full
    COMMAND sh ${CMAKE_SOURCE_DIR}/tests/e2e/reliability_full.sh $<TARGET_FILE:kurvo>)
set_tests_properties(e2e_reliability_disk_full PROPERTIES LABELS e2e SKIP_RETURN_CODE 77)
# valgrind cannot run a program built with AddressSanitizer.
if(NOT KURVO_SANITIZE)
    add_test(NAME e2e_reliability_memcheck
        COMMAND sh ${CMAKE_SOURCE_DIR}/tests/e2e/reliability_memcheck.sh $<TARGET_FILE:kurvo>)
    set_tests_properties(e2e_reliability_memcheck PROPERTIES
        ENVIRONMENT "KURVO_SOURCE_DIR=${CMAKE_SOURCE_DIR}" LABELS e2e SKIP_RETURN_CODE 77 TIMEOUT 900)
endif()
