# The help file kurvo.hlp (and kurvo286.hlp) from the texts under help/.
add_executable(helpbuild ${CMAKE_SOURCE_DIR}/tools/helpbuild.cpp ${CMAKE_SOURCE_DIR}/src/platform/cp437.cpp)
kurvo_warnings(helpbuild)
target_include_directories(helpbuild PRIVATE ${CMAKE_SOURCE_DIR}/src)
set_target_properties(helpbuild PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tools)
file(GLOB KURVO_HELP_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/help/*.txt)
list(SORT KURVO_HELP_SOURCES)
add_custom_command(
    OUTPUT ${KURVO_DATA_DIR}/kurvo.hlp ${KURVO_DATA_DIR}/kurvo286.hlp
    COMMAND helpbuild ${KURVO_DATA_DIR}/kurvo.hlp ${KURVO_HELP_SOURCES}
    COMMAND ${CMAKE_COMMAND} -E copy ${KURVO_DATA_DIR}/kurvo.hlp ${KURVO_DATA_DIR}/kurvo286.hlp
    DEPENDS helpbuild ${KURVO_HELP_SOURCES}
    COMMENT "Building the help file"
    VERBATIM)
add_custom_target(helpfile ALL DEPENDS ${KURVO_DATA_DIR}/kurvo.hlp ${KURVO_DATA_DIR}/kurvo286.hlp)
install(FILES ${KURVO_DATA_DIR}/kurvo.hlp ${KURVO_DATA_DIR}/kurvo286.hlp DESTINATION share/kurvo)
