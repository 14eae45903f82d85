// Release 6 of the Ferron server: the 10-column index query and the index
// clauses with MINPCTUSED and reverse scans.
#include "kernel/db/ZYRPDbFerronVersion6.h"

// Extends the release 5.2 manager with two more index properties, read by a longer catalog query
// and written back as extra clauses of CREATE INDEX. Type names and their lookups are inherited
// unchanged. The constructor runs last in the chain, so its flag and name length replace those set
// by the earlier releases.
const char* ZYRPDbFerronVersion6::ClassName = "ZYRPDbFerronVersion6";

namespace {
const char* CN = "ZYRPDbFerronVersion6";
}

ZYRPDbFerronVersion6::ZYRPDbFerronVersion6(long henv, long hdbc)
    : ZYRPDbFerronVersion52(henv, hdbc) {
    zyrpTrace(CN, CN, "Constructing an (UVX,SUN,NT) Version 6 Ferron server object.");
    ivMaxColumnNameLen = 30;
    // Release 5.2 has just set this to 0 in its own constructor, so the assignment has to stay in
    // this body, which runs later.
    ivSupportsUnifed = 1;
}

ZYRPDbFerronVersion6::~ZYRPDbFerronVersion6() {
    zyrpTrace(CN, "~ZYRPDbFerronVersion6", "");
}

std::string ZYRPDbFerronVersion6::asDebugInfo() const {
    // Calls the base text directly, so that the heading of release 5.2 does not appear as well.
    return "ZYRPDbFerronVersion6 debug Info: \n" + ZYRPDbManager::asDebugInfo();
}

short ZYRPDbFerronVersion6::sql4Indexes(const std::string& schema, const std::string& table,
                                        std::string& sql, long& columns) const {
    // The first eight columns keep the order of the release 5.2 query and the two new ones follow;
    // this count must match the list.
    columns = 10;
    sql = "SELECT INDNAME, INDSCHEMA, COLCOUNT, UNIQUERULE, COLNAMES, UNIQUE_COLCOUNT, "
          "INDEXTYPE, PCTFREE, MINPCTUSED, REVERSE_SCANS FROM " +
          sqlSysSchema() + ".INDEXES WHERE TABSCHEMA = " + asSQLConstant(schema, ZYRP_NONE) +
          " AND  TABNAME  = " + asSQLConstant(table, ZYRP_NONE) + "FOR FETCH ONLY";
    zyrpTrace(CN, "sql4Indexes", "SQL for table indexes:  " + sql);
    zyrpTrace(CN, "sql4Indexes", "Return code = 0");
    return 0;
}

short ZYRPDbFerronVersion6::addCreateIndexInfo(const ZYRPTableInfo&, const ZYRPIndexInfo& index,
                                               std::string& sql) const {
    // The helper is used rather than the addCreateIndexInfo of release 5.2, which would add a
    // second return code trace.
    sql += indexClauses52(index);
    sql += " MINPCTUSED " + std::to_string(index.minPctUsed);
    // Only an upper-case 'Y' allows reverse scans; every other value, an unset one included,
    // writes DISALLOW.
    sql += index.reverseScans == 'Y' ? " ALLOW REVERSE SCANS " : " DISALLOW REVERSE SCANS ";
    zyrpTrace(CN, "addCreateIndexInfo", "Return code = 0");
    return 0;
}
