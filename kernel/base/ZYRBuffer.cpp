// ZYRBuffer: tokens with one push-back, keyword checks, lines into the
// shared growing line buffer, and multi-line text blocks.
#include "kernel/base/ZYRBuffer.h"

#include "kernel/base/ZYRMsg.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

std::string ZYRBuffer::pcvAuxBuffer;
int ZYRBuffer::cvTokenInAuxBuffer = 0;
char ZYRBuffer::pcvInitBuffer[1000] = {};
char* ZYRBuffer::pcvBuffer = ZYRBuffer::pcvInitBuffer;
long ZYRBuffer::cvSize = 1000;
char ZYRBuffer::pcvAuxBuffer2[100] = {};
char ZYRBuffer::pcvAuxBuffer3[100] = {};

namespace {

char* newCopy(const char* text, size_t length) {
    char* copy = new char[length + 1];
    std::memcpy(copy, text, length);
    copy[length] = '\0';
    return copy;
}

char* newCopy(const std::string& text) {
    return newCopy(text.data(), text.size());
}

// Set by readLine: the input ended before a single character or line break
// was read, so there was no line at all.
bool lastReadFoundNothing = false;

} // namespace

bool ZYRBuffer::nextToken(std::istream& is) {
    if (cvTokenInAuxBuffer) {
        cvTokenInAuxBuffer = 0;
        return true;
    }
    pcvAuxBuffer.clear();
    is.width(0);
    is >> pcvAuxBuffer;
    return !is.fail();
}

char* ZYRBuffer::readToken(std::istream& is, char*& out) {
    nextToken(is);
    out = newCopy(pcvAuxBuffer);
    return out;
}

int ZYRBuffer::checkToken(std::istream& is, const char* keyword, short severity) {
    nextToken(is);
    if (keyword != nullptr && pcvAuxBuffer == keyword) {
        return 1;
    }
    ZYRMsg::exception(severity, 0, 2001, pcvAuxBuffer.c_str(), keyword != nullptr ? keyword : "");
    return 0;
}

int ZYRBuffer::checkOptionalToken(std::istream& is, const char* keyword) {
    bool have = nextToken(is);
    if (keyword != nullptr && pcvAuxBuffer == keyword) {
        return 1;
    }
    // A token that was read is kept for the next read even when the input
    // ended right behind it; at the end of the input nothing is pushed back.
    if (have) {
        cvTokenInAuxBuffer = 1;
    }
    return 0;
}

int ZYRBuffer::checkTokens(std::istream& is, long n, const char* const* words, const long* values,
                           long& result, short severity) {
    nextToken(is);
    for (long k = 0; k < n; ++k) {
        if (words[k] != nullptr && pcvAuxBuffer == words[k]) {
            result = values[k];
            return 1;
        }
    }
    std::string allowed;
    for (long k = 0; k < n; ++k) {
        if (k > 0) {
            allowed += ", ";
        }
        allowed += words[k] != nullptr ? words[k] : "";
    }
    ZYRMsg::exception(severity, 0, 2002, pcvAuxBuffer.c_str(), allowed.c_str());
    return 0;
}

long ZYRBuffer::checkOptionalTokens(std::istream& is, long n, const char* const* words) {
    bool have = nextToken(is);
    for (long k = 0; k < n; ++k) {
        if (words[k] != nullptr && pcvAuxBuffer == words[k]) {
            return k;
        }
    }
    if (have) {
        cvTokenInAuxBuffer = 1;
    }
    return -1;
}

void ZYRBuffer::grow() {
    long newSize = cvSize * 2;
    char text[32];
    std::snprintf(text, sizeof text, "%ld", newSize);
    ZYRMsg::trace(0, 2100, text);
    char* fresh = new char[newSize];
    std::memcpy(fresh, pcvBuffer, cvSize);
    if (pcvBuffer != pcvInitBuffer) {
        delete[] pcvBuffer;
    }
    pcvBuffer = fresh;
    cvSize = newSize;
}

void ZYRBuffer::readLine(std::istream& is, int usePushed, long offset) {
    if (offset < 0) {
        offset = 0;
    }
    while (offset >= cvSize) {
        grow();
    }
    pcvBuffer[offset] = '\0';
    bool took = false;
    if (usePushed && cvTokenInAuxBuffer) {
        long length = static_cast<long>(pcvAuxBuffer.size());
        while (offset + length + 1 > cvSize) {
            grow();
        }
        std::memcpy(pcvBuffer + offset, pcvAuxBuffer.data(), length);
        offset += length;
        pcvBuffer[offset] = '\0';
        cvTokenInAuxBuffer = 0;
        took = true;
    }
    lastReadFoundNothing = false;
    if (!is.good()) {
        lastReadFoundNothing = !took;
        return;
    }
    bool readAny = false;
    for (;;) {
        is.getline(pcvBuffer + offset, cvSize - offset);
        if (is.gcount() > 0) {
            readAny = true;
        }
        if (is.fail() && !is.bad() && !is.eof() && is.gcount() == cvSize - offset - 1) {
            // The buffer filled before the line ended: grow it and go on at
            // the terminating zero of the full buffer.
            is.clear();
            offset = cvSize - 1;
            grow();
            continue;
        }
        break;
    }
    // A failed read that took nothing means the input had no line left.
    if (is.fail() && !readAny) {
        lastReadFoundNothing = !took;
    }
    if (is.fail() && !is.bad()) {
        // Keep eof visible to the next call, but do not report a line that
        // was read as a failure of the stream.
        if (readAny || took) {
            is.clear(is.rdstate() & ~std::ios_base::failbit);
        }
    }
}

namespace {

// Blanks are the character 0x20 only; tabs stay.
void trimBlanks(const char*& begin, const char*& end, bool leading, bool trailing) {
    if (leading) {
        while (begin < end && *begin == ' ') {
            ++begin;
        }
    }
    if (trailing) {
        while (end > begin && end[-1] == ' ') {
            --end;
        }
    }
}

short atEnd(char*& out) {
    out = newCopy("", 0);
    ZYRMsg::exception(1, 0, 2006);
    return 1;
}

} // namespace

short ZYRBuffer::getLine(std::istream& is, char*& out, int skipEmpty, int usePushed) {
    int pushed = usePushed;
    for (;;) {
        if (!is.good() && !(pushed && cvTokenInAuxBuffer)) {
            return atEnd(out);
        }
        readLine(is, pushed, 0);
        if (lastReadFoundNothing) {
            return atEnd(out);
        }
        const char* begin = pcvBuffer;
        const char* end = pcvBuffer + std::strlen(pcvBuffer);
        trimBlanks(begin, end, true, true);
        if (begin == end && skipEmpty) {
            continue;
        }
        out = newCopy(begin, static_cast<size_t>(end - begin));
        return 0;
    }
}

short ZYRBuffer::getWholeLine(std::istream& is, char*& out, int trimTrailing) {
    if (!is.good()) {
        return atEnd(out);
    }
    readLine(is, 0, 0);
    if (lastReadFoundNothing) {
        return atEnd(out);
    }
    const char* begin = pcvBuffer;
    const char* end = pcvBuffer + std::strlen(pcvBuffer);
    trimBlanks(begin, end, false, trimTrailing != 0);
    out = newCopy(begin, static_cast<size_t>(end - begin));
    return 0;
}

short ZYRBuffer::getWholeLineTail(std::istream& is, char*& out, long skip, int trimTrailing) {
    short rc = getWholeLine(is, out, trimTrailing);
    if (rc != 0) {
        return rc;
    }
    long length = static_cast<long>(std::strlen(out));
    if (skip < 0) {
        skip = 0;
    }
    if (skip > length) {
        skip = length;
    }
    char* tail = newCopy(out + skip, static_cast<size_t>(length - skip));
    delete[] out;
    out = tail;
    return 0;
}

short ZYRBuffer::getText(std::istream& is, char*& out) {
    char* line = nullptr;
    short rc = getLine(is, line, 1, 1);
    if (rc < 0) {
        delete[] line;
        out = nullptr;
        return rc;
    }
    long n = std::strtol(line, nullptr, 10);
    delete[] line;
    if (n < 0) {
        out = nullptr;
        return rc;
    }
    std::string text;
    for (long k = 0; k <= n; ++k) {
        char* part = nullptr;
        short lineRc = getLine(is, part, 0, 1);
        if (k > 0) {
            text += '\n';
        }
        text += part;
        delete[] part;
        if (lineRc != 0) {
            // The input ended inside the block: what was read is returned,
            // but not as a complete text.
            rc = lineRc;
            break;
        }
    }
    out = newCopy(text);
    return rc;
}

void ZYRBuffer::extend(long size) {
    if (size <= cvSize) {
        return;
    }
    char text[32];
    std::snprintf(text, sizeof text, "%ld", size);
    ZYRMsg::trace(0, 2100, text);
    if (pcvBuffer != pcvInitBuffer) {
        delete[] pcvBuffer;
    }
    pcvBuffer = new char[size];
    pcvBuffer[0] = '\0';
    cvSize = size;
}

long ZYRBuffer::lineNumber(std::istream& is, std::streampos wanted) {
    std::ios::iostate state = is.rdstate();
    is.clear();
    std::streampos at = is.tellg();
    if (at < 0) {
        is.clear(state);
        return 0;
    }
    std::streampos end = wanted < 0 ? at : wanted;
    is.seekg(0);
    long line = 1;
    char c = 0;
    for (std::streamoff k = 0; k < static_cast<std::streamoff>(end) && is.get(c); ++k) {
        if (c == '\n') {
            ++line;
        }
    }
    is.clear();
    is.seekg(at);
    is.clear(state);
    return line;
}
