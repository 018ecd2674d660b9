# Every e2e case and example run by the program of an earlier build and by
# this one, all outputs compared (tests/compare_outputs.sh). Only when the
# earlier program is named: -DKURVO_BEFORE=PATH or KURVO_BEFORE=PATH in the
# environment of cmake (the program or its build directory).
if(NOT KURVO_BEFORE AND DEFINED ENV{KURVO_BEFORE})
    set(KURVO_BEFORE "$ENV{KURVO_BEFORE}")
endif()
if(KURVO_BEFORE)
    add_test(NAME compare_outputs
        COMMAND sh ${CMAKE_SOURCE_DIR}/tests/compare_outputs.sh ${KURVO_BEFORE} $<TARGET_FILE:kurvo>)
    set_tests_properties(compare_outputs PROPERTIES
        ENVIRONMENT "KURVO_SOURCE_DIR=${CMAKE_SOURCE_DIR}" LABELS compare TIMEOUT 1800)
endif()
