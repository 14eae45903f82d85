// Reads the common header of a statistics parameter file with the kernel's
// reader, as the statistics program does before its function part, and
// exits with 0 when the reader accepts it (1 for a warning, 2 otherwise).
// Usage: statset_header <parameter file>
#include "kernel/base/ZYRDMPI.h"
#include "kernel/base/ZYRMsg.h"
#include "kernel/params/ZYRMiningParameters.h"

#include <cstdio>
#include <fstream>

int main(int argc, char** argv) {
    ZYRDMPI::initialize(&argc, &argv);
    ZYRMsg::setNewHandler();
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <parameter file>\n", argv[0]);
        ZYRDMPI::finalize();
        return 2;
    }
    std::ifstream in(argv[1]);
    const short rc = in ? ZYRMiningParameters::readParameterFile(in, "statistics-algo", 0) : -2;
    if (rc != 0)
        std::fprintf(stderr, "%s: reader result %d\n", argv[1], rc);
    ZYRDMPI::finalize();
    return rc == 0 ? 0 : rc > 0 ? 1 : 2;
}
