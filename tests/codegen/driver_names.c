/* Looks up the original field names of the generated model with awkward
 * names in its field table and sets values through them. */
#include "model.c"

#include <stdio.h>
#include <string.h>

static int failures = 0;

static void check(int ok, const char* what) {
    if (!ok) {
        printf("FAILED: %s\n", what);
        ++failures;
    }
}

static int inTable(const char* name) {
    int i;
    for (i = 0; i < ZYRMODEL_NB_INPUT_FIELDS; ++i) {
        if (strcmp(ZyrModelFields[i].fname, name) == 0) {
            return 1;
        }
    }
    return 0;
}

int main(void) {
    /* The second name holds a double quote, two question marks and a
     * slash; written with escapes here so that this file has no trigraph. */
    char odd[] = "a\"b\?\?/";
    struct ZYRModelInput in;

    check(inTable("default"), "keyword name in the field table");
    check(inTable(odd), "quote and trigraph name in the field table");
    check(zyrModelSetRealValue(&in, "default", 1.5) == 0 && in.default_ == 1.5,
          "keyword field is the member default_");
    check(zyrModelSetStringValue(&in, odd, "v") == 0 && strcmp(in.ax22bx3Fx3Fx2F, "v") == 0,
          "odd field set through its original name");

    if (failures == 0) {
        printf("driver ok\n");
    }
    return failures == 0 ? 0 : 1;
}
