# Fuzz targets of every reader of outside bytes (tests/fuzz/fuzz_*.cpp).
# Every build replays each target's stored inputs (tests/fuzz/<target>/) as
# an ordinary test; a build configured with -DKURVO_FUZZ=ON under clang
# (scripts/fuzz) also makes the libFuzzer programs fuzz_<target>.
set(KURVO_FUZZ_TARGETS
    textline textfile binary detect unidat graphicfile config strokefont helpfile pcx formula script)

foreach(target ${KURVO_FUZZ_TARGETS})
    set(source ${CMAKE_SOURCE_DIR}/tests/fuzz/fuzz_${target}.cpp)
    if(KURVO_FUZZ)
        add_executable(fuzz_${target} ${source})
        target_link_libraries(fuzz_${target} PRIVATE kurvo_all)
        target_include_directories(fuzz_${target} PRIVATE ${CMAKE_SOURCE_DIR}/tests/fuzz)
        target_link_options(fuzz_${target} PRIVATE -fsanitize=fuzzer)
    endif()
    add_executable(fuzz_replay_${target} ${source} ${CMAKE_SOURCE_DIR}/tests/fuzz/replay_main.cpp)
    kurvo_warnings(fuzz_replay_${target})
    target_link_libraries(fuzz_replay_${target} PRIVATE kurvo_all)
    target_include_directories(fuzz_replay_${target} PRIVATE ${CMAKE_SOURCE_DIR}/tests/fuzz)
    add_test(NAME fuzz_replay_${target}
        COMMAND fuzz_replay_${target} ${CMAKE_SOURCE_DIR}/tests/fuzz/corpus/${target})
    set_tests_properties(fuzz_replay_${target} PROPERTIES
        ENVIRONMENT "KURVOGRAPH=GD:HEADLESS" LABELS fuzz)
endforeach()
