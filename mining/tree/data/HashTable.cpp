// The hash, probing, doubling and merge of HashTable.
#include "mining/tree/data/HashTable.h"

#include "kernel/base/ZYRMsg.h"
#include "mining/parallel/Buf.h"
#include "mining/parallel/ParAlg.h"
#include "mining/tree/program/TreeRun.h"

#include <cerrno>
#include <charconv>
#include <cstring>
#include <ostream>

namespace zyr::tree {

// Keeps texts and codes in two parallel vectors, keys_ and codes_, where a slot is in use when its
// code is not -1. convert and addMerged find a slot through probe and hand out count_ as the next
// code, which keeps the codes dense. Home slots depend on size_, so expand_ht has to place every
// entry anew. Entries are never removed singly, which is why a probe may stop at the first empty
// slot. In the MPI build synchronize empties the table and refills it from the gathered texts.
bool HashTable::failNextCollect = false;

// A size below 1 becomes 1, since hash divides by size_ and doubling 0 would never grow.
HashTable::HashTable(int size, float loadFactor)
    : count_(0), size_(size < 1 ? 1 : size), loadFactor_(loadFactor) {
    keys_.resize(static_cast<std::size_t>(size_));
    codes_.assign(static_cast<std::size_t>(size_), -1);
}

// Characters are weighted 2, 20, 200 and so on: "abc" gives 97*2 + 98*20 + 99*200 = 21954.
// Arithmetic wraps at 32 bits, where the weight becomes 0 from the 32nd character on, so texts
// alike in their first 31 characters share a home slot and are told apart by probing.
std::uint32_t HashTable::hashValue(const char* value) {
    std::uint32_t h = 0;
    std::uint32_t multiplier = 2;
    for (const char* p = value; *p != '\0'; ++p) {
        // Each character counts as a signed byte whatever the platform's char.
        auto c =
            static_cast<std::uint32_t>(static_cast<std::int32_t>(static_cast<signed char>(*p)));
        h += c * multiplier;
        multiplier *= 10;
    }
    return h;
}

unsigned HashTable::hash(const char* value) const {
    return hashValue(value) % static_cast<std::uint32_t>(size_);
}

// The comparison is strict: with 50 slots and a factor of 0.8, 40 values do not double the table
// and 41 do.
bool HashTable::needsDoubling() const {
    return static_cast<float>(count_) / static_cast<float>(size_) > loadFactor_;
}

int HashTable::probe(const char* value) const {
    int slot = static_cast<int>(hash(value));
    // The bound ends the search after one full round, which matters when no slot is empty.
    for (int n = 0; n < size_; ++n) {
        if (codes_[static_cast<std::size_t>(slot)] == -1 ||
            keys_[static_cast<std::size_t>(slot)] == value) {
            return slot;
        }
        slot = slot + 1 == size_ ? 0 : slot + 1;
    }
    return -1;
}

// Puts an entry in the first free slot without comparing texts. The text must not be in the table
// yet and a slot must be free, or the loop would not end; expand_ht ensures both.
void HashTable::place(std::string text, int code) {
    int slot = static_cast<int>(hash(text.c_str()));
    while (codes_[static_cast<std::size_t>(slot)] != -1) {
        slot = slot + 1 == size_ ? 0 : slot + 1;
    }
    keys_[static_cast<std::size_t>(slot)] = std::move(text);
    codes_[static_cast<std::size_t>(slot)] = code;
}

void HashTable::expand_ht() {
    std::vector<std::string> oldKeys = std::move(keys_);
    std::vector<int> oldCodes = std::move(codes_);
    // size_ must change before place runs, because hash reduces by it.
    size_ *= 2;
    keys_.assign(static_cast<std::size_t>(size_), std::string());
    codes_.assign(static_cast<std::size_t>(size_), -1);
    for (std::size_t i = 0; i < oldCodes.size(); ++i) {
        if (oldCodes[i] != -1) {
            place(std::move(oldKeys[i]), oldCodes[i]);
        }
    }
}

int HashTable::convert(const char* value, int noInsert) {
    if (value == nullptr) {
        value = "";
    }
    // The test precedes the search, so the table can double even when the value is already present
    // or noInsert is set.
    if (needsDoubling()) {
        expand_ht();
    }
    int slot = probe(value);
    if (slot == -1) {
        // A load factor of 1 or more can fill every slot.
        if (noInsert != 0) {
            return count_ + 1;
        }
        // Doubling a full table leaves half the slots empty, so the second probe cannot return -1.
        expand_ht();
        slot = probe(value);
    }
    auto s = static_cast<std::size_t>(slot);
    if (codes_[s] != -1) {
        return codes_[s];
    }
    if (noInsert != 0) {
        // This number is no code in use and not the next one either: with codes 0 and 1 taken, it
        // is 3.
        return count_ + 1;
    }
    keys_[s] = value;
    codes_[s] = count_;
    return count_++;
}

int HashTable::convert(float value, int noInsert) {
    char text[400];
    // to_chars ignores the locale and writes no zero byte, so one byte is held back for it. The
    // longest float takes 47 characters: a sign, 39 digits, the point and 6 decimals.
    auto [end, ec] = std::to_chars(text, text + sizeof text - 1, static_cast<double>(value),
                                   std::chars_format::fixed, 6);
    if (ec != std::errc()) {
        end = text;
    }
    *end = '\0';
    return convert(text, noInsert);
}

int HashTable::lookup(const char* value) const {
    if (value == nullptr) {
        return -1;
    }
    int slot = probe(value);
    // Both a full table and an empty slot at the end of the probe mean that the text is absent.
    if (slot == -1 || codes_[static_cast<std::size_t>(slot)] == -1) {
        return -1;
    }
    return codes_[static_cast<std::size_t>(slot)];
}

const char* HashTable::lookup(int code) const {
    if (code < 0) {
        return nullptr;
    }
    // Slots are ordered by hash, not by code, so this walks the table. The returned pointer leads
    // into keys_ and must not be kept across a call that may double or merge the table.
    for (std::size_t i = 0; i < codes_.size(); ++i) {
        if (codes_[i] == code) {
            return keys_[i].c_str();
        }
    }
    return nullptr;
}

int HashTable::maxSize() const {
    if (count_ == 0) {
        return 0;
    }
    std::size_t longest = 0;
    for (std::size_t i = 0; i < codes_.size(); ++i) {
        if (codes_[i] != -1 && keys_[i].size() > longest) {
            longest = keys_[i].size();
        }
    }
    return static_cast<int>(longest) + 1;
}

char** HashTable::gen_map() const {
    // At least one element is allocated, and all start as null.
    auto** map = new char*[static_cast<std::size_t>(count_ > 0 ? count_ : 1)]();
    for (std::size_t i = 0; i < codes_.size(); ++i) {
        int code = codes_[i];
        if (code >= 0 && code < count_) {
            map[code] = new char[keys_[i].size() + 1];
            std::memcpy(map[code], keys_[i].c_str(), keys_[i].size() + 1);
        }
    }
    return map;
}

void HashTable::delete_map(char** map) const {
    if (map == nullptr) {
        return;
    }
    // Goes by the present count_, so the map must be freed before values are added to the table it
    // came from.
    for (int i = 0; i < count_; ++i) {
        delete[] map[i];
    }
    delete[] map;
}

void HashTable::display(std::ostream& out) const {
    out << count_ << " items. " << '\n';
    for (std::size_t i = 0; i < codes_.size(); ++i) {
        if (codes_[i] != -1) {
            out << "(" << keys_[i] << " -> " << codes_[i] << ")" << '\t';
        }
    }
    out << '\n';
    out.flush();
}

// Inserts as convert does with noInsert 0; a text that is already present keeps its earlier code.
void HashTable::addMerged(const char* text) {
    if (needsDoubling()) {
        expand_ht();
    }
    int slot = probe(text);
    if (slot == -1) {
        expand_ht();
        slot = probe(text);
    }
    auto s = static_cast<std::size_t>(slot);
    if (codes_[s] == -1) {
        keys_[s] = text;
        codes_[s] = count_++;
    }
}

void HashTable::synchronize(int mode, const char* name) {
    if (mode != 0) {
        return;
    }
#ifdef ZYR_MPI
    // The texts go out in code order, so that the merge keeps every code of
    // a single task and the first task's codes whatever the task count.
    std::vector<const std::string*> byCode(static_cast<std::size_t>(count_), nullptr);
    // Inverts the table, so that element c points to the text with code c.
    for (std::size_t i = 0; i < codes_.size(); ++i) {
        if (codes_[i] >= 0 && codes_[i] < count_) {
            byCode[static_cast<std::size_t>(codes_[i])] = &keys_[i];
        }
    }
    Buf buf(ParAlg::_msgLen > 0 ? ParAlg::_msgLen : 1024, 0);
    bool filled = true;
    for (const std::string* text : byCode) {
        if (text == nullptr) {
            continue;
        }
        // The zero byte goes along, as it separates the texts in the gathered buffer.
        int n = static_cast<int>(text->size()) + 1;
        int rc;
        // 0 from append leads to enlarge and another try; a negative result, or a failed enlarge,
        // ends the loop with rc at 0 or below.
        while ((rc = buf.append(text->c_str(), n)) == 0) {
            if (buf.enlarge(-1) < 0) {
                break;
            }
        }
        if (rc <= 0) {
            filled = false;
            break;
        }
    }
    // byCode points into keys_, so the table may be emptied only after the last text has been
    // appended.
    keys_.assign(static_cast<std::size_t>(size_), std::string());
    codes_.assign(static_cast<std::size_t>(size_), -1);
    count_ = 0;
    // collect is skipped when filling failed or the test flag is set; the flag is then cleared and
    // so acts on one exchange only.
    bool collected = filled && !failNextCollect && buf.collect() == 1;
    failNextCollect = false;
    if (!collected) {
        // Not a failure of the system: an error number left by an earlier call
        // would be reported with the message.
        errno = 0;
        ZYRMsg::exception(-2, 2, 8516, name != nullptr ? name : "");
        ZYRLAbort(-2);
    }
    // The gathered texts are read within the buffer; a last text without
    // its zero byte ends at the buffer's end.
    const char* p = buf.data + buf.start;
    const char* end = buf.data + buf.size;
    // "red", zero, "blue", zero yields two texts. Codes follow their order in the buffer, and
    // repeats add nothing.
    while (p < end) {
        const char* zero =
            static_cast<const char*>(std::memchr(p, '\0', static_cast<std::size_t>(end - p)));
        std::string text(p, zero != nullptr ? zero : end);
        addMerged(text.c_str());
        p = zero != nullptr ? zero + 1 : end;
    }
#else
    (void)name;
#endif
}

} // namespace zyr::tree
