// ZYRDRegistry<T>: the class-level registry of named mapping objects (value
// mappings, discretizations, name mappings): a value dictionary from name to
// index and the objects at their indexes. Objects enter when they were read
// completely; the registry is never emptied.
#ifndef ZYR_KERNEL_INPUT_ZYRDREGISTRY_H
#define ZYR_KERNEL_INPUT_ZYRDREGISTRY_H

#include "kernel/base/ZYRArray.h"
#include "kernel/fields/ZYRHashTable.h"

template <class T> class ZYRDRegistry {
public:
    ZYRDRegistry() = delete;

    // The object registered under name, or null.
    static T* get(const char* name) {
        if (name == nullptr || cvNames == nullptr) {
            return nullptr;
        }
        long i = cvNames->lookup(name);
        return i >= 0 ? cvObjects->get(i) : nullptr;
    }

    // 1 when the object entered under name; 0 when the name was taken.
    static int add(const char* name, T* object) {
        if (cvNames == nullptr) {
            cvNames = new ZYRHashTable(16384, 0.6);
            cvObjects = new ZYRArray<T*>(nullptr, 2);
        }
        if (name == nullptr || cvNames->lookup(name) >= 0) {
            return 0;
        }
        cvObjects->replaceAtPosition(cvNames->convert(name), object);
        return 1;
    }

private:
    static inline ZYRHashTable* cvNames = nullptr;
    static inline ZYRArray<T*>* cvObjects = nullptr;
};

#endif
