// Test support for the database-manager tests on the Vantra stand-in: a
// connection made as the test process's own identity (schema = the login in
// upper case), the managers built on its handles as the daemon builds them,
// and table names of each test's own, so that tests run side by side.
#ifndef ZYR_TESTS_KERNEL_DB_PDB_DB_SUPPORT_H
#define ZYR_TESTS_KERNEL_DB_PDB_DB_SUPPORT_H

#include "kernel/base/ZYRStringUtil.h"
#include "kernel/db/ZYRPSqlReturn.h"
#include "tests/kernel/db/pdb_test_log.h"
#include "tests/vantra/VantraTestDb.h"

#include <gtest/gtest.h>

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

// The test process's schema: its login in upper case.
inline std::string pdbSchema() {
    const passwd* pw = getpwuid(geteuid());
    return zyrUpperCase(pw != nullptr ? pw->pw_name : "");
}

// A name of the running test's own: prefix, test name and suffix, upper case.
inline std::string pdbName(const std::string& suffix) {
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    return zyrUpperCase("PDB_" + std::string(info->name()).substr(0, 24) + "_" + suffix);
}

// Runs scripts/vantra-db with args; its exit code.
inline int pdbVantraDb(const std::string& args) {
    const char* src = std::getenv("ZYR_SOURCE_DIR");
    // In quotes: the checkout's path may hold a blank.
    std::string cmd =
        "'" + std::string(src != nullptr ? src : VANTRA_SOURCE_DIR) + "/scripts/vantra-db' " + args;
    return std::system(cmd.c_str());
}

// An implicit connection (autocommit off) on one DSN, its handles as longs.
class PDbConnection {
public:
    bool open(const std::string& dsn) {
        if (!loadEnvironment())
            return false;
        VantraResult r = ivConnection.connectImplicit(dsn);
        return r.ok();
    }
    long henv() const { return zyrpLongHandle(ivConnection.env()); }
    long hdbc() const { return zyrpLongHandle(ivConnection.dbc()); }
    // Runs and commits one statement; fails the test when it fails.
    void run(const std::string& sql) {
        VantraResult r = ivConnection.exec(sql);
        EXPECT_TRUE(r.ok()) << sql << ": " << r.state << " " << r.message;
        ivConnection.commit();
    }
    // Runs one statement and commits, whatever its outcome.
    void tryRun(const std::string& sql) {
        ivConnection.exec(sql);
        ivConnection.commit();
    }
    VantraResult query(const std::string& sql) {
        VantraResult r = ivConnection.exec(sql);
        ivConnection.commit();
        return r;
    }
    VantraTestConnection& raw() { return ivConnection; }

private:
    VantraTestConnection ivConnection;
};

// A quoted qualified name in the test schema.
inline std::string pdbQualified(const std::string& table) {
    return "\"" + pdbSchema() + "\".\"" + table + "\"";
}

// A handle value the layer never issued.
constexpr long pdbBadHandle = 0x7ffff123;

#endif
