// Reader of the optional name-mapping reference in a field's block of a
// parameter file: the keyword "name-mapping" and, on the rest of the line,
// the mapping's name. The mapping must be registered (the "name-mappings"
// section of the parameter file comes before the data source) and its
// argument field must have the given data type.
#ifndef ZYR_KERNEL_FIELDS_ZYRGETNAMEMAPPING_H
#define ZYR_KERNEL_FIELDS_ZYRGETNAMEMAPPING_H

#include "kernel/fields/ZYRFieldTypes.h"

#include <istream>

// mappingName is null when there is no reference, else a new[] copy of the
// name as read (the caller owns it). Result: 0 when there is no reference or
// it fits; otherwise the code of the message reported (2018 unknown mapping,
// 2031 mapping of another data type), or that of the line reader.
short zyrGetNameMapping(std::istream& in, const char* fieldName, ZYR_FieldDataType type,
                        char*& mappingName);

#endif
