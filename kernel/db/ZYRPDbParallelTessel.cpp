// The parallel edition of the Tessel server: node-group, node and key
// queries, and partitioning of the tables that lie in a node group.
#include "kernel/db/ZYRPDbParallelTessel.h"

// Adds to the Tessel manager what tables spread over nodes need. The constructor switches on the
// partitioning flags, and the sql4 methods write catalog queries into the caller's string without
// running them. They also set the number of result columns, which must stay in step with the
// select list. Names enter the text through asSQLConstant.
const char* ZYRPDbParallelTessel::ClassName = "ZYRPDbParallelTessel";

namespace {
const char* CN = "ZYRPDbParallelTessel";
}

ZYRPDbParallelTessel::ZYRPDbParallelTessel(long henv, long hdbc) : ZYRPDbTessel(henv, hdbc) {
    zyrpTrace(CN, CN, "Constructing a Parallel Tessel Server Database");
    ivIsParallelDb = 1;
    ivSupportsPartitioning = 1;
    ivDefaultPartitioning = 1;
    ivNodeGroups = 1;
    ivSupportsFullselectOnCreateView = 1;
}

ZYRPDbParallelTessel::~ZYRPDbParallelTessel() {
    zyrpTrace(CN, "~ZYRPDbParallelTessel", "");
}

short ZYRPDbParallelTessel::moreTableInfo(ZYRPTableInfo& table) const {
    // Needs the node group name filled in beforehand; for other tables the flag keeps its value.
    if (!table.ngName.empty() && table.type == 'T')
        table.isPartitioned = 1;
    return 0;
}

short ZYRPDbParallelTessel::sql4NGName(const ZYRPTableInfo& table, std::string& sql,
                                       long& columns) const {
    columns = 1;
    sql = "SELECT NGNAME FROM " + sqlSysSchema() +
          ".SYSTABLES WHERE NAME=" + asSQLConstant(table.name, ZYRP_NONE) +
          " AND CREATOR=" + asSQLConstant(table.schema, ZYRP_NONE) + " FOR FETCH ONLY";
    zyrpTrace(CN, "sql4NGName", "SQL for node group name:  " + sql);
    return 0;
}

short ZYRPDbParallelTessel::sql4Nodes(const std::string& nodeGroup, std::string& sql,
                                      long& columns) const {
    columns = 2;
    // Nodes not marked as in use are left out, and the rest come in number order.
    sql = "SELECT NODENUM, NODENAME FROM " + sqlSysSchema() +
          ".SYSNODEGROUPDEF WHERE NGNAME=" + asSQLConstant(nodeGroup, ZYRP_NONE) +
          " AND IN_USE='Y' ORDER BY NODENUM FOR FETCH ONLY";
    zyrpTrace(CN, "sql4Nodes", "SQL for node names:  " + sql);
    return 0;
}

short ZYRPDbParallelTessel::sql4PartitioningKey(const std::string& schema, const std::string& table,
                                                std::string& sql, long& columns) const {
    columns = 2;
    // Sorting by PARTKEYSEQ returns the columns in key order; those with 0 or null are filtered
    // out.
    sql = "SELECT NAME, PARTKEYSEQ FROM " + sqlSysSchema() +
          ".SYSCOLUMNS WHERE TBNAME=" + asSQLConstant(table, ZYRP_NONE) +
          " AND TBCREATOR=" + asSQLConstant(schema, ZYRP_NONE) +
          " AND PARTKEYSEQ <> 0 AND PARTKEYSEQ IS NOT NULL ORDER BY PARTKEYSEQ FOR FETCH ONLY";
    zyrpTrace(CN, "sql4PartitioningKey", "SQL for partitioning key info:  " + sql);
    return 0;
}
