/* Applies an exported neural model to the records of a flat file and
 * prints one result a line. Fields are fixed columns of 12 characters; the
 * field names are given on the command line, a name prefixed with "s:"
 * for a string field.
 *
 * Prediction (default): prints the predicted value with %.9g.
 * Classification (-DZYR_CLASSIFY): prints the class ("" as "?") and the
 * confidence.
 *
 * Build: gcc -std=c99 -Wall -Werror -DZYR_INCLUDE_CODE -I<dir of model.c>
 *        apply.c -lm
 * Usage: apply DATAFILE NAME...
 */
#include "model.c"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#define WIDTH 12

static void field(const char* line, int k, char* out) {
    int from = k * WIDTH, n = 0, i;
    for (i = 0; i < WIDTH && line[from + i] != '\0' && line[from + i] != '\n'; ++i) {
        out[n++] = line[from + i];
    }
    out[n] = '\0';
    while (n > 0 && out[n - 1] == ' ') {
        out[--n] = '\0';
    }
    i = 0;
    while (out[i] == ' ') {
        ++i;
    }
    memmove(out, out + i, strlen(out + i) + 1);
}

int main(int argc, char** argv) {
    char line[4096];
    char values[64][WIDTH + 1];
    FILE* in;
    int k;
    if (argc < 3 || argc - 2 > 64) {
        fprintf(stderr, "usage: apply DATAFILE NAME...\n");
        return 2;
    }
    in = fopen(argv[1], "r");
    if (in == NULL) {
        return 2;
    }
    while (fgets(line, sizeof line, in) != NULL) {
        struct ZYRModelInput input;
        zyrModelResetValues(&input);
        for (k = 2; k < argc; ++k) {
            const char* name = argv[k];
            char* v = values[k - 2];
            field(line, k - 2, v);
            if (strncmp(name, "s:", 2) == 0) {
                if (zyrModelSetStringValue(&input, (ZYRCHAR*)(name + 2), v[0] ? v : NULL) < 0) {
                    return 3;
                }
            } else if (strcmp(name, "-") != 0) {
                if (zyrModelSetRealValue(&input, (ZYRCHAR*)name,
                                         v[0] ? strtod(v, NULL) : ZYR_MISSING_REAL) < 0) {
                    return 3;
                }
            }
        }
        {
#ifdef ZYR_CLASSIFY
            struct ZYRModelPredictedClass res;
            if (zyrModelClassify(&input, &res) != 0) {
                return 4;
            }
            printf("%s %.9g\n", res.classID[0] ? res.classID : "?", (double)res.confidence);
#else
            struct ZYRModelPredictedValue res;
            if (zyrModelPredictValue(&input, &res) != 0) {
                return 4;
            }
            printf("%.9g\n", (double)res.predictedValue);
#endif
        }
    }
    fclose(in);
    return 0;
}
