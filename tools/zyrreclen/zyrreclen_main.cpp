// zyrreclen <data file> <result file> [<lookahead> <sample records>]:
// writes the record length of the data file (its line length, line end
// included, or -1 when the lines differ) as one decimal line into the
// result file. The four-argument form examines the given number of bytes
// (below 1: ZYR_RECLEN_LOOKAHEAD, else 81920) and writes the first
// <sample records> records after the length. Exit 0, or 1 with a message on
// the error stream when a file cannot be opened or an argument is no number.
#include "api/core/ZYRRecordLength.h"

#include "kernel/base/ZYRUReplaceFile.h"

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <unistd.h>

namespace {

bool parseLong(const char* text, long& value) {
    const char* end = text + std::strlen(text);
    auto r = std::from_chars(text, end, value);
    return r.ec == std::errc() && r.ptr == end && text != end;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3 && argc != 5) {
        std::fprintf(stderr, "usage: %s <data file> <result file> [<lookahead> <sample records>]\n",
                     argv[0]);
        return 1;
    }
    long lookahead = 0;
    long sampleRecords = 0;
    if (argc == 5 && (!parseLong(argv[3], lookahead) || !parseLong(argv[4], sampleRecords))) {
        std::fprintf(stderr, "%s: the lookahead and the sample count must be numbers\n", argv[0]);
        return 1;
    }
    if (lookahead < 1)
        lookahead = zyrRecordLengthLookahead();
    long length = 0;
    std::string sample;
    if (zyrLocalRecordLength(argv[1], lookahead, sampleRecords, length, sample) != 0) {
        std::fprintf(stderr, "%s: cannot open %s: %s\n", argv[0], argv[1], std::strerror(errno));
        return 1;
    }
    // The result file is normally made empty by the caller beforehand; it is
    // replaced whole, and a symbolic link planted in its place is not followed.
    const std::string text = std::to_string(length) + "\n" + sample;
    const int rc = ZYRUReplaceFile::writeWhole(argv[2], text, 0600, true);
    if (rc != 0) {
        std::fprintf(stderr, "%s: cannot %s %s: %s\n", argv[0], rc == 1 ? "open" : "write", argv[2],
                     std::strerror(errno != 0 ? errno : EIO));
        return 1;
    }
    return 0;
}
