// zyrGetNameMapping: the name-mapping reference of a field definition,
// checked against the registered name mappings.
#include "kernel/fields/zyrGetNameMapping.h"

#include "kernel/base/ZYRBuffer.h"
#include "kernel/base/ZYRMsg.h"
#include "kernel/fields/ZYRField.h"
#include "kernel/input/ZYRDNameMapping.h"

short zyrGetNameMapping(std::istream& in, const char* fieldName, ZYR_FieldDataType type,
                        char*& mappingName) {
    mappingName = nullptr;
    if (!ZYRBuffer::checkOptionalToken(in, "name-mapping")) {
        return 0;
    }
    char* line = nullptr;
    // The name may stand on the keyword's line or on the next one.
    short rc = ZYRBuffer::getLine(in, line, 1, 0);
    mappingName = line;
    if (rc != 0) {
        return rc;
    }
    ZYRDNameMapping* mapping = ZYRDNameMapping::get(mappingName);
    if (mapping == nullptr) {
        return ZYRMsg::exception(-2, 0, 2018, mappingName);
    }
    ZYR_FieldDataType argumentType = mapping->getArgumentField() != nullptr
                                         ? mapping->getArgumentField()->getDataType()
                                         : ZYR_DT_ANY;
    if (argumentType == type) {
        return 0;
    }
    return ZYRMsg::exception(-2, 0, 2031, mappingName, fieldName);
}
