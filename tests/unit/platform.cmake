# The platform layer: graphics library, text, stroke fonts, the scripted
# interface and the keyboard and mouse emulation.
kurvo_test(platform_tests
    ${CMAKE_SOURCE_DIR}/tests/unit/platform_graph_test.cpp
    ${CMAKE_SOURCE_DIR}/tests/unit/platform_text_test.cpp
    ${CMAKE_SOURCE_DIR}/tests/unit/platform_strokefont_test.cpp
    ${CMAKE_SOURCE_DIR}/tests/unit/platform_input_test.cpp
    ${CMAKE_SOURCE_DIR}/tests/unit/platform_window_test.cpp
)
if(TARGET strokefonts)
    add_dependencies(platform_tests strokefonts)
endif()
