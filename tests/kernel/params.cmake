# The parameter-file readers: the listing driver (serial and MPI), its golden
# listings of every algorithm, the failure table and the MPI run.
foreach(variant serial mpi)
    if(variant STREQUAL "serial")
        set(driver zyrk_params)
        add_executable(${driver} ${CMAKE_CURRENT_SOURCE_DIR}/params_main.cpp)
        target_link_libraries(${driver} PRIVATE zyrkern)
    else()
        set(driver zyrk_paramsp)
        add_executable(${driver} ${CMAKE_CURRENT_SOURCE_DIR}/params_main.cpp)
        target_compile_definitions(${driver} PRIVATE ZYR_MPI)
        target_link_libraries(${driver} PRIVATE zyrkernp MPI::MPI_CXX)
    endif()
endforeach()

set(params_fixtures ${CMAKE_CURRENT_SOURCE_DIR}/params)
set(params_check ${CMAKE_CURRENT_SOURCE_DIR}/params_check.sh)

# The listing of each algorithm's fixture equals its golden file.
foreach(algorithm data-definition desc-quant-sample generic-kernel assoc-seqpat time-series
        tree-classification neural-classification value-prediction neural-prediction
        demo-clustering neural-clustering)
    zyr_add_test(kernel_params_listing_${algorithm}
        COMMAND sh ${params_check} $<TARGET_FILE:zyrk_params> ${params_fixtures}
            ${CMAKE_CURRENT_BINARY_DIR}/params ${algorithm} ${algorithm}
        LABELS kernel-params)
endforeach()

# The failure table: exit status and message of each failing fixture.
file(STRINGS ${params_fixtures}/failures.tab params_rows REGEX "^[a-z]")
foreach(row ${params_rows})
    string(REGEX MATCH "^[^|]+" case "${row}")
    string(REGEX REPLACE "^[^|]+\\|([^|]+).*" "\\1" algorithm "${row}")
    zyr_add_test(kernel_params_${case}
        COMMAND sh ${params_check} $<TARGET_FILE:zyrk_params> ${params_fixtures}
            ${CMAKE_CURRENT_BINARY_DIR}/params ${case} ${algorithm} "${row}"
        LABELS kernel-params)
endforeach()

# Three tasks: per-task files, the settings text on task 0 only, and one
# outcome for all tasks when task 0 cannot read the settings file.
zyr_add_test(kernel_params_mpi_tasks
    COMMAND sh ${CMAKE_CURRENT_SOURCE_DIR}/params_mpi.sh ${MPIEXEC_EXECUTABLE}
        $<TARGET_FILE:zyrk_paramsp> ${params_fixtures} ${CMAKE_CURRENT_BINARY_DIR}/params_mpi
    LABELS kernel-params mpi)
set_tests_properties(kernel_params_mpi_tasks PROPERTIES PROCESSORS 3)
