// The fixture of the record-selection tests: the same rows as a flat file
// and as a table of the Vantra stand-in, a data object and an association
// settings object over each in a fresh mining base, and the road of a
// selection: set on the settings, the base saved, loaded by another process
// that writes the data-source part of a parameter file, and the records the
// kernel's reader lists from it.
#ifndef ZYR_TESTS_DATA_SELECTIONSFIXTURE_H
#define ZYR_TESTS_DATA_SELECTIONSFIXTURE_H

#include "api/core/ZYRAtomicSelection.h"
#include "api/core/ZYRBase.h"
#include "api/core/ZYRException.h"
#include "api/data/ZYRData.h"
#include "api/data/ZYRVantraTable.h"
#include "api/minbase/ZYRMiningBase.h"
#include "api/rules/ZYRAssocSettings.h"
#include "tests/support/api/ZYRFilesTestHelpers.h"
#include "tests/support/api/ZYRMiningObjectsTestSupport.h"
#include "tests/support/api/ZYRRulesTestSupport.h"
#include "tests/vantra/VantraTestDb.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace zyrtestselections {

using Selections = ZYRSettings::Selections;

class SelectionRoad : public ::testing::Test {
protected:
    // Where the rows live: the flat file or the relational table.
    enum Source { Flat, Table };

    void SetUp() override {
        ASSERT_TRUE(loadEnvironment()) << "the cluster is not running";
        // The relational twin of the flat file, one a test: the tests run
        // at once.
        table_ =
            std::string("SEL_") + ::testing::UnitTest::GetInstance()->current_test_info()->name();
        for (char& c : table_)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        char pattern[] = "/tmp/zyrselroadXXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        t_ = pattern;
        ::setenv("ZYR_MNB_DIR", t_.c_str(), 1);
        ::setenv("HOME", t_.c_str(), 1);
        unsetenv("ZYR_CLI_USED");
        zyrTestSetResultDirectory(t_);
        ZYRBase::cvMnbDir.clear();
        ZYRBase::cvHostName.clear();
        ZYRBase::cvPlatform = 6;
        ZYRBase::cvVantraUserId = "ZYRTEST";
        ZYRBase::cvVantraPassword = vantraPassword();
        zyrTestRegisterLoaders({});
        ZYRData::registerLoaders();
        ZYRAssocSettings::registerLoaders();

        // Cities in lower case compare alike byte by byte and in SQL.
        const char* const cities[] = {"bern", "lima", "oslo", "rome"};
        std::string flat;
        ASSERT_TRUE(db_.connect("ZYRDB").ok());
        db_.exec(std::string("DROP TABLE \"ZYRTEST\".\"") + table_ + "\"");
        db_.commit();
        run(std::string("CREATE TABLE \"ZYRTEST\".\"") + table_ +
            "\" (\"ID\" VARCHAR(4), \"CITY\" VARCHAR(8), \"X\" DOUBLE PRECISION)");
        for (int i = 0; i < 12; ++i) {
            char line[32];
            const double x = (i - 5) * 0.5;
            std::snprintf(line, sizeof line, "t%02d %-4s %5g\n", i, cities[i % 4], x);
            flat += line;
            char values[96];
            std::snprintf(values, sizeof values, "('t%02d', '%s', %g)", i, cities[i % 4], x);
            run(std::string("INSERT INTO \"ZYRTEST\".\"") + table_ + "\" VALUES " + values);
        }
        ASSERT_TRUE(db_.commit().ok());

        ASSERT_EQ(ZYRMiningBase::createObject("Selections", base_), 0) << number();
        const std::vector<ZYRTestColumn> columns{
            {"ID", 0, 1, 3}, {"CITY", 0, 5, 8}, {"X", 1, 10, 14}};
        ZYRDataTable flatTable = zyrTestFlatTable(t_ + "/rows.dat", flat, columns);
        short rc = 0;
        ZYRVantraTable vantra(rc, "ZYRDB", "ZYRTEST", table_, "", "");
        ASSERT_EQ(rc, 0) << number();
        ZYRDataTable vantraTable(rc, &vantra, {});
        ASSERT_EQ(rc, 0) << number();
        ZYRData* data[2] = {nullptr, nullptr};
        ASSERT_EQ(ZYRData::createObject("FlatRows", base_, flatTable, 0, data[Flat]), 0)
            << number();
        ASSERT_EQ(ZYRData::createObject("TableRows", base_, vantraTable, 0, data[Table]), 0)
            << number();
        for (Source source : {Flat, Table}) {
            ASSERT_EQ(ZYRAssocSettings::createObject(settingsName(source), base_, data[source],
                                                     nullptr, {}, {}, "CITY", "ID", 50, 5, 0,
                                                     settings_[source]),
                      0)
                << number();
        }
        ZYRException::clear(ZYRBase::pcvException);
    }
    void TearDown() override {
        delete base_;
        db_.exec(std::string("DROP TABLE \"ZYRTEST\".\"") + table_ + "\"");
        db_.commit();
        ZYRException::clear(ZYRBase::pcvException);
        ZYRBase::cvPlatform = 0;
        std::filesystem::remove_all(t_);
    }

    static const char* settingsName(Source source) {
        return source == Flat ? "FlatSelection" : "TableSelection";
    }
    static const char* sourceName(Source source) { return source == Flat ? "flat file" : "table"; }

    void run(const std::string& sql) {
        VantraResult r = db_.exec(sql);
        ASSERT_TRUE(r.ok()) << sql << ": " << r.message;
    }
    static long number() { return zyrtest::numberOf(ZYRBase::pcvException); }
    static std::string read(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
    static std::string sortedLines(const std::string& text) {
        std::istringstream in(text);
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);)
            if (!line.empty())
                lines.push_back(line);
        std::sort(lines.begin(), lines.end());
        std::string out;
        for (const std::string& line : lines)
            out += line + "\n";
        return out;
    }

    // Another process loads the saved base and writes the data-source part
    // of the settings' input with their selection into source.src. Its exit
    // code: 0, or where it stopped (10 load, 11 settings, 12 writing).
    int loadElsewhere(Source source) {
        const std::string path = t_ + "/source.src";
        std::filesystem::remove(path);
        const pid_t pid = ::fork();
        if (pid == 0) {
            ZYRMiningBase* loaded = nullptr;
            if (ZYRMiningBase::load("Selections", loaded) < 0 || loaded == nullptr)
                ::_exit(10);
            ZYRAssocSettings* s = nullptr;
            if (loaded->getElement(settingsName(source), s) < 0 || s == nullptr ||
                s->getInputData() == nullptr)
                ::_exit(11);
            std::ofstream out(path);
            std::set<std::string> fields;
            const short rc = s->getInputData()->writeParameterDataSource(
                out, fields, *s->getSelection(), {}, "", nullptr, {}, "", 0);
            out.close();
            ::_exit(rc < 0 || !out ? 12 : 0);
        }
        int status = 0;
        if (pid < 0 || ::waitpid(pid, &status, 0) != pid)
            return -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    // The records the kernel's reader lists from source.src (CITY, ID and X,
    // tab-separated, sorted); its exit code in rc and its messages in
    // messages.
    std::string kernelRecords(int& rc, std::string& messages) {
        const std::string bin = std::getenv("ZYR_BIN_DIR");
        const std::string command = bin + "/zyrk_cat -o " + t_ + "/rows.lst -msg " + t_ +
                                    "/rows.msg -last " + t_ + "/rows.last " + t_ +
                                    "/source.src >/dev/null 2>&1";
        std::filesystem::remove(t_ + "/rows.lst");
        const int status = std::system(command.c_str());
        rc = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        messages = read(t_ + "/rows.msg") + read(t_ + "/rows.last");
        return sortedLines(read(t_ + "/rows.lst"));
    }
    // The same columns from SQL under the condition.
    std::string sqlRecords(const std::string& condition) {
        VantraResult r =
            db_.exec(std::string("SELECT \"CITY\", \"ID\", \"X\" FROM \"ZYRTEST\".\"") + table_ +
                     "\" WHERE " + condition);
        EXPECT_TRUE(r.ok()) << condition << ": " << r.message;
        // Holds no lock into the next test's DROP.
        db_.commit();
        std::string out;
        for (const auto& row : r.rows)
            out += row[0] + "\t" + row[1] + "\t" + row[2] + "\n";
        return sortedLines(out);
    }

    std::string t_;
    std::string table_;
    ZYRMiningBase* base_ = nullptr;
    ZYRAssocSettings* settings_[2] = {nullptr, nullptr};
    VantraTestConnection db_;
};

} // namespace zyrtestselections

#endif
