// Small readers of the keyword-and-value texts that the cursors, the
// factory, the record filter and the mapping objects share. Tokens come from
// the kernel's tokenizer (so a pushed-back token is taken first); numbers are
// read in the C form whatever the process locale.
#ifndef ZYR_KERNEL_INPUT_ZYRINPUTTEXT_H
#define ZYR_KERNEL_INPUT_ZYRINPUTTEXT_H

#include <istream>

class ZYRInputText {
public:
    ZYRInputText() = delete;

    // The next token as a whole number. 0 on success; otherwise -2 with
    // message 2231 (the token found, what the number belongs to), or 2244
    // (what, the token, the range) for a whole number outside low to high
    // or beyond a long; value is then unchanged.
    static short readLong(std::istream& in, long& value, const char* what);
    static short readLong(std::istream& in, long& value, const char* what, long low, long high);

    // The token as a whole number (nothing may follow); 1 when it is one.
    static int parseLong(const char* text, long& value);

    // A keyword followed by a whole number: 0, or -2 after the tokenizer's
    // 2001 or 2231.
    static short readKeywordLong(std::istream& in, const char* keyword, long& value);

    // Formats a whole number for a message insert into buffer (32 bytes).
    static const char* decimal(long value, char* buffer);
};

#endif
