# Run after a test executable is linked (see volley_suite_tests in
# CMakeLists.txt): lists its GoogleTest cases and writes one ctest test per
# suite, named EXECUTABLE:SUITE, which runs every case of that suite in one
# process.
#   -D BINARY=<executable> -D OUTPUT=<ctest file> -D TIMEOUT=<seconds the listing may take>
#   [-D ENVIRONMENT=<NAME=value for every test>]
execute_process(
  COMMAND "${BINARY}" --gtest_list_tests
  OUTPUT_VARIABLE listing
  RESULT_VARIABLE status
  TIMEOUT ${TIMEOUT})
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${BINARY} --gtest_list_tests failed (${status}):\n${listing}")
endif()

# Suite lines start at the margin and end in '.', a typed suite's with a
# comment after it; case lines are indented.
set(suites "")
string(REPLACE "\n" ";" lines "${listing}")
foreach(line IN LISTS lines)
  if(line MATCHES "^([^ #][^ ]*)\\.( .*)?$")
    list(APPEND suites "${CMAKE_MATCH_1}")
  endif()
endforeach()
list(REMOVE_DUPLICATES suites)
if(NOT suites)
  message(FATAL_ERROR "${BINARY} lists no tests:\n${listing}")
endif()

set(script "")
get_filename_component(executable "${BINARY}" NAME)
foreach(suite IN LISTS suites)
  set(name "${executable}:${suite}")
  string(APPEND script "add_test([==[${name}]==] [==[${BINARY}]==] [==[--gtest_filter=${suite}.*]==])\n")
  if(ENVIRONMENT)
    string(APPEND script "set_tests_properties([==[${name}]==] PROPERTIES ENVIRONMENT [==[${ENVIRONMENT}]==])\n")
  endif()
endforeach()
file(WRITE "${OUTPUT}" "${script}")
