// ZYRDataCursorAux: the cursor factory. It reads the data-source part of a
// parameter file (name, cursor section, computed fields, record filter) and
// builds the matching input. The parameter reader calls it for the main
// input of a run (cursor type 0); the mapping objects for the data sources
// they are built from (type 1).
#ifndef ZYR_KERNEL_INPUT_ZYRDATACURSORAUX_H
#define ZYR_KERNEL_INPUT_ZYRDATACURSORAUX_H

#include "kernel/fields/ZYRFieldTypes.h"
#include "kernel/input/ZYRDataSourceInput.h"

#include <istream>

class ZYRDataCursorAux {
public:
    ZYRDataCursorAux() = delete;

    // par stands after the "data-source" keyword. 0 on success, negative on
    // failure; the caller then discards the input, which may be partly
    // built.
    static short createDataSourceInput(std::istream& par, ZYRDataSourceInput*& input,
                                       ZYR_CursorType type);
    // Reads "datatype" and the cursor's section and builds the cursor.
    static short createDataSourceInput2(std::istream& in, const char* name,
                                        ZYRDataSourceInput*& input, ZYR_CursorType type);
    static short readFieldParams(std::istream& in, ZYR_FieldType& type, ZYR_Cardinality& card);
};

// A field type keyword ("cont", "num", "cat", "discr-num", "bin") and a
// cardinality keyword ("single", "multiple"): 0, or -2 after message 2002.
short zyrReadFieldParams(std::istream& in, ZYR_FieldType& type, ZYR_Cardinality& card);

#endif
