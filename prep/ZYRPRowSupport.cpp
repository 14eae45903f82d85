// Shared pieces of the executor's row-by-row functions (see the header).
#include "prep/ZYRPRowSupport.h"

#include "kernel/base/ZYRMsg.h"
#include "kernel/db/ZYRPSqlConnection.h"
#include "prep/ZYRPEmbeddedSql.h"

#include <cstdlib>

namespace {
constexpr ZYR_Component component = 1;
}

// A statement of exactly the limit still passes. The label and the actual size go into the
// message.
short zyrpCheckStatementLength(const std::string& statement, const char* label) {
    if (statement.size() <= zyrpRowStatementLimit) {
        return 0;
    }
    return ZYRMsg::exception(-2, component, 2302, label, std::to_string(statement.size()).c_str());
}

// Binds the package in the file if the database lacks it or holds one that does not match the
// program. The probe is a real COMMIT, so it must run before the caller has work that it may still
// want to roll back.
short zyrpAutoBind(const ZYREmbPackage& pkg, const char* className, const char* file) {
    auto trace = [&](const std::string& text) {
        ZYRMsg::trace(component, 1, 4891, className, "autoBind", text.c_str());
    };
    trace(std::string("Testing package ") + pkg.name + " (" + file + ") for SQLCODE -805 and -818");
    trace("EXEC SQL EXECUTE IMMEDIATE to check bind status.");
    zyrEmbExecuteImmediate(pkg, "COMMIT");
    const sqlca& area = zyrEmbSqlca();
    short rc = 0;
    // Only these two codes lead to a bind; any other nonzero code is judged by checkSqlError.
    if (area.sqlcode == ZYREMB_PACKAGE_NOT_FOUND || area.sqlcode == ZYREMB_TOKEN_CONFLICT) {
        rc = bindPackage(file, nullptr);
    } else if (area.sqlcode != 0) {
        rc = checkSqlError(area, 0);
    }
    trace("Return code = " + std::to_string(rc));
    return rc;
}

short getHostVars(sqlda* area) {
    if (area == nullptr) {
        return ZYRMsg::exception(-2, component, 2001,
                                 "Invalid pointer used to get host variables.");
    }
    short rc = 0;
    for (int i = 0; i < area->sqld; ++i) {
        sqlvar& v = area->sqlvar[i];
        // The two extra bytes leave room for the length in front of a varying-length value. The
        // memory is zeroed, so a value that is never filled in reads as zeros.
        v.sqldata = static_cast<char*>(std::calloc(1, static_cast<size_t>(v.sqllen) + 2));
        v.sqlind = nullptr;
        // The loop goes on after a failed allocation, so that every entry's pointers are set and
        // deleteHostVars can release the partly filled area.
        if (v.sqldata == nullptr) {
            rc = -2;
        }
        if (v.sqltype & 1) {
            v.sqlind = static_cast<int16_t*>(std::calloc(1, sizeof(int16_t)));
            if (v.sqlind == nullptr) {
                rc = -2;
            }
        }
    }
    return rc;
}

short deleteHostVars(sqlda* area) {
    if (area == nullptr) {
        return 0;
    }
    for (int i = 0; i < area->sqld; ++i) {
        // Freeing a null pointer does nothing, so entries without an indicator need no test. The
        // pointers are cleared afterwards, which makes a second call harmless.
        std::free(area->sqlvar[i].sqldata);
        std::free(area->sqlvar[i].sqlind);
        area->sqlvar[i].sqldata = nullptr;
        area->sqlvar[i].sqlind = nullptr;
    }
    return 0;
}

// Whatever the descriptor held is released first. The new area starts without buffers, so reset
// frees only the area until ivBuffers records how its buffers were obtained.
short ZYRPDescriptor::allocate(int entries) {
    reset();
    return allocateSqlda(&ivArea, entries);
}

void ZYRPDescriptor::reset() {
    // The buffers go before the area, because their pointers are stored in it. Each kind of buffer
    // has to be released by the function that matches its allocation.
    if (ivArea != nullptr) {
        if (ivBuffers == Buffers::HostVars) {
            deleteHostVars(ivArea);
        } else if (ivBuffers == Buffers::Allocated) {
            deallocateHostVars(ivArea);
        }
        deallocateSqlda(ivArea);
    }
    ivArea = nullptr;
    ivBuffers = Buffers::None;
}

short zyrpCreateRowTarget(const ZYRPSqlConnection& connection, ZYRPTableInfo& target,
                          const std::vector<ZYRPColumnInfo>& columns,
                          const std::string& basedOnSchema, const std::string& basedOnName,
                          int32_t outputOption, const std::string& remark, bool replaces,
                          ZYR_PARTITION_OPTION partitionOption) {
    const auto option = static_cast<ZYR_OutputOption>(outputOption);
    // Here the environment variable plays no part: the commit flag depends on replaces alone, and
    // logging is switched off only once the table has been created.
    if (connection.supportsActivateNLI()) {
        short rc = connection.createTable(target, columns, basedOnSchema, basedOnName, option,
                                          partitionOption, remark, replaces ? 0 : 1);
        if (rc < 0) {
            return rc;
        }
        return connection.activateNotLoggedInitially(target);
    }
    // A replaced table stays until its successor is filled: the drop, the
    // new table and its rows commit together. Set to any value, even an
    // empty one, the variable leaves the commit to the caller.
    const int commit = replaces || std::getenv("ZYR_PROCFUNCS_NO_COMMIT") != nullptr ? 0 : 1;
    return connection.createTable(target, columns, basedOnSchema, basedOnName, option,
                                  partitionOption, remark, commit);
}

// Cleans up after a failed run. Problems met on the way are only traced and nothing is returned,
// so the caller keeps the code of the original failure.
void zyrpEndFailedRowPath(const ZYREmbPackage& pkg, bool committed, bool createdByRun,
                          const std::string& dropStatement, int64_t committedRows,
                          const std::function<void(const std::string&)>& trace) {
    // The ROLLBACK comes first in every case: it also ends a unit that a
    // failed statement has already lost, so that the DROP runs in a new one.
    zyrEmbRollback(pkg);
    if (checkSqlError(zyrEmbSqlca(), 0) < 0) {
        trace("ROLLBACK failed.");
    }
    // With nothing committed, the rollback has already undone the whole run.
    if (!committed) {
        return;
    }
    // A table that existed before the run may hold older rows, so it is not dropped and the
    // committed rows stay in it.
    if (!createdByRun) {
        trace("The existing target keeps the " + std::to_string(committedRows) +
              " rows of this run committed before the failure.");
        return;
    }
    zyrEmbExecuteImmediate(pkg, dropStatement.c_str());
    if (checkSqlError(zyrEmbSqlca(), 0) < 0) {
        trace("Cannot drop the target table.");
        return;
    }
    // The drop runs in a unit of its own and needs this commit to last.
    zyrEmbCommit(pkg);
    if (checkSqlError(zyrEmbSqlca(), 0) < 0) {
        trace("Cannot commit the drop of the target table.");
    }
}

// Must be asked before the target is created, since afterwards the table would be found. False can
// also mean that the query failed, so rc has to be checked first.
bool zyrpRunCreatesTarget(short& rc, const ZYRPSqlConnection& connection,
                          const ZYRPTableInfo& target, int32_t outputOption) {
    rc = 0;
    // Only option 2 depends on whether the table exists; for the others the answer is true without
    // a query.
    if (outputOption != 2) {
        return true;
    }
    int exists = connection.queryTable(rc, target.name, target.schema, 0);
    return rc >= 0 && exists == 0;
}
