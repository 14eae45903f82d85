// The catalog description records that the database managers fill and the
// kernel's database input reads: tables, columns, indexes, table spaces,
// nodes, partitions and index columns. Plain values: copies share nothing.
#ifndef ZYR_KERNEL_DB_ZYRPCATALOGINFO_H
#define ZYR_KERNEL_DB_ZYRPCATALOGINFO_H

#include "kernel/db/ZYRPDbTypes.h"

#include <cstdint>
#include <string>
#include <vector>

// One node (database partition) of a node group.
struct ZYRPNodeInfo {
    std::string nodeName; // trimmed; empty when the query gives numbers only
    long nodeNumber = 0;
};

// One partition of a table space or of a partitioning index.
struct ZYRPPartInfo {
    long partition = 0;         // counted from 1
    long primaryQuantity = 0;   // kilobytes
    long secondaryQuantity = 0; // kilobytes
    std::string limitKey;       // highest key of the partition, trimmed
};

// One column of an index or of a partitioning key.
struct ZYRPIndexColumnInfo {
    std::string name;
    std::string order; // "ASC", "DESC", "INC" (included), or empty
};

// One table or view.
struct ZYRPTableInfo {
    std::string name;
    std::string schema;
    char type = 0; // 'T' table, 'V' view
    std::string tablespace;
    int isPartitioned = 0;
    long numberOfPartitions = 0;
    std::string ngName; // node group
    std::string database;
};

// One column.
struct ZYRPColumnInfo {
    std::string name;
    ZYRP_SQL_DATA_TYPE dataType = ZYRP_NONE;
    std::string udtName;
    std::string udtSchema;
    long length = 0; // -1 when not applicable
    long scale = 0;
    int nullable = 0;
    int isNumeric = 0;
    std::string definition; // text for the column list of CREATE TABLE
};

// One index, or the partitioning key of a table.
struct ZYRPIndexInfo {
    std::string name;
    std::string schema;
    std::vector<ZYRPIndexColumnInfo> columns;
    long isUnique = 0;
    long isPrimaryKey = 0;
    long isPartitioningIndex = 0;
    long pctFree = 0;      // negative when not given
    std::string indexType; // "CLUS" for a clustering index
    char reverseScans = 0;
    int16_t minPctUsed = 0;
    std::string bufferPool;
    char closeRule = 0;
    long numberOfPartitions = 0;
    std::vector<ZYRPPartInfo> partitions; // ascending partition number
};

// One table space.
struct ZYRPTableSpaceInfo {
    std::string name;
    int isPartitioned = 0;
    long numberOfTables = 0;
    std::string database;
    std::string bufferPool;
    char closeRule = 0;
    int isImplicit = 0;
    long numberOfPartitions = 0;
    std::vector<ZYRPPartInfo> partitions;
};

#endif
