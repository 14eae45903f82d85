# Task environment over MPI (broadcasts, status agreement, abort of all
# tasks), the quicksort in a small stack, and the driver of the demo.
# The MPI drivers are built only in the MPI variant.
foreach(driver dmpi_check dmpi_demo)
    add_executable(${driver} ${CMAKE_CURRENT_SOURCE_DIR}/${driver}.cpp)
    target_compile_definitions(${driver} PRIVATE ZYR_MPI)
    target_link_libraries(${driver} PRIVATE zyrkernp MPI::MPI_CXX)
    set_target_properties(${driver} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
endforeach()
add_executable(dmpi_sortstack ${CMAKE_CURRENT_SOURCE_DIR}/dmpi_sortstack.cpp)
target_link_libraries(dmpi_sortstack PRIVATE zyrkern)
set_target_properties(dmpi_sortstack PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)

zyr_add_mpi_test(kernel_dmpi_agree_status NP 4
    COMMAND $<TARGET_FILE:dmpi_check> agree
    LABELS kernel-core)

zyr_add_test(kernel_dmpi_broadcast_files
    COMMAND sh ${CMAKE_CURRENT_SOURCE_DIR}/dmpi_files.sh ${MPIEXEC_EXECUTABLE}
            $<TARGET_FILE:dmpi_check> ${CMAKE_CURRENT_BINARY_DIR}/dmpi_files
    LABELS kernel-core mpi)
set_tests_properties(kernel_dmpi_broadcast_files PROPERTIES PROCESSORS 3)

zyr_add_test(kernel_dmpi_abort_all_tasks
    COMMAND sh ${CMAKE_CURRENT_SOURCE_DIR}/dmpi_abort.sh ${MPIEXEC_EXECUTABLE}
            $<TARGET_FILE:dmpi_check> ${CMAKE_CURRENT_BINARY_DIR}/dmpi_abort
    LABELS kernel-core mpi)
set_tests_properties(kernel_dmpi_abort_all_tasks PROPERTIES PROCESSORS 3)

zyr_add_test(kernel_dmpi_failed_call_two_threads
    COMMAND sh ${CMAKE_CURRENT_SOURCE_DIR}/dmpi_failcall.sh ${MPIEXEC_EXECUTABLE}
            $<TARGET_FILE:dmpi_check> ${CMAKE_CURRENT_BINARY_DIR}/dmpi_failcall
    LABELS kernel-core mpi mpi-ends-2)
set_tests_properties(kernel_dmpi_failed_call_two_threads PROPERTIES PROCESSORS 3)

zyr_add_test(kernel_dmpi_demo_driver
    COMMAND sh ${CMAKE_CURRENT_SOURCE_DIR}/dmpi_demo_run.sh ${MPIEXEC_EXECUTABLE}
            $<TARGET_FILE:dmpi_demo> ${CMAKE_SOURCE_DIR}/examples/sample_records.txt
            ${CMAKE_CURRENT_BINARY_DIR}/dmpi_demo
    LABELS kernel-core mpi)
set_tests_properties(kernel_dmpi_demo_driver PROPERTIES PROCESSORS 3)

# The stack limit applies to the driver's own process.
zyr_add_test(kernel_dmpi_sort_small_stack
    COMMAND sh -c "ulimit -s 256 && exec \"$0\" 40000" $<TARGET_FILE:dmpi_sortstack>
    LABELS kernel-core)

# The sources of this group keep the house formatting.
find_program(ZYR_CLANG_FORMAT NAMES clang-format)
if(ZYR_CLANG_FORMAT)
    set(dmpi_formatted)
    foreach(f ZYRArray.h ZYRArray_test.cpp ZYRBuffer.h ZYRBuffer.cpp ZYRBuffer_test.cpp
              ZYRDMPI.h ZYRDMPI.cpp ZYRDMPI_test.cpp ZYRSort.h ZYRSort.cpp ZYRSort_test.cpp)
        list(APPEND dmpi_formatted ${CMAKE_SOURCE_DIR}/kernel/base/${f})
    endforeach()
    foreach(f dmpi_check.cpp dmpi_demo.cpp dmpi_sortstack.cpp)
        list(APPEND dmpi_formatted ${CMAKE_CURRENT_SOURCE_DIR}/${f})
    endforeach()
    zyr_add_test(kernel_dmpi_clang_format
        COMMAND ${ZYR_CLANG_FORMAT} --dry-run --Werror ${dmpi_formatted}
        LABELS kernel-core)
endif()

# The quiet barrier at the end of passes over unequal partitions, on shared
# memory and over TCP.
foreach(transport shm tcp)
    set(env "")
    if(transport STREQUAL "tcp")
        set(env "OMPI_MCA_btl=self,tcp")
    endif()
    set(dir ${CMAKE_CURRENT_BINARY_DIR}/dmpi_barrier_${transport})
    zyr_add_test(kernel_dmpi_quiet_barrier_${transport}
        COMMAND sh -c "rm -rf \"$1\" && mkdir -p \"$1\" && exec timeout 240 \"$2\" -n 4 \"$3\" barrier \"$1\""
                sh ${dir} ${MPIEXEC_EXECUTABLE} $<TARGET_FILE:dmpi_check>
        LABELS kernel-core mpi mpi-scale mpi-ends-2 TIMEOUT 300
        ENVIRONMENT ${env})
    set_tests_properties(kernel_dmpi_quiet_barrier_${transport} PROPERTIES PROCESSORS 4)
endforeach()

# How a job through tmrun ends: abort codes as exit statuses (never 0), a
# killed task, SIGTERM; nothing of a job left behind.
zyr_add_test(kernel_dmpi_job_ends
    COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/dmpi_ends.sh ${ZYR_BIN_DIR}/tmrun
            $<TARGET_FILE:dmpi_check> ${CMAKE_CURRENT_BINARY_DIR}/dmpi_ends
    LABELS kernel-core mpi mpi-engine TIMEOUT 600)
set_tests_properties(kernel_dmpi_job_ends PROPERTIES PROCESSORS 3)
