// KQRObjectList: the growable list of an agent's objects.
#include "mining/neural/KQRObjectList.h"

#include <cstddef>

// Keeps plain pointers in order of adding; null is refused here, so a null from get means an index
// out of range.
void KQRObjectList::add(KQRObject* object) {
    if (object != nullptr) {
        ivObjects.push_back(object);
    }
}

KQRObject* KQRObjectList::get(long i) const {
    return i >= 0 && i < count() ? ivObjects[static_cast<std::size_t>(i)] : nullptr;
}

std::vector<KQRObject*> KQRObjectList::release() {
    // The swap leaves the list empty and usable, with the pointers now held by the caller alone.
    std::vector<KQRObject*> held;
    held.swap(ivObjects);
    return held;
}
