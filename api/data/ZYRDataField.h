// ZYRDataField: a field of a data table.
//
// Only what the mining base calls while it loads is declared so far: the
// deferred reference of a field to its name mapping, resolved once every
// object is read. The fields come with their own subsystem, which defines
// refreshUseRel.
#ifndef ZYR_API_DATA_ZYRDATAFIELD_H
#define ZYR_API_DATA_ZYRDATAFIELD_H

#include <string>

class ZYRMiningBase;
class ZYRDataField;

// A field and the name of the name mapping it refers to.
struct ZYRFieldNmpNamePair {
    ZYRDataField* field = nullptr;
    std::string nameMappingName;
};

class ZYRDataField {
public:
    // Finds the name mapping and builds the field's use relation on it.
    static short refreshUseRel(ZYRDataField* field, ZYRMiningBase* base,
                               const std::string& nameMappingName);
};

#endif
