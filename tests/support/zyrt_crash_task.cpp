// An MPI task program whose task 1 dies on SIGSEGV once every task has
// joined the job; the others wait for it at a barrier until the launcher
// ends them. The crash report of the MPI test scripts is checked on it.
#include <mpi.h>

#include <cstdio>

namespace {

// Kept out of line so that the backtrace of the core file names it; the
// pointer is read through a volatile so that the compiler cannot see it is
// null and put a trap (another signal) in place of the store.
[[gnu::noinline]] void crashingTask() {
    volatile int* volatile where = nullptr;
    *where = 1;
}

} // namespace

int main(int argc, char** argv) {
    MPI_Init(&argc, &argv);
    int rank = 0;
    MPI_Comm_rank(MPI_COMM_WORLD, &rank);
    MPI_Barrier(MPI_COMM_WORLD);
    if (rank == 1)
        crashingTask();
    MPI_Barrier(MPI_COMM_WORLD);
    std::printf("task %d ended\n", rank);
    MPI_Finalize();
    return 0;
}
