# End-to-end runs of the fit and function commands.
include(${CMAKE_CURRENT_LIST_DIR}/core.cmake)
kurvo_e2e_folder(fit)
