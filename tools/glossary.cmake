# The README's glossary from the menu and dialog tables (scripts/glossary
# rewrites it, the ctest glossary compares it).
add_executable(glossary ${CMAKE_SOURCE_DIR}/tools/glossary.cpp)
kurvo_warnings(glossary)
target_link_libraries(glossary PRIVATE kurvo_all)
target_include_directories(glossary BEFORE PRIVATE ${CMAKE_SOURCE_DIR}/src)
set_target_properties(glossary PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tools)
