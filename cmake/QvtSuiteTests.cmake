# Included by CTest for one test program: lists the program's tests and adds
# one CTest test per test suite, which runs the suite's tests in one process.
# A process per test case would start the program thousands of times, and
# each start of a sanitized program costs more than most of its tests.
#
# Set by the file that includes this one:
#   QVT_SUITE_PROGRAM   the test program
#   QVT_SUITE_DIR       its working folder
#   QVT_SUITE_ENV       the one variable of its environment
#   QVT_SUITE_LIST      where the list of suites is kept between runs
#   QVT_SUITE_TIMEOUT   seconds a suite may take

if(NOT EXISTS "${QVT_SUITE_PROGRAM}")
  add_test("${QVT_SUITE_PROGRAM}_NOT_BUILT" "${QVT_SUITE_PROGRAM}_NOT_BUILT")
  return()
endif()

if(NOT EXISTS "${QVT_SUITE_LIST}" OR "${QVT_SUITE_PROGRAM}" IS_NEWER_THAN "${QVT_SUITE_LIST}")
  execute_process(COMMAND "${QVT_SUITE_PROGRAM}" --gtest_list_tests
                  WORKING_DIRECTORY "${QVT_SUITE_DIR}"
                  OUTPUT_VARIABLE _listing RESULT_VARIABLE _result TIMEOUT 60)
  if(NOT _result EQUAL 0)
    message(WARNING "${QVT_SUITE_PROGRAM} --gtest_list_tests failed: ${_result}")
    add_test("${QVT_SUITE_PROGRAM}_NOT_LISTED" "${QVT_SUITE_PROGRAM}" --gtest_list_tests)
    return()
  endif()
  # A suite is a line that starts in the first column and ends in "."
  # (a comment of a typed or value-parameterized suite follows "  #").
  string(REPLACE "\n" ";" _lines "${_listing}")
  set(_suites "")
  foreach(_line IN LISTS _lines)
    if(_line MATCHES "^([^ #][^ ]*)\\.( .*)?$")
      list(APPEND _suites "${CMAKE_MATCH_1}")
    endif()
  endforeach()
  list(REMOVE_DUPLICATES _suites)
  file(WRITE "${QVT_SUITE_LIST}" "${_suites}")
endif()

file(READ "${QVT_SUITE_LIST}" _suites)
foreach(_suite IN LISTS _suites)
  # No skip expression: one skipped test would mark the whole suite skipped.
  add_test("${_suite}" "${QVT_SUITE_PROGRAM}" "--gtest_filter=${_suite}.*")
  set_tests_properties("${_suite}" PROPERTIES WORKING_DIRECTORY "${QVT_SUITE_DIR}" ENVIRONMENT "${QVT_SUITE_ENV}"
                       TIMEOUT "${QVT_SUITE_TIMEOUT}")
endforeach()
