// ZYRObjectReferences: one used object's relations in the registry.
#include "api/core/ZYRObjectReferences.h"

#include <algorithm>

// A relation already present is not added again, so a single remove is enough to take it out.
void ZYRObjectReferences::add(ZYRUseRel* relation) {
    if (!contains(relation))
        ivRelations.push_back(relation);
}

bool ZYRObjectReferences::remove(ZYRUseRel* relation) {
    auto found = std::find(ivRelations.begin(), ivRelations.end(), relation);
    if (found == ivRelations.end())
        return false;
    // Erasing in place keeps the remaining relations in their order of registration.
    ivRelations.erase(found);
    return true;
}

bool ZYRObjectReferences::contains(const ZYRUseRel* relation) const {
    return std::find(ivRelations.begin(), ivRelations.end(), relation) != ivRelations.end();
}
