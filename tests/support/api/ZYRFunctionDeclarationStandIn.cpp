// Stand-in for dropping the loaded function declarations: nothing is loaded
// yet, so it only counts the calls.
#include "api/data/ZYRFunctionDeclaration.h"

#include "tests/support/api/ZYRApiTestSupport.h"

namespace {
long cvUndeclareCount = 0;
}

extern "C" void ZYRUndeclareFunctions() {
    ++cvUndeclareCount;
}

long zyrTestUndeclareCount() {
    return cvUndeclareCount;
}
