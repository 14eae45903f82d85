// The data-type codes of the database managers, the creation options of
// output tables and indexes, and the CLI type codes of the Vantra client
// that unixODBC's headers do not define.
#ifndef ZYR_KERNEL_DB_ZYRPDBTYPES_H
#define ZYR_KERNEL_DB_ZYRPDBTYPES_H

#include <sql.h>
#include <sqlext.h>

// Every manager maps these codes to the type names of its catalog.
enum ZYRP_SQL_DATA_TYPE {
    ZYRP_NONE = 0,
    ZYRP_BLOB = 1,
    ZYRP_CHARACTER = 2,
    ZYRP_CLOB = 3,
    ZYRP_DATE = 4,
    ZYRP_DBCLOB = 5,
    ZYRP_DECIMAL = 6,
    ZYRP_DISTINCT = 7,
    ZYRP_DOUBLE = 8,
    ZYRP_FLOAT = 9,
    ZYRP_GRAPHIC = 10,
    ZYRP_INTEGER = 11,
    ZYRP_LONG_VARCHAR = 12,
    ZYRP_LONG_VARGRAPHIC = 13,
    ZYRP_NUMERIC = 14,
    ZYRP_REAL = 15,
    ZYRP_SMALLINT = 16,
    ZYRP_BIGINT = 17,
    ZYRP_TIME = 18,
    ZYRP_TIMESTAMP = 19,
    ZYRP_VARCHAR = 20,
    ZYRP_VARGRAPHIC = 21,
    ZYRP_LONGVAR = 22,  // catalog short name of LONG VARCHAR
    ZYRP_LONGVARG = 23, // of LONG VARGRAPHIC
    ZYRP_TIMESTMP = 24, // of TIMESTAMP
    ZYRP_VARG = 25,     // of VARGRAPHIC
    ZYRP_CHAR = 26      // of CHARACTER
};

// Number of entries of the managers' type-name tables.
constexpr int ZYRP_SQL_DATA_TYPE_COUNT = 27;

enum ZYR_OutputOption { ZYR_CREATE_TABLE = 0, ZYR_REPLACE_TABLE = 1, ZYR_APPEND_TO_TABLE = 2 };

enum ZYR_PARTITION_OPTION {
    ZYR_NO_PARTITIONING_KEY = 0,
    ZYR_PARTITIONING_KEY = 1,
    ZYR_PARTITIONING_KEY_NONUNIQUE = 2
};

// Where a new table's partitioning key comes from.
enum ZYR_PARTINFO_SRC {
    ZYR_PARTINFO_NONE = 0,
    ZYR_PARTINFO_EXISTING = 1,
    ZYR_PARTINFO_BASED_ON = 2
};
enum ZYR_INDEX_OPTION { ZYR_INDEX_AS_DEFINED = 0, ZYR_INDEX_NONUNIQUE = 1, ZYR_INDEX_COPY = 2 };

// Column type codes of the Vantra client beyond the standard ones.
#ifndef SQL_GRAPHIC
#define SQL_GRAPHIC (-95)
#endif
#ifndef SQL_VARGRAPHIC
#define SQL_VARGRAPHIC (-96)
#endif
#ifndef SQL_LONGVARGRAPHIC
#define SQL_LONGVARGRAPHIC (-97)
#endif
#ifndef SQL_BLOB
#define SQL_BLOB (-98)
#endif
#ifndef SQL_CLOB
#define SQL_CLOB (-99)
#endif
#ifndef SQL_DBCLOB
#define SQL_DBCLOB (-350)
#endif
// Column attribute: the name of a column's user-defined distinct type.
#ifndef SQL_COLUMN_DISTINCT_TYPE
#define SQL_COLUMN_DISTINCT_TYPE 1250
#endif

#endif
