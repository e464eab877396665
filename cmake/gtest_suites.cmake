# One ctest test per GoogleTest suite of a test program, its tests run in one process: a
# sanitized process takes tens of milliseconds to start and end, more than most of our
# tests take to run. The suites are listed after each build of the program, as
# gtest_discover_tests lists tests, and named PREFIX/Suite.
#   kelv_gtest_suites(TARGET PREFIX name [FILTER gtest-filter] [LABELS ...])
function(kelv_gtest_suites target)
  cmake_parse_arguments(arg "" "PREFIX;FILTER" "LABELS" ${ARGN})
  if(NOT arg_FILTER)
    set(arg_FILTER "*")
  endif()
  set(list_file ${CMAKE_CURRENT_BINARY_DIR}/${target}_suites.cmake)
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -D PROGRAM=$<TARGET_FILE:${target}> -D FILTER=${arg_FILTER}
            "-D LABELS=${arg_LABELS}" -D PREFIX=${arg_PREFIX} -D WORKING_DIRECTORY=${CMAKE_CURRENT_BINARY_DIR}
            -D OUT=${list_file}
            -P ${CMAKE_SOURCE_DIR}/cmake/gtest_suites_list.cmake
    VERBATIM)
  set(include_file ${CMAKE_CURRENT_BINARY_DIR}/${target}_suites_include.cmake)
  file(WRITE ${include_file}
       "if(EXISTS \"${list_file}\")\n  include(\"${list_file}\")\n"
       "else()\n  add_test(${target}_NOT_BUILT ${target}_NOT_BUILT)\nendif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${include_file})
endfunction()
