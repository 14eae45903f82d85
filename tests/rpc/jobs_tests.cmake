# Server-mode tests of jobs, against daemons of their own (root and a port
# mapper; they skip with the reason otherwise).
add_executable(jobs_remote_test jobs_remote_test.cpp)
# The real job class: zyrremote after libzyrapi and the other stand-ins.
target_link_libraries(jobs_remote_test PRIVATE zyrapi zyrapitestsupport zyrremote zyrjobnt zyrtrace
    GTest::gtest GTest::gtest_main)
set_target_properties(jobs_remote_test PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
add_dependencies(jobs_remote_test zyrsrvd zyrjobtest zyrjobrank zyrjobclient)
gtest_add_tests(TARGET jobs_remote_test SOURCES jobs_remote_test.cpp TEST_LIST jobs_remote_tests)
set_tests_properties(${jobs_remote_tests} PROPERTIES
    LABELS "jobs;rpc"
    TIMEOUT 120
    RESOURCE_LOCK zyrsrvd
    FIXTURES_REQUIRED "zyrt_users;zyrsrvd"
    SKIP_REGULAR_EXPRESSION "\\[  SKIPPED \\]"
    WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
    ENVIRONMENT "ZYR_BIN_DIR=${ZYR_BIN_DIR};ZYR_SOURCE_DIR=${CMAKE_SOURCE_DIR};ZYR_BUILD_DIR=${CMAKE_BINARY_DIR}")
set_tests_properties(RemoteJobs.ParallelJobsRunTheirTasksAsTheUser PROPERTIES
    LABELS "jobs;rpc;mpi")
