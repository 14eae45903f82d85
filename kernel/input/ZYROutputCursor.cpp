// ZYROutputCursor: names, output fields and the open and close rules.
#include "kernel/input/ZYROutputCursor.h"

#include "kernel/base/ZYRMsg.h"
#include "kernel/base/ZYRStringUtil.h"
#include "kernel/fields/ZYRField.h"
#include "kernel/input/ZYRInputText.h"

#include <cmath>

ZYROutputCursor::ZYROutputCursor(const char* name, const char* outParFile)
    : pivName(zyrNewStr(name)), pivOutParFileName(zyrNewStr(outParFile)) {}

ZYROutputCursor::~ZYROutputCursor() {
    delete[] pivName;
    delete[] pivOutParFileName;
    delete pivFields;
}

short ZYROutputCursor::initRecord(ZYRArray<ZYRField*>* fields) {
    // The old list is dropped before the new one is checked, so a refused call leaves the cursor
    // with no fields.
    delete pivFields;
    pivFields = nullptr;
    pivFieldView = nullptr;
    ivNbFields = 0;
    if (fields == nullptr || fields->numberOfElements() == 0) {
        return ZYRMsg::exception(-2, 0, 2037, "0");
    }
    pivFields = new ZYRArray<ZYRField*>(*fields);
    // The view points into the cursor's own copy and must be renewed whenever pivFields is.
    pivFieldView = pivFields->array();
    ivNbFields = pivFields->numberOfElements();
    return 0;
}

short ZYROutputCursor::open(long expected) {
    // State 3 is the only one that allows opening, and close() refuses exactly that state. Neither
    // method changes ivState itself.
    if (ivState == 3) {
        ivRecordsOffered = 0;
        return open2(expected);
    }
    return ZYRMsg::exception(1, 0, 2105, pivName);
}

short ZYROutputCursor::close() {
    if (ivState != 3) {
        return close2();
    }
    return ZYRMsg::exception(1, 0, 2106, pivName);
}

short ZYROutputCursor::refuseNonFinite() {
    // Counted before the check, so a fault in the third record offered is reported as 3.
    ++ivRecordsOffered;
    for (long i = 0; i < ivNbFields; ++i) {
        const ZYRField* f = pivFieldView[i];
        double value = 0.0;
        // Only a valid number that is infinite or not a number gets past this test; the first one
        // found ends the loop.
        if (f == nullptr || f->isCategorical() || !f->hasValidValue() || !f->getRealValue(value) ||
            std::isfinite(value)) {
            continue;
        }
        ivState = 2;
        char record[32];
        return ZYRMsg::exception(-2, 0, 2263, pivName, f->getName(),
                                 ZYRInputText::decimal(ivRecordsOffered, record));
    }
    return 0;
}
