// Item names from binary names files and item texts, and the names file of
// the conversion mode.
#include "mining/assoc/input/NumName.h"

#include "mining/assoc/input/BinaryReader.h"
#include "mining/assoc/input/BinaryWriter.h"
#include "mining/assoc/input/ItemHash.h"

#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

// Fills the name table from a binary file or from item texts, and writes it back in the same
// record layout, so a written file can be read again. Names go in through set, and get returning
// null shows which items still lack one.
NumName::NumName(const char* file, int32_t n, bool itemIds) : Names(n) {
    BinaryReader in;
    if (!in.open(file)) {
        std::cerr << "Unable to open binary names file " << file << std::endl;
        assocFatal(-1, 8044, file);
    }
    for (;;) {
        int64_t start = in.offset();
        int32_t item = 0;
        int32_t length = 0;
        if (in.bytesLeft() < 8) {
            break;
        }
        in.readInt32(item);
        in.readInt32(length);
        // Checked before the buffer is allocated, so a negative or oversized length never becomes
        // a vector size.
        if (length < 1 || length > in.bytesLeft()) {
            assocFatal(-2, 8043, file, std::to_string(start).c_str());
        }
        std::vector<char> bytes(static_cast<std::size_t>(length));
        in.readBytes(bytes.data(), bytes.size());
        // The closing zero byte keeps the string built from the buffer below inside its bounds.
        if (bytes.back() != '\0') {
            assocFatal(-2, 8043, file, std::to_string(start).c_str());
        }
        // Tested only after the bytes are read, so the reader already stands at the next record. A
        // later record for the same item replaces the earlier name.
        if (item < 0 || item > count) {
            continue;
        }
        std::string name(bytes.data());
        if (itemIds) {
            set(item, name + " :" + std::to_string(item), name);
        } else {
            set(item, name);
        }
    }
    for (int32_t k = 0; k <= count; ++k) {
        if (get(k) == nullptr) {
            set(k, "No Name");
        }
    }
}

NumName::NumName(const ItemHash& h, bool) : Names(h.nitems) {
    std::vector<std::string> keys = h.gen_map();
    // Starts at 1 because item numbers do; entry 0 stays without a name, and convert leaves it
    // out.
    for (int32_t k = 1; k <= count; ++k) {
        if (get(k) != nullptr) {
            continue;
        }
        const std::string& key = keys[static_cast<std::size_t>(k)];
        // Only the first "@" separates: "2@shoes@red" becomes "shoes@red", and a key without "@"
        // is taken whole.
        std::size_t at = key.find('@');
        set(k, at == std::string::npos ? key : key.substr(at + 1));
    }
}

short NumName::convert(const char* file) const {
    BinaryWriter out;
    if (!out.create(file)) {
        assocTrace(std::string("Unable to create file ") + file);
        assocFatal(-1, 8048, file, "3");
    }
    for (int32_t k = 0; k <= count; ++k) {
        const std::string* name = get(k);
        if (name == nullptr) {
            continue;
        }
        out.writeInt32(k);
        // The length counts the zero byte, as the reading constructor expects: "milk" is written
        // with 5.
        out.writeInt32(static_cast<int32_t>(name->size() + 1));
        out.writeBytes(name->c_str(), name->size() + 1);
        // Ends the loop early; the return value is decided by close below.
        if (!out.good()) {
            break;
        }
    }
    if (!out.close()) {
        assocTrace("NumName::convert : Warning : Not enough space");
        return -2;
    }
    return 0;
}
