// The name-mapping reference reader until the mapping registry of the record
// input exists: it reads the reference like the real reader, and as no
// mapping can be registered yet, every named mapping is unknown (2018).
#include "kernel/fields/zyrGetNameMapping.h"

#include "kernel/base/ZYRBuffer.h"
#include "kernel/base/ZYRMsg.h"

short zyrGetNameMapping(std::istream& in, const char*, ZYR_FieldDataType, char*& mappingName) {
    mappingName = nullptr;
    if (!ZYRBuffer::checkOptionalToken(in, "name-mapping")) {
        return 0;
    }
    char* line = nullptr;
    short rc = ZYRBuffer::getLine(in, line, 0, 0);
    mappingName = line;
    if (rc != 0) {
        return rc;
    }
    return ZYRMsg::exception(-2, 0, 2018, mappingName);
}
