# End-to-end runs of the program: kurvo_e2e(NAME CASE) runs tests/e2e/CASE.keys
# through run_e2e.sh (see there for the .args, .setup, .expect and .check
# files beside it). Fragments of other areas that sort before this one
# include it first; it defines the function only once.
include_guard(GLOBAL)

function(kurvo_e2e name case)
    add_test(NAME e2e_${name}
        COMMAND sh ${CMAKE_SOURCE_DIR}/tests/e2e/run_e2e.sh $<TARGET_FILE:kurvo>
                ${CMAKE_SOURCE_DIR}/tests/e2e/${case})
    set_tests_properties(e2e_${name} PROPERTIES
        ENVIRONMENT "KURVO_SOURCE_DIR=${CMAKE_SOURCE_DIR}"
        LABELS e2e)
endfunction()

# Every case of a folder: kurvo_e2e_folder(core) adds tests/e2e/core/*.keys.
function(kurvo_e2e_folder folder)
    file(GLOB keys CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/e2e/${folder}/*.keys)
    list(SORT keys)
    foreach(k ${keys})
        get_filename_component(case ${k} NAME_WE)
        kurvo_e2e(${folder}_${case} ${folder}/${case})
    endforeach()
endfunction()

kurvo_e2e_folder(core)
