/* Calls the set, reset and apply functions of the generated classification
 * model, which it includes with only ZYR_INCLUDE_CODE defined. */
#include "model.c"

#include <stdio.h>
#include <string.h>

/* Counts failed checks instead of stopping at the first, so one run reports them all; the exit
   status is taken from it at the end. */
static int failures = 0;

static void check(int ok, const char* what) {
    if (!ok) {
        printf("FAILED: %s\n", what);
        ++failures;
    }
}

int main(void) {
    struct ZYRModelInput in;
    struct ZYRModelPredictedClass res;

    /* The structure is uninitialised until this call, so it has to come before any member is read. */
    zyrModelResetValues(&in);
    check(in.age == ZYR_MISSING_REAL, "reset gives a missing real");
    check(in.income_level == ZYR_MISSING_STRING, "reset gives a missing string");

    check(zyrModelSetRealValue(&in, "age", 42.0) == 0, "set real field");
    check(in.age == 42.0, "real value stored");
    /* The set functions return 0 for a stored value, -1 for a name the model does not have and -2
       for a field of the other type. */
    check(zyrModelSetStringValue(&in, "age", "x") == -2, "string into real field");
    check(zyrModelSetRealValue(&in, "salary", 1.0) == -1, "unknown field");
    /* Fields are set by their original name, here with a space, while the member is income_level. */
    check(zyrModelSetStringValue(&in, "income level", "high") == 0, "set string field");
    check(in.income_level != 0 && strcmp(in.income_level, "high") == 0, "string value stored");
    check(zyrModelSetRealValue(&in, "income level", 1.0) == -2, "real into string field");
    check(in.age == 42.0, "failed sets leave other fields alone");

    zyrModelResetValues(&in);
    check(in.age == ZYR_MISSING_REAL && in.income_level == ZYR_MISSING_STRING, "reset after sets");

    /* The inputs are all missing at this point. The sample's apply function has a fixed body and
       gives "A" and 0.5 whatever they hold. */
    check(zyrModelClassify(&in, &res) == 0, "apply function returns 0");
    check(strcmp(res.classID, "A") == 0 && res.confidence == 0.5, "apply function result");

    if (failures == 0) {
        printf("driver ok\n");
    }
    return failures == 0 ? 0 : 1;
}
