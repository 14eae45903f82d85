// ZYROption: reads a key-and-value option file and answers look-ups.
#include "kernel/params/ZYROption.h"

#include "kernel/base/ZYRBuffer.h"
#include "kernel/base/ZYRMsg.h"
#include "kernel/base/ZYRStringUtil.h"
#include "kernel/fields/ZYRHashTable.h"

#include <fstream>
#include <iostream>

// Loads option lines into two class-level containers that work in parallel: the hash table turns a
// key into an index, and the array holds the value at that index. init fills both and then sets
// the flag that get checks first. A further init keeps the table, so keys of an earlier file stay
// unless they are read again.
ZYRHashTable* ZYROption::cvOptionsHashTable = nullptr;
ZYRArray<char*> ZYROption::cvOptionValues(nullptr, 2);
int ZYROption::cvIsInitialized = 0;

short ZYROption::init(const char* fileName) {
    std::ifstream in(fileName != nullptr ? fileName : "");
    if (!in.is_open()) {
        return ZYRMsg::exception(-2, 0, 2007, fileName != nullptr ? fileName : "");
    }
    if (cvOptionsHashTable == nullptr) {
        cvOptionsHashTable = new ZYRHashTable(16384, 0.6);
    }
    // A token pushed back by an earlier reader belongs to another stream.
    ZYRBuffer::cvTokenInAuxBuffer = 0;
    for (;;) {
        char* key = nullptr;
        ZYRBuffer::readToken(in, key);
        // An empty token means the end of the input; blank lines between options do not end the
        // loop.
        if (key[0] == '\0') {
            delete[] key;
            break;
        }
        long index = cvOptionsHashTable->convert(key);
        delete[] key;
        char* value = nullptr;
        if (in.good()) {
            ZYRBuffer::getLine(in, value, 0, 0);
        } else {
            // A key that ends the file has an empty value.
            value = zyrNewStr("");
        }
        // A repeated key converts to its first index, and the text it displaces is freed here:
        // after "colour dark red" and then "colour blue", index 0 holds "blue".
        delete[] cvOptionValues.replaceAtPosition(index, value);
    }
    cvIsInitialized = 1;
    return 0;
}

short ZYROption::get(const char* key, char*& value) {
    value = nullptr;
    if (!cvIsInitialized) {
        return ZYRMsg::exception(-2, 0, 2008);
    }
    // An absent key and a null one both leave value null and still return 0, so callers must test
    // the pointer, not the code.
    long index = key != nullptr ? cvOptionsHashTable->lookup(key) : -1;
    if (index >= 0) {
        value = zyrNewStr(cvOptionValues.get(index));
    }
    return 0;
}

void ZYROption::show() {
    if (cvOptionsHashTable != nullptr) {
        for (long i = 0; i < cvOptionsHashTable->getCount(); ++i) {
            const char* value = cvOptionValues.get(i);
            std::cout << cvOptionsHashTable->original(i) << ": " << (value != nullptr ? value : "")
                      << "\n";
        }
    }
    std::cout << std::endl;
}
