// Keywords and value kinds of field types, cardinalities and width units.
#include "api/data/ZYRFieldType.h"

// Translates the numeric codes of field types, cardinalities and width units into keywords, and
// field types into a coarser kind for comparison. The functions share no state, and unknown types
// or units give an empty string or kind 2 rather than an error.
std::string zyrFieldTypeKeyword(ZYR_FieldType type) {
    switch (type) {
    case 0:
        return "cat";
    case 1:
        return "cont";
    case 2:
        return "discr-num";
    case 4:
        return "num";
    case 5:
        return "bin";
    default:
        return "";
    }
}

std::string zyrCardinalityKeyword(ZYR_Cardinality cardinality) {
    return cardinality == 0 ? "single" : "multiple";
}

std::string zyrWidthUnitKeyword(ZYR_WidthUnit unit) {
    // Units 6 to 13 share the keywords of 0, 1, 3 and 4 in pairs.
    static const char* const keywords[] = {
        "absolute",      "stand-dev",     "range",          "nice-absolute", "nice-stand-dev",
        "nice-range",    "absolute",      "absolute",       "stand-dev",     "stand-dev",
        "nice-absolute", "nice-absolute", "nice-stand-dev", "nice-stand-dev"};
    // The table has 14 entries, so this bound must move with it.
    if (unit < 0 || unit > 13)
        return "";
    return keywords[unit];
}

int zyrValueKind(ZYR_FieldType type) {
    switch (type) {
    case 0:
    case 5:
        return 0;
    case 1:
    case 2:
    case 4:
        return 1;
    // Type 3 ends here too and so matches neither the categorical nor the numeric kind.
    default:
        return 2;
    }
}
