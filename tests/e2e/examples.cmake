# The key scripts of examples/ run as they stand, one case each.
include(${CMAKE_CURRENT_LIST_DIR}/core.cmake)
kurvo_e2e_folder(examples)
