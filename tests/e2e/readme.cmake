# The key sequences the README teaches, typed as it writes them.
include(${CMAKE_CURRENT_LIST_DIR}/core.cmake)
kurvo_e2e_folder(readme)
