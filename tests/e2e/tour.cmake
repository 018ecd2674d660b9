# The tours: every menu and dialog opened, every item's help page shown,
# the screen compared before and after each popup.
include(${CMAKE_CURRENT_LIST_DIR}/core.cmake)
kurvo_e2e_folder(tour)
