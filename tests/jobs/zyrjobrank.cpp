// An MPI task for the launcher tests: writes its rank into <dir>/rank.<rank>
// and exits with the given code.
//   zyrjobrank <dir> <code> [pause]   with "pause" it then waits for a signal
#include "kernel/base/ZYRDMPI.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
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
    ZYRDMPI::finalize();
    return std::atoi(argv[2]);
}
