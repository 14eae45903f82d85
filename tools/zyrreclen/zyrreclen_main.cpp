// zyrreclen <data file> <result file>: writes the record length of the data
// file (its line length, line end included, or -1 when the lines differ)
// as one decimal line into the result file. Exit 0, or 1 with a message on
// the error stream when a file cannot be opened.
#include "api/core/ZYRRecordLength.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <unistd.h>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <data file> <result file>\n", argv[0]);
        return 1;
    }
    long length = 0;
    if (zyrLocalRecordLength(argv[1], zyrRecordLengthLookahead(), length) != 0) {
        std::fprintf(stderr, "%s: cannot open %s: %s\n", argv[0], argv[1], std::strerror(errno));
        return 1;
    }
    // The result file is normally made empty by the caller beforehand; a
    // symbolic link planted in its place is not followed.
    const int fd = ::open(argv[2], O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
        std::fprintf(stderr, "%s: cannot open %s: %s\n", argv[0], argv[2], std::strerror(errno));
        return 1;
    }
    const std::string line = std::to_string(length) + "\n";
    const bool written = ::write(fd, line.data(), line.size()) == static_cast<ssize_t>(line.size());
    if (::close(fd) != 0 || !written) {
        std::fprintf(stderr, "%s: cannot write %s\n", argv[0], argv[2]);
        return 1;
    }
    return 0;
}
