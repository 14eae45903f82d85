// Itemsets with support: construction, expected and estimated support, the
// item delimiters of the result file and the item references.
#include "mining/assoc/itemsets/String.h"

#include "kernel/base/ZYRUNLS.h"
#include "mining/assoc/input/DbStat.h"
#include "mining/assoc/input/Names.h"

#include <algorithm>
#include <cstdio>
#include <ostream>

// Builds itemsets that carry a support count, computes support figures for them against the shared
// dbsize, and writes single items between delimiters. Constructors and destructor charge and
// release the same fixed share of memory, on top of what the base class handles. The delimiters
// are plain statics that writeItem reads, so they must be set from the conversion functions before
// items are written.
Count String::dbsize = 0;
std::string String::startDelimiter;
std::string String::endDelimiter;

namespace {

// Only the bytes that String adds to its base.
constexpr int64_t kStringBytes = static_cast<int64_t>(sizeof(String) - sizeof(BaseString));

// One UCS-2 code unit and a zero code unit, big-endian, converted to the
// local code set.
std::string convertBracket(unsigned char bracket) {
    const char in[4] = {0, static_cast<char>(bracket), 0, 0};
    char out[20] = {};
    UCS2_iconv_rec* rec = ZYRUNLS::iconv_openFromUCS2();
    // Both -1 and null count as a failed open, and the result is then an empty string.
    if (rec == reinterpret_cast<UCS2_iconv_rec*>(-1) || rec == nullptr) {
        return std::string();
    }
    const char* inp = in;
    unsigned int inLeft = sizeof in;
    char* outp = out;
    // One byte is held back for the terminator written at outp after the conversion.
    unsigned int outLeft = sizeof out - 1;
    // A conversion error is reported but doesn't end the function: the converter is still closed
    // and whatever was written so far is returned.
    if (ZYRUNLS::iconvFromUCS2(rec, &inp, &inLeft, &outp, &outLeft) < 0) {
        std::perror(" Error in iconv");
    }
    ZYRUNLS::iconv_closeUCS2(rec);
    *outp = '\0';
    return std::string(out);
}

} // namespace

String::String(int32_t cap, Count support_) : BaseString(cap), support(support_) {
    mem_used += kStringBytes;
}

String::String(int32_t n, const ItemNo* items_, Count support_) : BaseString(n), support(support_) {
    std::copy(items_, items_ + n, items.get());
    count = n;
    mem_used += kStringBytes;
}

String::String(const String& other)
    : BaseString(other), support(other.support), group(other.group) {
    mem_used += kStringBytes;
}

String::String(ItemNo item, const String& s) : BaseString(s.count + 1) {
    items[0] = item;
    std::copy(s.items.get(), s.items.get() + s.count, items.get() + 1);
    count = s.count + 1;
    mem_used += kStringBytes;
}

String::String(const String& s, ItemNo item) : BaseString(s.count + 1) {
    std::copy(s.items.get(), s.items.get() + s.count, items.get());
    items[static_cast<std::size_t>(s.count)] = item;
    count = s.count + 1;
    mem_used += kStringBytes;
}

String::~String() {
    mem_used -= kStringBytes;
}

void String::display_header(double) {}

String* String::truncate(const String& s, int32_t i) {
    auto* t = new String(s.count - 1, 0);
    for (int32_t k = 0; k < s.count; ++k) {
        if (k != i) {
            t->items[static_cast<std::size_t>(t->count++)] = s.items[static_cast<std::size_t>(k)];
        }
    }
    t->cleanup();
    return t;
}

// With dbsize 10 and item counts 5 and 4 the result is 0.5 * 0.4 = 0.2. An empty itemset gives 1,
// and dbsize must not be 0.
double String::exp_support(const DbStat& ds) const {
    double e = 1.0;
    for (int32_t i = 0; i < count; ++i) {
        e *= static_cast<double>(ds.count_of(items[static_cast<std::size_t>(i)])) /
             static_cast<double>(dbsize);
    }
    return e;
}

Count String::splitEstimate(Count sA, Count sB) {
    if (dbsize <= 0) {
        return 0;
    }
    // The product is formed in 128 bits so that two large counts can't overflow before the
    // division. The quotient is cut to a whole number: 7 * 5 / 10 gives 3.
    __int128 product = static_cast<__int128>(sA) * static_cast<__int128>(sB);
    return static_cast<Count>(product / dbsize);
}

void String::warnLongItemset() {
    static bool warned = false;
    if (!warned) {
        warned = true;
        assocWarning(8096);
    }
}

std::string String::setStartDelimiter() {
    return convertBracket('[');
}

std::string String::setEndDelimiter() {
    return convertBracket(']');
}

void String::writeItem(std::ostream& out, ItemNo item, const Names* names) {
    out << startDelimiter;
    if (names != nullptr) {
        if (const std::string* name = names->get(item)) {
            // Works on a copy, so the stored name keeps its line breaks while the output entry
            // stays on one line.
            std::string text = *name;
            std::replace(text.begin(), text.end(), '\n', ' ');
            std::replace(text.begin(), text.end(), '\r', ' ');
            out << text;
        }
    } else {
        out << item;
    }
    out << endDelimiter;
}
