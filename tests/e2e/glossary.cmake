# README.md's glossary against the text made from the menu and dialog tables.
add_test(NAME glossary
    COMMAND sh ${CMAKE_SOURCE_DIR}/tools/glossary.sh check $<TARGET_FILE:glossary> ${CMAKE_SOURCE_DIR}/README.md)
