// ZYRText: multi-line texts and their stored form.
#include "api/core/ZYRText.h"

#include <algorithm>
#include <cstdlib>
#include <istream>
#include <ostream>

namespace {
// Keeps a text with its number of '\n' and stores that number in front, so that loading knows how
// many further lines belong to the text. The number held in the object is counted from the text
// itself in set and in load.
long countLineBreaks(const std::string& text) {
    return static_cast<long>(std::count(text.begin(), text.end(), '\n'));
}
} // namespace

ZYRText::ZYRText(const std::string& text) {
    set(text);
}

ZYRText::ZYRText(std::istream& in) {
    load(in);
}

short ZYRText::set(const std::string& text) {
    ivText = text;
    ivLineBreaks = countLineBreaks(ivText);
    return 0;
}

void ZYRText::save(std::ostream& out) const {
    out << ivLineBreaks << '\n' << ivText << '\n';
}

void ZYRText::load(std::istream& in) {
    std::string line;
    std::getline(in, line);
    const long count = std::strtol(line.c_str(), nullptr, 10);
    ivText.clear();
    std::getline(in, ivText);
    // A count of 2 adds two lines to the first; a zero, negative or unreadable count adds none.
    for (long i = 0; i < count && in; ++i) {
        if (!std::getline(in, line))
            break;
        ivText += '\n';
        ivText += line;
    }
    // The stream may have ended before the stored count was reached.
    ivLineBreaks = countLineBreaks(ivText);
}
