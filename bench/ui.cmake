# Popups: saving and restoring the screen under a menu box.
kurvo_benchmark(ui_bench ${CMAKE_SOURCE_DIR}/bench/ui_bench.cpp)
