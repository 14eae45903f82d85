// ZYRComputedField: a computed field of a data table.
//
// Only what the mining base calls while it loads is declared so far: the
// deferred reference of a computed field to its value mapping or
// discretization. The computed fields come with their own subsystem, which
// defines refreshUseRel.
#ifndef ZYR_API_DATA_ZYRCOMPUTEDFIELD_H
#define ZYR_API_DATA_ZYRCOMPUTEDFIELD_H

#include <string>

class ZYRMiningBase;
class ZYRComputedField;

// A computed field and the name of the object it applies.
struct ZYRComputedFieldObjectNamePair {
    ZYRComputedField* field = nullptr;
    std::string objectName;
};

class ZYRComputedField {
public:
    // Finds the object by name and builds the field's use relation on it.
    short refreshUseRel(ZYRMiningBase* base, const std::string& objectName);
};

#endif
