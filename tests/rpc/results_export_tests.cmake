# Server-mode tests of result export, import and browsing: the transformer
# and command exports as jobs of the test user on the daemon that the
# fixtures start (root and a port mapper; they skip with the reason
# otherwise).
add_executable(results_export_remote_test results_export_remote_test.cpp)
target_link_libraries(results_export_remote_test PRIVATE zyrapi zyrapitestsupport zyrtrace
    GTest::gtest GTest::gtest_main)
set_target_properties(results_export_remote_test PROPERTIES
    RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
add_dependencies(results_export_remote_test zyrsrvd)
gtest_add_tests(TARGET results_export_remote_test SOURCES results_export_remote_test.cpp
    TEST_LIST results_export_remote_tests)
set_tests_properties(${results_export_remote_tests} PROPERTIES
    LABELS "results-export;rpc"
    TIMEOUT 120
    RESOURCE_LOCK zyrsrvd
    FIXTURES_REQUIRED "zyrt_users;zyrsrvd"
    SKIP_REGULAR_EXPRESSION "\\[  SKIPPED \\]"
    WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
    ENVIRONMENT "ZYR_BIN_DIR=${ZYR_BIN_DIR};ZYR_SOURCE_DIR=${CMAKE_SOURCE_DIR};ZYR_BUILD_DIR=${CMAKE_BINARY_DIR}")
