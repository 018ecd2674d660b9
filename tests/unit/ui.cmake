# User interface toolkit: input, save areas, menus, dialogs, boxes, colours.
kurvo_test(ui_tests
    ${CMAKE_SOURCE_DIR}/tests/unit/ui_basics_test.cpp
    ${CMAKE_SOURCE_DIR}/tests/unit/ui_boxes_test.cpp
    ${CMAKE_SOURCE_DIR}/tests/unit/ui_input_test.cpp
    ${CMAKE_SOURCE_DIR}/tests/unit/ui_menu_test.cpp
    ${CMAKE_SOURCE_DIR}/tests/unit/ui_rows_compile_test.cpp
    ${CMAKE_SOURCE_DIR}/tests/unit/ui_savearea_test.cpp
)
