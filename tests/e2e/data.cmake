# End-to-end runs of loading, the graphic file and discarding (tests/e2e/data/*.keys).
include(${CMAKE_CURRENT_LIST_DIR}/core.cmake)
kurvo_e2e_folder(data)
