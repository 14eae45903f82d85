// A stand-in name mapping (class 2) for the tests of the data fields, until
// the name mappings land: a plain named object, registered in its mining
// base, or an unregistered copy that only knows its base.
#ifndef ZYR_TESTS_SUPPORT_API_ZYRNAMEMAPPINGSTANDIN_H
#define ZYR_TESTS_SUPPORT_API_ZYRNAMEMAPPINGSTANDIN_H

#include "tests/support/api/ZYRMiningObjectsTestSupport.h"

#include <string>

class ZYRNameMapping : public ZYRTestObject {
public:
    // Registered in base, or (registered false) a copy that belongs to base
    // without being stored in it.
    ZYRNameMapping(ZYRMiningBase* base, const std::string& name, bool registered = true)
        : ZYRTestObject(registered ? base : nullptr, 2, name) {
        pivMiningBase = base;
    }
};

// The old-format references found from now on give this result (0 or a
// warning).
void zyrTestNameMappingV1Result(short rc);
// ZYROriginalNmpPtr gives this result (0 or a warning) from now on when it
// finds the mapping.
void zyrTestOriginalNmpResult(short rc);

#endif
