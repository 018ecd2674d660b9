# What `cmake --install` puts where: the programs in bin/, their data in
# share/kurvo (help files and stroke fonts, installed by their tools'
# fragments), the LaTeX style in share/texmf, the manual page for both
# programs, and the documentation with the example files.
install(TARGETS kurvo kurvo286 RUNTIME DESTINATION bin)
install(FILES ${CMAKE_SOURCE_DIR}/doc/kurvo.1 DESTINATION share/man/man1)
# kurvo286 has no page of its own; man finds kurvo.1 through this one.
file(WRITE ${CMAKE_BINARY_DIR}/kurvo286.1 ".so man1/kurvo.1\n")
install(FILES ${CMAKE_BINARY_DIR}/kurvo286.1 DESTINATION share/man/man1)
install(FILES ${CMAKE_SOURCE_DIR}/README.md ${CMAKE_SOURCE_DIR}/LICENSE DESTINATION share/doc/kurvo)
install(DIRECTORY ${CMAKE_SOURCE_DIR}/examples/ DESTINATION share/doc/kurvo/examples
    PATTERN "make_examples.py" EXCLUDE)
