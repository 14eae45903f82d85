// ZYRULineReader: block reads, lines found with memchr, records in place.
#include "kernel/base/ZYRULineReader.h"

#include <cstring>

ZYRULineReader::ZYRULineReader(std::size_t block)
    : ivCapacity((block < 2 ? 2 : block) + 1), ivBlock(block < 2 ? 2 : block) {
    pivBuffer = std::make_unique<char[]>(ivCapacity);
}

void ZYRULineReader::reset(std::FILE* f) {
    pivFile = f;
    ivStart = 0;
    ivEnd = 0;
    ivAtEnd = f == nullptr;
}

bool ZYRULineReader::fill() {
    if (ivAtEnd) {
        return false;
    }
    std::size_t have = ivEnd - ivStart;
    if (ivStart > 0) {
        std::memmove(pivBuffer.get(), pivBuffer.get() + ivStart, have);
        ivStart = 0;
        ivEnd = have;
    }
    // One byte stays free behind the data for the NUL of a last line.
    if (ivCapacity - 1 - ivEnd < ivBlock / 2) {
        std::size_t capacity = 2 * ivCapacity;
        auto bigger = std::make_unique<char[]>(capacity);
        std::memcpy(bigger.get(), pivBuffer.get(), ivEnd);
        pivBuffer = std::move(bigger);
        ivCapacity = capacity;
    }
    std::size_t got = std::fread(pivBuffer.get() + ivEnd, 1, ivCapacity - 1 - ivEnd, pivFile);
    if (got == 0) {
        ivAtEnd = true;
        return false;
    }
    ivEnd += got;
    return true;
}

int ZYRULineReader::nextLine(const char*& line, long& length, long max) {
    std::size_t limit = max < 0 ? 0 : static_cast<std::size_t>(max);
    std::size_t searched = 0;
    for (;;) {
        char* p = pivBuffer.get() + ivStart;
        std::size_t have = ivEnd - ivStart;
        std::size_t look = have < limit + 1 ? have : limit + 1;
        const void* nl =
            searched < look ? std::memchr(p + searched, '\n', look - searched) : nullptr;
        if (nl != nullptr) {
            std::size_t n = static_cast<std::size_t>(static_cast<const char*>(nl) - p);
            ivStart += n + 1;
            p[n] = '\0';
            line = p;
            length = static_cast<long>(n);
            return 1;
        }
        if (have > limit) {
            return -1;
        }
        searched = have;
        if (!fill()) {
            if (pivFile != nullptr && std::ferror(pivFile)) {
                return -2;
            }
            if (have == 0) {
                return 0;
            }
            p = pivBuffer.get() + ivStart;
            p[have] = '\0';
            ivStart = ivEnd;
            line = p;
            length = static_cast<long>(have);
            return 1;
        }
    }
}

int ZYRULineReader::skipLine() {
    bool some = false;
    for (;;) {
        char* p = pivBuffer.get() + ivStart;
        std::size_t have = ivEnd - ivStart;
        if (const void* nl = std::memchr(p, '\n', have)) {
            ivStart += static_cast<std::size_t>(static_cast<const char*>(nl) - p) + 1;
            return 1;
        }
        some = some || have > 0;
        ivStart = ivEnd;
        if (!fill()) {
            return some ? 1 : 0;
        }
    }
}

long ZYRULineReader::nextBytes(const char*& data, long n) {
    std::size_t want = n < 0 ? 0 : static_cast<std::size_t>(n);
    while (ivEnd - ivStart < want && fill()) {
    }
    std::size_t have = ivEnd - ivStart;
    std::size_t got = have < want ? have : want;
    data = pivBuffer.get() + ivStart;
    ivStart += got;
    return static_cast<long>(got);
}
