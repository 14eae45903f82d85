// The name-mapping functions that the data fields call, over the stand-in
// name mapping of ZYRNameMappingStandIn.h.
#include "tests/support/api/ZYRNameMappingStandIn.h"

#include "api/core/ZYRAssignException.h"
#include "api/core/ZYRIFStream.h"
#include "api/minbase/ZYRMiningBase.h"
#include "api/rules/ZYRNameMapping.h"

namespace {

// Resolves name-mapping references in saved text to elements of class 2 in the mining base. The
// load functions read one line, reduce it to a name with referenceName and look it up through
// ZYRGetNameMappingForLoad; failures raised in ZYRBase::pcvException are moved to the caller's
// holder. The two codes here are injected by tests, replace the final 0 of a successful call, and
// stay in force until set again.
short gvV1Result = 0;
short gvOriginalResult = 0;

short notFound(const std::string& name, ZYRException*& exc) {
    assignException(ZYRBase::pcvException, -2, 1306, name);
    ZYRException::move(ZYRBase::pcvException, exc);
    return -2;
}

// With a flag other than 0 the type after the last colon is cut off, along with one space before
// that colon. Earlier colons belong to the name: "a:b : x" gives "a:b".
std::string referenceName(const std::string& line, int flag) {
    if (flag == 0)
        return line;
    const size_t colon = line.rfind(':');
    if (colon == std::string::npos)
        return line;
    std::string name = line.substr(0, colon);
    if (!name.empty() && name.back() == ' ')
        name.pop_back();
    return name;
}

} // namespace

std::string ZYRExtNameMappingName(const ZYRNameMapping* mapping, ZYR_FieldType type) {
    // Type 5 has no keyword but keeps the separator, so referenceName can still split the text.
    return mapping->getName() + " : " + (type == 5 ? std::string() : zyrFieldTypeKeyword(type));
}

std::string ZYRNameMappingName(const ZYRNameMapping* mapping) {
    return mapping->getName();
}

short ZYRGetNameMappingForLoad(ZYRMiningBase* base, std::string name, ZYRNameMapping*& mapping) {
    mapping = nullptr;
    ZYRMiningClass* found = nullptr;
    const short rc = ZYRGetElement(base, name, 2, found);
    // An element that is not a name mapping becomes null while rc stays as it was, so callers must
    // check the pointer as well as the code.
    mapping = dynamic_cast<ZYRNameMapping*>(found);
    return rc;
}

short ZYRLoadNameMapping(std::istream& in, ZYRMiningBase* base, std::string& name,
                         ZYRNameMapping*& mapping, ZYRException*& exc, int flag) {
    mapping = nullptr;
    std::string line;
    std::getline(in, line);
    name = referenceName(line, flag);
    short rc = ZYRGetNameMappingForLoad(base, name, mapping);
    // With flag 0 a missing mapping is no error: the caller gets rc 0, a null mapping and the name
    // that was looked for.
    if (rc >= 0 && mapping == nullptr && flag != 0)
        rc = assignException(ZYRBase::pcvException, -2, 1306, name);
    if (rc != 0)
        ZYRException::move(ZYRBase::pcvException, exc);
    return rc;
}

short ZYRLoadNameMappingV1(ZYRIFStream& in, ZYRMiningBase* base, ZYRNameMapping*& mapping,
                           ZYRException*& exc, int flag) {
    mapping = nullptr;
    std::string line;
    std::getline(in, line);
    const std::string name = referenceName(line, flag);
    const short rc = ZYRGetNameMappingForLoad(base, name, mapping);
    if (rc < 0) {
        ZYRException::move(ZYRBase::pcvException, exc);
        return rc;
    }
    // Here a missing mapping is an error whatever the flag.
    if (mapping == nullptr)
        return notFound(name, exc);
    return rc == 0 ? gvV1Result : rc;
}

void zyrTestNameMappingV1Result(short rc) {
    gvV1Result = rc;
}

short ZYROriginalNmpPtr(ZYRNameMapping* mapping, ZYRNameMapping*& stored, ZYRException*& exc) {
    stored = nullptr;
    ZYRNameMapping* found = nullptr;
    const short rc = ZYRGetNameMappingForLoad(mapping->getMiningBase(), mapping->getName(), found);
    if (rc < 0) {
        ZYRException::move(ZYRBase::pcvException, exc);
        return rc;
    }
    if (found == nullptr)
        return notFound(mapping->getName(), exc);
    stored = found;
    // Another object of the same name is still handed back in stored; the 1204 raised for it has
    // severity 0 and goes straight into exc.
    if (found != mapping)
        return assignException(exc, 0, 1204, mapping->getName());
    return gvOriginalResult;
}

void zyrTestOriginalNmpResult(short rc) {
    gvOriginalResult = rc;
}

short ZYRWriteNameMappingParameters(ZYRNameMapping* mapping, ZYR_FieldType type, std::ostream& os) {
    os << ZYRExtNameMappingName(mapping, type) << '\n';
    return 0;
}
