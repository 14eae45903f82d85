// ZYRComputedFieldObjectNamePair: a computed field whose value mapping or
// discretization was not yet read when the field was, with the name of that
// object. The mining base collects these pairs while it reads and resolves
// them by name once every object is in.
#ifndef ZYR_API_DATA_ZYRCOMPUTEDFIELDOBJECTNAMEPAIR_H
#define ZYR_API_DATA_ZYRCOMPUTEDFIELDOBJECTNAMEPAIR_H

#include <string>

class ZYRComputedField;

// A plain record; the field belongs to the table being read.
struct ZYRComputedFieldObjectNamePair {
    ZYRComputedField* field = nullptr;
    std::string objectName;
};

#endif
