// ZYRCatText: the text of a numbered message from a message catalogue.
//
// A catalogue text names a message by its number, the catalogue that holds
// it and the set within that catalogue, and carries nine text inserts and a
// default text. Its final text is the catalogue's text of the number with
// the inserts put in, or the default text (inserts put in the same way) when
// the catalogue or the number is missing.
//
// Catalogue texts write inserts as %1 ... %9; an absent insert gives an
// empty text, %% gives one percent sign, any other % stands as it is.
// Catalogues are the gencat/catopen/catgets ones of the C library: a name
// without "/" is searched along NLSPATH, a name with "/" is a path.
// Looking a text up never changes the C library's error number.
#ifndef ZYR_PLATFORM_MSGCAT_ZYRCATTEXT_H
#define ZYR_PLATFORM_MSGCAT_ZYRCATTEXT_H

#include <array>
#include <string>
#include <string_view>

class ZYRCatText {
public:
    static constexpr int cvNumberOfInserts = 9;
    // The set of the kernel's messages; the object model keeps its class
    // names in set 2.
    static constexpr int cvMessageSet = 1;

    ZYRCatText() = default;
    // inserts: null, or an array of nine texts of which any may be null.
    ZYRCatText(long number, std::string_view catalogue, int set, const char* const* inserts,
               std::string_view defaultText);

    long number() const { return ivNumber; }
    const std::string& catalogue() const { return ivCatalogue; }
    int set() const { return ivSet; }
    const std::string& defaultText() const { return ivDefaultText; }
    // Insert i, 1 to 9; an absent or out-of-range insert is empty.
    const std::string& insert(int i) const;
    void setInsert(int i, const char* text);

    // The final text.
    std::string text() const;

    // Puts the inserts into a pattern (%1 ... %9, %%). inserts as above.
    static std::string format(std::string_view pattern, const char* const* inserts);

    // The raw catalogue text of a number, without inserts put in. Returns
    // false, leaving out unchanged, when the catalogue cannot be opened or
    // holds no text for the number in that set.
    static bool lookup(const char* catalogue, int set, long number, std::string& out);

private:
    long ivNumber = 0;
    std::string ivCatalogue;
    int ivSet = cvMessageSet;
    std::array<std::string, cvNumberOfInserts> ivInserts;
    std::string ivDefaultText;
};

#endif
