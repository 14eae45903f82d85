// The daemon's converters and its in-place string conversions.
#include "server/ZYRServerCodePage.h"

#include "server/ZYRServerTrace.h"

#include <cerrno>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <langinfo.h>
#include <strings.h>
#include <vector>

// Converts text between the network code page and the local code set in two steps, with UTF-8 in
// the middle. open() reads the locale and the environment and fills the shared static converters,
// so it has to succeed before a conversion runs. The public overloads settle the length and hand
// over to fromNetwork or toNetwork, which work in temporary buffers and put the result into the
// caller's malloc'ed buffer once both steps have succeeded. The converters keep state and are
// shared without a lock, so conversions must not run at the same time.
std::string ZYRServerCodePage::cvLocalCodeSet;
std::string ZYRServerCodePage::cvNetworkCodePage;
iconv_t ZYRServerCodePage::UTF_local_cd = reinterpret_cast<iconv_t>(-1);
iconv_t ZYRServerCodePage::local_UTF_cd = reinterpret_cast<iconv_t>(-1);
iconv_t ZYRServerCodePage::xdr_ntoh_cd = reinterpret_cast<iconv_t>(-1);
iconv_t ZYRServerCodePage::xdr_hton_cd = reinterpret_cast<iconv_t>(-1);

namespace {
// iconv_open answers with this value on failure, and the static converters start with it, so it
// marks a converter that is not open.
const iconv_t cvClosed = reinterpret_cast<iconv_t>(-1);

// With null buffers iconv drops the state kept from an earlier conversion, so one that broke off
// halfway cannot affect the next.
void reset(iconv_t cd) {
    if (cd != cvClosed)
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
}

// Opens a converter pair between UTF-8 and the code set, trying each name
// in turn.
bool openPair(const std::vector<std::string>& names, iconv_t& fromUtf8, iconv_t& toUtf8) {
    for (const std::string& name : names) {
        // iconv_open takes the target first: this one goes from UTF-8 to the named set, the next
        // one back.
        iconv_t from = iconv_open(name.c_str(), "UTF-8");
        iconv_t to = iconv_open("UTF-8", name.c_str());
        if (from != cvClosed && to != cvClosed) {
            fromUtf8 = from;
            toUtf8 = to;
            return true;
        }
        // A name counts only if both directions open. A lone half is closed here before the next
        // name is tried, and the caller's converters stay as they were.
        if (from != cvClosed)
            iconv_close(from);
        if (to != cvClosed)
            iconv_close(to);
    }
    return false;
}

// One pass of cd over the input into out; the iconv result, with inLeft
// and the bytes produced.
size_t pass(iconv_t cd, const char* in, size_t length, std::vector<char>& out, size_t& inLeft,
            size_t& produced) {
    reset(cd);
    char* input = const_cast<char*>(in);
    inLeft = length;
    char* output = out.data();
    size_t outLeft = out.size();
    const size_t result = iconv(cd, &input, &inLeft, &output, &outLeft);
    // After a failure this still holds the bytes written before the stop, and inLeft those not
    // consumed, so callers find the offending byte at length - inLeft.
    produced = out.size() - outLeft;
    return result;
}
} // namespace

int ZYRServerCodePage::open(const std::string& program) {
    // Must come before nl_langinfo, which would otherwise report the code set of the locale in
    // force until then.
    std::setlocale(LC_ALL, "");
    const std::string reported = nl_langinfo(CODESET);
    // For "ISO-8859-1" this keeps "-8859-1"; a name such as "UTF-8" stays whole. The full name is
    // held separately because it is the first one tried below.
    cvLocalCodeSet = reported.compare(0, 3, "ISO") == 0 ? reported.substr(3) : reported;

    const char* net = std::getenv("ZYR_NET_CODEPAGE");
    if (net != nullptr && *net != '\0') {
        cvNetworkCodePage = net;
        ZYR_TRACE("codepage %s assumed on net\n", net);
    } else {
        // An unset and an empty variable both end here, and this default too is turned into the
        // big-endian name below.
        cvNetworkCodePage = "UCS-2";
    }
    // The network form has always been big-endian UCS-2; the converter's
    // plain "UCS-2" would be this host's byte order.
    const std::string network =
        strcasecmp(cvNetworkCodePage.c_str(), "UCS-2") == 0 ? "UCS-2BE" : cvNetworkCodePage;

    // glibc reports names such as "ISO-8859-1" that only convert unchanged.
    if (!openPair({reported, cvLocalCodeSet}, UTF_local_cd, local_UTF_cd)) {
        std::fprintf(stderr,
                     "%s: unable to initialize codepage conversion between UTF-8 and local "
                     "codepage=%s; iconv_open()/Msg: %s\n",
                     program.c_str(), cvLocalCodeSet.c_str(), std::strerror(errno));
        return -1;
    }
    ZYR_TRACE("codepage conversion initialized: UTF-8 / local=%s\n", cvLocalCodeSet.c_str());
    if (!openPair({network}, xdr_hton_cd, xdr_ntoh_cd)) {
        std::fprintf(stderr,
                     "%s: unable to initialize codepage conversion between net codepage=%s and "
                     "local codepage=%s; iconv_open() Msg: %s\n",
                     program.c_str(), cvNetworkCodePage.c_str(), "UTF-8", std::strerror(errno));
        return -1;
    }
    ZYR_TRACE("codepage conversion initialized: net=%s, local=%s\n", cvNetworkCodePage.c_str(),
              "UTF-8");
    return 0;
}

namespace {
int fromNetwork(char*& text, unsigned length, bool secret, size_t& localLength);
int toNetwork(char*& text, unsigned& length, size_t n);
} // namespace

int ZYRServerCodePage::fromUCS(char*& text, unsigned length, bool secret) {
    size_t ignored = 0;
    return fromNetwork(text, length, secret, ignored);
}

int ZYRServerCodePage::fromUCS(char*& text, unsigned length, size_t& localLength) {
    // Reports as for an ordinary field: a failure can print bytes of the text, so this overload
    // does not suit passwords.
    return fromNetwork(text, length, false, localLength);
}

int ZYRServerCodePage::toUCS(char*& text, unsigned& length) {
    // The 1 added is the terminator, which is converted with the text; a null text counts as a
    // terminator alone.
    return toNetwork(text, length, text != nullptr ? std::strlen(text) + 1 : 1);
}

int ZYRServerCodePage::toUCS(char*& text, unsigned& length, size_t bytes) {
    // The buffer holds at least bytes + 1 bytes: the terminator goes after
    // the counted ones, whatever they hold.
    char* larger = static_cast<char*>(std::realloc(text, bytes + 1));
    if (larger == nullptr)
        return -1;
    // Stored at once because realloc may have released the old block; if the conversion then
    // fails, the caller still holds a valid buffer to free.
    text = larger;
    text[bytes] = '\0';
    return toNetwork(text, length, bytes + 1);
}

namespace {

int fromNetwork(char*& text, unsigned length, bool secret, size_t& localLength) {
    localLength = 0;
    // Tested before the null check, so an absent field (null, length 0) succeeds while null with a
    // length fails.
    if (length == 0)
        return 0;
    if (text == nullptr)
        return -1;
    const unsigned char* in = reinterpret_cast<const unsigned char*>(text);
    // The length is widened before the multiplication so that it is not done in unsigned, where it
    // could wrap. The room is ample for UCS-2: a character has two bytes and needs at most three
    // in UTF-8.
    std::vector<char> utf8(4 * static_cast<size_t>(length) + 4);
    size_t inLeft = 0, produced = 0;
    size_t result = pass(ZYRServerCodePage::xdr_ntoh_cd, text, length, utf8, inLeft, produced);
    if (result == static_cast<size_t>(-1)) {
        // Saved first, since the output calls below may change errno.
        const int error = errno;
        if (secret)
            std::fprintf(stderr, "could not convert a password field, errno=%d %s\n", error,
                         std::strerror(error));
        else
            std::fprintf(stderr,
                         "could not convert UCS-2 bytes: %02x %02x, len=%u, inLeft=%u, "
                         "outLeft=%u, errno=%d %s\nlast converted byte to %02x\n",
                         in[0], length > 1 ? in[1] : 0, length, static_cast<unsigned>(inLeft),
                         static_cast<unsigned>(utf8.size() - produced), error, std::strerror(error),
                         produced > 0 ? static_cast<unsigned char>(utf8[produced - 1]) : 0);
        reset(ZYRServerCodePage::xdr_ntoh_cd);
        return -1;
    }
    if (result > 0)
        ZYR_TRACE("WARNING: %d nonidentical conversions made. (inLeft=%d)\n",
                  static_cast<int>(result), static_cast<int>(inLeft));
    const size_t utf8Length = produced;

    std::vector<char> local(4 * utf8Length + 4);
    result =
        pass(ZYRServerCodePage::UTF_local_cd, utf8.data(), utf8Length, local, inLeft, produced);
    if (result == static_cast<size_t>(-1)) {
        const int error = errno;
        // The trace shows bytes of the text, so for a secret field the -1 is the sole sign of a
        // failure at this step.
        if (!secret)
            ZYR_TRACE("could not convert UTF-8 byte: %02x, len=%u, inLeft=%u, outLeft=%u, "
                      "errno=%d %s\nlast converted byte to %02x\n",
                      static_cast<unsigned char>(utf8[utf8Length - inLeft]), length,
                      static_cast<unsigned>(inLeft), static_cast<unsigned>(local.size() - produced),
                      error, std::strerror(error),
                      produced > 0 ? static_cast<unsigned char>(local[produced - 1]) : 0);
        reset(ZYRServerCodePage::UTF_local_cd);
        return -1;
    }
    size_t m = produced;
    // The network form ends with its terminator; what comes before it is
    // the text, NUL bytes and all.
    if (m == 0 || local[m - 1] != '\0')
        local[m++] = '\0';
    // For "a€" sent with its terminator, six network bytes, m is 5 and this is 4 in a UTF-8
    // locale.
    localLength = m - 1;
    // The buffer is only known to hold length bytes. In a UTF-8 locale "€" sent without a
    // terminator has 2 bytes and becomes 3 plus a NUL, so 4 > 2 enlarges it; the six-byte case
    // above stays in place.
    if (m > length) {
        ZYR_TRACE("reallocating memory to convert unicode string to local CP\n");
        char* larger = static_cast<char*>(std::realloc(text, m));
        if (larger == nullptr) {
            std::fprintf(stderr, "fromUCS(): cannot realloc memory\n");
            return -1;
        }
        text = larger;
    }
    std::memcpy(text, local.data(), m);
    return 0;
}

int toNetwork(char*& text, unsigned& length, size_t n) {
    const char* local = text != nullptr ? text : "";
    if (text == nullptr)
        n = 1;
    std::vector<char> utf8(4 * n + 4);
    size_t inLeft = 0, produced = 0;
    size_t result = pass(ZYRServerCodePage::local_UTF_cd, local, n, utf8, inLeft, produced);
    if (result == static_cast<size_t>(-1)) {
        const int error = errno;
        std::fprintf(stderr,
                     "could not convert byte: %02x to UCS-2, inLeft=%u, outLeft=%u\nerrno=%d %s\n",
                     static_cast<unsigned char>(local[n - inLeft]), static_cast<unsigned>(inLeft),
                     static_cast<unsigned>(utf8.size() - produced), error, std::strerror(error));
        ZYR_TRACE("toUCS: block to be converted: len=%d,\n", static_cast<int>(n));
        for (size_t i = 0; i < n; ++i)
            ZYR_TRACE(" %02x%s", static_cast<unsigned char>(local[i]),
                      (i % 20 == 19 || i + 1 == n) ? "\n" : "");
        reset(ZYRServerCodePage::local_UTF_cd);
        return -1;
    }
    if (result > 0)
        ZYR_TRACE("WARNING: %d nonidentical conversions done. (inLeft=%d)\n",
                  static_cast<int>(result), static_cast<int>(inLeft));
    const size_t utf8Length = produced;

    std::vector<char> network(4 * utf8Length + 8);
    result =
        pass(ZYRServerCodePage::xdr_hton_cd, utf8.data(), utf8Length, network, inLeft, produced);
    if (result == static_cast<size_t>(-1)) {
        const int error = errno;
        ZYR_TRACE("could not convert byte: %02x %s\n",
                  static_cast<unsigned char>(utf8[utf8Length - inLeft]), std::strerror(error));
        reset(ZYRServerCodePage::xdr_hton_cd);
        return -1;
    }
    // At least 1 byte is asked for, because realloc with size 0 may free the block and return
    // null. A null text gets a new block here, which the caller then owns. The pointer local must
    // not be used after this.
    char* larger = static_cast<char*>(std::realloc(text, produced > 0 ? produced : 1));
    if (larger == nullptr)
        return -1;
    text = larger;
    std::memcpy(text, network.data(), produced);
    // Counts bytes, not characters, terminator included: "a€" gives 6 in UCS-2. On the failure
    // paths it keeps its old value.
    length = static_cast<unsigned>(produced);
    return 0;
}
} // namespace

size_t ZYRServerCodePage::networkSize(const char* c, size_t n) {
    std::vector<char> utf8(4 * n + 4);
    size_t inLeft = 0, produced = 0;
    // A character cut short also gives 0, since iconv treats incomplete input as a failure. No
    // reset is needed after it, as the next pass starts with one.
    if (pass(local_UTF_cd, c, n, utf8, inLeft, produced) == static_cast<size_t>(-1))
        return 0;
    std::vector<char> network(4 * produced + 8);
    const size_t utf8Length = produced;
    if (pass(xdr_hton_cd, utf8.data(), utf8Length, network, inLeft, produced) ==
        static_cast<size_t>(-1))
        return 0;
    return produced;
}
