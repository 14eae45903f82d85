# The input-filter driver zyrk_filters (serial) and zyrk_filtersp (MPI) and
# its end-to-end cases over the fixtures in filters/. The driver is not
# installed.
add_executable(zyrk_filters ${CMAKE_CURRENT_SOURCE_DIR}/filters_main.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/filters_driver.cpp)
target_link_libraries(zyrk_filters PRIVATE zyrkern)
add_executable(zyrk_filtersp ${CMAKE_CURRENT_SOURCE_DIR}/filters_main.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/filters_driver.cpp)
target_compile_definitions(zyrk_filtersp PRIVATE ZYR_MPI)
target_link_libraries(zyrk_filtersp PRIVATE zyrkernp MPI::MPI_CXX)

set(filters_fixtures ${CMAKE_CURRENT_SOURCE_DIR}/filters)
set(filters_check ${CMAKE_CURRENT_SOURCE_DIR}/filters_check.sh)

# Every row of cases.tab: the driver's listing over ten.par equals the
# case's golden file.
file(STRINGS ${filters_fixtures}/cases.tab filters_rows REGEX "^[a-z]")
foreach(row ${filters_rows})
    string(REGEX MATCH "^[^|]+" case "${row}")
    string(REGEX REPLACE "^[^|]+\\|" "" case_options "${row}")
    separate_arguments(case_options UNIX_COMMAND "${case_options}")
    zyr_add_test(kernel_filters_driver_${case}
        COMMAND sh ${filters_check} $<TARGET_FILE:zyrk_filters> ${filters_fixtures}
            ${CMAKE_CURRENT_BINARY_DIR}/filters ${case} ten.par ${case_options}
        LABELS kernel-filters)
endforeach()

# A sort over a pipe, whose size is undetermined, fails at open.
zyr_add_test(kernel_filters_driver_sort_pipe
    COMMAND sh ${filters_check} $<TARGET_FILE:zyrk_filters> ${filters_fixtures}
        ${CMAKE_CURRENT_BINARY_DIR}/filters sort_pipe pipe.par --sort K
    LABELS kernel-filters)

# The MPI variant: two tasks, each over its own partition file.
zyr_add_test(kernel_filters_driver_mpi
    COMMAND sh ${CMAKE_CURRENT_SOURCE_DIR}/filters_mpi.sh ${MPIEXEC_EXECUTABLE}
        $<TARGET_FILE:zyrk_filtersp> ${filters_fixtures} ${CMAKE_CURRENT_BINARY_DIR}/filters_mpi
    LABELS kernel-filters mpi)
set_tests_properties(kernel_filters_driver_mpi PROPERTIES PROCESSORS 2)

# The sources of this group keep the house formatting.
find_program(ZYR_CLANG_FORMAT NAMES clang-format)
if(ZYR_CLANG_FORMAT)
    set(filters_formatted)
    foreach(f ZYRInputFilter ZYRLookasideBuffer ZYRSampleFilter ZYRInSampleFilter ZYRRecordBuffer
              ZYRRecordBufferFIFO ZYRRecBufCursor ZYRDataOutput ZYRSortFilter ZYRInSortFilter
              ZYROutSortFilter ZYRSortTI)
        list(APPEND filters_formatted ${CMAKE_SOURCE_DIR}/kernel/filters/${f}.h
            ${CMAKE_SOURCE_DIR}/kernel/filters/${f}.cpp)
    endforeach()
    foreach(f ZYRRecordBuffer ZYRSortTI ZYRInSampleFilter ZYRSortFilter ZYRLookasideBuffer)
        list(APPEND filters_formatted ${CMAKE_SOURCE_DIR}/kernel/filters/${f}_test.cpp)
    endforeach()
    foreach(f filters_driver.h filters_driver.cpp filters_main.cpp filters_test_input.h)
        list(APPEND filters_formatted ${CMAKE_CURRENT_SOURCE_DIR}/${f})
    endforeach()
    zyr_add_test(kernel_filters_clang_format
        COMMAND ${ZYR_CLANG_FORMAT} --dry-run --Werror ${filters_formatted}
        LABELS kernel-filters)
endif()
