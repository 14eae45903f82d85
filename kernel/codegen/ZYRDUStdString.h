// ZYRDUStdString: the small shared string of the source writers.
//
// A string points at a reference-counted text block or at nothing (the
// empty string). Copies share the block; appending gives the appending
// string a block of its own, so other sharers keep their text. The static
// helpers make plain heap strings (owned by the caller, freed with
// delete[]).
#ifndef ZYR_KERNEL_CODEGEN_ZYRDUSTDSTRING_H
#define ZYR_KERNEL_CODEGEN_ZYRDUSTDSTRING_H

#include <cstdint>
#include <iosfwd>

class ZYRDUStdString {
public:
    ZYRDUStdString() = default;
    ZYRDUStdString(const char* text); // NOLINT: converts like a string literal
    ZYRDUStdString(const ZYRDUStdString& other);
    ZYRDUStdString& operator=(const ZYRDUStdString& other);
    ~ZYRDUStdString();

    // Gives up this string's share of its block; the string becomes empty.
    void discardRef();
    void append(const char* text);

    // The text, or null for the empty string.
    const char* c_str() const;
    std::size_t mylength() const;

    static char* newstr(const char* text);
    static char* newstrcat(const char* a, const char* b);

    // Number of strings sharing this string's block (0 when empty).
    int shareCount() const { return mem_ ? mem_->refs : 0; }

private:
    struct StringMem {
        std::uint32_t size; // text bytes asked for, terminator included
        std::int32_t refs;
        char* text() { return reinterpret_cast<char*>(this + 1); }

        static StringMem* allocMem(std::uint32_t size);
        static StringMem* allocZYRCHAR(const char* text);
        // Lowers the count; frees the block when no string refers to it.
        void dropref();
    };

    StringMem* mem_ = nullptr;
};

std::ostream& operator<<(std::ostream& out, const ZYRDUStdString& s);

#endif
