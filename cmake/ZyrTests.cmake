# Test helpers: unit tests (GoogleTest), MPI tests and service fixtures.
find_package(GTest REQUIRED)
include(GoogleTest)
find_package(benchmark QUIET)

set(ZYR_TEST_TIMEOUT 120 CACHE STRING "Default time limit of one test in seconds")

# What every test finds in its environment. MPI jobs: OpenMPI's ob1 layer
# over shared memory and TCP (a test forces TCP alone with
# OMPI_MCA_btl=self,tcp), shared memory copied without ptrace rights, more
# tasks than cores allowed, and root allowed to start jobs (CI runs as root;
# the server strips this from what it starts). The jobs of one host keep
# their TCP links on loopback: the host tests bring bridges up and down on
# this machine, and a job that had taken one of their addresses as a link
# fails when it goes (the host tests name their own interfaces).
set(ZYR_TEST_ENV "ZYR_BIN_DIR=${ZYR_BIN_DIR};ZYR_SOURCE_DIR=${CMAKE_SOURCE_DIR};ZYR_BUILD_DIR=${CMAKE_BINARY_DIR}")
list(APPEND ZYR_TEST_ENV OMPI_MCA_pml=ob1 "OMPI_MCA_btl=self,vader,tcp"
    OMPI_MCA_btl_vader_single_copy_mechanism=none OMPI_MCA_rmaps_base_oversubscribe=1
    OMPI_MCA_btl_tcp_if_include=lo OMPI_MCA_oob_tcp_if_include=lo
    OMPI_ALLOW_RUN_AS_ROOT=1 OMPI_ALLOW_RUN_AS_ROOT_CONFIRM=1)

# zyr_add_unit_test(<name> SOURCES ... [LIBS ...] [LABELS ...] [TIMEOUT s]
#                   [FIXTURES ...] [LOCKS ...])
# One GoogleTest program; every test case it holds becomes a CTest entry.
# FIXTURES names the service fixtures its tests need (vantra_db), LOCKS the
# resource locks they hold (vantra_nodes).
function(zyr_add_unit_test name)
    cmake_parse_arguments(A "" "TIMEOUT" "SOURCES;LIBS;LABELS;FIXTURES;LOCKS" ${ARGN})
    if(NOT A_TIMEOUT)
        set(A_TIMEOUT ${ZYR_TEST_TIMEOUT})
    endif()
    add_executable(${name} ${A_SOURCES})
    target_link_libraries(${name} PRIVATE ${A_LIBS} GTest::gtest GTest::gtest_main)
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
    gtest_discover_tests(${name}
        WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
        DISCOVERY_TIMEOUT 60
        PROPERTIES
            TIMEOUT ${A_TIMEOUT})
    # gtest_discover_tests cuts list-valued properties at their first
    # semicolon, so labels and environment are set on the discovered tests
    # by a file of our own that CTest reads after the discovered list.
    set(props ${CMAKE_CURRENT_BINARY_DIR}/${name}_properties.cmake)
    set(extra "")
    if(A_FIXTURES)
        string(APPEND extra "        FIXTURES_REQUIRED \"${A_FIXTURES}\"\n")
    endif()
    if(A_LOCKS)
        string(APPEND extra "        RESOURCE_LOCK \"${A_LOCKS}\"\n")
    endif()
    file(WRITE ${props}
        "foreach(t IN LISTS ${name}_TESTS)\n"
        "    set_tests_properties(\"\${t}\" PROPERTIES\n"
        "        LABELS \"${A_LABELS}\"\n"
        "${extra}"
        "        ENVIRONMENT \"${ZYR_TEST_ENV}\")\n"
        "endforeach()\n")
    set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${props})
endfunction()

# zyr_add_test(<name> COMMAND ... [LABELS ...] [TIMEOUT s] [FIXTURES ...])
# A plain CTest entry (end-to-end scripts, drivers).
function(zyr_add_test name)
    cmake_parse_arguments(A "" "TIMEOUT" "COMMAND;LABELS;FIXTURES;ENVIRONMENT" ${ARGN})
    if(NOT A_TIMEOUT)
        set(A_TIMEOUT ${ZYR_TEST_TIMEOUT})
    endif()
    add_test(NAME ${name} COMMAND ${A_COMMAND} WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
    set_tests_properties(${name} PROPERTIES
        LABELS "${A_LABELS}"
        TIMEOUT ${A_TIMEOUT}
        ENVIRONMENT "${ZYR_TEST_ENV};${A_ENVIRONMENT}")
    if(A_FIXTURES)
        set_tests_properties(${name} PROPERTIES FIXTURES_REQUIRED "${A_FIXTURES}")
    endif()
    # MPI jobs time their message passing and aborts against the launcher;
    # on a machine loaded by the other tests they run alone.
    if("mpi" IN_LIST A_LABELS)
        set_tests_properties(${name} PROPERTIES RUN_SERIAL TRUE)
    endif()
endfunction()

# zyr_add_mpi_test(<name> NP <n> COMMAND <program> args... [LABELS ...] [TIMEOUT s])
# Runs the command as n MPI tasks; label mpi is added.
function(zyr_add_mpi_test name)
    cmake_parse_arguments(A "" "NP;TIMEOUT" "COMMAND;LABELS;FIXTURES;ENVIRONMENT" ${ARGN})
    zyr_add_test(${name}
        COMMAND ${MPIEXEC_EXECUTABLE} ${MPIEXEC_NUMPROC_FLAG} ${A_NP} ${A_COMMAND}
        LABELS mpi ${A_LABELS}
        TIMEOUT ${A_TIMEOUT}
        FIXTURES ${A_FIXTURES}
        ENVIRONMENT ${A_ENVIRONMENT})
    set_tests_properties(${name} PROPERTIES PROCESSORS ${A_NP})
endfunction()

# zyr_add_service_fixture(<fixture> LABEL db|rpc START cmd... STOP cmd...)
# Registers a service's start and stop scripts as CTest fixtures; tests that
# need the service name the fixture in FIXTURES.
function(zyr_add_service_fixture fixture)
    cmake_parse_arguments(A "" "LABEL;TIMEOUT" "START;STOP" ${ARGN})
    if(NOT A_TIMEOUT)
        set(A_TIMEOUT 120)
    endif()
    add_test(NAME ${fixture}_start COMMAND ${A_START})
    set_tests_properties(${fixture}_start PROPERTIES FIXTURES_SETUP ${fixture}
        LABELS "${A_LABEL}" TIMEOUT ${A_TIMEOUT} RESOURCE_LOCK ${fixture}
        ENVIRONMENT "${ZYR_TEST_ENV}")
    add_test(NAME ${fixture}_stop COMMAND ${A_STOP})
    set_tests_properties(${fixture}_stop PROPERTIES FIXTURES_CLEANUP ${fixture}
        LABELS "${A_LABEL}" TIMEOUT ${A_TIMEOUT} RESOURCE_LOCK ${fixture}
        ENVIRONMENT "${ZYR_TEST_ENV}")
endfunction()

# zyr_add_benchmark(<name> SOURCES ... [LIBS ...]): a Google Benchmark
# program; not part of the ctest run.
function(zyr_add_benchmark name)
    cmake_parse_arguments(A "" "" "SOURCES;LIBS" ${ARGN})
    if(NOT benchmark_FOUND)
        return()
    endif()
    add_executable(${name} ${A_SOURCES})
    target_link_libraries(${name} PRIVATE ${A_LIBS} benchmark::benchmark benchmark::benchmark_main)
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
endfunction()
