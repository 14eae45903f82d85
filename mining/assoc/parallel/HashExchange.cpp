// The item-numbering exchange of the count distribution.
#include "mining/assoc/parallel/HashExchange.h"

#include "mining/assoc/AssocUtil.h"
#include "mining/assoc/input/ItemHash.h"
#include "mining/assoc/input/ItemHashPoke.h"
#include "mining/parallel/ParAlg.h"

#include <cstring>
#include <string>

namespace {

// The smallest power of two above n, and at least 1024.
int32_t tableSize(int64_t n) {
    int64_t s = 1024;
    while (s <= n && s < (int64_t{1} << 30)) {
        s <<= 1;
    }
    return static_cast<int32_t>(s);
}

} // namespace

HashExchange::HashExchange(int32_t n) : Exchange(4 * ParAlg::_gsize), hsize(tableSize(n)) {
    hash = new ItemHash(hsize, 0.6);
}

HashExchange::~HashExchange() {
    delete hash;
}

int HashExchange::owner(const char* text) {
    // The ELF hash, each byte taken as a signed value.
    uint32_t h = 0;
    for (const char* p = text; *p != '\0'; ++p) {
        h = (h << 4) + static_cast<uint32_t>(static_cast<int32_t>(static_cast<signed char>(*p)));
        uint32_t g = h & 0xF0000000u;
        if (g != 0) {
            h = (h ^ (g >> 24)) & ~g;
        }
    }
    return static_cast<int>(h % static_cast<uint32_t>(ParAlg::_gsize));
}

void HashExchange::write(const char* text) {
    int dest = owner(text);
    if (dest == ParAlg::_myrank) {
        hash->convert(text);
    } else {
        int n = static_cast<int>(std::strlen(text)) + 1;
        char* p = _alloc(dest, n);
        if (p == nullptr) {
            // Only a text longer than a message can carry is refused; a
            // numbering without it would differ between the tasks.
            std::string len = std::to_string(n - 1);
            std::string msg = std::to_string(ParAlg::_msgLen);
            assocFatal(-2, 8031, len.c_str(), msg.c_str());
        }
        std::memcpy(p, text, static_cast<std::size_t>(n));
    }
    if (Buf* b = getReady()) {
        _processSimpleBuf(b);
        recyc.append(*b);
    }
}

int32_t HashExchange::close(ItemHash*& out) {
    Exchange::close();
    while (!finished()) {
        if (Buf* b = getReady()) {
            _processSimpleBuf(b);
            recyc.append(*b);
        }
    }

    Buf owned((hash->nitems + 1) * 16, 0);
    ItemHashPoke walk(hash);
    int32_t number = 0;
    const char* text = nullptr;
    while (walk(number, text)) {
        if (number <= 0 || text == nullptr) {
            continue;
        }
        int n = static_cast<int>(std::strlen(text)) + 1;
        while (owned.append(text, n) == 0) {
            if (owned.enlarge(-1) < 0) {
                ParAlg::_err() << "Cannot enlarge the buffer of item texts";
                ParAlg::abort(-2);
            }
        }
    }

    int32_t s = tableSize(2 * static_cast<int64_t>(ParAlg::_gsize) * (hash->nitems + 1));
    ZYRDMPI::allreduce(&s, &hsize, 1, ZYRReduceOp::Max, ParAlg::_group);
    delete hash;
    hash = new ItemHash(hsize, 0.6);
    if (owned.collect() != 1) {
        ParAlg::_err() << "Cannot gather the item texts";
        ParAlg::abort(-2);
    }
    _processSimpleBuf(&owned);
    out = hash;
    hash = nullptr;
    return hsize;
}

void HashExchange::_processSimpleBuf(const Buf* b) {
    // Read within the buffer's size: a last text without its zero byte ends
    // at the buffer's end.
    int pos = b->start;
    while (pos < b->size) {
        const char* p = b->data + pos;
        std::size_t left = static_cast<std::size_t>(b->size - pos);
        const void* z = std::memchr(p, '\0', left);
        std::size_t len = z ? static_cast<std::size_t>(static_cast<const char*>(z) - p) : left;
        hash->convert(std::string(p, len));
        pos += static_cast<int>(len) + 1;
    }
}
