# The built-in 8x8 font, made from Debian's console-data fonts into
# generated/font8x8.inc, which the platform library compiles in.
find_package(ZLIB REQUIRED)
add_executable(font8x8 ${CMAKE_SOURCE_DIR}/tools/font8x8.cpp ${CMAKE_SOURCE_DIR}/src/platform/cp437.cpp)
kurvo_warnings(font8x8)
target_include_directories(font8x8 PRIVATE ${CMAKE_SOURCE_DIR}/src)
target_link_libraries(font8x8 PRIVATE ZLIB::ZLIB)
set_target_properties(font8x8 PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tools)
set(KURVO_CONSOLE_FONTS /usr/share/consolefonts CACHE PATH "Where the console-data fonts are")
add_custom_command(
    OUTPUT ${CMAKE_BINARY_DIR}/generated/font8x8.inc
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/generated
    COMMAND font8x8 ${CMAKE_BINARY_DIR}/generated/font8x8.inc ${KURVO_CONSOLE_FONTS}
    DEPENDS font8x8
    COMMENT "Making the built-in 8x8 font"
    VERBATIM)
add_custom_target(font8x8_table DEPENDS ${CMAKE_BINARY_DIR}/generated/font8x8.inc)
