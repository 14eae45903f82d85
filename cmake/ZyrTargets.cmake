# Functions that build the serial and the MPI variant of a kernel target
# from one source list. The MPI variant defines ZYR_MPI and links MPI.

# zyr_add_kernel_library(<serial> <mpi> SOURCES ... [LIBS ...] [MPI_LIBS ...]
#                        [SERIAL_SOURCES ...] [MPI_SOURCES ...])
# SERIAL_SOURCES and MPI_SOURCES go into one variant only.
function(zyr_add_kernel_library serial mpi)
    cmake_parse_arguments(A "" "" "SOURCES;LIBS;MPI_LIBS;SERIAL_SOURCES;MPI_SOURCES" ${ARGN})
    add_library(${serial} SHARED ${A_SOURCES} ${A_SERIAL_SOURCES})
    target_link_libraries(${serial} PUBLIC ${A_LIBS})
    add_library(${mpi} SHARED ${A_SOURCES} ${A_MPI_SOURCES})
    target_compile_definitions(${mpi} PUBLIC ZYR_MPI)
    target_link_libraries(${mpi} PUBLIC ${A_MPI_LIBS} MPI::MPI_CXX)
    install(TARGETS ${serial} ${mpi} LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR})
endfunction()

# zyr_add_kernel_program(<serial> <mpi> SOURCES ... [LIBS ...] [MPI_LIBS ...])
# LIBS are linked by the serial program, MPI_LIBS by the MPI one; the kernel
# library of the matching build is linked by default.
function(zyr_add_kernel_program serial mpi)
    cmake_parse_arguments(A "" "" "SOURCES;LIBS;MPI_LIBS" ${ARGN})
    if(NOT A_LIBS)
        set(A_LIBS zyrkern)
    endif()
    if(NOT A_MPI_LIBS)
        set(A_MPI_LIBS zyrkernp)
    endif()
    add_executable(${serial} ${A_SOURCES})
    target_link_libraries(${serial} PRIVATE ${A_LIBS})
    add_executable(${mpi} ${A_SOURCES})
    target_compile_definitions(${mpi} PRIVATE ZYR_MPI)
    target_link_libraries(${mpi} PRIVATE ${A_MPI_LIBS} MPI::MPI_CXX)
    install(TARGETS ${serial} ${mpi} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endfunction()

# zyr_add_program(<name> SOURCES ... [LIBS ...]): a program with one build.
function(zyr_add_program name)
    cmake_parse_arguments(A "" "" "SOURCES;LIBS" ${ARGN})
    add_executable(${name} ${A_SOURCES})
    target_link_libraries(${name} PRIVATE ${A_LIBS})
    install(TARGETS ${name} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endfunction()

# Sources of the kernel libraries are gathered from the kernel's folders;
# kernel/CMakeLists.txt builds both variants from the whole list.
# zyr_kernel_sources([SERIAL|MPI] <src>...): sources of both variants, or of
# the serial or the MPI one alone.
function(zyr_kernel_sources)
    set(prop ZYR_KERNEL_SOURCES)
    set(srcs ${ARGN})
    list(GET srcs 0 first)
    if(first STREQUAL "SERIAL" OR first STREQUAL "MPI")
        set(prop ZYR_KERNEL_${first}_SOURCES)
        list(REMOVE_AT srcs 0)
    endif()
    foreach(src ${srcs})
        get_filename_component(abs ${src} ABSOLUTE)
        set_property(DIRECTORY ${CMAKE_SOURCE_DIR} APPEND PROPERTY ${prop} ${abs})
    endforeach()
endfunction()
