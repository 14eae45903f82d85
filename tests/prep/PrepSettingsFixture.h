// The fixture of the data-preparation settings' tests against the Vantra
// stand-in: a mining base in a temporary directory, ZYRTEST registered for
// ZYRDB with the stand-in's password, fixture tables loaded from
// tests/prep/data, and the rows of tables and of the executor's committed
// expectations.
#pragma once

#include "api/core/ZYRBase.h"
#include "api/core/ZYRException.h"
#include "api/data/ZYRData.h"
#include "api/minbase/ZYRMiningBase.h"
#include "tests/prep/PrepParamFile.h"
#include "tests/support/api/ZYRMiningObjectsTestSupport.h"
#include "tests/vantra/VantraTestDb.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace prepsettings {

namespace fs = std::filesystem;
using Rows = std::vector<std::vector<std::string>>;

inline long number() {
    const ZYRException* e = ZYRBase::pcvException;
    if (e == nullptr)
        return 0;
    ZYR_ExceptionType type;
    long n = 0;
    e->get(type, n);
    return n;
}

// SQL as the cluster's superuser, through a file on standard input.
inline std::string superuser(const std::string& sql) {
    char name[] = "/tmp/zyrpsetXXXXXX";
    const int fd = ::mkstemp(name);
    if (fd < 0)
        return "mkstemp failed";
    std::ofstream(name) << sql << "\n";
    ::close(fd);
    const std::string out = commandOutput(vantraDb() + " psql -At -f - <" + name + " 2>&1");
    std::remove(name);
    return out.substr(0, out.find_last_not_of('\n') + 1);
}

// A number in one form for equal reals; text as it is.
inline std::string canonical(const std::string& cell) {
    char* end = nullptr;
    const double d = std::strtod(cell.c_str(), &end);
    if (cell.empty() || end != cell.c_str() + cell.size())
        return cell;
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.10g", d);
    return buf;
}

inline Rows sorted(Rows rows) {
    for (auto& r : rows)
        for (auto& c : r)
            c = canonical(c == "NA" ? "NULL" : c);
    std::sort(rows.begin(), rows.end());
    return rows;
}

class PrepSettings : public ::testing::Test {
protected:
    // The classes whose readers the mining base needs.
    virtual void registerLoaders() {}

    void SetUp() override {
        ASSERT_TRUE(loadEnvironment()) << "the cluster is not running";
        ASSERT_TRUE(SQL_SUCCEEDED(db_.connect("ZYRDB").rc));
        char pattern[] = "/tmp/zyrpsetsXXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        t_ = pattern;
        ::setenv("ZYR_MNB_DIR", t_.c_str(), 1);
        ZYRBase::cvMnbDir.clear();
        ZYRBase::cvBinDir.clear();
        zyrTestSetResultDirectory(t_);
        ZYRBase::cvHostName.clear();
        ZYRBase::cvPlatform = 0;
        zyrTestRegisterLoaders({42});
        ZYRData::registerLoaders();
        registerLoaders();
        ZYRBase::setVantraServerUserPairs({});
        ZYRBase::addVantraServerUser(ZYRVantraServerUserPair("ZYRDB", "ZYRTEST", vantraPassword()));
        ASSERT_EQ(ZYRMiningBase::createObject("B", "", base_), 0);
        ZYRException::clear(ZYRBase::pcvException);
    }
    void TearDown() override {
        delete base_;
        ZYRException::clear(ZYRBase::pcvException);
        ZYRBase::setVantraServerUserPairs({});
        // The test's connection may hold locks on the tables: it goes first.
        db_.close();
        for (const std::string& table : tables_)
            drop(table);
        fs::remove_all(t_);
    }

    void sql(const std::string& text) {
        const VantraResult r = db_.exec(text);
        EXPECT_TRUE(r.ok()) << text << ": " << r.message;
        db_.commit();
    }
    void drop(const std::string& name) {
        superuser("DROP VIEW IF EXISTS \"ZYRTEST\".\"" + name + "\" CASCADE");
        superuser("DROP TABLE IF EXISTS \"ZYRTEST\".\"" + name + "\" CASCADE");
    }
    // Tables the test makes or lets a run make, dropped at its end.
    void uses(std::initializer_list<const char*> tables) {
        for (const char* t : tables) {
            tables_.push_back(t);
            drop(t);
        }
    }
    void loadCsv(const std::string& table, const std::string& columns, const std::string& csv) {
        uses({table.c_str()});
        sql("CREATE TABLE \"ZYRTEST\".\"" + table + "\" (" + columns + ")");
        EXPECT_EQ(superuser(csvCopyScript(table, csv)), "") << table;
    }
    // R's airquality.
    void airquality(const std::string& table) {
        loadCsv(table,
                "\"Ozone\" INTEGER, \"Solar.R\" INTEGER, \"Wind\" DOUBLE, \"Temp\" INTEGER, "
                "\"Month\" INTEGER, \"Day\" INTEGER",
                "airquality");
    }
    // R's mtcars.
    void mtcars(const std::string& table) {
        loadCsv(table,
                "\"name\" VARCHAR(40), \"mpg\" DOUBLE, \"cyl\" INTEGER, \"disp\" DOUBLE, \"hp\" "
                "INTEGER, \"drat\" DOUBLE, \"wt\" DOUBLE, \"qsec\" DOUBLE, \"vs\" INTEGER, \"am\" "
                "INTEGER, \"gear\" INTEGER, \"carb\" INTEGER",
                "mtcars");
    }
    Rows rows(const std::string& table, const std::string& columns = "*") {
        const VantraResult r =
            db_.exec("SELECT " + columns + " FROM \"ZYRTEST\".\"" + table + "\"");
        EXPECT_TRUE(r.ok()) << table << ": " << r.message;
        db_.commit();
        return r.rows;
    }
    // The rows of the executor's committed expectation (a file of
    // tests/prep/peer).
    static Rows expected(const std::string& file) {
        Rows all;
        std::ifstream in(sourceDir() + "/tests/prep/peer/" + file + ".csv");
        std::string line;
        std::getline(in, line);
        while (std::getline(in, line))
            all.push_back(csvCells(line));
        return all;
    }
    std::string res(const std::string& file) const { return t_ + "/zyrres/" + file; }

    VantraTestConnection db_;
    std::string t_;
    ZYRMiningBase* base_ = nullptr;
    std::vector<std::string> tables_;
};

} // namespace prepsettings
