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
    std::string sample;
    return zyrLocalRecordLength(fileName, lookahead, 0, recordLength, sample);
}

int zyrLocalRecordLength(const std::string& fileName, long lookahead, long sampleRecords,
                         long& recordLength, std::string& sample) {
    recordLength = 0;
    sample.clear();
    std::FILE* in = std::fopen(fileName.c_str(), "r");
    if (in == nullptr)
        return -2;
    // The sample limit: the lookahead until the first line end tells the
    // record length.
    long limit = sampleRecords > 0 ? lookahead : 0;
    long line = 0;
    long total = 0;
    int c;
    while ((c = std::getc(in)) != EOF) {
        ++total;
        ++line;
        if (total <= limit)
            sample += static_cast<char>(c);
        if (c == '\n') {
            if (recordLength == 0) {
                recordLength = line;
                if (limit > 0)
                    limit = sampleRecords * line;
            } else if (recordLength != line) {
                recordLength = -1;
                break;
            }
            line = 0;
        }
        if (total > lookahead)
            break;
    }
    if (recordLength == 0)
        recordLength = -1;
    while (total <= limit && (c = std::getc(in)) != EOF) {
        ++total;
        sample += static_cast<char>(c);
    }
    std::fclose(in);
    if (static_cast<long>(sample.size()) > limit)
        sample.resize(static_cast<size_t>(limit));
    return 0;
}
