# Output devices: PostScript, PDF/SVG/PNG, HP-GL and printer output of a full curve table.
kurvo_benchmark(devices_bench ${CMAKE_SOURCE_DIR}/bench/devices_bench.cpp)
target_compile_definitions(devices_bench PRIVATE KURVO_BUILD_DIR="${CMAKE_BINARY_DIR}")
add_dependencies(devices_bench strokefonts)
