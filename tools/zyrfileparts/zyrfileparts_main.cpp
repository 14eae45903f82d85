// zyrfileparts <data file> <result file> 0: writes the number of partition
// files of the data file (<data file>.I0, .I1, ... up to the first missing
// one) as one decimal line into the result file. Exit 0, or 1 with a
// message on the error stream when the arguments are wrong or the result
// file cannot be written.
#include "server/ZYRFilePartitions.h"

#include "kernel/base/ZYRUReplaceFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <unistd.h>

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s <data file> <result file> 0\n", argv[0]);
        return 1;
    }
    const std::string line = std::to_string(zyrCountFilePartitions(argv[1])) + "\n";
    // Whole or not at all; a symbolic link planted in the result file's
    // place is not followed.
    const int rc = ZYRUReplaceFile::writeWhole(argv[2], line, 0600, true);
    if (rc != 0) {
        std::fprintf(stderr, "%s: cannot %s %s: %s\n", argv[0], rc == 1 ? "open" : "write", argv[2],
                     std::strerror(errno != 0 ? errno : EIO));
        return 1;
    }
    return 0;
}
