# The ten stroke font files (TRIP.chr ... BOLD.chr) from Debian's Hershey
# fonts, written next to the programs (the default driver path).
add_executable(strokefont ${CMAKE_SOURCE_DIR}/tools/strokefont.cpp)
kurvo_warnings(strokefont)
set_target_properties(strokefont PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tools)
set(KURVO_HERSHEY_DIR /usr/share/hershey-fonts CACHE PATH "Directory of the Hershey .jhf fonts")
set(KURVO_STROKE_FONTS TRIP LITT SANS GOTH SCRI SIMP TSCR LCOM EURO BOLD)
set(KURVO_STROKE_FONT_FILES "")
foreach(font ${KURVO_STROKE_FONTS})
    list(APPEND KURVO_STROKE_FONT_FILES ${KURVO_DATA_DIR}/${font}.chr)
endforeach()
add_custom_command(
    OUTPUT ${KURVO_STROKE_FONT_FILES}
    COMMAND strokefont ${KURVO_HERSHEY_DIR} ${KURVO_DATA_DIR}
    DEPENDS strokefont
    COMMENT "Writing the stroke font files"
    VERBATIM)
add_custom_target(strokefonts ALL DEPENDS ${KURVO_STROKE_FONT_FILES})
install(FILES ${KURVO_STROKE_FONT_FILES} DESTINATION share/kurvo)

# Our emlines2 style for the LaTeX pictures, beside the programs and installed.
configure_file(${CMAKE_SOURCE_DIR}/tex/emlines2.sty ${KURVO_DATA_DIR}/emlines2.sty COPYONLY)
install(FILES ${CMAKE_SOURCE_DIR}/tex/emlines2.sty DESTINATION share/texmf/tex/latex/kurvo)
