# Debian's OpenMPI is the MPI of this project. Pin its wrappers and its
# launcher so that a machine with a second MPI installed never mixes headers
# of one with libraries or the launcher of the other.
find_program(ZYR_MPICXX NAMES mpicxx.openmpi)
find_program(ZYR_MPIEXEC NAMES mpiexec.openmpi)
if(ZYR_MPICXX)
    set(MPI_CXX_COMPILER ${ZYR_MPICXX} CACHE FILEPATH "MPI C++ wrapper")
endif()
find_program(ZYR_MPICC NAMES mpicc.openmpi)
if(ZYR_MPICC)
    set(MPI_C_COMPILER ${ZYR_MPICC} CACHE FILEPATH "MPI C wrapper")
endif()
if(ZYR_MPIEXEC)
    set(MPIEXEC_EXECUTABLE ${ZYR_MPIEXEC} CACHE FILEPATH "MPI launcher")
else()
    message(FATAL_ERROR "the OpenMPI launcher mpiexec.openmpi is missing (scripts/install-deps)")
endif()
find_package(MPI REQUIRED COMPONENTS CXX)
