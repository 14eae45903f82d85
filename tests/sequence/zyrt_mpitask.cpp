// zyrt_mpitask: an MPI element of a sequence. "zyrt_mpitask MSG LST": each
// task writes its own message file (MSG, MSG.I<task>) and last-message file
// (LST, LST.I<task>) as the kernel's message service leaves them; task 2
// reports a warning, the others information. Every task exits 0.
// "zyrt_mpitask -hold FILE": every task waits until FILE exists (a test
// halts it before).
#include <mpi.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <thread>

#include <fstream>
#include <string>

int main(int argc, char** argv) {
    MPI_Init(&argc, &argv);
    int task = 0;
    MPI_Comm_rank(MPI_COMM_WORLD, &task);
    if (argc >= 3 && std::strcmp(argv[1], "-hold") == 0) {
        while (!std::filesystem::exists(argv[2]))
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
    } else if (argc >= 3) {
        const std::string suffix = task > 0 ? ".I" + std::to_string(task) : "";
        const int severity = task == 2 ? 1 : 0;
        std::ofstream(argv[1] + suffix) << "2190 text of task " << task << '\n';
        std::ofstream(argv[2] + suffix)
            << 2190 + task << ' ' << severity << " 2\ntask " << task << '\n';
    }
    MPI_Finalize();
    return 0;
}
