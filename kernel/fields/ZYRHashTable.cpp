// ZYRHashTable: open addressing with linear probing over three parallel
// arrays (key texts and their indexes by slot, texts by index). The table
// doubles before an insert when its load passes the maximum or it is full, so
// an empty slot always ends a probe of convert; lookups are bounded by the slot
// count as well, so a full table answers -1 instead of probing forever.
#include "kernel/fields/ZYRHashTable.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <langinfo.h>

char ZYRHashTable::cvAuxString[100];

namespace {

char* copyText(const char* text) {
    std::size_t n = std::strlen(text);
    char* copy = new char[n + 1];
    std::memcpy(copy, text, n + 1);
    return copy;
}

// The radix character of the numeric locale; "." when the locale names none.
const char* localeSeparator() {
    const char* sep = nl_langinfo(RADIXCHAR);
    return (sep == nullptr || *sep == '\0') ? "." : sep;
}

} // namespace

ZYRHashTable::ZYRHashTable(long slots, double maxLoad)
    : ivSlots(slots < 1 ? 1 : slots), ivMaxLoad(maxLoad) {
    pivKeys = new char*[ivSlots]();
    pivIndexes = new long[ivSlots]();
    pivIndexTexts = new char*[ivSlots]();
}

ZYRHashTable::ZYRHashTable(const ZYRHashTable& other)
    : ivCount(other.ivCount), ivSlots(other.ivSlots), ivMaxLoad(other.ivMaxLoad) {
    pivKeys = new char*[ivSlots]();
    pivIndexes = new long[ivSlots]();
    pivIndexTexts = new char*[ivSlots]();
    for (long s = 0; s < ivSlots; ++s) {
        if (other.pivKeys[s] != nullptr) {
            pivKeys[s] = copyText(other.pivKeys[s]);
            pivIndexes[s] = other.pivIndexes[s];
            pivIndexTexts[pivIndexes[s]] = pivKeys[s];
        }
    }
}

ZYRHashTable::~ZYRHashTable() {
    for (long s = 0; s < ivSlots; ++s) {
        delete[] pivKeys[s];
    }
    delete[] pivKeys;
    delete[] pivIndexes;
    delete[] pivIndexTexts;
}

// 64-bit FNV-1a: every character reaches the slot, whatever the slot count.
unsigned long ZYRHashTable::hash(const char* text) const {
    std::uint64_t h = 14695981039346656037ULL;
    if (text != nullptr) {
        for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p != '\0';
             ++p) {
            h ^= *p;
            h *= 1099511628211ULL;
        }
    }
    return static_cast<unsigned long>(h % static_cast<std::uint64_t>(ivSlots));
}

void ZYRHashTable::expand_ht() {
    long oldSlots = ivSlots;
    char** oldKeys = pivKeys;
    long* oldIndexes = pivIndexes;
    char** oldIndexTexts = pivIndexTexts;

    ivSlots = oldSlots * 2;
    pivKeys = new char*[ivSlots]();
    pivIndexes = new long[ivSlots]();
    pivIndexTexts = new char*[ivSlots]();
    for (long i = 0; i < ivCount; ++i) {
        pivIndexTexts[i] = oldIndexTexts[i];
    }
    for (long s = 0; s < oldSlots; ++s) {
        if (oldKeys[s] != nullptr) {
            long slot = static_cast<long>(hash(oldKeys[s]));
            while (pivKeys[slot] != nullptr) {
                slot = (slot + 1) % ivSlots;
            }
            pivKeys[slot] = oldKeys[s];
            pivIndexes[slot] = oldIndexes[s];
        }
    }
    delete[] oldKeys;
    delete[] oldIndexes;
    delete[] oldIndexTexts;
}

long ZYRHashTable::findSlot(const char* text) const {
    long slot = static_cast<long>(hash(text));
    for (long probes = 0; probes < ivSlots; ++probes) {
        if (pivKeys[slot] == nullptr || std::strcmp(pivKeys[slot], text) == 0) {
            return slot;
        }
        slot = (slot + 1) % ivSlots;
    }
    return -1;
}

long ZYRHashTable::convert(const char* text) {
    if (text == nullptr) {
        return -1;
    }
    // Growth is decided before the search, whether or not the text is new.
    if (static_cast<double>(ivCount) / static_cast<double>(ivSlots) > ivMaxLoad ||
        ivCount >= ivSlots) {
        expand_ht();
    }
    // After the check the table has an empty slot, which ends every probe.
    long slot = findSlot(text);
    if (pivKeys[slot] != nullptr) {
        return pivIndexes[slot];
    }
    pivKeys[slot] = copyText(text);
    pivIndexes[slot] = ivCount;
    pivIndexTexts[ivCount] = pivKeys[slot];
    return ivCount++;
}

long ZYRHashTable::lookup(const char* text) const {
    if (text == nullptr) {
        return -1;
    }
    long slot = findSlot(text);
    if (slot < 0 || pivKeys[slot] == nullptr) {
        return -1;
    }
    return pivIndexes[slot];
}

const char* ZYRHashTable::formatNumber(long value, char* out, unsigned long size) {
    std::snprintf(out, size, "%ld", value);
    return out;
}

const char* ZYRHashTable::formatNumber(double value, char* out, unsigned long size) {
    std::snprintf(out, size, "%.15g", value);
    return convertToCNumLocale(out);
}

long ZYRHashTable::convert(long value) {
    return convert(formatNumber(value, cvAuxString, sizeof cvAuxString));
}

long ZYRHashTable::lookup(long value) const {
    return lookup(formatNumber(value, cvAuxString, sizeof cvAuxString));
}

long ZYRHashTable::convert(double value) {
    return convert(formatNumber(value, cvAuxString, sizeof cvAuxString));
}

long ZYRHashTable::lookup(double value) const {
    return lookup(formatNumber(value, cvAuxString, sizeof cvAuxString));
}

const char* ZYRHashTable::original(long i) const {
    return (i < 0 || i >= ivCount) ? nullptr : pivIndexTexts[i];
}

const char* ZYRHashTable::originalSafe(long i) const {
    return original(i);
}

char** ZYRHashTable::gen_map() const {
    char** map = new char*[ivCount + 1];
    for (long i = 0; i < ivCount; ++i) {
        map[i] = copyText(pivIndexTexts[i]);
    }
    map[ivCount] = nullptr;
    return map;
}

void ZYRHashTable::display() const {
    std::cout << ivCount << " items. "
              << "\n";
    for (long s = 0; s < ivSlots; ++s) {
        if (pivKeys[s] != nullptr) {
            std::cout << "(" << pivKeys[s] << " -> " << pivIndexes[s] << ")\t";
        }
    }
    std::cout << "\n";
    std::cout.flush();
}

char* ZYRHashTable::convertToCNumLocale(char* text) {
    if (text == nullptr) {
        return text;
    }
    const char* sep = localeSeparator();
    std::size_t len = std::strlen(sep);
    if (len == 1 && sep[0] == '.') {
        return text;
    }
    char* at = std::strstr(text, sep);
    if (at != nullptr) {
        // A separator of several bytes shrinks to the one "." in place.
        *at = '.';
        std::memmove(at + 1, at + len, std::strlen(at + len) + 1);
    }
    return text;
}

char* ZYRHashTable::convertFromCNumLocale(char* text) {
    if (text == nullptr) {
        return text;
    }
    const char* sep = localeSeparator();
    // Only a one-byte separator fits in place of the "."; the text is
    // left as it is for any other.
    if (std::strlen(sep) != 1 || sep[0] == '.') {
        return text;
    }
    char* at = std::strchr(text, '.');
    if (at != nullptr) {
        *at = sep[0];
    }
    return text;
}
