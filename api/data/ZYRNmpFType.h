// ZYRNmpFType: a name mapping with the type of a field that uses it. The
// static tables collect these pairs from the fields a run uses, for the
// name-mapping section of the kernel parameter file; pairs are ordered by
// the mapping's address, then by the type.
#ifndef ZYR_API_DATA_ZYRNMPFTYPE_H
#define ZYR_API_DATA_ZYRNMPFTYPE_H

#include "api/data/ZYRFieldType.h"

#include <functional>

class ZYRNameMapping;

struct ZYRNmpFType {
    ZYRNameMapping* nameMapping = nullptr;
    ZYR_FieldType fieldType = 0;

    bool operator<(const ZYRNmpFType& other) const {
        if (nameMapping != other.nameMapping)
            return std::less<ZYRNameMapping*>()(nameMapping, other.nameMapping);
        return fieldType < other.fieldType;
    }
    bool operator==(const ZYRNmpFType& other) const = default;
};

#endif
