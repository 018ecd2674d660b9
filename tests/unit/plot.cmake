# Plot settings, composer, screen device and cursor.
kurvo_test(plot_tests
    ${CMAKE_SOURCE_DIR}/tests/unit/plot_axes_test.cpp
    ${CMAKE_SOURCE_DIR}/tests/unit/plot_composer_test.cpp
    ${CMAKE_SOURCE_DIR}/tests/unit/plot_screen_test.cpp
    ${CMAKE_SOURCE_DIR}/tests/unit/plot_cursor_test.cpp
    ${CMAKE_SOURCE_DIR}/tests/unit/plot_axis_dialog_test.cpp
)
