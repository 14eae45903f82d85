// KQRObjectList: the objects an agent holds, in the order they were added
// (the order of the agent's stream). The list grows as needed; it does not
// own the objects.
#ifndef ZYR_MINING_NEURAL_KQROBJECTLIST_H
#define ZYR_MINING_NEURAL_KQROBJECTLIST_H

#include <vector>

class KQRObject;

class KQRObjectList {
public:
    void add(KQRObject* object);
    long count() const { return static_cast<long>(ivObjects.size()); }
    KQRObject* get(long i) const;
    // Empties the list and hands back what it held.
    std::vector<KQRObject*> release();

private:
    std::vector<KQRObject*> ivObjects;
};

#endif
