# End-to-end runs of the popups: every one closes without a trace.
include(${CMAKE_CURRENT_LIST_DIR}/core.cmake)
kurvo_e2e_folder(ui)
