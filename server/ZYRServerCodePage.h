// The daemon's code-set conversions: strings arrive as counted bytes in the
// network code page (terminator included) and are used as terminated
// strings of the local code set, and the reverse for replies. Both go
// through UTF-8 with the four converters opened once at start-up.
#ifndef ZYR_SERVER_ZYRSERVERCODEPAGE_H
#define ZYR_SERVER_ZYRSERVERCODEPAGE_H

#include <iconv.h>
#include <string>

class ZYRServerCodePage {
public:
    // Takes the locale from the environment (all categories) and opens the
    // converters. 0, or -1 after writing the start-up message that names
    // the converter that failed.
    static int open(const std::string& program);

    // Converts length bytes of the network code page at text, in place, to
    // a terminated local string; the buffer (malloc'ed) is enlarged when the
    // local form is longer. A length of 0 succeeds and leaves text alone (a
    // missing field stays null). 0 or -1. secret: the field is a password,
    // and a failure is reported without any of its bytes.
    static int fromUCS(char*& text, unsigned length, bool secret = false);
    // The same; localLength receives the bytes of the local text before its
    // terminator, NUL bytes inside it included.
    static int fromUCS(char*& text, unsigned length, size_t& localLength);

    // Converts the terminated local string at text (a malloc'ed buffer),
    // terminator included, to the network code page in place; the buffer
    // is enlarged as needed and length receives the bytes produced. 0 or -1.
    static int toUCS(char*& text, unsigned& length);
    // The same for the first bytes bytes at text, which may hold NUL bytes,
    // and a terminator after them.
    static int toUCS(char*& text, unsigned& length, size_t bytes);

    // Bytes that c (one character of the local code set, n bytes) takes in
    // the network code page; 0 when it cannot be converted.
    static size_t networkSize(const char* c, size_t n);

    // The local code set as reported (without a leading "ISO") and the
    // network code page as given.
    static std::string cvLocalCodeSet;
    static std::string cvNetworkCodePage;

    static iconv_t UTF_local_cd;
    static iconv_t local_UTF_cd;
    static iconv_t xdr_ntoh_cd;
    static iconv_t xdr_hton_cd;
};

#endif
