# Application core: configuration file, command line, built-in pictures;
# and the main loop and info screen on the headless screen.
kurvo_test(core_test
    ${CMAKE_CURRENT_LIST_DIR}/core_config_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/core_cmdline_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/core_batch_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/core_logo_test.cpp
)
kurvo_test(core_screen_test
    ${CMAKE_CURRENT_LIST_DIR}/core_screen_test.cpp
)
# Running programs: the child process and the command around it.
kurvo_test(core_run_tests
    ${CMAKE_SOURCE_DIR}/tests/unit/core_run_test.cpp
)
