// Catalog reads of the manager base: tables, lists of names and table
// spaces with their partitions. The variant supplies the query texts; the
// rows are mapped here.
#include "kernel/base/ZYRMsg.h"
#include "kernel/base/ZYRSqlText.h"
#include "kernel/db/ZYRPColumnBuffer.h"
#include "kernel/db/ZYRPDbManager.h"

namespace {
const char* CN = "ZYRPDbManager";

std::string returnCode(long rc) {
    return "Return code = " + std::to_string(rc);
}
} // namespace

// Returns 1 when the table was found and 0 otherwise, with errors reported apart in rc. The
// placement fields are reset first, so values of an earlier table cannot survive a missing row or
// a NULL column. table.type is set when a row is found.
int ZYRPDbManager::queryTable(short& rc, ZYRPTableInfo& table, const std::string& name,
                              const std::string& schema, int commit) const {
    int found = 0;
    rc = 0;
    table.name = name;
    table.tablespace.clear();
    table.ngName.clear();
    table.database.clear();
    table.isPartitioned = 0;
    table.numberOfPartitions = 0;
    if (schema.empty())
        rc = getCurrentUser(table.schema);
    else
        table.schema = schema;
    if (rc >= 0) {
        std::string sql;
        long columns = 0;
        rc = sql4QueryTable(table, sql, columns);
        if (rc >= 0) {
            found = queryTableUsingQuery(rc, table, commit, sql, columns);
            // Further details are read just for a table that was found without error. If that step
            // fails, rc turns negative while found stays 1, so a caller has to look at both.
            if (rc >= 0 && found == 1)
                rc = moreTableInfo(table);
        }
    }
    // queryTableUsingQuery has already committed its own read by now. This commit comes after
    // moreTableInfo and also covers the paths on which no query ran.
    if (commit != 0)
        doCommit();
    zyrpTrace(CN, "queryTable", returnCode(rc));
    return found;
}

// For callers that need just the answer whether the table exists; the details are read and
// dropped.
int ZYRPDbManager::queryTable(short& rc, const std::string& name, const std::string& schema,
                              int commit) const {
    ZYRPTableInfo table;
    return queryTable(rc, table, name, schema, commit);
}

// The query texts differ by release, so the meaning of a column follows from the column count
// together with the two capability flags. The positions worked out before the bind are used again
// when the row is mapped, and both parts must agree on them.
int ZYRPDbManager::queryTableUsingQuery(short& rc, ZYRPTableInfo& table, int commit,
                                        const std::string& sql, long columns) const {
    const char* method = "queryTable";
    int found = 0;
    rc = 0;
    const bool ts = ivSupportsTablespaces != 0;
    const bool ng = ivNodeGroups != 0;
    // Column positions in the bound list, -1 when not bound.
    int cTs = -1, cNg = -1, cDb = -1, cParts = -1;
    std::vector<ZYRPColumnBuffer> cols;
    cols.reserve(4);
    cols.push_back(ZYRPColumnBuffer::chars(2));
    // With table spaces the second column is the table space. The third is the node group if the
    // manager has node groups, else the database, and a partition count is bound just in the
    // latter case. TYPE, TBSPACE, NGNAME with both flags set gives cTs = 1, cNg = 2, and cDb and
    // cParts stay -1.
    if (columns >= 2 && ts) {
        // The size before push_back is the index the new buffer will get.
        cTs = static_cast<int>(cols.size());
        cols.push_back(ZYRPColumnBuffer::chars(129));
        if (columns >= 3) {
            if (ng) {
                cNg = static_cast<int>(cols.size());
            } else {
                cDb = static_cast<int>(cols.size());
            }
            cols.push_back(ZYRPColumnBuffer::chars(129));
            if (columns >= 4 && !ng) {
                cParts = static_cast<int>(cols.size());
                cols.push_back(ZYRPColumnBuffer::shortInt());
            }
        }
    } else if (columns >= 2 && !ts && ng) {
        // Without table spaces the second column is the node group, as in TYPE, NGNAME, which
        // gives cNg = 1.
        cNg = static_cast<int>(cols.size());
        cols.push_back(ZYRPColumnBuffer::chars(129));
    }

    ZYRPStatement st(ivHenv, ivHdbc);
    rc = st.alloc();
    if (rc < 0) {
        zyrpTrace(CN, method, "Call to SQLAllocStmt failed.");
    } else if ((rc = st.exec(sql)) < 0) {
        zyrpTrace(CN, method, "Call to SQLExecDirect failed.");
    } else if ((rc = st.bind(cols)) < 0) {
        zyrpTrace(CN, method, "Call to SQLBindCol failed.");
    } else {
        // A missing row is not passed to judge here: the caller learns it from found = 0.
        int got = st.fetch(cols, rc);
        if (got < 0) {
            zyrpTrace(CN, method, "Call to SQLFetch failed.");
        } else if (got == 1) {
            found = 1;
            table.type = cols[0].first();
            if (columns > 1) {
                if (ts) {
                    // NULL columns are skipped, so the reset values stay. Database and partition
                    // count are taken just along with a table space that is not NULL.
                    if (cTs >= 0 && !cols[cTs].isNull()) {
                        table.tablespace = cols[cTs].text();
                        if (cNg >= 0 && !cols[cNg].isNull())
                            table.ngName = cols[cNg].text();
                        if (cDb >= 0 && !cols[cDb].isNull())
                            table.database = cols[cDb].text();
                        if (cParts >= 0 && !cols[cParts].isNull())
                            table.numberOfPartitions = cols[cParts].number();
                    } else if (cNg >= 0 && !cols[cNg].isNull()) {
                        // A row with a NULL table space can still name a node group.
                        table.ngName = cols[cNg].text();
                    }
                } else if (cNg >= 0 && !cols[cNg].isNull()) {
                    table.ngName = cols[cNg].text();
                }
            }
        }
    }
    st.drop();
    if (commit != 0)
        doCommit();
    return found;
}

// Appends the first column of every row to names without clearing the list. An empty result is not
// judged, so a list that did not grow is an ordinary outcome, unlike in getNodesUsingQuery.
short ZYRPDbManager::getNamesUsingQuery(std::vector<std::string>& names, int commit,
                                        const std::string& sql, long) const {
    const char* method = "getNamesUsingQuery for non-Orvan-platform";
    std::vector<ZYRPColumnBuffer> cols;
    cols.push_back(ZYRPColumnBuffer::chars(129));
    ZYRPStatement st(ivHenv, ivHdbc);
    short rc = st.alloc();
    if (rc < 0) {
        // no trace line here
    } else if ((rc = st.exec(sql)) < 0) {
        zyrpTrace(CN, method, "Call to SQLExecDirect failed.");
    } else if ((rc = st.bind(cols)) < 0) {
        zyrpTrace(CN, method, "Call to SQLBindCol failed.");
    } else {
        int got;
        // The loop ends at 0 for the end of the data or below 0 for an error. Names read before an
        // error stay in the list.
        while ((got = st.fetch(cols, rc)) == 1)
            names.push_back(cols[0].text());
        if (got < 0)
            zyrpTrace(CN, method, "Call to SQLFetch failed.");
    }
    st.drop();
    if (commit != 0)
        doCommit();
    return rc;
}

// Returns found and rc apart, like queryTable. Name and database are stored before the query text
// is built, because sql4QueryTableSpace receives them through tableSpace; the other fields are
// reset so that nothing of an earlier read remains.
int ZYRPDbManager::queryTableSpace(short& rc, ZYRPTableSpaceInfo& tableSpace,
                                   const std::string& name, const std::string& database,
                                   int commit) const {
    int found = 0;
    rc = 0;
    tableSpace.name = name;
    tableSpace.database = database;
    tableSpace.bufferPool.clear();
    tableSpace.closeRule = '\0';
    tableSpace.isPartitioned = 0;
    tableSpace.numberOfTables = 0;
    tableSpace.isImplicit = 0;
    tableSpace.numberOfPartitions = 0;
    tableSpace.partitions.clear();
    std::string sql;
    long columns = 0;
    rc = sql4QueryTableSpace(tableSpace, sql, columns);
    if (rc >= 0)
        found = queryTableSpaceUsingQuery(rc, tableSpace, commit, sql, columns);
    if (commit != 0)
        doCommit();
    zyrpTrace(CN, "queryTableSpace", returnCode(rc));
    return found;
}

// The column count chooses between three row layouts: the partition count alone, the count with
// the number of tables, or the full row of six.
int ZYRPDbManager::queryTableSpaceUsingQuery(short& rc, ZYRPTableSpaceInfo& tableSpace, int commit,
                                             const std::string& sql, long columns) const {
    const char* method = "queryTableSpaceUsingQuery for non-Orvan-platform";
    int found = 0;
    std::vector<ZYRPColumnBuffer> cols;
    cols.reserve(6);
    cols.push_back(ZYRPColumnBuffer::shortInt());
    if (columns >= 2)
        cols.push_back(ZYRPColumnBuffer::shortInt());
    // A count of 3 or more stands for the full row, so the four character columns are bound
    // together: database, buffer pool, close rule and implicit flag. The indexes 2 to 5 used below
    // rest on this order.
    if (columns >= 3) {
        cols.push_back(ZYRPColumnBuffer::chars(129));
        cols.push_back(ZYRPColumnBuffer::chars(129));
        cols.push_back(ZYRPColumnBuffer::chars(2));
        cols.push_back(ZYRPColumnBuffer::chars(2));
    }
    ZYRPStatement st(ivHenv, ivHdbc);
    rc = st.alloc();
    if (rc < 0) {
        zyrpTrace(CN, method, "Call to SQLAllocStmt failed.");
    } else if ((rc = st.exec(sql)) < 0) {
        zyrpTrace(CN, method, "Call to SQLExecDirect failed.");
    } else if ((rc = st.bind(cols)) < 0) {
        zyrpTrace(CN, method, "Call to SQLBindCol failed.");
    } else {
        int got = st.fetch(cols, rc);
        if (got < 0) {
            zyrpTrace(CN, method, "Call to SQLFetch failed.");
        } else if (got == 1) {
            found = 1;
            tableSpace.numberOfPartitions = cols[0].number();
            // A count of 0 leaves isPartitioned at 0. A query that selects the constant 0
            // therefore reports each table space it finds as not partitioned.
            if (tableSpace.numberOfPartitions > 0)
                tableSpace.isPartitioned = 1;
            if (columns >= 2 && !cols[1].isNull())
                tableSpace.numberOfTables = cols[1].number();
            if (columns >= 3) {
                // The catalog's database replaces the one passed in. This has to happen before
                // readTableSpacePartitions, which builds its query and its messages from
                // tableSpace.database.
                if (!cols[2].isNull())
                    tableSpace.database = cols[2].text();
                if (!cols[3].isNull())
                    tableSpace.bufferPool = cols[3].text();
                if (!cols[4].isNull())
                    tableSpace.closeRule = cols[4].first();
                if (!cols[5].isNull())
                    tableSpace.isImplicit = cols[5].first() == 'Y' ? 1 : 0;
                // Runs on a statement of its own while st is still open. It overwrites rc, so a
                // failure there gives a negative rc together with found = 1.
                readTableSpacePartitions(rc, tableSpace);
            }
        }
    }
    st.drop();
    if (commit != 0)
        doCommit();
    return found;
}

// Fills the partition list and checks it against the count already read. The first row decides:
// partition number 0 stands for a table space without partitions, another number for the first
// partition. A number that contradicts isPartitioned is reported as a mismatch.
void ZYRPDbManager::readTableSpacePartitions(short& rc, ZYRPTableSpaceInfo& tableSpace) const {
    const char* method = "queryTableSpaceUsingQuery for non-Orvan-platform";
    tableSpace.partitions.clear();
    zyrpTrace(CN, method, "Getting the table space partition info.");
    std::string sql;
    long columns = 0;
    rc = sql4TableSpacePart(tableSpace.database, tableSpace.name, sql, columns);
    if (rc < 0)
        return;
    std::vector<ZYRPColumnBuffer> cols;
    cols.reserve(3);
    cols.push_back(ZYRPColumnBuffer::shortInt());
    cols.push_back(ZYRPColumnBuffer::longInt());
    // 32 bits, so that quantities above 32,767 units do not wrap.
    cols.push_back(ZYRPColumnBuffer::longInt());
    ZYRPStatement st(ivHenv, ivHdbc);
    // The chain stops at the first step that fails, and rc then holds the code of that step.
    if ((rc = st.alloc()) < 0 || (rc = st.exec(sql)) < 0 || (rc = st.bind(cols)) < 0)
        return;

    std::string qualified;
    // The quoted name is used for the mismatch message. Without a database it is the table space
    // name alone.
    if (!tableSpace.database.empty())
        qualified = asSQLIdentifier(tableSpace.database) + ".";
    qualified += asSQLIdentifier(tableSpace.name);
    auto mismatch = [&](long p, const std::string& expected) {
        rc = ZYRMsg::exception(-2, 1, 4807, qualified.c_str(), std::to_string(p).c_str(),
                               expected.c_str());
    };
    // Builds an entry from the row now in the buffers, so it must be called before the next fetch
    // overwrites them. Both quantities are multiplied by 4: a catalog value of 10 is stored as 40.
    auto part = [&]() {
        ZYRPPartInfo p;
        p.partition = cols[0].number();
        p.primaryQuantity = cols[1].number() * 4;
        p.secondaryQuantity = cols[2].number() * 4;
        return p;
    };

    int got = st.fetch(cols, rc);
    // The table space itself was found, so a missing partition row goes to judge and is not simply
    // taken as an empty list.
    if (got == 0) {
        rc = st.judge(SQL_NO_DATA_FOUND);
        return;
    }
    if (got < 0)
        return;
    long p = cols[0].number();
    const std::string expected = std::to_string(tableSpace.numberOfPartitions);
    if (p != 0 && tableSpace.isPartitioned == 1) {
        long last = p;
        // The first row has already been fetched to look at its number, so it is stored before the
        // next fetch.
        do {
            last = cols[0].number();
            tableSpace.partitions.push_back(part());
        } while ((got = st.fetch(cols, rc)) == 1);
        // Compares the number of the last row with the count and so relies on the query delivering
        // partitions in ascending order. For a count of 3, rows 1, 2, 3 pass, while rows 1, 2 end
        // with last = 2 and report 2 against 3. After a fetch error the check is skipped and rc
        // keeps that error.
        if (got == 0 && last != tableSpace.numberOfPartitions)
            mismatch(last, expected);
    } else if (p != 0) {
        mismatch(p, "0");
    } else if (tableSpace.isPartitioned == 0) {
        // One row describes the whole unpartitioned table space; further rows are not fetched.
        tableSpace.partitions.push_back(part());
    } else {
        mismatch(p, expected);
    }
}
