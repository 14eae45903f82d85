// ZYRUNLS: text across code pages.
//
// Converts between the local code set of the process (the code set of the
// locale that the environment selects) and the network code page
// (ZYR_NET_CODEPAGE, default "UCS-2", which is big-endian UCS-2), always
// through UTF-8. encodeNLS stores a text in a parameter file as a line of
// decimal numbers: each byte of the scrambled network form, a byte of 128 or
// more as its value plus 65280, each number followed by one blank.
// decodeNLS turns such a line back into a text of the local code set.
//
// The scrambling key stream is defined once, here, and is the same for every
// encoder and decoder of the system; its key material is the build setting
// ZYR_NLS_KEY.
//
// The free string functions of the kernel are declared in ZYRStringUtil.h.
// A returned new text is allocated with new[] and belongs to the caller.
#ifndef ZYR_KERNEL_BASE_ZYRUNLS_H
#define ZYR_KERNEL_BASE_ZYRUNLS_H

#include "kernel/base/ZYRStringUtil.h"

#include <iconv.h>

// A converter pair for one direction: source code page to UTF-8, then UTF-8
// to the target code page.
struct UCS2_iconv_rec {
    iconv_t toUtf8;
    iconv_t fromUtf8;
};

class ZYRUNLS {
public:
    ZYRUNLS() = delete;

    // Encoded text of text; null for null or when no converter can be made or
    // the text is not valid in the local code set.
    static char* encodeNLS(const char* text);
    // Text in the local code set; "" for null or empty; null when no
    // converter can be made or the encoded text does not decode.
    static char* decodeNLS(const char* encoded);

    // A converter pair from `from` through UTF-8 to `to`; the value
    // (UCS2_iconv_rec*)-1 when either converter cannot be opened.
    static UCS2_iconv_rec* iconv_openUCS2(const char* to, const char* from);
    // Local code set -> network code page.
    static UCS2_iconv_rec* iconv_openToUCS2();
    // Network code page -> local code set.
    static UCS2_iconv_rec* iconv_openFromUCS2();
    // Convert with the pair, advancing the pointers and counts as iconv does.
    // 0 for full success or empty input; the number of irreversible
    // conversions when positive; -1 on failure.
    static int iconvToUCS2(UCS2_iconv_rec* rec, const char** in, unsigned int* inLeft, char** out,
                           unsigned int* outLeft);
    static int iconvFromUCS2(UCS2_iconv_rec* rec, const char** in, unsigned int* inLeft, char** out,
                             unsigned int* outLeft);
    // Closes both converters and frees the pair.
    static void iconv_closeUCS2(UCS2_iconv_rec* rec);

    // Number of maximal runs of non-white-space characters; 0 for null.
    static int countWords(const char* text);
    // New copy; null for null (as zyrNewStr).
    static char* newStr(const char* text);

    // Scramble / unscramble length bytes in place with the key stream.
    static void encryptInPlace(char* buffer, unsigned int length);
    static void decryptInPlace(char* buffer, unsigned int length);

    // Key byte for the byte at position of a text of count bytes.
    static unsigned char keyStreamByte(unsigned int count, unsigned int position);

    // Names as the converter takes them: the network code page (with "UCS-2"
    // meaning big-endian) and the local code set.
    static const char* networkCodePage();
    static const char* localCodeSet();
};

#endif
