# One LaTeX picture of the program set by latex + dvips and by every PDF
# engine (pdflatex, lualatex, xelatex), compared pixel by pixel; skipped
# when the TeX tools are missing.
add_test(NAME e2e_latex_engines
    COMMAND sh ${CMAKE_SOURCE_DIR}/tests/e2e/latex/engines.sh $<TARGET_FILE:kurvo>)
set_tests_properties(e2e_latex_engines PROPERTIES
    ENVIRONMENT "KURVO_SOURCE_DIR=${CMAKE_SOURCE_DIR}" LABELS e2e SKIP_RETURN_CODE 77 TIMEOUT 300)
