// The record-length algorithm of local mode and of zyrreclen.
#include "api/core/ZYRRecordLength.h"

#include <cstdio>
#include <cstdlib>

long zyrRecordLengthLookahead() {
    constexpr long cvDefaultLookahead = 81920;
    const char* value = std::getenv("ZYR_RECLEN_LOOKAHEAD");
    if (value == nullptr)
        return cvDefaultLookahead;
    char* end = nullptr;
    const long lookahead = std::strtol(value, &end, 10);
    if (end == value || lookahead <= 0)
        return cvDefaultLookahead;
    return lookahead;
}

int zyrLocalRecordLength(const std::string& fileName, long lookahead, long& recordLength) {
    recordLength = 0;
    std::FILE* in = std::fopen(fileName.c_str(), "r");
    if (in == nullptr)
        return -2;
    long line = 0;
    long total = 0;
    int c;
    while ((c = std::getc(in)) != EOF) {
        ++total;
        ++line;
        if (c == '\n') {
            if (recordLength == 0) {
                recordLength = line;
            } else if (recordLength != line) {
                recordLength = -1;
                std::fclose(in);
                return 0;
            }
            line = 0;
        }
        if (total > lookahead)
            break;
    }
    std::fclose(in);
    if (recordLength == 0)
        recordLength = -1;
    return 0;
}
