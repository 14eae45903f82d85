// ZYRHashTable: the value dictionary of the kernel. It maps distinct texts to
// dense indexes 0, 1, 2, ... in the order in which they were first seen, and
// an index back to its text. Fields keep their value and stable dictionaries
// in it; registries, continuous statistics (bucket index) and descriptors use
// it as a general text-to-index map.
//
// Numbers are stored as texts with "." as the decimal separator whatever the
// process locale, so a dictionary written by one task reads the same in every
// other. Entries are never removed; the table only grows.
#ifndef ZYR_KERNEL_FIELDS_ZYRHASHTABLE_H
#define ZYR_KERNEL_FIELDS_ZYRHASHTABLE_H

class ZYRHashTable {
public:
    // An empty table; a slot count below 1 counts as 1.
    ZYRHashTable(long slots, double maxLoad);
    // Deep copy: same count, slots and load; every text in the same slot with
    // the same index.
    ZYRHashTable(const ZYRHashTable& other);
    ZYRHashTable& operator=(const ZYRHashTable&) = delete;
    ~ZYRHashTable();

    // Slot of a text for the current slot count.
    unsigned long hash(const char* text) const;

    // Doubles the slot count and places every text again.
    void expand_ht();

    // Index of the text, added with the next index when absent. A null text
    // has no index (-1).
    long convert(const char* text);
    // Index of the text, -1 when absent; never changes the table.
    long lookup(const char* text) const;

    long convert(long value);
    long lookup(long value) const;
    long convert(double value);
    long lookup(double value) const;

    // Text of index i (not a copy); null when i < 0 or i >= count.
    const char* original(long i) const;
    const char* originalSafe(long i) const;

    // New array of count + 1 texts: copies of the texts of indexes 0 ..
    // count - 1, then null. The caller owns the array and the copies
    // (delete[] each).
    char** gen_map() const;

    // Writes the table to standard output.
    void display() const;

    long getCount() const { return ivCount; }
    long getSlots() const { return ivSlots; }
    double getMaxLoad() const { return ivMaxLoad; }

    // Replace, in place, the first occurrence of the locale's decimal
    // separator by "." (and back). A null text is returned unchanged.
    static char* convertToCNumLocale(char* text);
    static char* convertFromCNumLocale(char* text);

    // Formats numbers as the dictionary stores them: whole numbers in decimal,
    // reals with 15 significant digits and "." as separator.
    static const char* formatNumber(long value, char* out, unsigned long size);
    static const char* formatNumber(double value, char* out, unsigned long size);

    // Holds a number while it is formatted for a lookup or conversion.
    static char cvAuxString[100];

private:
    // Slot of the text, or of the first empty slot of its probe chain, or -1
    // when the chain covers every slot without meeting either.
    long findSlot(const char* text) const;

    long ivCount = 0;
    char** pivKeys = nullptr;
    long* pivIndexes = nullptr;
    char** pivIndexTexts = nullptr;
    long ivSlots = 0;
    double ivMaxLoad = 0.6;
};

#endif
