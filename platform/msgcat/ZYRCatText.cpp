// ZYRCatText: message texts from catopen/catgets catalogues with nine
// inserts and a default text.
#include "platform/msgcat/ZYRCatText.h"

#include <cerrno>
#include <climits>
#include <nl_types.h>

namespace {

// Keeps the caller's errno across the C library calls of a look-up: a
// missing catalogue sets ENOENT, a missing number ENOMSG, and the message
// service reports any errno it finds as an operating-system error.
class ErrnoKeeper {
public:
    ErrnoKeeper() : ivSaved(errno) {}
    ~ErrnoKeeper() { errno = ivSaved; }
    ErrnoKeeper(const ErrnoKeeper&) = delete;
    ErrnoKeeper& operator=(const ErrnoKeeper&) = delete;

private:
    int ivSaved;
};

class Catalogue {
public:
    explicit Catalogue(const char* name) : ivCat(catopen(name, NL_CAT_LOCALE)) {}
    ~Catalogue() {
        if (isOpen())
            catclose(ivCat);
    }
    Catalogue(const Catalogue&) = delete;
    Catalogue& operator=(const Catalogue&) = delete;

    bool isOpen() const { return ivCat != reinterpret_cast<nl_catd>(-1); }
    nl_catd get() const { return ivCat; }

private:
    nl_catd ivCat;
};

const std::string cvEmpty;

} // namespace

ZYRCatText::ZYRCatText(long number, std::string_view catalogue, int set, const char* const* inserts,
                       std::string_view defaultText)
    : ivNumber(number), ivCatalogue(catalogue), ivSet(set), ivDefaultText(defaultText) {
    if (inserts != nullptr)
        for (int i = 0; i < cvNumberOfInserts; ++i)
            setInsert(i + 1, inserts[i]);
}

const std::string& ZYRCatText::insert(int i) const {
    if (i < 1 || i > cvNumberOfInserts)
        return cvEmpty;
    return ivInserts[i - 1];
}

void ZYRCatText::setInsert(int i, const char* text) {
    if (i < 1 || i > cvNumberOfInserts)
        return;
    ivInserts[i - 1] = text != nullptr ? text : "";
}

std::string ZYRCatText::text() const {
    std::array<const char*, cvNumberOfInserts> inserts;
    for (int i = 0; i < cvNumberOfInserts; ++i)
        inserts[i] = ivInserts[i].c_str();
    std::string pattern;
    if (!lookup(ivCatalogue.c_str(), ivSet, ivNumber, pattern))
        pattern = ivDefaultText;
    return format(pattern, inserts.data());
}

std::string ZYRCatText::format(std::string_view pattern, const char* const* inserts) {
    std::string out;
    out.reserve(pattern.size());
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        char c = pattern[i];
        if (c == '%' && i + 1 < pattern.size()) {
            char next = pattern[i + 1];
            if (next == '%') {
                out += '%';
                ++i;
                continue;
            }
            if (next >= '1' && next <= '9') {
                const char* value = inserts != nullptr ? inserts[next - '1'] : nullptr;
                if (value != nullptr)
                    out += value;
                ++i;
                continue;
            }
        }
        out += c;
    }
    return out;
}

bool ZYRCatText::lookup(const char* catalogue, int set, long number, std::string& out) {
    if (catalogue == nullptr || *catalogue == '\0' || number < 1 || number > INT_MAX || set < 1)
        return false;
    ErrnoKeeper keep;
    Catalogue cat(catalogue);
    if (!cat.isOpen())
        return false;
    // catgets hands back the default pointer itself when the text is
    // missing; an object of our own tells that apart from any real text.
    static const char notFound[] = "";
    const char* text = catgets(cat.get(), set, static_cast<int>(number), notFound);
    if (text == nullptr || text == notFound)
        return false;
    out = text;
    return true;
}
