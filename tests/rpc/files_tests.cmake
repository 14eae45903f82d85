# Server-mode tests of the file streams, the remote file operations and the
# remote-file client, against the daemon that the fixtures start (root and
# a port mapper; they skip with the reason otherwise).
add_executable(files_remote_test files_remote_test.cpp)
# zyrapi first: the stand-ins and the remote-file client after it satisfy
# what libzyrapi expects from the program that loads it; the record-length
# case scripts its probe's job.
target_link_libraries(files_remote_test PRIVATE zyrapi zyrapitestjobscript zyrapitestsupport zyrtrace
    GTest::gtest GTest::gtest_main)
set_target_properties(files_remote_test PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
add_dependencies(files_remote_test zyrsrvd)
gtest_add_tests(TARGET files_remote_test SOURCES files_remote_test.cpp TEST_LIST files_remote_tests)
set_tests_properties(${files_remote_tests} PROPERTIES
    LABELS "api-files;rpc"
    TIMEOUT 120
    RESOURCE_LOCK zyrsrvd
    FIXTURES_REQUIRED "zyrt_users;zyrsrvd"
    SKIP_REGULAR_EXPRESSION "\\[  SKIPPED \\]"
    WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
    ENVIRONMENT "ZYR_BIN_DIR=${ZYR_BIN_DIR};ZYR_SOURCE_DIR=${CMAKE_SOURCE_DIR};ZYR_BUILD_DIR=${CMAKE_BINARY_DIR}")
