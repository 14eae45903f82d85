/* Sets every field of the generated model whose names make the same
 * identifier through its original name, and reads the member it set. */
#include "model.c"

#include <stdio.h>
#include <string.h>

/* Goes up by one for each failed check; a single one is enough for exit status 1. */
static int failures = 0;

static void check(int ok, const char* what) {
    if (!ok) {
        printf("FAILED: %s\n", what);
        ++failures;
    }
}

int main(void) {
    struct ZYRModelInput in;
    zyrModelResetValues(&in);
    /* The space becomes an underscore, which takes the identifier a_b. The field really named
       "a_b" then has to move to a_b_2, and that in turn pushes "a_b_2" on to a_b_2_2. */
    check(zyrModelSetRealValue(&in, "a b", 1.0) == 0 && in.a_b == 1.0, "\"a b\" is a_b");
    check(zyrModelSetRealValue(&in, "a_b", 2.0) == 0 && in.a_b_2 == 2.0, "\"a_b\" is a_b_2");
    check(zyrModelSetRealValue(&in, "a_b_2", 3.0) == 0 && in.a_b_2_2 == 3.0,
          "\"a_b_2\" is a_b_2_2");
    /* Read after all three sets: had two names shared a member, a later value would have replaced
       an earlier one. */
    check(in.a_b == 1.0 && in.a_b_2 == 2.0, "the others keep their values");
    /* A hyphen is written as x and its hexadecimal code, 2D, so "a-b" becomes ax2Db and collides
       with the field that really has that name. */
    check(zyrModelSetStringValue(&in, "a-b", "x") == 0 && strcmp(in.ax2Db, "x") == 0,
          "\"a-b\" is ax2Db");
    check(zyrModelSetStringValue(&in, "ax2Db", "y") == 0 && strcmp(in.ax2Db_2, "y") == 0 &&
              strcmp(in.ax2Db, "x") == 0,
          "\"ax2Db\" is ax2Db_2");
    check(zyrModelSetRealValue(&in, "c d", 4.0) == 0 && in.c_d == 4.0, "\"c d\" is c_d");
    /* The hyphen's code keeps this name apart from c_d, so it needs no suffix; "c_d" does, because
       "c d" came first. */
    check(zyrModelSetRealValue(&in, "c-d", 5.0) == 0 && in.cx2Dd == 5.0, "\"c-d\" is cx2Dd");
    check(zyrModelSetRealValue(&in, "c_d", 6.0) == 0 && in.c_d_2 == 6.0, "\"c_d\" is c_d_2");
    if (failures == 0) {
        printf("driver ok\n");
    }
    return failures == 0 ? 0 : 1;
}
