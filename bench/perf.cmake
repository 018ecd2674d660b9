# The hot paths on the files of bench/data: text and binary load, redraw
# of what was loaded, the Gauss fit of D1 and D4.
kurvo_benchmark(perf_bench ${CMAKE_CURRENT_LIST_DIR}/perf_bench.cpp)
target_compile_definitions(perf_bench PRIVATE KURVO_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
# muparser beside the formula evaluator, only where libmuparser-dev is installed.
find_path(MUPARSER_INCLUDE_DIR muParser.h)
find_library(MUPARSER_LIBRARY muparser)
if(MUPARSER_INCLUDE_DIR AND MUPARSER_LIBRARY)
    add_executable(perf_muparser ${CMAKE_CURRENT_LIST_DIR}/perf_muparser.cpp)
    kurvo_warnings(perf_muparser)
    target_include_directories(perf_muparser PRIVATE ${MUPARSER_INCLUDE_DIR})
    target_link_libraries(perf_muparser PRIVATE ${MUPARSER_LIBRARY} benchmark::benchmark)
    add_dependencies(benchmarks perf_muparser)
endif()
