// zyrfileparts <data file> <result file> 0: writes the number of partition
// files of the data file (<data file>.I0, .I1, ... up to the first missing
// one) as one decimal line into the result file. Exit 0, or 1 with a
// message on the error stream when the arguments are wrong or the result
// file cannot be written.
#include "server/ZYRFilePartitions.h"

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
    // A symbolic link planted in the result file's place is not followed.
    const int fd = ::open(argv[2], O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
        std::fprintf(stderr, "%s: cannot open %s: %s\n", argv[0], argv[2], std::strerror(errno));
        return 1;
    }
    const bool written = ::write(fd, line.data(), line.size()) == static_cast<ssize_t>(line.size());
    if (::close(fd) != 0 || !written) {
        std::fprintf(stderr, "%s: cannot write %s\n", argv[0], argv[2]);
        return 1;
    }
    return 0;
}
