// ZYRText: a multi-line text that remembers its number of line breaks.
//
// In a mining-base file it is stored as a line with that number followed by
// the text, so a text with n line breaks spans n + 1 lines. Comments,
// option strings and statements of the object model are kept this way.
#ifndef ZYR_API_CORE_ZYRTEXT_H
#define ZYR_API_CORE_ZYRTEXT_H

#include <iosfwd>
#include <string>

class ZYROFStream;

class ZYRText {
public:
    ZYRText() = default;
    explicit ZYRText(const std::string& text);
    explicit ZYRText(std::istream& in);

    // Stores the text and counts its line breaks; 0.
    short set(const std::string& text);
    const std::string& getText() const { return ivText; }
    long getNumberOfLineBreaks() const { return ivLineBreaks; }

    // The count, a line break, the text, a line break.
    void save(std::ostream& out) const;
    // Reads a count line, then the text line and as many further lines as
    // the count says, joined by line breaks. Reading stops early at the end
    // of the stream.
    void load(std::istream& in);

    // Writes "options <count>", a line break, the text and a line break into
    // a parameter file; nothing for an empty text. 0. Defined with the file
    // streams.
    short writeParFile(ZYROFStream& out) const;

    bool operator==(const ZYRText& other) const = default;

private:
    long ivLineBreaks = 0;
    std::string ivText;
};

#endif
