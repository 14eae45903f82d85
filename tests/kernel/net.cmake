# The task network: one table of checks, run by the one-task body of the
# serial kernel and by the MPI body under 1 to 4 tasks.
add_executable(net_check ${CMAKE_CURRENT_SOURCE_DIR}/net_check.cpp)
target_link_libraries(net_check PRIVATE zyrkern GTest::gtest)
set_target_properties(net_check PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
zyr_add_test(kernel_net_one_task COMMAND $<TARGET_FILE:net_check> LABELS task-network)

add_executable(net_checkp ${CMAKE_CURRENT_SOURCE_DIR}/net_check.cpp)
target_link_libraries(net_checkp PRIVATE zyrkernp GTest::gtest)
set_target_properties(net_checkp PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
foreach(np 1 2 3 4)
    zyr_add_mpi_test(kernel_net_mpi_np${np} NP ${np}
        COMMAND $<TARGET_FILE:net_checkp>
        LABELS task-network)
endforeach()

# No source outside the network talks to MPI; and the check itself, on a
# small tree whose offenders are known.
zyr_add_test(kernel_net_boundary
    COMMAND sh ${CMAKE_CURRENT_SOURCE_DIR}/net_boundary.sh ${CMAKE_SOURCE_DIR}
    LABELS task-network)
zyr_add_test(kernel_net_boundary_check
    COMMAND sh ${CMAKE_CURRENT_SOURCE_DIR}/net_boundary.sh
        ${CMAKE_SOURCE_DIR}/tests/fixtures/net_boundary mining/tool/Sum.cpp mining/tool/Sum.h
    LABELS task-network)

find_program(ZYR_CLANG_FORMAT NAMES clang-format)
if(ZYR_CLANG_FORMAT)
    zyr_add_test(kernel_net_clang_format
        COMMAND ${ZYR_CLANG_FORMAT} --dry-run --Werror
            ${CMAKE_SOURCE_DIR}/kernel/base/ZYRDMPI_mpi.cpp
            ${CMAKE_SOURCE_DIR}/kernel/base/ZYRDMPI_serial.cpp
            ${CMAKE_CURRENT_SOURCE_DIR}/net_check.cpp
        LABELS task-network)
endif()
