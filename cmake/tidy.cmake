# clang-tidy over the program's sources (.clang-tidy): the target "tidy", which needs
# nothing else built, so ./test builds it beside the rest; a finding fails it. One stamp
# per source, so it checks again only the sources that changed, and all of them when a
# header or the configuration did.
find_program(KELV_CLANG_TIDY NAMES clang-tidy-16)
if(NOT KELV_CLANG_TIDY)
  message(FATAL_ERROR "KELV_TIDY needs clang-tidy-16: scripts/ensure-deps.sh test installs it")
endif()
file(GLOB_RECURSE tidy_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/*.cpp)
file(GLOB_RECURSE tidy_headers CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/*.hpp)
set(tidy_stamps)
foreach(source IN LISTS tidy_sources)
  file(RELATIVE_PATH name ${CMAKE_SOURCE_DIR} ${source})
  set(stamp ${CMAKE_BINARY_DIR}/tidy/${name}.checked)
  get_filename_component(stamp_dir ${stamp} DIRECTORY)
  file(MAKE_DIRECTORY ${stamp_dir})
  add_custom_command(OUTPUT ${stamp}
    COMMAND ${KELV_CLANG_TIDY} --quiet -p ${CMAKE_BINARY_DIR} ${source}
    COMMAND ${CMAKE_COMMAND} -E touch ${stamp}
    DEPENDS ${source} ${tidy_headers} ${CMAKE_SOURCE_DIR}/.clang-tidy
    COMMENT "clang-tidy ${name}"
    VERBATIM)
  list(APPEND tidy_stamps ${stamp})
endforeach()
add_custom_target(tidy DEPENDS ${tidy_stamps})
