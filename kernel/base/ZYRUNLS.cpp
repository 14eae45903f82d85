// ZYRUNLS: conversion between the local code set and the network code page,
// and the encoded form of parameter values.
//
// Every conversion goes through UTF-8. A conversion that meets an invalid or
// incomplete sequence fails as a whole (null), so a cut text or password is
// never used as if it were right; output buffers grow as needed, so network
// code pages wider than UCS-2 convert whole.
#include "kernel/base/ZYRUNLS.h"

#include <cctype>
#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <langinfo.h>
#include <new>
#include <string>
#include <strings.h>
#include <vector>

// Key material of the scrambling; a build may set its own (ZYR_NLS_KEY).
#ifndef ZYR_NLS_KEY
#define ZYR_NLS_KEY "zyr.nls/6.1:K7q2Xw"
#endif

namespace {

constexpr char keyMaterial[] = ZYR_NLS_KEY;
constexpr unsigned int keyLength = sizeof(keyMaterial) - 1;
static_assert(keyLength > 0, "ZYR_NLS_KEY must not be empty");

UCS2_iconv_rec* const failedRec = reinterpret_cast<UCS2_iconv_rec*>(-1);

// Selects every locale category from the environment for its lifetime and
// sets the process's earlier setting back on every path out.
class EnvironmentLocale {
public:
    EnvironmentLocale() {
        const char* current = std::setlocale(LC_ALL, nullptr);
        saved_ = current != nullptr ? current : "C";
        std::setlocale(LC_ALL, "");
    }
    ~EnvironmentLocale() { std::setlocale(LC_ALL, saved_.c_str()); }
    EnvironmentLocale(const EnvironmentLocale&) = delete;
    EnvironmentLocale& operator=(const EnvironmentLocale&) = delete;

private:
    std::string saved_;
};

bool converterAccepts(const char* name) {
    iconv_t cd = iconv_open("UTF-8", name);
    if (cd == reinterpret_cast<iconv_t>(-1)) {
        return false;
    }
    iconv_close(cd);
    return true;
}

// Code set of the current character-classification locale, as iconv takes it.
std::string currentCodeSet() {
    std::string name = nl_langinfo(CODESET);
    int saved = errno;
    if (name.compare(0, 3, "ISO") == 0 && !converterAccepts(name.c_str()) &&
        converterAccepts(name.c_str() + 3)) {
        name.erase(0, 3);
    }
    errno = saved;
    return name;
}

std::string currentNetworkCodePage() {
    const char* env = std::getenv("ZYR_NET_CODEPAGE");
    std::string name = (env != nullptr && *env != '\0') ? env : "UCS-2";
    // The network form has always been big-endian UCS-2; glibc's plain
    // "UCS-2" would be the host's byte order.
    if (strcasecmp(name.c_str(), "UCS-2") == 0) {
        name = "UCS-2BE";
    }
    return name;
}

enum StageResult { stageInvalid = -1, stageFailed = -2 };

// Converts all of in through cd, appending to out (which grows as needed),
// and ends with the converter's closing shift sequence. The number of
// irreversible conversions, or stageInvalid / stageFailed with errno set.
long convertAll(iconv_t cd, const char* in, std::size_t inLeft, std::vector<char>& out,
                std::size_t initialSize) {
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    std::size_t used = out.size();
    out.resize(used + (initialSize > 0 ? initialSize : 16));
    long irreversible = 0;
    char* src = const_cast<char*>(in);
    bool flushing = false;
    for (;;) {
        char* dst = out.data() + used;
        std::size_t dstLeft = out.size() - used;
        std::size_t rc = flushing ? iconv(cd, nullptr, nullptr, &dst, &dstLeft)
                                  : iconv(cd, &src, &inLeft, &dst, &dstLeft);
        used = static_cast<std::size_t>(dst - out.data());
        if (rc != static_cast<std::size_t>(-1)) {
            if (!flushing) {
                irreversible += static_cast<long>(rc);
                flushing = true;
                continue;
            }
            break;
        }
        if (errno == E2BIG) {
            out.resize(out.size() * 2);
            continue;
        }
        out.resize(used);
        return (errno == EILSEQ || errno == EINVAL) ? stageInvalid : stageFailed;
    }
    out.resize(used);
    return irreversible;
}

char* newText(const char* data, std::size_t n) {
    char* text = new (std::nothrow) char[n + 1];
    if (text != nullptr) {
        std::memcpy(text, data, n);
        text[n] = '\0';
    }
    return text;
}

void reportEncodeFailure(long rc) {
    int e = errno;
    if (rc == stageInvalid) {
        std::fprintf(stderr, "could not convert to UCS-2 byte:    errno=%d %s\nnext try...\n", e,
                     std::strerror(e));
    } else {
        std::fprintf(stderr, "could not convert to UCS-2 bytes: %s\n", std::strerror(e));
    }
}

void reportDecodeFailure(long rc) {
    int e = errno;
    if (rc == stageInvalid) {
        std::fprintf(stderr, "could not convert UCS-2 byte:    errno=%d %s\nnext try...\n", e,
                     std::strerror(e));
    } else {
        std::fprintf(stderr, "could not convert UCS-2 bytes: %s\n", std::strerror(e));
    }
}

// Runs both stages of rec on [in, in + n) into out. The irreversible count
// (>= 0), or a StageResult after reporting it.
long convertPair(UCS2_iconv_rec* rec, const char* in, std::size_t n, std::vector<char>& out,
                 bool towardsNetwork) {
    std::vector<char> utf8;
    long first = convertAll(rec->toUtf8, in, n, utf8, 4 * n);
    if (first < 0) {
        towardsNetwork ? reportEncodeFailure(first) : reportDecodeFailure(first);
        return first;
    }
    long second = convertAll(rec->fromUtf8, utf8.data(), utf8.size(), out, 2 * n);
    if (second < 0) {
        towardsNetwork ? reportEncodeFailure(second) : reportDecodeFailure(second);
        return second;
    }
    return first + second;
}

int convertInto(UCS2_iconv_rec* rec, const char** in, unsigned int* inLeft, char** out,
                unsigned int* outLeft, bool towardsNetwork) {
    if (rec == nullptr || rec == failedRec || in == nullptr || inLeft == nullptr ||
        out == nullptr || outLeft == nullptr) {
        return -1;
    }
    if (*inLeft == 0 || *in == nullptr) {
        return 0;
    }
    std::vector<char> utf8;
    std::size_t left = *inLeft;
    char* src = const_cast<char*>(*in);
    // The first stage must take the whole input; its work area grows as
    // needed, so only a bad sequence can stop it.
    iconv(rec->toUtf8, nullptr, nullptr, nullptr, nullptr);
    utf8.resize(4 * static_cast<std::size_t>(*inLeft) + 16);
    std::size_t used = 0;
    long irreversible = 0;
    for (;;) {
        char* dst = utf8.data() + used;
        std::size_t dstLeft = utf8.size() - used;
        std::size_t rc = iconv(rec->toUtf8, &src, &left, &dst, &dstLeft);
        used = static_cast<std::size_t>(dst - utf8.data());
        if (rc != static_cast<std::size_t>(-1)) {
            irreversible += static_cast<long>(rc);
            break;
        }
        if (errno == E2BIG) {
            utf8.resize(utf8.size() * 2);
            continue;
        }
        long what = (errno == EILSEQ || errno == EINVAL) ? stageInvalid : stageFailed;
        towardsNetwork ? reportEncodeFailure(what) : reportDecodeFailure(what);
        *in = src;
        *inLeft = static_cast<unsigned int>(left);
        return -1;
    }
    *in = src;
    *inLeft = static_cast<unsigned int>(left);

    char* work = utf8.data();
    std::size_t workLeft = used;
    std::size_t dstLeft = *outLeft;
    iconv(rec->fromUtf8, nullptr, nullptr, nullptr, nullptr);
    std::size_t rc = iconv(rec->fromUtf8, &work, &workLeft, out, &dstLeft);
    if (rc != static_cast<std::size_t>(-1)) {
        irreversible += static_cast<long>(rc);
        rc = iconv(rec->fromUtf8, nullptr, nullptr, out, &dstLeft);
    }
    *outLeft = static_cast<unsigned int>(dstLeft);
    if (rc == static_cast<std::size_t>(-1)) {
        long what = (errno == EILSEQ || errno == EINVAL) ? stageInvalid : stageFailed;
        towardsNetwork ? reportEncodeFailure(what) : reportDecodeFailure(what);
        return -1;
    }
    if (irreversible > 0) {
        if (towardsNetwork) {
            std::fprintf(stderr, "WARNING: %ld nonidentical UCS2 conversions made.\n",
                         irreversible);
        } else {
            std::fprintf(stderr, "WARNING: %ld nonidentical conversions made. (inLeft=%u)\n",
                         irreversible, *inLeft);
        }
    }
    return static_cast<int>(irreversible);
}

} // namespace

unsigned char ZYRUNLS::keyStreamByte(unsigned int count, unsigned int position) {
    unsigned int k = static_cast<unsigned char>(keyMaterial[(position + count) % keyLength]);
    unsigned int mix = 0x5Au + 31u * position + 17u * count + (position * count >> 3);
    return static_cast<unsigned char>((k ^ mix) & 0xFFu);
}

void ZYRUNLS::encryptInPlace(char* buffer, unsigned int length) {
    if (buffer == nullptr) {
        return;
    }
    for (unsigned int i = length; i-- > 0;) {
        buffer[i] =
            static_cast<char>(static_cast<unsigned char>(buffer[i]) ^ keyStreamByte(length, i));
    }
}

void ZYRUNLS::decryptInPlace(char* buffer, unsigned int length) {
    encryptInPlace(buffer, length);
}

const char* ZYRUNLS::networkCodePage() {
    static std::string name;
    name = currentNetworkCodePage();
    return name.c_str();
}

const char* ZYRUNLS::localCodeSet() {
    static std::string name;
    EnvironmentLocale locale;
    name = currentCodeSet();
    return name.c_str();
}

UCS2_iconv_rec* ZYRUNLS::iconv_openUCS2(const char* to, const char* from) {
    if (to == nullptr || from == nullptr) {
        return failedRec;
    }
    iconv_t toUtf8 = iconv_open("UTF-8", from);
    iconv_t fromUtf8 = reinterpret_cast<iconv_t>(-1);
    if (toUtf8 != reinterpret_cast<iconv_t>(-1)) {
        fromUtf8 = iconv_open(to, "UTF-8");
    }
    UCS2_iconv_rec* rec = nullptr;
    if (fromUtf8 != reinterpret_cast<iconv_t>(-1)) {
        rec = new (std::nothrow) UCS2_iconv_rec{toUtf8, fromUtf8};
    }
    if (rec == nullptr) {
        int e = errno;
        std::fprintf(stderr,
                     ": unable to initialize codepage conversion from codepage=%s to "
                     "codepage=%s; iconv_open()/Msg: %s\n",
                     from, to, std::strerror(e));
        if (fromUtf8 != reinterpret_cast<iconv_t>(-1)) {
            iconv_close(fromUtf8);
        }
        if (toUtf8 != reinterpret_cast<iconv_t>(-1)) {
            iconv_close(toUtf8);
        }
        return failedRec;
    }
    return rec;
}

UCS2_iconv_rec* ZYRUNLS::iconv_openToUCS2() {
    EnvironmentLocale locale;
    std::string local = currentCodeSet();
    std::string net = currentNetworkCodePage();
    return iconv_openUCS2(net.c_str(), local.c_str());
}

UCS2_iconv_rec* ZYRUNLS::iconv_openFromUCS2() {
    EnvironmentLocale locale;
    std::string local = currentCodeSet();
    std::string net = currentNetworkCodePage();
    return iconv_openUCS2(local.c_str(), net.c_str());
}

void ZYRUNLS::iconv_closeUCS2(UCS2_iconv_rec* rec) {
    if (rec == nullptr || rec == failedRec) {
        return;
    }
    iconv_close(rec->toUtf8);
    iconv_close(rec->fromUtf8);
    delete rec;
}

int ZYRUNLS::iconvToUCS2(UCS2_iconv_rec* rec, const char** in, unsigned int* inLeft, char** out,
                         unsigned int* outLeft) {
    return convertInto(rec, in, inLeft, out, outLeft, true);
}

int ZYRUNLS::iconvFromUCS2(UCS2_iconv_rec* rec, const char** in, unsigned int* inLeft, char** out,
                           unsigned int* outLeft) {
    return convertInto(rec, in, inLeft, out, outLeft, false);
}

int ZYRUNLS::countWords(const char* text) {
    if (text == nullptr) {
        return 0;
    }
    int words = 0;
    bool inWord = false;
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p != 0; ++p) {
        bool space = std::isspace(*p) != 0;
        if (!space && !inWord) {
            ++words;
        }
        inWord = !space;
    }
    return words;
}

char* ZYRUNLS::newStr(const char* text) {
    return zyrNewStr(text);
}

char* ZYRUNLS::encodeNLS(const char* text) {
    EnvironmentLocale locale;
    if (text == nullptr) {
        return nullptr;
    }
    UCS2_iconv_rec* rec = iconv_openToUCS2();
    if (rec == failedRec) {
        std::fprintf(stderr, "Error: could not create converter\n");
        return nullptr;
    }
    std::size_t n = std::strlen(text);
    std::vector<char> net;
    if (n > 0) {
        long rc = convertPair(rec, text, n, net, true);
        if (rc < 0) {
            iconv_closeUCS2(rec);
            return nullptr;
        }
        if (rc > 0) {
            std::fprintf(stderr, "WARNING: %ld nonidentical UCS2 conversions made.\n", rc);
        }
    }
    iconv_closeUCS2(rec);

    unsigned int m = static_cast<unsigned int>(net.size());
    encryptInPlace(net.data(), m);
    std::string encoded;
    encoded.reserve(6 * static_cast<std::size_t>(m));
    for (unsigned int i = 0; i < m; ++i) {
        // A byte of 128 or more is written as the signed byte taken as an
        // unsigned 16-bit number.
        unsigned int b = static_cast<unsigned char>(net[i]);
        encoded += std::to_string(b >= 128 ? b + 65280u : b);
        encoded += ' ';
    }
    return newText(encoded.data(), encoded.size());
}

char* ZYRUNLS::decodeNLS(const char* encoded) {
    if (encoded == nullptr || *encoded == '\0') {
        return newText("", 0);
    }
    std::vector<char> bytes;
    const char* p = encoded;
    int word = 0;
    for (;;) {
        while (*p != '\0' && std::isspace(static_cast<unsigned char>(*p))) {
            ++p;
        }
        if (*p == '\0') {
            break;
        }
        ++word;
        unsigned long value = 0;
        const char* start = p;
        while (*p >= '0' && *p <= '9' && value <= 65535) {
            value = value * 10 + static_cast<unsigned long>(*p - '0');
            ++p;
        }
        if (p == start || value > 65535 ||
            (*p != '\0' && !std::isspace(static_cast<unsigned char>(*p)))) {
            std::fprintf(stderr, "could not decode encoded text: word %d is not a number\n", word);
            return nullptr;
        }
        bytes.push_back(static_cast<char>(value & 0xFFu));
    }
    unsigned int m = static_cast<unsigned int>(bytes.size());
    decryptInPlace(bytes.data(), m);

    EnvironmentLocale locale;
    UCS2_iconv_rec* rec = iconv_openFromUCS2();
    if (rec == failedRec) {
        std::fprintf(stderr, "Error: could not create converter\n");
        return nullptr;
    }
    std::vector<char> local;
    if (m > 0) {
        long rc = convertPair(rec, bytes.data(), m, local, false);
        if (rc < 0) {
            iconv_closeUCS2(rec);
            return nullptr;
        }
        if (rc > 0) {
            std::fprintf(stderr, "WARNING: %ld nonidentical conversions made. (inLeft=%u)\n", rc,
                         m);
        }
    }
    iconv_closeUCS2(rec);
    return newText(local.data(), local.size());
}
