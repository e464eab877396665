# Run after a test program is built (cmake/gtest_suites.cmake): writes OUT, the ctest
# tests of PROGRAM, one per suite that FILTER selects, named PREFIX/Suite, with the LABELS
# given.
execute_process(COMMAND ${PROGRAM} --gtest_list_tests --gtest_filter=${FILTER}
                OUTPUT_VARIABLE listing RESULT_VARIABLE failed TIMEOUT 60)
if(failed)
  message(FATAL_ERROR "${PROGRAM} --gtest_list_tests failed: ${failed}\n${listing}")
endif()
string(REPLACE ";" "\\;" listing "${listing}")
string(REPLACE "\n" ";" lines "${listing}")
set(out "")
foreach(line IN LISTS lines)
  # A suite line: "Name." at the start, a typed suite's parameter after a '#'.
  if(line MATCHES "^([^ #][^ ]*)\\.")
    set(suite ${CMAKE_MATCH_1})
    set(filter "${suite}.*")
    # A negative filter keeps out of each suite what it keeps out of the program.
    if(FILTER MATCHES "^-")
      set(filter "${suite}.*${FILTER}")
    endif()
    set(name "${PREFIX}/${suite}")
    string(APPEND out
      "add_test([=[${name}]=] [==[${PROGRAM}]==] [==[--gtest_filter=${filter}]==])\n"
      "set_tests_properties([=[${name}]=] PROPERTIES WORKING_DIRECTORY [==[${WORKING_DIRECTORY}]==]"
      " TIMEOUT 300 LABELS [==[${LABELS}]==])\n")
  endif()
endforeach()
file(WRITE ${OUT} "${out}")
