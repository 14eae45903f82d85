// Catalog reads of indexes and keys in the manager base: the indexes of a
// table in the three row shapes of the releases, the parser of the catalog's
// column lists, the index names of a schema, the candidate key and the
// partitioning key.
#include "kernel/base/ZYRMsg.h"
#include "kernel/db/ZYRPColumnBuffer.h"
#include "kernel/db/ZYRPDbManager.h"

#include <algorithm>
#include <cctype>

namespace {
const char* CN = "ZYRPDbManager";

std::string returnCode(long rc) {
    return "Return code = " + std::to_string(rc);
}

void setUniqueRule(ZYRPIndexInfo& index, char rule) {
    index.isUnique = (rule == 'C' || rule == 'N' || rule == 'U' || rule == 'P') ? 1 : 0;
    index.isPrimaryKey = rule == 'P' ? 1 : 0;
}
} // namespace

short ZYRPDbManager::getIndexes(std::vector<ZYRPIndexInfo>& indexes, const std::string& table,
                                const std::string& schema, int commit) const {
    indexes.clear();
    std::string s = schema;
    short rc = 0;
    if (s.empty())
        rc = getCurrentUser(s);
    if (rc >= 0) {
        std::string sql;
        long columns = 0;
        rc = sql4Indexes(s, table, sql, columns);
        if (rc >= 0) {
            if (ivSupportsClusteredIndex != 0)
                rc = getIndexesUsingQuery_GEFerron52(indexes, table, commit, sql, columns);
            else
                rc = getIndexesUsingQuery(indexes, table, commit, sql, columns);
        }
    }
    if (commit != 0)
        doCommit();
    zyrpTrace(CN, "getIndexes", "Index count = " + std::to_string(indexes.size()));
    zyrpTrace(CN, "getIndexes", returnCode(rc));
    return rc;
}

short ZYRPDbManager::getIndexesUsingQuery(std::vector<ZYRPIndexInfo>& indexes,
                                          const std::string& table, int commit,
                                          const std::string& sql, long n) const {
    const char* method = "getIndexesUsingQuery for non-Orvan-platform";
    std::vector<ZYRPColumnBuffer> cols;
    cols.reserve(10);
    cols.push_back(ZYRPColumnBuffer::chars(129));
    cols.push_back(ZYRPColumnBuffer::chars(129));
    cols.push_back(ZYRPColumnBuffer::shortInt());
    cols.push_back(ZYRPColumnBuffer::chars(2));
    if (n <= 5) {
        cols.push_back(ZYRPColumnBuffer::chars(641));
    } else {
        cols.push_back(ZYRPColumnBuffer::chars(129));
        cols.push_back(ZYRPColumnBuffer::shortInt());
        if (n >= 7)
            cols.push_back(ZYRPColumnBuffer::chars(2));
        if (n >= 8)
            cols.push_back(ZYRPColumnBuffer::chars(129));
        if (n >= 9)
            cols.push_back(ZYRPColumnBuffer::shortInt());
        if (n >= 10)
            cols.push_back(ZYRPColumnBuffer::chars(2));
    }
    auto col = [&](std::size_t k) -> const ZYRPColumnBuffer* {
        return k <= cols.size() ? &cols[k - 1] : nullptr;
    };

    ZYRPIndexInfo work;
    auto start = [&]() {
        work.name = cols[0].text();
        work.schema = cols[1].text();
        setUniqueRule(work, cols[3].first());
        work.isPartitioningIndex = 0;
        work.bufferPool.clear();
        work.closeRule = '\0';
        work.numberOfPartitions = 0;
        work.partitions.clear();
        work.columns.clear();
        if (n > 7) {
            if (const ZYRPColumnBuffer* c = col(8))
                work.bufferPool = c->text();
            if (const ZYRPColumnBuffer* c = col(10))
                work.closeRule = c->first();
            if (const ZYRPColumnBuffer* c = col(9))
                work.isPartitioningIndex = c->number() != 0 ? 1 : 0;
        }
    };

    ZYRPStatement st(ivHenv, ivHdbc);
    short rc = st.alloc();
    if (rc < 0) {
        zyrpTrace(CN, method, "Call to SQLAllocStmt failed.");
    } else if ((rc = st.exec(sql)) < 0) {
        zyrpTrace(CN, method, "Call to SQLExecDirect failed.");
    } else if ((rc = st.bind(cols)) < 0) {
        zyrpTrace(CN, method, "Call to SQLBindCol failed.");
    } else if (n <= 5) {
        int got;
        while ((got = st.fetch(cols, rc)) == 1) {
            start();
            if (processIndexColNames(cols[4].raw(), cols[2].number(), table, work) == 0)
                indexes.push_back(work);
        }
        if (got < 0)
            zyrpTrace(CN, method, "Call to SQLFetch failed.");
    } else {
        bool have = false;
        bool faulty = false;
        bool stop = false;
        // Completes the index assembled so far; false when its partitions
        // could not be read, which ends the read.
        auto complete = [&]() {
            if (!have || faulty)
                return true;
            short prc = 0;
            if (n > 7 && work.isPartitioningIndex != 0)
                prc = readIndexPartitions(work);
            indexes.push_back(work);
            if (prc < 0) {
                rc = prc;
                return false;
            }
            return true;
        };
        int got = 0;
        while (!stop && (got = st.fetch(cols, rc)) == 1) {
            std::string name = cols[0].text();
            std::string schema = cols[1].text();
            if (!have || name != work.name || schema != work.schema) {
                if (!complete()) {
                    stop = true;
                    break;
                }
                start();
                have = true;
                faulty = false;
            }
            ZYRPIndexColumnInfo c;
            c.name = cols[4].text();
            char order = col(7) != nullptr ? col(7)->first() : '\0';
            if (order == 'A') {
                c.order = "ASC";
            } else if (order == 'D') {
                c.order = "DESC";
            } else {
                ZYRMsg::exception(-2, 1, 4772, work.name.c_str());
                faulty = true;
            }
            work.columns.push_back(c);
        }
        if (!stop) {
            if (got == 0)
                complete();
            else
                zyrpTrace(CN, method, "Call to SQLFetch failed.");
        }
    }
    st.drop();
    if (commit != 0)
        doCommit();
    return rc;
}

short ZYRPDbManager::readIndexPartitions(ZYRPIndexInfo& index) const {
    zyrpTrace(CN, "getIndexesUsingQuery for non-Orvan-platform",
              "Getting the index partition info.");
    std::string sql;
    long columns = 0;
    short rc = sql4IndexPart(index.schema, index.name, sql, columns);
    if (rc < 0)
        return rc;
    std::vector<ZYRPColumnBuffer> cols;
    cols.reserve(4);
    cols.push_back(ZYRPColumnBuffer::shortInt());
    cols.push_back(ZYRPColumnBuffer::longInt());
    // 32 bits, so that quantities above 32,767 units do not wrap.
    cols.push_back(ZYRPColumnBuffer::longInt());
    cols.push_back(ZYRPColumnBuffer::chars(513));
    ZYRPStatement st(ivHenv, ivHdbc);
    if ((rc = st.alloc()) < 0 || (rc = st.exec(sql)) < 0 || (rc = st.bind(cols)) < 0)
        return rc;
    int got = st.fetch(cols, rc);
    if (got == 0)
        return st.judge(SQL_NO_DATA_FOUND);
    if (got < 0)
        return rc;
    if (cols[0].number() == 0)
        return rc;
    index.isPartitioningIndex = 1;
    long last = 0;
    do {
        ZYRPPartInfo p;
        p.partition = cols[0].number();
        p.primaryQuantity = cols[1].number() * 4;
        p.secondaryQuantity = cols[2].number() * 4;
        p.limitKey = cols[3].text();
        last = p.partition;
        index.partitions.push_back(p);
    } while ((got = st.fetch(cols, rc)) == 1);
    if (got == 0)
        index.numberOfPartitions = last;
    return rc;
}

short ZYRPDbManager::getIndexesUsingQuery_GEFerron52(std::vector<ZYRPIndexInfo>& indexes,
                                                     const std::string& table, int commit,
                                                     const std::string& sql, long n) const {
    const char* method = "getIndexesUsingQuery_GEFerron52 for non-Orvan-platform";
    std::vector<ZYRPColumnBuffer> cols;
    cols.reserve(10);
    cols.push_back(ZYRPColumnBuffer::chars(129));
    cols.push_back(ZYRPColumnBuffer::chars(129));
    cols.push_back(ZYRPColumnBuffer::shortInt());
    cols.push_back(ZYRPColumnBuffer::chars(2));
    cols.push_back(ZYRPColumnBuffer::chars(641));
    cols.push_back(ZYRPColumnBuffer::shortInt());
    cols.push_back(ZYRPColumnBuffer::chars(5));
    cols.push_back(ZYRPColumnBuffer::longInt());
    if (n > 8) {
        cols.push_back(ZYRPColumnBuffer::shortInt());
        cols.push_back(ZYRPColumnBuffer::chars(2));
    }
    ZYRPIndexInfo work;
    work.pctFree = 10;
    work.minPctUsed = 50;

    ZYRPStatement st(ivHenv, ivHdbc);
    short rc = st.alloc();
    if (rc < 0) {
        zyrpTrace(CN, method, "Call to SQLAllocStmt failed.");
    } else if ((rc = st.exec(sql)) < 0) {
        zyrpTrace(CN, method, "Call to SQLExecDirect failed.");
    } else if ((rc = st.bind(cols)) < 0) {
        zyrpTrace(CN, method, "Call to SQLBindCol failed.");
    } else {
        int got;
        while ((got = st.fetch(cols, rc)) == 1) {
            work.name = cols[0].text();
            work.schema = cols[1].text();
            work.columns.clear();
            setUniqueRule(work, cols[3].first());
            work.indexType = cols[6].text();
            work.pctFree = cols[7].number();
            if (n > 8) {
                work.minPctUsed = static_cast<int16_t>(cols[8].number());
                work.reverseScans = cols[9].first();
            }
            if (processIndexColNames(cols[4].raw(), cols[2].number(), cols[5].number(), table,
                                     work) == 0)
                indexes.push_back(work);
        }
        if (got < 0)
            zyrpTrace(CN, method, "Call to SQLFetch failed.");
    }
    st.drop();
    if (commit != 0)
        doCommit();
    return rc;
}

short ZYRPDbManager::processIndexColNames(const std::string& list, long columns, long uniqueColumns,
                                          const std::string& table, ZYRPIndexInfo& index) const {
    const char* method = "processIndexColNames";
    index.columns.clear();
    auto isMarker = [](char c) { return c == '+' || c == '-'; };
    long markers = std::count_if(list.begin(), list.end(), isMarker);
    if (markers != columns) {
        zyrpTrace(CN, method, returnCode(-2));
        return ZYRMsg::exception(1, 1, 4797, index.name.c_str(), table.c_str());
    }
    short rc = 0;
    // Blanks in front of the first marker are padding, not part of a name.
    std::size_t p = 0;
    while (p < list.size() && std::isspace(static_cast<unsigned char>(list[p])))
        ++p;
    for (long k = 1; k <= columns; ++k) {
        ZYRPIndexColumnInfo c;
        if (uniqueColumns == -1 || k <= uniqueColumns) {
            char m = p < list.size() ? list[p] : '\0';
            if (m == '+') {
                c.order = "ASC";
            } else if (m == '-') {
                c.order = "DESC";
            } else {
                rc = ZYRMsg::exception(-2, 1, 4772, index.name.c_str());
                break;
            }
        } else {
            c.order = "INC";
        }
        ++p;
        std::size_t end = p;
        while (end < list.size() && !isMarker(list[end]))
            ++end;
        c.name = zyrStrip(list.substr(std::min(p, list.size()), end - std::min(p, list.size())));
        p = end;
        index.columns.push_back(c);
    }
    zyrpTrace(CN, method, returnCode(rc));
    return rc;
}

short ZYRPDbManager::processIndexColNames(const std::string& list, long columns,
                                          const std::string& table, ZYRPIndexInfo& index) const {
    return processIndexColNames(list, columns, -1, table, index);
}

short ZYRPDbManager::getIndexNames(std::vector<std::string>& names, const std::string& schema,
                                   int commit) const {
    names.clear();
    std::string s = schema;
    short rc = 0;
    if (s.empty())
        rc = getCurrentUser(s);
    if (rc >= 0) {
        std::string sql;
        long columns = 0;
        rc = sql4IndexNames(s, sql, columns);
        if (rc >= 0)
            rc = getNamesUsingQuery(names, commit, sql, columns);
    }
    if (commit != 0)
        doCommit();
    zyrpTrace(CN, "getIndexNames", "Index name count = " + std::to_string(names.size()));
    zyrpTrace(CN, "getIndexNames", returnCode(rc));
    return rc;
}

short ZYRPDbManager::sql4IndexNames(const std::string& schema, std::string& sql,
                                    long& columns) const {
    columns = 1;
    sql = "SELECT NAME FROM " + sqlSysSchema() +
          ".SYSINDEXES WHERE TBCREATOR = " + asSQLConstant(schema, ZYRP_NONE) + " FOR FETCH ONLY";
    zyrpTrace(CN, "sql4IndexNames", "SQL for index names:  " + sql);
    zyrpTrace(CN, "sql4IndexNames", returnCode(0));
    return 0;
}

int ZYRPDbManager::queryCandidateKey(short& rc, ZYRPIndexInfo& key, const std::string& table,
                                     const std::string& schema, int commit) const {
    rc = 0;
    int found = 0;
    std::vector<ZYRPIndexInfo> list;
    rc = getIndexes(list, table, schema, 0);
    if (rc >= 0) {
        for (const ZYRPIndexInfo& index : list) {
            if (index.isUnique == 0)
                continue;
            if (index.isPrimaryKey != 0) {
                key = index;
                found = 1;
                break;
            }
            if (found == 0) {
                key = index;
                found = 1;
            }
        }
    }
    if (commit != 0)
        doCommit();
    zyrpTrace(CN, "queryCandidateKey", returnCode(rc));
    return found;
}

short ZYRPDbManager::getPartitioningKeyUsingQuery(ZYRPIndexInfo& key, int commit,
                                                  const std::string& sql, long) const {
    const char* method = "getPartitioningKeyUsingQuery for non-Orvan-platform";
    std::vector<ZYRPColumnBuffer> cols;
    cols.reserve(2);
    cols.push_back(ZYRPColumnBuffer::chars(129));
    cols.push_back(ZYRPColumnBuffer::shortInt());
    ZYRPStatement st(ivHenv, ivHdbc);
    short rc = st.alloc();
    if (rc < 0) {
        zyrpTrace(CN, method, "Failed to allocate the SQL statement!");
    } else if ((rc = st.exec(sql)) < 0) {
        zyrpTrace(CN, method, "Select statment execution failed!");
    } else if ((rc = st.bind(cols)) < 0) {
        zyrpTrace(CN, method, "Failed to bind columns after select statement!");
    } else {
        int got;
        long read = 0;
        while ((got = st.fetch(cols, rc)) == 1) {
            ZYRPIndexColumnInfo c;
            c.name = cols[0].text();
            key.columns.push_back(c);
            ++read;
        }
        if (got == 0) {
            rc = read == 0 ? 1 : 0;
            key.isPartitioningIndex = read == 0 ? 0 : 1;
        }
    }
    st.drop();
    if (commit != 0)
        doCommit();
    return rc;
}

int ZYRPDbManager::isPartitioningKeyOK(const ZYRPTableInfo& table,
                                       const std::vector<std::string>& columns, ZYRPIndexInfo& key,
                                       int commit) const {
    if (table.isPartitioned == 0)
        return 0;
    short rc = getPartitioningKey(table, key, commit);
    int ok = 0;
    if (rc >= 0) {
        ok = 1;
        for (const ZYRPIndexColumnInfo& c : key.columns) {
            if (std::find(columns.begin(), columns.end(), c.name) == columns.end()) {
                ok = 0;
                break;
            }
        }
    }
    zyrpTrace(CN, "isPartitioningKeyOK", returnCode(rc));
    return ok;
}

int ZYRPDbManager::isPartitioningInfoOK(const ZYRPIndexInfo&, const ZYRPTableSpaceInfo&) const {
    return 1;
}

short ZYRPDbManager::sql4IndexPart(const std::string&, const std::string&, std::string&,
                                   long&) const {
    short rc = zyrpRefuse(
        CN, "::sql4IndexPart.  Partitioned indexes are not supported by this Db Manager.");
    zyrpTrace(CN, "sql4IndexPart", returnCode(rc));
    return rc;
}

short ZYRPDbManager::sql4PartitioningKey(const std::string&, const std::string&, std::string&,
                                         long&) const {
    short rc =
        zyrpRefuse(CN, "::sql4PartitioningKey.  Partioning key is not available for this table.");
    zyrpTrace(CN, "sql4PartitioningKey", returnCode(rc));
    return rc;
}

short ZYRPDbManager::sql4TableSpacePart(const std::string&, const std::string&, std::string&,
                                        long&) const {
    short rc = zyrpRefuse(
        CN,
        "::sql4TableSpacePart.  Partitioned table spaces are not supported by this Db Manager.");
    zyrpTrace(CN, "sql4TableSpacePart", returnCode(rc));
    return rc;
}
