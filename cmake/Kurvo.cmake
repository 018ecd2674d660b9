# Helpers shared by every folder: the same warnings everywhere, one static
# library per subsystem, and the test executables.

set(KURVO_SUBSYSTEMS "" CACHE INTERNAL "")

function(kurvo_warnings target)
    target_compile_options(${target} PRIVATE -Wall -Wextra)
    if(KURVO_SANITIZE)
        target_compile_options(${target} PRIVATE -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
        target_link_options(${target} PRIVATE -fsanitize=address,undefined)
    endif()
endfunction()

# kurvo_library(name src...): the static library of one subsystem folder.
# Subsystems call each other freely (the program is one whole), so every
# library may use every other; kurvo_link_subsystems() ties them together.
function(kurvo_library name)
    add_library(${name} STATIC ${ARGN})
    kurvo_warnings(${name})
    target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR}/src ${CMAKE_BINARY_DIR}/generated)
    if(KURVO_SANITIZE)
        target_link_options(${name} INTERFACE -fsanitize=address,undefined)
    endif()
    set(KURVO_SUBSYSTEMS ${KURVO_SUBSYSTEMS} ${name} CACHE INTERNAL "")
endfunction()

function(kurvo_link_subsystems)
    add_library(kurvo_all INTERFACE)
    foreach(lib ${KURVO_SUBSYSTEMS})
        foreach(other ${KURVO_SUBSYSTEMS})
            if(NOT lib STREQUAL other)
                target_link_libraries(${lib} PUBLIC ${other})
            endif()
        endforeach()
        target_link_libraries(kurvo_all INTERFACE ${lib})
        set_property(TARGET ${lib} PROPERTY LINK_INTERFACE_MULTIPLICITY 4)
    endforeach()
endfunction()

# kurvo_test(name src...): one GoogleTest executable, run by ctest from a
# fresh working directory below the build tree.
function(kurvo_test name)
    add_executable(${name} ${ARGN})
    kurvo_warnings(${name})
    target_link_libraries(${name} PRIVATE kurvo_all GTest::gtest GTest::gtest_main)
    target_compile_definitions(${name} PRIVATE
        KURVO_SOURCE_DIR="${CMAKE_SOURCE_DIR}" KURVO_BUILD_DIR="${CMAKE_BINARY_DIR}")
    add_test(NAME ${name} COMMAND ${name})
    set_tests_properties(${name} PROPERTIES ENVIRONMENT "KURVOGRAPH=GD:HEADLESS")
endfunction()
