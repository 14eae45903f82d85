// Free string functions of the kernel.
#include "kernel/base/ZYRStringUtil.h"

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

char* zyrNewStr(const char* text) {
    if (text == nullptr) {
        return nullptr;
    }
    std::size_t n = std::strlen(text) + 1;
    char* copy = new (std::nothrow) char[n];
    if (copy != nullptr) {
        std::memcpy(copy, text, n);
    }
    return copy;
}

namespace {

std::string formatReal(const char* format, int precision, double value) {
    char small[128];
    int len = std::snprintf(small, sizeof(small), format, precision, value);
    if (len < 0) {
        return std::string();
    }
    if (static_cast<std::size_t>(len) < sizeof(small)) {
        return std::string(small, static_cast<std::size_t>(len));
    }
    std::string big(static_cast<std::size_t>(len) + 1, '\0');
    std::snprintf(big.data(), big.size(), format, precision, value);
    big.resize(static_cast<std::size_t>(len));
    return big;
}

} // namespace

int zyrRealToString(double value, long precision, long maxLength, char* out) {
    long p = (precision >= 0 && precision <= 99) ? precision : 100;
    if (p > maxLength) {
        p = maxLength;
    }
    do {
        int ip = static_cast<int>(p);
        std::string text = formatReal("%.*g", ip, value);
        long len = static_cast<long>(text.size());
        if (len > maxLength) {
            std::string fixed = formatReal("%.*f", ip, value);
            if (fixed.size() < text.size()) {
                text = fixed;
                len = static_cast<long>(text.size());
            }
        }
        if (len <= maxLength) {
            std::memcpy(out, text.c_str(), text.size() + 1);
            return 1;
        }
        p -= (len >= maxLength + 3) ? 2 : 1;
    } while (p > 0);
    if (out != nullptr) {
        out[0] = '\0';
    }
    return 0;
}

double zyrStringToReal(const char* text, int& valid) {
    if (text == nullptr) {
        valid = 0;
        errno = 0;
        return 0.0;
    }
    errno = 0;
    char* end = nullptr;
    double value = std::strtod(text, &end);
    if (errno == ERANGE) {
        valid = 0;
    } else {
        while (*end == ' ') {
            ++end;
        }
        valid = *end == '\0' ? 1 : 0;
    }
    errno = 0;
    return value;
}

int zyrIsNullOrOnlyBlanks(const char* text) {
    if (text == nullptr) {
        return 1;
    }
    while (*text == ' ') {
        ++text;
    }
    return *text == '\0' ? 1 : 0;
}

char* zyrRemoveTrailingBlanks(char* text) {
    if (text == nullptr) {
        return nullptr;
    }
    std::size_t n = std::strlen(text);
    while (n > 0 && text[n - 1] == ' ') {
        --n;
    }
    text[n] = '\0';
    return text;
}

char* zyrRemoveLeadingTrailingBlanks(char* text) {
    if (text == nullptr) {
        return nullptr;
    }
    zyrRemoveTrailingBlanks(text);
    while (*text == ' ') {
        ++text;
    }
    return text;
}

const char* zyrSkipLeadingBlanksF(const char* text) {
    if (text == nullptr) {
        return nullptr;
    }
    while (*text != '\0' && std::isspace(static_cast<unsigned char>(*text))) {
        ++text;
    }
    return text;
}

char* zyrSkipLeadingBlanksF(char* text) {
    return const_cast<char*>(zyrSkipLeadingBlanksF(static_cast<const char*>(text)));
}

namespace {
bool isWhite(char c) {
    return std::isspace(static_cast<unsigned char>(c)) != 0;
}
} // namespace

std::string zyrStripTrailing(const std::string& text) {
    std::size_t end = text.size();
    while (end > 0 && isWhite(text[end - 1]))
        --end;
    return text.substr(0, end);
}

std::string zyrStrip(const std::string& text) {
    std::size_t begin = 0;
    while (begin < text.size() && isWhite(text[begin]))
        ++begin;
    return zyrStripTrailing(text.substr(begin));
}

std::string zyrUpperCase(const std::string& text) {
    std::string out = text;
    for (char& c : out) {
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    }
    return out;
}
