// zyrmbwipe [directory]: removes the mining-base files under <directory>/zyrmnb
// (default: ZYR_MNB_DIR, else HOME).
#include "tools/zyrmbwipe/ZYRMbWipe.h"

#include <iostream>

int main(int argc, char** argv) {
    if (argc > 2) {
        std::cerr << "Usage: " << argv[0] << " [directory]\n";
        return 1;
    }
    const std::string directory = ZYRMbWipe::baseDirectory(argc == 2 ? argv[1] : nullptr);
    if (directory.empty()) {
        std::cerr << "zyrmbwipe: neither ZYR_MNB_DIR nor HOME is set\n";
        return 1;
    }
    return ZYRMbWipe::wipe(directory, std::cerr);
}
