# Server-mode tests of the file layer under faults (NUL bytes, read-only
# targets, daemon ends and slow or lost close replies injected with strace),
# against daemons that the fixtures and the tests start.
add_executable(files_hold_test files_hold_test.cpp)
target_link_libraries(files_hold_test PRIVATE zyrapi zyrapitestsupport zyrtrace
    GTest::gtest GTest::gtest_main)
set_target_properties(files_hold_test PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
add_dependencies(files_hold_test zyrsrvd)
gtest_add_tests(TARGET files_hold_test SOURCES files_hold_test.cpp TEST_LIST files_hold_tests)
set_tests_properties(${files_hold_tests} PROPERTIES
    LABELS "files-hold;rpc"
    TIMEOUT 120
    RESOURCE_LOCK zyrsrvd
    FIXTURES_REQUIRED "zyrt_users;zyrsrvd"
    SKIP_REGULAR_EXPRESSION "\\[  SKIPPED \\]"
    WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
    ENVIRONMENT "ZYR_BIN_DIR=${ZYR_BIN_DIR};ZYR_SOURCE_DIR=${CMAKE_SOURCE_DIR};ZYR_BUILD_DIR=${CMAKE_BINARY_DIR}")
