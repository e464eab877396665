# The libFuzzer build inside the test build: fuzz-clang, configured once with clang and
# rebuilt with every build of the test build (only what changed), and one brief fuzz
# test per target on a scratch copy of its seeds.
find_program(KELV_CLANGXX NAMES clang++-18 clang++-17 clang++-16 clang++-15)
if(NOT KELV_CLANGXX)
  return()
endif()
# The run time needs std::source_location, which clang before 15 cannot compile.
set(probe ${CMAKE_BINARY_DIR}/fuzz-clang-probe.cpp)
file(WRITE ${probe} "#include <source_location>\nauto w = std::source_location::current();\n")
execute_process(COMMAND ${KELV_CLANGXX} -std=c++20 -fsyntax-only ${probe} RESULT_VARIABLE probe_failed
                OUTPUT_QUIET ERROR_QUIET)
if(probe_failed)
  message(STATUS "No brief fuzzing: ${KELV_CLANGXX} cannot compile std::source_location")
  return()
endif()

include(ExternalProject)
set(clang_build ${CMAKE_BINARY_DIR}/fuzz-clang)
if(CMAKE_GENERATOR MATCHES "Make")
  set(build_fuzz_targets $(MAKE) fuzz_targets)  # shares the outer build's jobs
else()
  set(build_fuzz_targets ${CMAKE_COMMAND} --build <BINARY_DIR> --target fuzz_targets)
endif()
ExternalProject_Add(kelv_fuzz_clang
  SOURCE_DIR ${CMAKE_SOURCE_DIR}
  BINARY_DIR ${clang_build}
  CMAKE_ARGS -DCMAKE_CXX_COMPILER=${KELV_CLANGXX} -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKELV_SANITIZE=ON
             -DKELV_FUZZ=ON -DCMAKE_CXX_FLAGS=-fsanitize=fuzzer-no-link -DKELV_TESTS=OFF -DKELV_BENCH=OFF
  BUILD_COMMAND ${build_fuzz_targets}
  BUILD_ALWAYS ON
  INSTALL_COMMAND "")

foreach(target IN LISTS fuzz_targets)
  string(REGEX REPLACE "_fuzz$" "" name ${target})
  add_test(NAME fuzz_brief.${name}
           COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/run-brief.sh ${clang_build}/fuzz/${target}
                   ${CMAKE_CURRENT_SOURCE_DIR}/corpus/${name} ${clang_build}/corpus-${name} ${KELV_FUZZ_SECONDS}
                   ${KELV_PROGRAM_DIR}/REVOVEZ1.UDA)
  set_tests_properties(fuzz_brief.${name} PROPERTIES LABELS fuzz TIMEOUT 300)
endforeach()
