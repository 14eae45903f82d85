// ZYRDGenUtil: naming helpers of the model writers (name prefixes, macro
// and type names) and the form of model texts inside comments of a
// generated file.
#ifndef ZYR_KERNEL_CODEGEN_ZYRDGENUTIL_H
#define ZYR_KERNEL_CODEGEN_ZYRDGENUTIL_H

#include <string>

class ZYRDGenUtil {
public:
    ZYRDGenUtil() = delete;

    static constexpr const char* kDefaultPrefix = "zyrModel";

    // p, or the default prefix when p is null.
    static const char* mprefix(const char* p);
    // Upper-cases in place every ASCII character of s.
    static void strtoupper(char* s);
    static void cvtMacroName(char* s);
    // Upper-cases the first three characters of s (as far as s goes).
    static void cvtTypeName(char* s);
    // New heap texts (freed with delete[]): mprefix(prefix) + suffix,
    // converted as a macro or a type name.
    static char* newMacroName(const char* prefix, const char* suffix);
    static char* newTypeName(const char* prefix, const char* suffix);

    // A model text as it may stand inside a C comment: it cannot close the
    // comment ("*/" becomes "* /"), open a nested one ("/*" becomes "/ *"),
    // form a trigraph ("??" becomes "? ?") or end the line (control
    // characters become blanks). A null text gives "".
    static std::string commentText(const char* text);
};

#endif
