# The program in its real SDL window on a virtual X server, typed with real
# X key events; skipped when Xvfb or the X tools are missing.
add_test(NAME e2e_xvfb_window
    COMMAND sh ${CMAKE_SOURCE_DIR}/tests/e2e/xvfb_window.sh $<TARGET_FILE:kurvo>)
# Alone: its waits for the window manager and the window are real time.
set_tests_properties(e2e_xvfb_window PROPERTIES LABELS e2e SKIP_RETURN_CODE 77 TIMEOUT 180 RUN_SERIAL TRUE)
