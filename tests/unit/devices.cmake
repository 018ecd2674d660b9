# Output devices: PostScript, PDF/SVG/PNG, HP-GL, printer, LaTeX, CAD, ports, output flow.
kurvo_test(devices_tests
    ${CMAKE_SOURCE_DIR}/tests/unit/devices_postscript_test.cpp
    ${CMAKE_SOURCE_DIR}/tests/unit/devices_cairo_test.cpp
    ${CMAKE_SOURCE_DIR}/tests/unit/devices_hpgl_test.cpp
    ${CMAKE_SOURCE_DIR}/tests/unit/devices_printer_test.cpp
    ${CMAKE_SOURCE_DIR}/tests/unit/devices_latex_test.cpp
    ${CMAKE_SOURCE_DIR}/tests/unit/devices_output_test.cpp
    ${CMAKE_SOURCE_DIR}/tests/unit/devices_publication_test.cpp
)
add_dependencies(devices_tests strokefonts)
