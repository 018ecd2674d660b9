# The tours: every menu and dialog opened, every item's help page shown,
# the screen compared before and after each popup. The cases in tour/ are
# written by tour/make_tours.py; tour/pngsame.py compares the snapshots.
include(${CMAKE_CURRENT_LIST_DIR}/core.cmake)
kurvo_e2e_folder(tour)
