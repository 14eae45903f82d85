// The enumerations that fields, cursors, computed fields and statistics
// share. They are plain enumerations: parameter files, mining-base texts and
// exchange buffers carry them as numbers.
#ifndef ZYR_KERNEL_FIELDS_ZYRFIELDTYPES_H
#define ZYR_KERNEL_FIELDS_ZYRFIELDTYPES_H

// Kind of a field, with its parameter-file keyword. 1, 2 and 4 are the
// numeric kinds, 0 and 5 the categorical ones; a field of type 4 turns
// discrete (2) or continuous (1) by the number of its distinct values.
enum ZYR_FieldType {
    ZYR_FT_CATEGORICAL = 0,      // "cat"
    ZYR_FT_CONTINUOUS = 1,       // "cont"
    ZYR_FT_DISCRETE_NUMERIC = 2, // "discr-num"
    ZYR_FT_NONE = 3,             // no keyword: a bare general field
    ZYR_FT_NUMERIC = 4,          // "num"
    ZYR_FT_BINARY = 5            // "bin": categorical with exactly two values
};

enum ZYR_Cardinality {
    ZYR_SINGLE = 0,  // "single"
    ZYR_MULTIPLE = 1 // "multiple"
};

// Data kind of a field or a function argument.
enum ZYR_FieldDataType { ZYR_DT_TEXT = 0, ZYR_DT_REAL = 1, ZYR_DT_ANY = 2 };

// Unit of bucket widths and limits.
enum ZYR_WidthUnit {
    ZYR_WU_ABSOLUTE = 0,       // "absolute"
    ZYR_WU_STAND_DEV = 1,      // "stand-dev"
    ZYR_WU_RANGE = 2,          // "range"
    ZYR_WU_NICE_ABSOLUTE = 3,  // "nice-absolute"
    ZYR_WU_NICE_STAND_DEV = 4, // "nice-stand-dev"
    ZYR_WU_NICE_RANGE = 5      // "nice-range"
};

// What the input tells its computed fields.
enum ZYR_ComputationState {
    ZYR_CS_OPEN = 0,
    ZYR_CS_RECORD_READ = 1,
    ZYR_CS_RECORD_REJECTED = 2,
    ZYR_CS_REWIND = 3,
    ZYR_CS_CLOSE = 4
};

#endif
