// Code-page converters of the client side and the two conversions that
// strings take on their way to and from the wire.
#include "api/rpc/ZYRCodePage.h"

#include "kernel/base/ZYRUNLS.h"

#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <langinfo.h>

namespace {
const iconv_t cvClosed = reinterpret_cast<iconv_t>(-1);

void closeConverter(iconv_t& cd) {
    if (cd != cvClosed)
        iconv_close(cd);
    cd = cvClosed;
}

void resetConverter(iconv_t cd) {
    if (cd != cvClosed)
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
}

// One iconv pass over a whole input; the number of irreversible conversions,
// or (size_t)-1 with errno set.
size_t convert(iconv_t cd, const char* in, size_t inLength, char* out, size_t& outLeft,
               size_t& inLeft) {
    char* input = const_cast<char*>(in);
    inLeft = inLength;
    char* output = out;
    size_t result = iconv(cd, &input, &inLeft, &output, &outLeft);
    return result;
}
} // namespace

iconv_t local_UTF_cd = reinterpret_cast<iconv_t>(-1);
iconv_t UTF_local_cd = reinterpret_cast<iconv_t>(-1);
iconv_t xdr_hton_cd = reinterpret_cast<iconv_t>(-1);
iconv_t xdr_ntoh_cd = reinterpret_cast<iconv_t>(-1);

int setConverter(std::string& failedCodeSet) {
    // Only the character classification: the numeric locale stays as the
    // file streams pinned it, so numbers keep their decimal point.
    std::setlocale(LC_CTYPE, "");
    const std::string reported = nl_langinfo(CODESET);
    const std::string local = ZYRUNLS::localCodeSet();
    const std::string network = ZYRUNLS::networkCodePage();

    iconv_t toLocal = iconv_open(local.c_str(), "UTF-8");
    iconv_t fromLocal = iconv_open("UTF-8", local.c_str());
    if (toLocal == cvClosed || fromLocal == cvClosed) {
        closeConverter(toLocal);
        closeConverter(fromLocal);
        failedCodeSet = reported;
        return ZYR_CONVERTER_NOT_OPENED;
    }
    iconv_t fromNetwork = iconv_open("UTF-8", network.c_str());
    iconv_t toNetwork = iconv_open(network.c_str(), "UTF-8");
    if (fromNetwork == cvClosed || toNetwork == cvClosed) {
        closeConverter(toLocal);
        closeConverter(fromLocal);
        closeConverter(fromNetwork);
        closeConverter(toNetwork);
        failedCodeSet = "UTF-8";
        return ZYR_CONVERTER_NOT_OPENED;
    }
    closeConverter(local_UTF_cd);
    closeConverter(UTF_local_cd);
    closeConverter(xdr_hton_cd);
    closeConverter(xdr_ntoh_cd);
    local_UTF_cd = fromLocal;
    UTF_local_cd = toLocal;
    xdr_hton_cd = toNetwork;
    xdr_ntoh_cd = fromNetwork;
    return 0;
}

namespace {
// toUCS with or without the input byte in its diagnostic: a password field
// must not show any of its bytes.
// n counts the bytes of the text with its terminator. Both passes have a
// buffer of twice that, at most a block (8192 bytes): a longer text fails.
int toNetwork(char*& text, unsigned& length, bool showBytes, size_t n) {
    const char* local = text != nullptr ? text : "";
    if (text == nullptr)
        n = 1;
    const size_t size = n > 4096 ? 8192 : 2 * n;

    char* utf8 = static_cast<char*>(std::malloc(size));
    if (utf8 == nullptr) {
        text = nullptr;
        length = 0;
        return 203;
    }
    size_t outLeft = size, inLeft = 0;
    if (convert(local_UTF_cd, local, n, utf8, outLeft, inLeft) == static_cast<size_t>(-1)) {
        const int error = errno;
        if (showBytes)
            std::fprintf(
                stderr,
                "could not convert byte: %02x to UCS-2, inLeft=%u, outLeft=%u\nerrno=%d %s\n",
                static_cast<unsigned char>(local[0]), static_cast<unsigned>(inLeft),
                static_cast<unsigned>(outLeft), error, std::strerror(error));
        else
            std::fprintf(stderr, "could not convert a password to UCS-2\nerrno=%d %s\n", error,
                         std::strerror(error));
        resetConverter(local_UTF_cd);
        std::free(utf8);
        text = nullptr;
        length = 0;
        return 203;
    }
    const size_t utf8Length = size - outLeft;

    const size_t networkSize = size;
    char* network = static_cast<char*>(std::malloc(networkSize));
    if (network == nullptr) {
        std::free(utf8);
        return -1;
    }
    outLeft = networkSize;
    if (convert(xdr_hton_cd, utf8, utf8Length, network, outLeft, inLeft) != 0) {
        std::free(utf8);
        std::free(network);
        resetConverter(xdr_hton_cd);
        return -1;
    }
    std::free(utf8);
    text = network;
    length = static_cast<unsigned>(networkSize - outLeft);
    return 0;
}
} // namespace

int toUCS(char*& text, unsigned& length) {
    return toNetwork(text, length, true, text != nullptr ? std::strlen(text) + 1 : 1);
}

int toUCS(char*& text, unsigned& length, size_t bytes) {
    // The counted bytes and a terminator after them, whatever follows.
    char* counted = static_cast<char*>(std::malloc(bytes + 1));
    if (counted == nullptr) {
        text = nullptr;
        length = 0;
        return 203;
    }
    if (bytes > 0)
        std::memcpy(counted, text, bytes);
    counted[bytes] = '\0';
    char* converted = counted;
    const int rc = toNetwork(converted, length, true, bytes + 1);
    std::free(counted);
    if (rc == 203) {
        text = nullptr;
        length = 0;
    } else if (rc == 0) {
        text = converted;
    }
    return rc;
}

int toUCSSecret(char*& text, unsigned& length) {
    return toNetwork(text, length, false, text != nullptr ? std::strlen(text) + 1 : 1);
}

int fromUCS(char*& text, unsigned length) {
    size_t ignored = 0;
    return fromUCS(text, length, ignored);
}

int fromUCS(char*& text, unsigned length, size_t& localLength) {
    localLength = 0;
    if (length == 0)
        return 0;
    const size_t size = length + length / 2 + 1;
    const unsigned char* in = reinterpret_cast<const unsigned char*>(text);

    char* utf8 = static_cast<char*>(std::malloc(size));
    if (utf8 == nullptr)
        return 203;
    size_t outLeft = size, inLeft = 0;
    if (convert(xdr_ntoh_cd, text, length, utf8, outLeft, inLeft) == static_cast<size_t>(-1)) {
        const int error = errno;
        const size_t produced = size - outLeft;
        unsigned char last[5];
        for (size_t i = 0; i < 5; ++i) {
            const size_t back = 5 - i;
            last[i] = produced >= back ? static_cast<unsigned char>(utf8[produced - back]) : 0;
        }
        std::fprintf(stderr,
                     "could not convert UCS-2 bytes: %02x %02x, len=%u, inLeft=%u, outLeft=%u, "
                     "errno=%d %s\nlast converted bytes to %02x %02x %02x %02x %02x\n",
                     in[0], length > 1 ? in[1] : 0, length, static_cast<unsigned>(inLeft),
                     static_cast<unsigned>(outLeft), error, std::strerror(error), last[0], last[1],
                     last[2], last[3], last[4]);
        resetConverter(xdr_ntoh_cd);
        std::free(utf8);
        return 203;
    }
    const size_t utf8Length = size - outLeft;

    // One byte more than the pass needs, for a terminator that the network
    // text may lack.
    char* local = static_cast<char*>(std::malloc(size + 1));
    if (local == nullptr) {
        std::free(utf8);
        return 203;
    }
    outLeft = size;
    if (convert(UTF_local_cd, utf8, utf8Length, local, outLeft, inLeft) ==
        static_cast<size_t>(-1)) {
        std::free(utf8);
        std::free(local);
        resetConverter(UTF_local_cd);
        return -1;
    }
    std::free(utf8);
    size_t m = size - outLeft;
    // The network form ends with its terminator; what comes before it is
    // the text, NUL bytes and all.
    if (m == 0 || local[m - 1] != '\0')
        local[m++] = '\0';
    localLength = m - 1;

    if (m > length) {
        char* larger = static_cast<char*>(std::realloc(text, m));
        if (larger == nullptr) {
            std::fprintf(stderr, "fromUCS(): cannot realloc memory\n");
            std::free(local);
            return 203;
        }
        text = larger;
    }
    std::memcpy(text, local, m);
    std::free(local);
    return 0;
}
