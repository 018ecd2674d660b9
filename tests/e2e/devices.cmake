# End-to-end runs of the output commands: tests/e2e/devices/*.keys.
include(${CMAKE_CURRENT_LIST_DIR}/core.cmake)
kurvo_e2e_folder(devices)
