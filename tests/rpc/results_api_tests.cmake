# Server-mode tests of the result objects: the result directory, its id file
# and the data files of export and import through the daemon that the
# fixtures start (root and a port mapper; they skip with the reason
# otherwise).
add_executable(results_remote_test results_remote_test.cpp)
target_link_libraries(results_remote_test PRIVATE zyrapi zyrapitestsupport zyrtrace
    GTest::gtest GTest::gtest_main)
set_target_properties(results_remote_test PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
add_dependencies(results_remote_test zyrsrvd zyrfilecopy)
gtest_add_tests(TARGET results_remote_test SOURCES results_remote_test.cpp
    TEST_LIST results_remote_tests)
set_tests_properties(${results_remote_tests} PROPERTIES
    LABELS "results-api;rpc"
    TIMEOUT 120
    RESOURCE_LOCK zyrsrvd
    FIXTURES_REQUIRED "zyrt_users;zyrsrvd"
    SKIP_REGULAR_EXPRESSION "\\[  SKIPPED \\]"
    WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
    ENVIRONMENT "ZYR_BIN_DIR=${ZYR_BIN_DIR};ZYR_SOURCE_DIR=${CMAKE_SOURCE_DIR};ZYR_BUILD_DIR=${CMAKE_BINARY_DIR}")
