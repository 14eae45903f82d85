// Catalog reads of node groups and nodes in the manager base: the node
// group of a table and the nodes in use of a node group. Only managers whose
// tables lie in node groups answer.
#include "kernel/base/ZYRMsg.h"
#include "kernel/db/ZYRPColumnBuffer.h"
#include "kernel/db/ZYRPDbManager.h"

namespace {
const char* CN = "ZYRPDbManager";

std::string returnCode(long rc) {
    return "Return code = " + std::to_string(rc);
}
} // namespace

short ZYRPDbManager::getNGName(ZYRPTableInfo& table, int commit) const {
    const char* method = "getNGName";
    // Both refusals return before any catalog access, so a commit asked for by the caller is not
    // done on these paths.
    if (ivNodeGroups == 0) {
        zyrpTrace(CN, method, returnCode(-2));
        return zyrpRefuse(CN, "::getNGName.  Nodegroups are not supported by this Db Manager.");
    }
    if (table.name.empty()) {
        zyrpTrace(CN, method, returnCode(-2));
        return zyrpRefuse(CN, "::getNGName.  Cannot find NGName without a table name!");
    }
    short rc = 0;
    // The current user is written into the caller's table, because sql4NGName takes the schema
    // from there. The caller still sees that schema after the call.
    if (table.schema.empty())
        rc = getCurrentUser(table.schema);
    if (rc >= 0) {
        std::string sql;
        long columns = 0;
        rc = sql4NGName(table, sql, columns);
        if (rc >= 0)
            rc = getNGNameUsingQuery(table, commit, sql, columns);
    }
    // This commit is also reached when the user lookup or the query text failed. rc keeps the
    // result of the read.
    if (commit != 0)
        doCommit();
    zyrpTrace(CN, method, returnCode(rc));
    return rc;
}

// Reads one character column and takes the first row. The column count is ignored, and
// table.ngName keeps its old value when no row arrives.
short ZYRPDbManager::getNGNameUsingQuery(ZYRPTableInfo& table, int commit, const std::string& sql,
                                         long) const {
    const char* method = "getNGNameUsingQuery for non-Orvan-platform";
    std::vector<ZYRPColumnBuffer> cols;
    cols.push_back(ZYRPColumnBuffer::chars(129));
    ZYRPStatement st(ivHenv, ivHdbc);
    short rc = st.alloc();
    if (rc < 0) {
        zyrpTrace(CN, method, "Call to SQLAllocStmt failed.");
        // An allocation failure is reported as -2, while the later steps keep the code they
        // returned.
        rc = -2;
    } else if ((rc = st.exec(sql)) < 0) {
        zyrpTrace(CN, method, "Call to SQLExecDirect failed.");
    } else if ((rc = st.bind(cols)) < 0) {
        zyrpTrace(CN, method, "Call to SQLBindCol failed.");
    } else {
        // fetch gives 1 for a row, 0 for the end of the data and a negative value on error, and
        // sets rc as it goes. An empty result is passed to judge, which decides the return code.
        int got = st.fetch(cols, rc);
        if (got == 0)
            rc = st.judge(SQL_NO_DATA_FOUND);
        if (got == 1)
            table.ngName = cols[0].text();
        else
            zyrpTrace(CN, method, "No data was fetched.");
    }
    st.drop();
    if (commit != 0)
        doCommit();
    return rc;
}

short ZYRPDbManager::getNodes(const std::string& nodeGroup, std::vector<ZYRPNodeInfo>& nodes,
                              int commit) const {
    const char* method = "getNodes";
    if (ivNodeGroups == 0) {
        zyrpTrace(CN, method, returnCode(-2));
        return zyrpRefuse(
            CN, "::getNodes.  Nodegroups and node names are not supported by this Db Manager.");
    }
    if (nodeGroup.empty()) {
        zyrpTrace(CN, method, returnCode(-2));
        return zyrpRefuse(CN, "::getNodes.  Cannot find node names without a NODEGROUP name!");
    }
    // The list is emptied after the two refusals, so a refused call leaves the caller's nodes as
    // they were.
    nodes.clear();
    std::string sql;
    long columns = 0;
    short rc = sql4Nodes(nodeGroup, sql, columns);
    if (rc >= 0)
        rc = getNodesUsingQuery(nodes, commit, sql, columns);
    if (commit != 0)
        doCommit();
    zyrpTrace(CN, method, returnCode(rc));
    return rc;
}

// Appends one entry per row and does not clear the list; getNodes does that. Rows read before a
// fetch error stay in it.
short ZYRPDbManager::getNodesUsingQuery(std::vector<ZYRPNodeInfo>& nodes, int commit,
                                        const std::string& sql, long columns) const {
    const char* method = "getNodesUsingQuery for non-Orvan-platform";
    std::vector<ZYRPColumnBuffer> cols;
    cols.reserve(2);
    cols.push_back(ZYRPColumnBuffer::shortInt());
    // The name is bound just when the query delivers it. With columns = 1 the row is a node number
    // alone and nodeName keeps its default. All buffers must be in the list before bind, since
    // SQLBindCol keeps their addresses.
    if (columns > 1)
        cols.push_back(ZYRPColumnBuffer::chars(129));
    ZYRPStatement st(ivHenv, ivHdbc);
    short rc = st.alloc();
    if (rc < 0) {
        zyrpTrace(CN, method, "Failed to allocate the SQL statement!");
        rc = -2;
    } else if ((rc = st.exec(sql)) < 0) {
        zyrpTrace(CN, method, "Select statment execution failed!");
    } else if ((rc = st.bind(cols)) < 0) {
        zyrpTrace(CN, method, "Failed to bind columns after select statement!");
    } else {
        int got;
        // The size on entry tells an empty result from a list that already held entries: with 3
        // nodes on entry and no row, the size is still 3 and judge is asked.
        std::size_t before = nodes.size();
        while ((got = st.fetch(cols, rc)) == 1) {
            ZYRPNodeInfo node;
            node.nodeNumber = cols[0].number();
            if (columns > 1)
                node.nodeName = cols[1].text();
            nodes.push_back(node);
        }
        if (got == 0 && nodes.size() == before)
            rc = st.judge(SQL_NO_DATA_FOUND);
    }
    st.drop();
    if (commit != 0)
        doCommit();
    return rc;
}

// A manager that sets ivNodeGroups has to override this, or getNGName passes its own check and is
// refused here. The text and the count are left untouched.
short ZYRPDbManager::sql4NGName(const ZYRPTableInfo&, std::string&, long&) const {
    short rc = zyrpRefuse(CN, "::sql4NGName.  Nodegroups are not supported by this Db Manager.");
    zyrpTrace(CN, "sql4NGName", returnCode(rc));
    return rc;
}

short ZYRPDbManager::sql4Nodes(const std::string&, std::string&, long&) const {
    short rc = zyrpRefuse(
        CN, "::sql4Nodes.  Nodegroups and node names are not supported by this Db Manager.");
    zyrpTrace(CN, "sql4Nodes", returnCode(rc));
    return rc;
}
