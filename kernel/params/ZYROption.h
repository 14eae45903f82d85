// ZYROption: a small file of options, one per line: a key (one token) and
// its value (the rest of the line, blanks removed at both ends). Programs read
// the file once with init and look keys up with get. All state is
// class-level: one option file per process.
#ifndef ZYR_KERNEL_PARAMS_ZYROPTION_H
#define ZYR_KERNEL_PARAMS_ZYROPTION_H

#include "kernel/base/ZYRArray.h"

class ZYRHashTable;

class ZYROption {
public:
    ZYROption() = delete;

    // Keys to their indexes; made by the first init.
    static ZYRHashTable* cvOptionsHashTable;
    // Values (owned texts) at the indexes of their keys.
    static ZYRArray<char*> cvOptionValues;
    static int cvIsInitialized;

    // Reads the named file. 0, or -2 with message 2007 when it cannot be
    // opened. A key read again replaces its earlier value; keys of any length
    // are kept whole.
    static short init(const char* fileName);

    // A new copy of the key's value (the caller owns it, delete[]), or null
    // when the file holds no such key; 0. Before init: -2 with message 2008.
    static short get(const char* key, char*& value);

    // Writes "key: value" per key and an empty line to standard output.
    static void show();
};

#endif
