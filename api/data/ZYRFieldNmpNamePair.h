// ZYRFieldNmpNamePair: a field whose name-mapping reference could not be
// resolved while a mining base was read, and the mapping's name. The mining
// base keeps these pairs until every object is read and then resolves them
// (ZYRDataField::refreshUseRel); the field is not owned.
#ifndef ZYR_API_DATA_ZYRFIELDNMPNAMEPAIR_H
#define ZYR_API_DATA_ZYRFIELDNMPNAMEPAIR_H

#include <string>
#include <utility>

class ZYRDataField;

struct ZYRFieldNmpNamePair {
    ZYRFieldNmpNamePair() = default;
    ZYRFieldNmpNamePair(ZYRDataField* f, std::string name)
        : field(f), nameMappingName(std::move(name)) {}
    ZYRDataField* field = nullptr;
    std::string nameMappingName;
};

#endif
