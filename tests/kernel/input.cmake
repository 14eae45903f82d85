# The record-input driver zyrk_cat (serial) and zyrk_catp (MPI) and the
# end-to-end tests over its fixtures in input/. The driver is not
# installed.
add_executable(zyrk_cat ${CMAKE_CURRENT_SOURCE_DIR}/input_zyrk_cat_main.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/input_zyrk_cat.cpp)
target_link_libraries(zyrk_cat PRIVATE zyrkern)
add_executable(zyrk_catp ${CMAKE_CURRENT_SOURCE_DIR}/input_zyrk_cat_main.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/input_zyrk_cat.cpp)
target_compile_definitions(zyrk_catp PRIVATE ZYR_MPI)
target_link_libraries(zyrk_catp PRIVATE zyrkernp MPI::MPI_CXX)

# Golden cases: every input/<case>.src with an input/<case>.golden runs
# through input_check.sh; a case's driver options stand in
# input/<case>.options when it has one.
file(GLOB input_cases CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/input/*.golden)
foreach(golden ${input_cases})
    get_filename_component(case ${golden} NAME_WE)
    set(case_options)
    if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/input/${case}.options)
        file(READ ${CMAKE_CURRENT_SOURCE_DIR}/input/${case}.options case_options)
        separate_arguments(case_options UNIX_COMMAND "${case_options}")
    endif()
    zyr_add_test(kernel_input_${case}
        COMMAND sh ${CMAKE_CURRENT_SOURCE_DIR}/input_check.sh $<TARGET_FILE:zyrk_cat>
            tests/kernel/input ${case} ${CMAKE_CURRENT_BINARY_DIR}/input ${case_options}
        LABELS kernel-input)
endforeach()

zyr_add_test(kernel_input_output_parameter_file
    COMMAND sh ${CMAKE_CURRENT_SOURCE_DIR}/input_output.sh $<TARGET_FILE:zyrk_cat>
        ${CMAKE_CURRENT_SOURCE_DIR}/input ${CMAKE_CURRENT_BINARY_DIR}/input_output
    LABELS kernel-input)

zyr_add_test(kernel_input_mpi_partitions
    COMMAND sh ${CMAKE_CURRENT_SOURCE_DIR}/input_mpi.sh ${MPIEXEC_EXECUTABLE}
        $<TARGET_FILE:zyrk_cat> $<TARGET_FILE:zyrk_catp>
        ${CMAKE_CURRENT_SOURCE_DIR}/input ${CMAKE_CURRENT_BINARY_DIR}/input_mpi
    LABELS kernel-input mpi)
set_tests_properties(kernel_input_mpi_partitions PROPERTIES PROCESSORS 2)

zyr_add_test(kernel_input_pipes
    COMMAND sh ${CMAKE_CURRENT_SOURCE_DIR}/input_pipe.sh $<TARGET_FILE:zyrk_cat>
        ${CMAKE_CURRENT_SOURCE_DIR}/input ${CMAKE_CURRENT_BINARY_DIR}/input_pipe
    LABELS kernel-input)

zyr_add_test(kernel_input_user_functions
    COMMAND sh ${CMAKE_CURRENT_SOURCE_DIR}/input_userfunc.sh $<TARGET_FILE:zyrk_cat>
        ${CMAKE_CURRENT_SOURCE_DIR}/input ${CMAKE_CURRENT_BINARY_DIR}/input_userfunc
    LABELS kernel-input)

# Record input through the flat-file cursor against a plain getline loop.
zyr_add_benchmark(kernel_input_bench SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/input_bench.cpp
    LIBS zyrkern)
# What each task prints is read from its own file.
set_property(TEST kernel_input_mpi_partitions APPEND PROPERTY LABELS mpi-ends-2)
