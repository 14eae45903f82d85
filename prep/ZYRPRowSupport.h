// Shared pieces of the executor's row-by-row functions: the check of a
// function's own package, the limit of their statement host variables, the
// descriptors and the per-column buffers they fetch into, the target table
// with the frame's commit rules, and the end of a failed run that may have
// committed rows.
#ifndef ZYR_PREP_ZYRPROWSUPPORT_H
#define ZYR_PREP_ZYRPROWSUPPORT_H

#include "kernel/db/ZYRPCatalogInfo.h"
#include "kernel/db/ZYRPDbTypes.h"
#include "platform/vantra/embsql/ZYREmbSql.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class ZYRPSqlConnection;

// Longest statement of the row paths' host variables.
constexpr size_t zyrpRowStatementLimit = 4000;

// 2302 (severity -2) with label and length when statement exceeds the limit;
// else 0.
short zyrpCheckStatementLength(const std::string& statement, const char* label);

// The package check: EXECUTE IMMEDIATE "COMMIT" through the package; a
// package that is missing or out of date (-805, -818) is bound from
// <file>.bnd. Traces go out under className.
short zyrpAutoBind(const ZYREmbPackage& pkg, const char* className, const char* file);

// Per-column buffers of the declared length plus 2 bytes (VARCHAR keeps its
// 2-byte length) and a 2-byte null indicator for a nullable type. Without a
// descriptor: 2001 and -2; a failed allocation gives -2 after the others.
short getHostVars(sqlda* area);
short deleteHostVars(sqlda* area);

// A descriptor and the buffers it owns, released together.
class ZYRPDescriptor {
public:
    enum class Buffers { None, HostVars, Allocated };
    ZYRPDescriptor() = default;
    ~ZYRPDescriptor() { reset(); }
    ZYRPDescriptor(const ZYRPDescriptor&) = delete;
    ZYRPDescriptor& operator=(const ZYRPDescriptor&) = delete;

    short allocate(int entries);
    // Which rule allocated the entries' buffers (released by the same rule).
    void owns(Buffers b) { ivBuffers = b; }
    void reset();
    sqlda* get() const { return ivArea; }
    sqlda* operator->() const { return ivArea; }
    explicit operator bool() const { return ivArea != nullptr; }

private:
    sqlda* ivArea = nullptr;
    Buffers ivBuffers = Buffers::None;
};

// The connection's createTable with the frame's commit rules: NOT LOGGED
// INITIALLY where the database can activate it, else a commit unless
// ZYR_PROCFUNCS_NO_COMMIT is set or the run replaces an existing table
// (which must stay until the new one is filled).
short zyrpCreateRowTarget(const ZYRPSqlConnection& connection, ZYRPTableInfo& target,
                          const std::vector<ZYRPColumnInfo>& columns,
                          const std::string& basedOnSchema, const std::string& basedOnName,
                          int32_t outputOption, const std::string& remark, bool replaces,
                          ZYR_PARTITION_OPTION partitionOption = ZYR_PARTITIONING_KEY);

// The end of a failed row path. Without a commit of this run the unit is
// rolled back. After one, a table that this run created is dropped for good
// (ROLLBACK, DROP TABLE, COMMIT, each checked leniently); a table that was
// appended to keeps the rows committed before the failure, which the trace
// names. trace writes one trace line of the caller's.
void zyrpEndFailedRowPath(const ZYREmbPackage& pkg, bool committed, bool createdByRun,
                          const std::string& dropStatement, int64_t committedRows,
                          const std::function<void(const std::string&)>& trace);

// Whether the target is a table this run creates: options 0 and 1 always,
// option 2 when no table of that name exists yet. rc gets the catalog's
// result.
bool zyrpRunCreatesTarget(short& rc, const ZYRPSqlConnection& connection,
                          const ZYRPTableInfo& target, int32_t outputOption);

#endif
