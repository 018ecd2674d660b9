# End-to-end runs of the scripted interface itself.
include(${CMAKE_CURRENT_LIST_DIR}/core.cmake)
kurvo_e2e_folder(script)
