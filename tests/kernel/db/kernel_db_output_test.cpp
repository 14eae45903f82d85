// The kernel's database output cursor on the Vantra stand-in: a result
// table made from output fields (names cut and made unique, column types,
// nulls), batches and commits, the output-parameter file read back as an
// input, a copy of an input table, and appending to an existing table.
#include "kernel/base/ZYRUNLS.h"
#include "kernel/db/ZYRVantraDataCursorTS.h"
#include "kernel/db/ZYRVantraOutputCursorTS.h"
#include "kernel/fields/ZYRCategoricalField.h"
#include "kernel/fields/ZYRNumericField.h"
#include "kernel/input/ZYRDataCursorAux.h"

#include "tests/kernel/db/pdb_db_support.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::string zyrtestPassword() {
    const char* file = std::getenv("ZYR_VANTRA_PWFILE");
    std::ifstream in(file != nullptr ? file : "");
    std::string pw;
    std::getline(in, pw);
    return pw;
}

std::string readFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class KernelDbOutput : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(db.open("ZYRDB")) << "the cluster is not running";
        table = pdbName("OUT");
        db.tryRun("DROP TABLE " + pdbQualified(table));
        char dir[] = "/tmp/zyrkdoXXXXXX";
        ASSERT_NE(mkdtemp(dir), nullptr);
        workDir = dir;
        outPar = workDir + "/out.par";
    }
    void TearDown() override {
        db.tryRun("DROP TABLE " + pdbQualified(table));
        std::remove(outPar.c_str());
        rmdir(workDir.c_str());
    }

    std::string section(const std::string& connection, int append) {
        return "dbname ZYRDB\n" + connection + "end-of-database-setting\nschema " + pdbSchema() +
               "\ntable " + table + "\noutput-append-data " + std::to_string(append) +
               "\nendofVantrasettings\n";
    }

    std::string rows(const std::string& select) { return db.query(select).text(); }

    PDbConnection db;
    std::string table, workDir, outPar;
};

// Standalone output fields: a name, two numbers called S, a long text.
struct Fields {
    ZYRCategoricalField name{"NAME", 10, ZYR_FT_CATEGORICAL};
    ZYRNumericField s1{"S", 8, ZYR_FT_CONTINUOUS};
    ZYRNumericField s2{"S", 8, ZYR_FT_CONTINUOUS};
    ZYRCategoricalField note{"NOTE", 300, ZYR_FT_CATEGORICAL};
    ZYRArray<ZYRField*> list{nullptr, 4};
    Fields() {
        list.addAsLast(&name);
        list.addAsLast(&s1);
        list.addAsLast(&s2);
        list.addAsLast(&note);
    }
};

} // namespace

TEST(KernelDbOutputSizes, BatchesAndCommitIntervals) {
    const struct {
        long width;
        int old;
        long interval;
        long rows;
        long buffer;
    } cases[] = {
        {50, 0, 500, 500, 25000}, {50, 0, 0, 2000, 100000},    {200000, 0, 0, 1, 200000},
        {50, 1, 0, 1, 50},        {50, 0, 5000, 2000, 100000},
    };
    for (const auto& c : cases) {
        long rows = 0, buffer = 0;
        zyrVantraBatchSize(c.width, c.old, c.interval, rows, buffer);
        EXPECT_EQ(rows, c.rows) << c.width << " " << c.interval;
        EXPECT_EQ(buffer, c.buffer) << c.width << " " << c.interval;
    }
    EXPECT_EQ(zyrVantraCommitInterval("500"), 500);
    EXPECT_EQ(zyrVantraCommitInterval("-3"), 0);
    EXPECT_EQ(zyrVantraCommitInterval(nullptr), 0);
    EXPECT_EQ(zyrVantraCommitInterval("12x"), 0);
}

TEST_F(KernelDbOutput, WritesTheFieldsAndDescribesTheTable) {
    PDbTestLog log;
    Fields f;
    std::istringstream par(section("", 0));
    short rc = 9;
    ZYRVantraOutputCursorTS cursor(rc, outPar.c_str(), par, "OUT");
    ASSERT_EQ(rc, 0) << log.messageText();
    ASSERT_EQ(cursor.initRecord(&f.list), 0);
    ASSERT_EQ(cursor.open(0), 0) << log.messageText();
    const struct {
        const char* name;
        double s1;
        int valid;
        double s2;
        const char* note;
    } records[] = {
        {"ann", 1.5, 1, -2, "first"}, {"bob", 0, 0, 3.25, nullptr}, {"cy", 1e10, 1, 0, "third"}};
    for (const auto& r : records) {
        f.name.setValue(r.name);
        f.s1.setValue(r.s1, r.valid);
        f.s2.setValue(r.s2);
        if (r.note != nullptr)
            f.note.setValue(r.note);
        else
            f.note.setValue(nullptr);
        EXPECT_EQ(cursor.putRecord2(), 0) << log.messageText();
    }
    EXPECT_EQ(cursor.close(), 0) << log.messageText();

    // The second S gets a suffix; short texts CHAR, long ones VARCHAR.
    EXPECT_EQ(rows("SELECT COLNAME, TYPENAME, LENGTH FROM SYSCAT.COLUMNS WHERE TABSCHEMA = '" +
                   pdbSchema() + "' AND TABNAME = '" + table + "' ORDER BY COLNO"),
              "NAME CHARACTER 10\nS DOUBLE 8\nS_000 DOUBLE 8\nNOTE VARCHAR 300\n");
    EXPECT_EQ(
        rows("SELECT \"NAME\", \"S\", \"S_000\", \"NOTE\" FROM " + pdbQualified(table) +
             " ORDER BY \"NAME\""),
        "ann        1.5 -2 first\nbob        NULL 3.25 NULL\ncy         10000000000 0 third\n");

    // The output-parameter file: owner-only, its first line the offset of
    // the database section, which the factory reads back as an input.
    struct stat st {};
    ASSERT_EQ(stat(outPar.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    const std::string text = readFile(outPar);
    const long offset = std::stol(text.substr(0, 39));
    ASSERT_GT(offset, 0);
    EXPECT_EQ(text.compare(static_cast<std::size_t>(offset), 16, "datatype Vantra\n"), 0) << text;
    EXPECT_EQ(text.find("userid"), std::string::npos) << "the login is no user of the section";
    std::istringstream back("OUT\n" + text.substr(static_cast<std::size_t>(offset)) +
                            "computed-fields 0\nrecord-filter-disjunctions 0\n");
    ZYRDataSourceInput* input = nullptr;
    ASSERT_GE(ZYRDataCursorAux::createDataSourceInput(back, input, ZYR_CT_MAIN), 0)
        << log.messageText() << "\n"
        << text;
    std::unique_ptr<ZYRDataSourceInput> owned(input);
    ASSERT_EQ(input->open(), 0) << log.messageText();
    long n = 0;
    while (input->getNextRecord())
        ++n;
    EXPECT_EQ(n, 3);
}

TEST_F(KernelDbOutput, ThePasswordTravelsEncodedOnly) {
    PDbTestLog log;
    const std::string pw = zyrtestPassword();
    ASSERT_FALSE(pw.empty());
    char* encoded = ZYRUNLS::encodeNLS(pw.c_str());
    ASSERT_NE(encoded, nullptr);
    const std::string enc = encoded;
    delete[] encoded;
    Fields f;
    std::istringstream par("dbname ZYRDB\nuserid ZYRTEST\npassword " + enc +
                           "\nend-of-database-setting\nschema ZYRTEST\ntable " + table +
                           "\noutput-append-data 0\nendofVantrasettings\n");
    short rc = 9;
    ZYRVantraOutputCursorTS cursor(rc, outPar.c_str(), par, "OUT");
    ASSERT_EQ(rc, 0) << log.messageText();
    ASSERT_EQ(cursor.initRecord(&f.list), 0);
    ASSERT_EQ(cursor.open(0), 0) << log.messageText();
    f.name.setValue("x");
    EXPECT_EQ(cursor.putRecord2(), 0);
    EXPECT_EQ(cursor.close(), 0) << log.messageText();
    const std::string text = readFile(outPar);
    EXPECT_NE(text.find("password " + enc + "\n"), std::string::npos);
    EXPECT_EQ(text.find(pw), std::string::npos);
    EXPECT_EQ(log.trace().find(pw), std::string::npos);
    db.tryRun("DROP TABLE \"ZYRTEST\".\"" + table + "\"");
}

TEST_F(KernelDbOutput, AppendingChecksTheColumns) {
    Fields f;
    const struct {
        const char* create;
        long message; // 0: the append goes through
    } cases[] = {
        // The same columns in another order.
        {"(\"NOTE\" VARCHAR(300), \"S_000\" DOUBLE PRECISION, \"NAME\" CHAR(10), \"S\" DOUBLE "
         "PRECISION)",
         0},
        // An extra column that allows nulls stays null.
        {"(\"NAME\" CHAR(10), \"S\" DOUBLE PRECISION, \"S_000\" DOUBLE PRECISION, \"NOTE\" "
         "VARCHAR(300), \"EXTRA\" INTEGER)",
         0},
        {"(\"NAME\" CHAR(10), \"S\" DOUBLE PRECISION, \"S_000\" DOUBLE PRECISION)", 2323},
        {"(\"NAME\" CHAR(10), \"S\" DOUBLE PRECISION, \"OTHER\" DOUBLE PRECISION, \"NOTE\" "
         "VARCHAR(300))",
         2325},
        {"(\"NAME\" CHAR(10), \"S\" DOUBLE PRECISION, \"S_000\" DOUBLE PRECISION, \"NOTE\" "
         "VARCHAR(300), \"K\" INTEGER NOT NULL)",
         2326},
    };
    for (const auto& c : cases) {
        PDbTestLog log;
        db.tryRun("DROP TABLE " + pdbQualified(table));
        db.run("CREATE TABLE " + pdbQualified(table) + " " + c.create);
        std::istringstream par(section("", 1));
        short rc = 9;
        ZYRVantraOutputCursorTS cursor(rc, outPar.c_str(), par, "OUT");
        ASSERT_EQ(rc, 0) << log.messageText();
        ASSERT_EQ(cursor.initRecord(&f.list), 0);
        if (c.message != 0) {
            EXPECT_EQ(cursor.open(0), -2) << c.create;
            EXPECT_NE(log.messageText().find(std::to_string(c.message)), std::string::npos)
                << c.create << ": " << log.messageText();
            continue;
        }
        ASSERT_EQ(cursor.open(0), 0) << log.messageText();
        f.name.setValue("app");
        f.s1.setValue(1);
        f.s2.setValue(2);
        f.note.setValue("n");
        EXPECT_EQ(cursor.putRecord2(), 0);
        EXPECT_EQ(cursor.close(), 0) << log.messageText();
        EXPECT_EQ(rows("SELECT \"NAME\", \"S\", \"S_000\", \"NOTE\" FROM " + pdbQualified(table)),
                  "app        1 2 n\n");
    }
}

TEST_F(KernelDbOutput, CopiesAnInputTableWithItsColumnTypes) {
    PDbTestLog log;
    const std::string in = pdbName("IN");
    db.tryRun("DROP TABLE " + pdbQualified(in));
    db.run("CREATE TABLE " + pdbQualified(in) +
           " (\"ID\" INTEGER NOT NULL, \"AMT\" DECIMAL(10,2), \"NAME\" VARCHAR(20))");
    db.run("INSERT INTO " + pdbQualified(in) + " VALUES (1, 12.50, 'ann'), (2, NULL, NULL)");
    std::istringstream ipar("dbname ZYRDB\nend-of-database-setting\ntable " + in +
                            "\nnumberOfColumns 3\nID\ncont single\nAMT\ncont single\nNAME\ncat "
                            "single\nendofVantrasettings\n");
    short rc = 9;
    ZYRVantraDataCursorTS input(rc, ipar, "IN", ZYR_CT_MAIN);
    ASSERT_EQ(rc, 0) << log.messageText();
    std::istringstream par(section("", 0));
    ZYRVantraOutputCursorTS cursor(rc, outPar.c_str(), par, "OUT");
    ASSERT_EQ(rc, 0) << log.messageText();
    cursor.setInput(&input);
    ASSERT_EQ(cursor.initRecord(input.allFieldList()), 0);
    ASSERT_EQ(input.open(), 0) << log.messageText();
    ASSERT_EQ(cursor.open(0), 0) << log.messageText();
    while (input.getNextRecord())
        EXPECT_EQ(cursor.putRecord2(), 0) << log.messageText();
    EXPECT_EQ(cursor.close(), 0) << log.messageText();
    input.close();
    EXPECT_EQ(rows("SELECT COLNAME, TYPENAME FROM SYSCAT.COLUMNS WHERE TABSCHEMA = '" +
                   pdbSchema() + "' AND TABNAME = '" + table + "' ORDER BY COLNO"),
              "ID INTEGER\nAMT DECIMAL\nNAME VARCHAR\n");
    // Input and output in one database: the output is keyed like the input.
    EXPECT_EQ(rows("SELECT COLNAME, PARTKEYSEQ FROM SYSCAT.COLUMNS WHERE TABSCHEMA = '" +
                   pdbSchema() + "' AND TABNAME = '" + in + "' AND PARTKEYSEQ > 0"),
              rows("SELECT COLNAME, PARTKEYSEQ FROM SYSCAT.COLUMNS WHERE TABSCHEMA = '" +
                   pdbSchema() + "' AND TABNAME = '" + table + "' AND PARTKEYSEQ > 0"));
    EXPECT_NE(rows("SELECT COLNAME FROM SYSCAT.COLUMNS WHERE TABSCHEMA = '" + pdbSchema() +
                   "' AND TABNAME = '" + table + "' AND PARTKEYSEQ > 0"),
              "");
    EXPECT_EQ(
        rows("SELECT \"ID\", \"AMT\", \"NAME\" FROM " + pdbQualified(table) + " ORDER BY \"ID\""),
        "1 12.50 ann\n2 NULL NULL\n");
    db.tryRun("DROP TABLE " + pdbQualified(in));
}
