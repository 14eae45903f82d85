// zyrfilecopy <source> <target>: copies a file whole into place; exit 0 on
// success, 1 with one line on the error stream otherwise.
#include "tools/zyrfilecopy/ZYRFileCopy.h"

#include <iostream>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: zyrfilecopy <source> <target>\n";
        return 1;
    }
    std::string error;
    if (zyrCopyFileWhole(argv[1], argv[2], error) != 0) {
        std::cerr << "zyrfilecopy: " << error << '\n';
        return 1;
    }
    return 0;
}
