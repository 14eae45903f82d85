// A user-function object for the tests: "twice" doubles its argument, and
// a function under the built-in name "abs", which the registry refuses.
#include "kernel/fields/ZYRExtendedFieldType.h"
#include "kernel/fields/ZYRField.h"
#include "kernel/fields/ZYRFunction.h"

namespace {

int twice(ZYRField** args, long, ZYR_ComputationState state, double& value, long& width, void*&) {
    if (state == ZYR_CS_OPEN) {
        width = args[0]->getFieldWidth() + 1;
        return 0;
    }
    if (state != ZYR_CS_RECORD_READ) {
        return 0;
    }
    int valid = args[0]->getRealValue(value);
    value *= 2.0;
    return valid;
}

} // namespace

extern "C" int local_main() {
    short rc = zyrAddRealFunction(
        "twice", twice, ZYRExtendedFieldType::signature(ZYR_SINGLE, ZYR_DT_REAL), 1, 1, 0);
    zyrAddRealFunction("abs", twice, ZYRExtendedFieldType::signature(ZYR_SINGLE, ZYR_DT_REAL), 1, 1,
                       0);
    return rc;
}
