# What `cmake --install` puts where: the programs in bin/, their data in
# share/kurvo (help files and stroke fonts, installed by their tools'
# fragments), the LaTeX style in share/texmf, the manual page for both
# programs, and the documentation with its pictures and the example files.
install(TARGETS kurvo kurvo286 RUNTIME DESTINATION bin)
install(FILES ${CMAKE_SOURCE_DIR}/doc/kurvo.1 DESTINATION share/man/man1)
# kurvo286 has no page of its own; man finds kurvo.1 through this one.
file(WRITE ${CMAKE_BINARY_DIR}/kurvo286.1 ".so man1/kurvo.1\n")
install(FILES ${CMAKE_BINARY_DIR}/kurvo286.1 DESTINATION share/man/man1)
install(FILES ${CMAKE_SOURCE_DIR}/README.md ${CMAKE_SOURCE_DIR}/LICENSE DESTINATION share/doc/kurvo)
# The README's pictures, at the same place relative to it as in the sources.
install(DIRECTORY ${CMAKE_SOURCE_DIR}/doc/screenshots DESTINATION share/doc/kurvo/doc
    FILES_MATCHING PATTERN "*.png")
# The example data and key scripts, but not what running Kurvo on them in
# place writes beside them (the same list as .gitignore); the one graphic
# file among the examples is installed by name.
install(DIRECTORY ${CMAKE_SOURCE_DIR}/examples/ DESTINATION share/doc/kurvo/examples
    PATTERN "make_examples.py" EXCLUDE
    PATTERN "*.ps" EXCLUDE PATTERN "*.eps" EXCLUDE PATTERN "*.tex" EXCLUDE
    PATTERN "*.plt" EXCLUDE PATTERN "*.scr" EXCLUDE PATTERN "*.prn" EXCLUDE
    PATTERN "*.pcx" EXCLUDE PATTERN "*.png" EXCLUDE PATTERN "*.krv" EXCLUDE
    PATTERN "kurvo.cfg" EXCLUDE PATTERN "trace*.txt" EXCLUDE)
install(FILES ${CMAKE_SOURCE_DIR}/examples/graphic.krv DESTINATION share/doc/kurvo/examples)
