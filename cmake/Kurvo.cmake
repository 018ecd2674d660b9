# Helpers shared by every folder: the same warnings everywhere, one static
# library per folder of src/ that sees only the folders below it, and the
# test executables.

function(kurvo_warnings target)
    target_compile_options(${target} PRIVATE -Wall -Wextra)
    # Programmer mistakes are asserted; a build with the tests keeps the
    # asserts also where the build type defines NDEBUG (RelWithDebInfo).
    if(KURVO_TESTS)
        target_compile_options(${target} PRIVATE -UNDEBUG)
    endif()
    if(KURVO_SANITIZE)
        target_compile_options(${target} PRIVATE -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
        target_link_options(${target} PRIVATE -fsanitize=address,undefined)
    endif()
endfunction()

# kurvo_library(name FOLDER folder USES lower... SOURCES src...): the static
# library of one folder of src/. It sees only the headers of its own folder
# and of the folders it USES (each lower folder of the order in src/README.md):
# its include root build/layers/<folder>/ holds a link to each of them and
# nothing else, so an include of any other folder fails to compile. USES
# lists every lower folder the folder may reach, so the roots that come along
# through PUBLIC linking never add a forbidden one.
function(kurvo_library name)
    cmake_parse_arguments(K "" "FOLDER" "USES;SOURCES" ${ARGN})
    add_library(${name} STATIC ${K_SOURCES})
    kurvo_warnings(${name})
    set(root ${CMAKE_BINARY_DIR}/layers/${K_FOLDER})
    file(MAKE_DIRECTORY ${root})
    foreach(dir ${K_FOLDER} ${K_USES})
        if(NOT EXISTS ${root}/${dir})
            file(CREATE_LINK ${CMAKE_SOURCE_DIR}/src/${dir} ${root}/${dir} SYMBOLIC)
        endif()
    endforeach()
    target_include_directories(${name} PUBLIC ${root})
    foreach(dir ${K_USES})
        target_link_libraries(${name} PUBLIC kurvo_${dir})
    endforeach()
    # The include lines themselves are checked before anything compiles.
    add_dependencies(${name} check_layers)
    if(KURVO_SANITIZE)
        target_link_options(${name} INTERFACE -fsanitize=address,undefined)
    endif()
endfunction()

# kurvo_test(name src...): one GoogleTest executable, run by ctest from a
# fresh working directory below the build tree.
function(kurvo_test name)
    add_executable(${name} ${ARGN})
    kurvo_warnings(${name})
    target_link_libraries(${name} PRIVATE kurvo_all GTest::gtest GTest::gtest_main)
    # Tests may include any header of src/.
    target_include_directories(${name} BEFORE PRIVATE ${CMAKE_SOURCE_DIR}/src)
    target_compile_definitions(${name} PRIVATE
        KURVO_SOURCE_DIR="${CMAKE_SOURCE_DIR}" KURVO_BUILD_DIR="${CMAKE_BINARY_DIR}")
    add_test(NAME ${name} COMMAND ${name})
    set_tests_properties(${name} PROPERTIES ENVIRONMENT "KURVOGRAPH=GD:HEADLESS")
endfunction()
