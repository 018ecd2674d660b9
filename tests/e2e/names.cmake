# End-to-end runs with file names that code page 437 cannot spell.
include(${CMAKE_CURRENT_LIST_DIR}/core.cmake)
kurvo_e2e_folder(names)
