// An MPI task for the launcher tests: writes its rank into <dir>/rank.<rank>
// and exits with the given code.
//   zyrjobrank <dir> <code> [pause]   with "pause" it then waits for a signal
//   zyrjobrank <dir> <code> orphan    leaves a process of its own session behind,
//                                     its pid in <dir>/orphan.<rank>
#include "kernel/base/ZYRDMPI.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <fcntl.h>
#include <unistd.h>

int main(int argc, char** argv) {
    if (argc < 3)
        return 2;
    if (ZYRDMPI::initialize(&argc, &argv) != 0)
        return 2;
    const int rank = ZYRDMPI::myTaskId();
    const std::string path = std::string(argv[1]) + "/rank." + std::to_string(rank);
    if (FILE* out = std::fopen(path.c_str(), "w")) {
        std::fprintf(out, "%d %d\n", rank, static_cast<int>(getpid()));
        std::fclose(out);
    }
    if (argc > 3 && std::strcmp(argv[3], "pause") == 0)
        for (;;)
            pause();
    if (argc > 3 && std::strcmp(argv[3], "orphan") == 0) {
        // The orphan's pid file is whole before the task goes on: it closes
        // the pipe only once the file is written.
        int ready[2];
        if (pipe(ready) != 0)
            return 2;
        const pid_t child = fork();
        if (child < 0)
            return 2;
        if (child == 0) {
            close(ready[0]);
            setsid();
            const std::string orphan = std::string(argv[1]) + "/orphan." + std::to_string(rank);
            // Away from the task's output and its link to the launcher, which
            // the launcher follows to their end.
            const int null = open("/dev/null", O_RDWR);
            for (int fd = 0; fd <= 2; ++fd)
                dup2(null, fd);
            if (FILE* out = std::fopen(orphan.c_str(), "w")) {
                std::fprintf(out, "%d\n", static_cast<int>(getpid()));
                std::fclose(out);
            }
            close_range(3, ~0U, 0);
            for (;;)
                pause();
        }
        close(ready[1]);
        char byte;
        while (read(ready[0], &byte, 1) > 0) {
        }
        close(ready[0]);
    }
    ZYRDMPI::finalize();
    return std::atoi(argv[2]);
}
