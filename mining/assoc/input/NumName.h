// NumName: fills the item names of a run: from a binary names file (binary
// input), or from the item texts of the kernel input, and writes the binary
// names file in the conversion mode.
//
// Binary names file: records without header, each: item number (int32),
// L (int32, the name's length with its zero byte), the L bytes; big-endian.
#ifndef ZYR_MINING_ASSOC_NUMNAME_H
#define ZYR_MINING_ASSOC_NUMNAME_H

#include "mining/assoc/input/Names.h"

class ItemHash;

class NumName : public Names {
public:
    // Reads the binary names file for items 0..n. Records of other items are
    // skipped; items without a record are named "No Name". With itemIds a
    // name ends with " :<number>". An unreadable file ends the run (8044,
    // status -1), a damaged record too (8043, status -2).
    NumName(const char* file, int32_t n, bool itemIds);
    // Names from the item texts of the kernel input: the text after the
    // first "@" of each item's key.
    NumName(const ItemHash& h, bool itemIds);
    // Names for kernel input: with useMappings first the descriptions of the
    // parameter file's name mappings (the first record naming an item wins;
    // with itemIds the name is the item's key, a blank and the description),
    // then the item texts as above for items still without a name. A
    // mapping that cannot be opened ends the run (status -2), one not read
    // to its end too (8074, status -1).
    NumName(bool useMappings, const ItemHash& h, bool itemIds);
    ~NumName() override = default;

    // Writes the binary names file, which must not exist (8048 ends the run,
    // status -1). 0, or -2 after a failed write, with the file removed.
    short convert(const char* file) const;
};

#endif
