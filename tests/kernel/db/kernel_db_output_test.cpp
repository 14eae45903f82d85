// The kernel's database output cursor on the Vantra stand-in: a result
// table made from output fields (names cut and made unique, column types,
// nulls), batches and commits, the output-parameter file read back as an
// input, a copy of an input table, and appending to an existing table.
#include "kernel/base/ZYRSqlText.h"
#include "kernel/base/ZYRUNLS.h"
#include "kernel/db/ZYRVantraDataCursorTS.h"
#include "kernel/db/ZYRVantraOutputCursorTS.h"
#include "kernel/fields/ZYRCategoricalField.h"
#include "kernel/fields/ZYRNumericField.h"
#include "kernel/input/ZYRDataCursorAux.h"

#include "tests/kernel/db/pdb_db_support.h"

#include <gtest/gtest.h>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Reads only the first line of the file named by ZYR_VANTRA_PWFILE. With the variable unset or the
// file unreadable the result is empty, which the caller has to check for.
std::string zyrtestPassword() {
    const char* file = std::getenv("ZYR_VANTRA_PWFILE");
    std::ifstream in(file != nullptr ? file : "");
    std::string pw;
    std::getline(in, pw);
    return pw;
}

// A file that is missing gives an empty text and no error. A check that some text is absent would
// then pass by itself, so callers pair it with a check for text that must be there.
std::string readFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Gives each test a table name, a scratch directory and a path for the output-parameter file, and
// removes them afterwards. The checks query through the fixture's own connection, not through the
// cursor under test.
class KernelDbOutput : public ::testing::Test {
protected:
    // The table is dropped here too, because a run that broke off may have left one under the same
    // name.
    void SetUp() override {
        ASSERT_TRUE(db.open("ZYRDB")) << "the cluster is not running";
        table = pdbName("OUT");
        db.tryRun("DROP TABLE " + pdbQualified(table));
        // mkdtemp overwrites the X characters in place, so this has to be a writable array and not
        // a pointer to a literal.
        char dir[] = "/tmp/zyrkdoXXXXXX";
        ASSERT_NE(mkdtemp(dir), nullptr);
        workDir = dir;
        outPar = workDir + "/out.par";
    }
    // rmdir removes only an empty directory, so the files go first. A test that creates another
    // file in workDir must add its path to dataFiles, or the directory stays behind.
    void TearDown() override {
        db.tryRun("DROP TABLE " + pdbQualified(table));
        std::remove(outPar.c_str());
        for (const std::string& f : dataFiles)
            std::remove(f.c_str());
        rmdir(workDir.c_str());
    }

    // Builds the settings text that the output cursor's constructor parses. The connection
    // argument holds whole lines, each with its own newline, and may be empty. With append 0 the
    // table is made anew from the fields; with 1 the rows go into the existing one.
    std::string section(const std::string& connection, int append) {
        return "dbname ZYRDB\n" + connection + "end-of-database-setting\nschema " + pdbSchema() +
               "\ntable " + table + "\noutput-append-data " + std::to_string(append) +
               "\nendofVantrasettings\n";
    }

    // The result has one line per row, its columns parted by a single space and a null written as
    // NULL. The expected strings in the tests rely on that form.
    std::string rows(const std::string& select) { return db.query(select).text(); }

    // A flat-file input over the lines, its fields given as in a data
    // source ("NAME\ncat single 1 1 3 \n\n" ...).
    std::unique_ptr<ZYRDataSourceInput> flatInput(const std::string& lines, long nFields,
                                                  const std::string& fields) {
        // The name is fixed, so a second call in one test overwrites the data of the first. Inputs
        // made this way are used one after another.
        const std::string data = workDir + "/flat.dat";
        // The temporary stream is closed at the end of this statement, so the data is on disk
        // before any input opens the file.
        std::ofstream(data) << lines;
        dataFiles.push_back(data);
        std::istringstream par("FLAT\ndatatype UVXFILE\ndatafiles 1\n" + data +
                               "\nrecllen 12\ndatafields " + std::to_string(nFields) + "\n" +
                               fields + "computed-fields 0\nrecord-filter-disjunctions 0\n");
        ZYRDataSourceInput* input = nullptr;
        // Only a negative result is a failure. The factory hands out a raw pointer that the
        // unique_ptr below takes over; on failure the caller gets null and must test for it.
        if (ZYRDataCursorAux::createDataSourceInput(par, input, ZYR_CT_MAIN) < 0)
            return nullptr;
        return std::unique_ptr<ZYRDataSourceInput>(input);
    }

    // Copies every record of the input into the table; the close's result.
    short copy(ZYRDataSourceInput* input, int append, PDbTestLog& log) {
        std::istringstream par(section("", append));
        // Starts at a value that is neither success nor one of the expected error codes, so the
        // check after the constructor passes only if the constructor has set it to 0.
        short rc = 9;
        ZYRVantraOutputCursorTS cursor(rc, outPar.c_str(), par, "OUT");
        EXPECT_EQ(rc, 0) << log.messageText();
        cursor.setInput(input);
        // The array from getFields is freed here, unlike the one from allFieldList, which the
        // tests only borrow. It is declared after the cursor and lives until the close has
        // returned.
        std::unique_ptr<ZYRArray<ZYRField*>> fields(input->getFields());
        EXPECT_EQ(cursor.initRecord(fields.get()), 0);
        EXPECT_EQ(input->open(), 0) << log.messageText();
        EXPECT_EQ(cursor.open(0), 0) << log.messageText();
        // The results of the single puts are not looked at. A batch that fails still shows in the
        // close's result, which is what the callers compare: -2 for the record that does not fit
        // an integer column.
        while (input->getNextRecord())
            cursor.putRecord2();
        input->close();
        return cursor.close();
    }

    // Gives one line per column of the partitioning key, name and position, such as "K 1". Columns
    // outside the key are left out by the condition on PARTKEYSEQ.
    std::string keyOf(const std::string& name) {
        return rows("SELECT COLNAME, PARTKEYSEQ FROM SYSCAT.COLUMNS WHERE TABSCHEMA = '" +
                    pdbSchema() + "' AND TABNAME = '" + name + "' AND PARTKEYSEQ > 0");
    }

    PDbConnection db;
    std::string table, workDir, outPar;
    std::vector<std::string> dataFiles;
};

// Standalone output fields: a name, two numbers called S, a long text.
struct Fields {
    // The lengths choose the column types: 10 becomes CHAR(10), while the 300 of the note below
    // becomes VARCHAR(300).
    ZYRCategoricalField name{"NAME", 10, ZYR_FT_CATEGORICAL};
    // Both numbers have the same name on purpose. The first keeps S and the second becomes S_000
    // in the table.
    ZYRNumericField s1{"S", 8, ZYR_FT_CONTINUOUS};
    ZYRNumericField s2{"S", 8, ZYR_FT_CONTINUOUS};
    ZYRCategoricalField note{"NOTE", 300, ZYR_FT_CATEGORICAL};
    // The list holds the addresses of the members above, so the object must outlive every cursor
    // that is given the list. The tests declare it before the cursor for that reason.
    ZYRArray<ZYRField*> list{nullptr, 4};
    Fields() {
        list.addAsLast(&name);
        list.addAsLast(&s1);
        list.addAsLast(&s2);
        list.addAsLast(&note);
    }
};

} // namespace

// Needs no database, hence no fixture. The expected buffer is rows times width: at width 50 an
// interval of 500 gives 500 rows and 25,000 bytes. Without an interval 100,000 / 50 gives 2,000
// rows, and an interval of 5,000 does not raise that. A record of 200,000 bytes still gets a batch
// of one row, and the flag "old" forces one row whatever the width.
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
    // The text counts only if all of it is a number that is not negative. "12x" gives 0 and not
    // 12, and 0 stands for no interval, as in the table above.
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
    // A valid flag of 0 makes S null whatever number stands beside it, and a null note pointer
    // makes NOTE null. The three records therefore cover a null number, a null text and a large
    // number.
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
        // The same field objects carry every record, so each one is set on every turn. Without the
        // explicit null, bob's record would keep the note of ann.
        if (r.note != nullptr)
            f.note.setValue(r.note);
        else
            f.note.setValue(nullptr);
        EXPECT_EQ(cursor.putRecord2(), 0) << log.messageText();
    }
    // The queries and the file checks wait for the close, so that they see a finished load and a
    // written output-parameter file.
    EXPECT_EQ(cursor.close(), 0) << log.messageText();

    // The second S gets a suffix; short texts CHAR, long ones VARCHAR.
    EXPECT_EQ(rows("SELECT COLNAME, TYPENAME, LENGTH FROM SYSCAT.COLUMNS WHERE TABSCHEMA = '" +
                   pdbSchema() + "' AND TABNAME = '" + table + "' ORDER BY COLNO"),
              "NAME CHARACTER 10\nS DOUBLE 8\nS_000 DOUBLE 8\nNOTE VARCHAR 300\n");
    // CHAR values come back padded: "ann" is followed by seven blanks up to length 10 and then by
    // the separating space. NOTE is a VARCHAR and has no padding.
    EXPECT_EQ(
        rows("SELECT \"NAME\", \"S\", \"S_000\", \"NOTE\" FROM " + pdbQualified(table) +
             " ORDER BY \"NAME\""),
        "ann        1.5 -2 first\nbob        NULL 3.25 NULL\ncy         10000000000 0 third\n");

    // The output-parameter file: owner-only, its first line the offset of
    // the database section, which the factory reads back as an input.
    struct stat st {};
    ASSERT_EQ(stat(outPar.c_str(), &st), 0);
    // The mask strips the file-type bits from st_mode and leaves the permission bits.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    const std::string text = readFile(outPar);
    // The number stands within the first 39 characters. std::stol skips leading blanks and stops
    // at the first character that is no digit, so padding or a newline after it does no harm.
    const long offset = std::stol(text.substr(0, 39));
    ASSERT_GT(offset, 0);
    // The 16 characters compared include the newline, so the offset must hit the start of the line
    // exactly and a longer type name would not match.
    EXPECT_EQ(text.compare(static_cast<std::size_t>(offset), 16, "datatype Vantra\n"), 0) << text;
    EXPECT_EQ(text.find("userid"), std::string::npos) << "the login is no user of the section";
    // From the offset on, the file holds the section without the input's name and without the
    // closing counts. Both are added here to get the layout that flatInput also feeds to the
    // factory.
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
    // An empty string is found at position 0 of any text, so the two absence checks below would
    // fail with no meaning. The test stops here instead.
    ASSERT_FALSE(pw.empty());
    // encodeNLS returns an array that the caller must release with delete[]. It is copied into a
    // string and freed at once, before an assertion can leave the test.
    char* encoded = ZYRUNLS::encodeNLS(pw.c_str());
    ASSERT_NE(encoded, nullptr);
    const std::string enc = encoded;
    delete[] encoded;
    Fields f;
    // Written out instead of using section(), because the schema here is ZYRTEST and not the one
    // from pdbSchema().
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
    // This check also proves that the file was read at all. The next one, for the plain password,
    // would pass on an empty text.
    EXPECT_NE(text.find("password " + enc + "\n"), std::string::npos);
    EXPECT_EQ(text.find(pw), std::string::npos);
    EXPECT_EQ(log.trace().find(pw), std::string::npos);
    // TearDown drops the table under the name that pdbQualified gives it, so the one in schema
    // ZYRTEST has to go here.
    db.tryRun("DROP TABLE \"ZYRTEST\".\"" + table + "\"");
}

TEST_F(KernelDbOutput, AppendingChecksTheColumns) {
    Fields f;
    // The fields need the columns NAME, S, S_000 and NOTE. A table without NOTE expects 2323, one
    // with OTHER in place of S_000 expects 2325, and one with an additional K that allows no null,
    // and that no field fills, expects 2326.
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
            // The mismatch is found by open, after the constructor and initRecord have succeeded,
            // so no record has been put yet. The cursor is then just destroyed, without a close.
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
        // The columns are selected by name, so the row reads the same in each table layout. For
        // the first case, whose columns stand in another order, this shows that values go to
        // columns by name and not by position.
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
    // With the input known, the output takes over its column types. AMT is a numeric field and
    // would become DOUBLE like S in the tests above, but here it has to stay DECIMAL.
    cursor.setInput(&input);
    ASSERT_EQ(cursor.initRecord(input.allFieldList()), 0);
    ASSERT_EQ(input.open(), 0) << log.messageText();
    ASSERT_EQ(cursor.open(0), 0) << log.messageText();
    while (input.getNextRecord())
        EXPECT_EQ(cursor.putRecord2(), 0) << log.messageText();
    // The output is closed before the input here, while copy() closes the input first.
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
    // Two empty results would also be equal, so the comparison above says something only if the
    // new table has a key at all.
    EXPECT_NE(rows("SELECT COLNAME FROM SYSCAT.COLUMNS WHERE TABSCHEMA = '" + pdbSchema() +
                   "' AND TABNAME = '" + table + "' AND PARTKEYSEQ > 0"),
              "");
    EXPECT_EQ(
        rows("SELECT \"ID\", \"AMT\", \"NAME\" FROM " + pdbQualified(table) + " ORDER BY \"ID\""),
        "1 12.50 ann\n2 NULL NULL\n");
    // TearDown knows nothing of the input table, so the test drops it itself.
    db.tryRun("DROP TABLE " + pdbQualified(in));
}

TEST_F(KernelDbOutput, ReplacingATableKeepsItsKeyAndIndexesWhereItCan) {
    const std::string index = table + "_U";
    // Both cases read the same lines, such as "abc   1": characters 1 to 3 give V, and 5 to 7 give
    // a number called K in the first case and W in the second. Only that name decides whether the
    // old key and index can be made again.
    const struct {
        long nFields;
        const char* fields;
        const char* key;   // of the new table
        const char* index; // its indexes afterwards
        short close;
    } cases[] = {
        // K among the fields: keyed on K again, the unique index made anew.
        {2, "V\ncat single 1 1 3 \n\nK\nnum single 1 5 7 \n", "K 1\n", "U +K\n", 0},
        // Without K the stand-in's default key (the first column); the
        // index on K cannot be made again, which the close reports.
        {2, "V\ncat single 1 1 3 \n\nW\nnum single 1 5 7 \n", "V 1\n", "", 1},
    };
    for (const auto& c : cases) {
        PDbTestLog log;
        db.tryRun("DROP TABLE " + pdbQualified(table));
        db.run("CREATE TABLE " + pdbQualified(table) +
               " (\"W\" INTEGER, \"K\" INTEGER NOT NULL, \"V\" CHAR(3)) PARTITIONING KEY(\"K\" )");
        db.run("CREATE UNIQUE INDEX \"" + index + "\" ON " + pdbQualified(table) + " (\"K\")");
        // Makes sure that the old table really is keyed on K. Otherwise a key on K afterwards
        // would not show that it was carried over.
        ASSERT_EQ(keyOf(table), "K 1\n");
        auto input = flatInput("abc   1\ndef   2\n", c.nFields, c.fields);
        ASSERT_TRUE(input) << log.messageText();
        // The second case expects 1 and not the -2 of a failed load. The rows are there in both
        // cases, as the last query of the loop checks.
        EXPECT_EQ(copy(input.get(), 0, log), c.close) << c.fields << log.messageText();
        EXPECT_EQ(keyOf(table), c.key) << c.fields;
        EXPECT_EQ(rows("SELECT UNIQUERULE, COLNAMES FROM SYSCAT.INDEXES WHERE TABSCHEMA = '" +
                       pdbSchema() + "' AND TABNAME = '" + table + "' AND INDNAME = '" + index +
                       "'"),
                  c.index)
            << c.fields;
        EXPECT_EQ(rows("SELECT \"V\" FROM " + pdbQualified(table) + " ORDER BY \"V\""),
                  "abc\ndef\n");
    }
}

// A flat file of 1,000 records whose text field A holds 1 ... 1,000, but
// "x" in record 701, appended to a table whose A is an integer.
TEST_F(KernelDbOutput, AFailedBatchKeepsOnlyTheCommittedRows) {
    std::string lines;
    for (int i = 1; i <= 1000; ++i)
        lines += (i == 701 ? std::string("x") : std::to_string(i)) + "\n";
    // With an interval of 500 the records 1 to 500 are committed first. The "x" in record 701 then
    // spoils the batch of 501 to 1,000, which leaves 500 rows from 1 to 500. Without an interval
    // all 1,000 records fit into one batch of up to 2,000, so nothing is kept, and MIN and MAX of
    // no rows are NULL.
    const struct {
        const char* interval; // ZYR_DB_COMMIT_COUNT, null: unset
        const char* kept;
    } cases[] = {{"500", "500 1 500\n"}, {nullptr, "0 NULL NULL\n"}};
    for (const auto& c : cases) {
        PDbTestLog log;
        db.tryRun("DROP TABLE " + pdbQualified(table));
        db.run("CREATE TABLE " + pdbQualified(table) + " (\"A\" INTEGER)");
        if (c.interval != nullptr)
            setenv("ZYR_DB_COMMIT_COUNT", c.interval, 1);
        else
            unsetenv("ZYR_DB_COMMIT_COUNT");
        auto input = flatInput(lines, 1, "A\ncat single 1 1 4 \n\n");
        ASSERT_TRUE(input) << log.messageText();
        // Appending is what brings the failure about: the table keeps its INTEGER column. If it
        // were made anew from the text field, "x" would fit.
        EXPECT_EQ(copy(input.get(), 1, log), -2) << log.messageText();
        // The variable belongs to the whole process, so it is cleared before other tests run with
        // it.
        unsetenv("ZYR_DB_COMMIT_COUNT");
        EXPECT_EQ(rows("SELECT COUNT(*), MIN(\"A\"), MAX(\"A\") FROM " + pdbQualified(table)),
                  c.kept)
            << (c.interval != nullptr ? c.interval : "no interval");
        // The output-parameter file is written after the failure too.
        EXPECT_NE(readFile(outPar).find("datatype Vantra\n"), std::string::npos);
    }
}

// A schema of its own with a quote, a table name with a double quote and a
// column name of 63 characters: found in the catalog, counted, read whole
// with "allcolumns" and written into a table whose name has a quote.
TEST_F(KernelDbOutput, QuotesInNamesAndLongColumnNames) {
    PDbTestLog log;
    // Supplies the name of the system user running the test, who becomes the owner of the new
    // schema in the script.
    const passwd* pw = getpwuid(geteuid());
    ASSERT_NE(pw, nullptr);
    // The SQL goes through a file on standard input, because the name O'K holds a quote that the
    // shell would otherwise interpret.
    const std::string script = workDir + "/schema.sql";
    dataFiles.push_back(script);
    std::ofstream(script) << "SET client_min_messages = warning;\nDROP SCHEMA IF EXISTS \"O'K\" "
                             "CASCADE;\nCREATE SCHEMA \"O'K\" AUTHORIZATION \""
                          << pw->pw_name << "\";\n";
    ASSERT_EQ(pdbVantraDb("psql -f - < " + script), 0);
    // 63 bytes is the longest name PostgreSQL keeps in its default build; a longer one would be
    // cut.
    const std::string longName(63, 'L');
    // Within a quoted SQL name a doubled double quote stands for one, so the table is called A"B.
    db.run("CREATE TABLE \"O'K\".\"A\"\"B\" (\"ID\" INTEGER NOT NULL, \"" + longName +
           "\" VARCHAR(10))");
    db.run("INSERT INTO \"O'K\".\"A\"\"B\" VALUES (1, 'one'), (2, 'two')");
    // The fixture's table name is replaced, so section() and the queries below use the name with
    // the quote.
    table = pdbName("A\"B");
    db.tryRun("DROP TABLE " + asSQLIdentifier(pdbSchema()) + "." + asSQLIdentifier(table));

    // The section takes names as they are, without SQL quoting or doubling; the cursor has to
    // quote them for its statements. "allcolumns" stands in place of the column list, so the
    // fields come from the table itself.
    std::istringstream ipar("dbname ZYRDB\nend-of-database-setting\nschema O'K\ntable A\"B\n"
                            "allcolumns\nendofVantrasettings\n");
    short rc = 9;
    ZYRVantraDataCursorTS input(rc, ipar, "IN", ZYR_CT_MAIN);
    ASSERT_EQ(rc, 0) << log.messageText();
    ZYRArray<ZYRField*>* fields = input.allFieldList();
    ASSERT_EQ(fields->numberOfElements(), 2);
    EXPECT_EQ(std::string(fields->get(1)->getName()), longName);
    std::istringstream par(section("", 0));
    ZYRVantraOutputCursorTS cursor(rc, outPar.c_str(), par, "OUT");
    ASSERT_EQ(rc, 0) << log.messageText();
    cursor.setInput(&input);
    ASSERT_EQ(cursor.initRecord(fields), 0);
    ASSERT_EQ(input.open(), 0) << log.messageText();
    EXPECT_EQ(input.getInputSize(), 2);
    ASSERT_EQ(cursor.open(0), 0) << log.messageText();
    while (input.getNextRecord())
        EXPECT_EQ(cursor.putRecord2(), 0) << log.messageText();
    EXPECT_EQ(cursor.close(), 0) << log.messageText();
    input.close();
    // In a quoted name the single quote stays as it is and only the double quote is doubled. The
    // trace shows that the cursor's statement follows this.
    EXPECT_NE(log.trace().find("FROM \"O'K\".\"A\"\"B\""), std::string::npos);
    EXPECT_EQ(rows("SELECT \"ID\", \"" + longName + "\" FROM " + asSQLIdentifier(pdbSchema()) +
                   "." + asSQLIdentifier(table) + " ORDER BY \"ID\""),
              "1 one\n2 two\n");
    db.tryRun("DROP TABLE " + asSQLIdentifier(pdbSchema()) + "." + asSQLIdentifier(table));
    // Opening the stream again empties the script, so only the drop is run this time. CASCADE
    // takes the table in the schema along.
    std::ofstream(script) << "SET client_min_messages = warning;\nDROP SCHEMA IF EXISTS \"O'K\" "
                             "CASCADE;\n";
    pdbVantraDb("psql -f - < " + script);
}

namespace {

// One record as the driver lists it: numbers %.15g, missing ?, tabs between.
std::string listRecord(ZYRDataInput* in) {
    std::string line;
    ZYRArray<ZYRField*>* fields = in->allFieldList();
    for (long i = 0; i < fields->numberOfElements(); ++i) {
        ZYRField* f = fields->get(i);
        line += i > 0 ? "\t" : "";
        // Validity comes before the type, so that a missing number is listed as "?" and its stored
        // value is never read.
        if (!f->isValid()) {
            line += "?";
        } else if (auto* n = dynamic_cast<ZYRNumericField*>(f)) {
            char buf[64];
            std::snprintf(buf, sizeof buf, "%.15g", n->getRealValue());
            line += buf;
        } else {
            line += f->getStringValue();
        }
    }
    return line;
}

// Blank lines are kept as empty elements, so an index into the result matches the line in the
// file. A newline at the very end adds no element.
std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string l; std::getline(in, l);)
        out.push_back(l);
    return out;
}

} // namespace

// Every column type of the input, numbers of dates and times included, is
// written into a result table of the input's column types and key; the
// output-parameter file describes it, and reading it through that file
// gives the input's listing again.
TEST_F(KernelDbOutput, CopiesEveryColumnTypeAndReadsItBack) {
    PDbTestLog log;
    const std::string kd = pdbName("KD");
    db.tryRun("DROP TABLE " + pdbQualified(kd));
    db.run("CREATE TABLE " + pdbQualified(kd) +
           " (\"ID\" INTEGER NOT NULL, \"AMT\" DECIMAL(10,2), \"RATE\" DOUBLE PRECISION, \"NAME\" "
           "CHAR(8), \"NOTE\" VARCHAR(40), \"BORN\" DATE, \"AT\" TIME, \"TS\" TIMESTAMP)");
    // The rows hold values that are easily mixed up: a CHAR of blanks, an empty VARCHAR and a
    // null, midnight beside a missing time, and a negative decimal.
    db.run("INSERT INTO " + pdbQualified(kd) +
           " VALUES (1, 12.50, 0.5, 'ann', 'first', '1999-12-31', '12:30:15', '1999-12-31 "
           "12:30:15'), (2, NULL, NULL, '        ', '', '2000-01-01', '00:00:00', '2000-01-01 "
           "00:00:00'), (3, -1.25, 1e10, 'bob', NULL, NULL, NULL, NULL)");
    // BORN and AT are read as numbers and TS as text, yet the output must have DATE, TIME and
    // TIMESTAMP columns again.
    std::istringstream ipar("dbname ZYRDB\nend-of-database-setting\ntable " + kd +
                            "\nnumberOfColumns 8\nID\ncont single\nAMT\ncat single\nRATE\ncont "
                            "single\nNAME\ncat single\nNOTE\ncat single\nBORN\nnum single\nAT\nnum "
                            "single\nTS\ncat single\nendofVantrasettings\n");
    short rc = 9;
    ZYRVantraDataCursorTS input(rc, ipar, "KD", ZYR_CT_MAIN);
    ASSERT_EQ(rc, 0) << log.messageText();
    std::istringstream par(section("", 0));
    ZYRVantraOutputCursorTS cursor(rc, outPar.c_str(), par, "OUT");
    ASSERT_EQ(rc, 0) << log.messageText();
    cursor.setInput(&input);
    ASSERT_EQ(cursor.initRecord(input.allFieldList()), 0);
    ASSERT_EQ(input.open(), 0) << log.messageText();
    ASSERT_EQ(cursor.open(0), 0) << log.messageText();
    std::vector<std::string> listing;
    while (input.getNextRecord()) {
        // The listing is taken from the input while its record is current and serves below as the
        // expected result of reading the table back.
        listing.push_back(listRecord(&input));
        EXPECT_EQ(cursor.putRecord2(), 0) << log.messageText();
    }
    EXPECT_EQ(cursor.close(), 0) << log.messageText();
    input.close();

    auto described = [&](const std::string& name) {
        return rows("SELECT COLNAME, TYPENAME, LENGTH, SCALE, NULLS FROM SYSCAT.COLUMNS WHERE "
                    "TABSCHEMA = '" +
                    pdbSchema() + "' AND TABNAME = '" + name + "' ORDER BY COLNO");
    };
    EXPECT_EQ(described(table), described(kd));
    // Guards the comparison above against two empty descriptions. ID is expected with length 4,
    // scale 0 and no nulls.
    EXPECT_NE(described(table).find("ID INTEGER 4 0 N\n"), std::string::npos) << described(table);
    EXPECT_EQ(keyOf(table), "ID 1\n");
    EXPECT_EQ(rows("SELECT * FROM " + pdbQualified(table) + " ORDER BY \"ID\""),
              rows("SELECT * FROM " + pdbQualified(kd) + " ORDER BY \"ID\""));

    // The file: the offset, the output, the table, then per field its
    // column name, its mining-base text and its catalog type.
    const std::vector<std::string> file = lines(readFile(outPar));
    // The range up to begin() + 7 and the search from index 7 are valid only if the file has more
    // than seven lines.
    ASSERT_GT(file.size(), 7u);
    EXPECT_EQ(std::vector<std::string>(file.begin() + 1, file.begin() + 7),
              (std::vector<std::string>{"OUT", "2", "ZYRDB", pdbSchema(), table, "8"}));
    std::size_t at = 7;
    const char* const columns[][2] = {{"ID", "INTEGER"}, {"AMT", "DECIMAL"},  {"RATE", "FLOAT"},
                                      {"NAME", "CHAR"},  {"NOTE", "VARCHAR"}, {"BORN", "DATE"},
                                      {"AT", "TIME"},    {"TS", "TIMESTMP"}};
    for (const auto& c : columns) {
        ASSERT_LT(at, file.size());
        EXPECT_EQ(file[at], c[0]);
        // The text between a column's name and its type can take several lines, so it is skipped
        // until the type appears. The line after the type must then be the next column's name, so
        // a surplus or lost line shows up on the next turn.
        while (at < file.size() && file[at] != c[1])
            ++at;
        EXPECT_LT(at, file.size()) << c[0] << " " << c[1] << "\n" << readFile(outPar);
        ++at;
    }

    // Here the section only names the output-parameter file, and the factory has to find the
    // description in it. The first test cut the text out at the offset by hand.
    std::istringstream back("OUT\noutput-parameter-file " + outPar +
                            "\ncomputed-fields 0\nrecord-filter-disjunctions 0\n");
    ZYRDataSourceInput* again = nullptr;
    ASSERT_GE(ZYRDataCursorAux::createDataSourceInput(back, again, ZYR_CT_MAIN), 0)
        << log.messageText();
    std::unique_ptr<ZYRDataSourceInput> owned(again);
    ASSERT_EQ(again->open(), 0) << log.messageText();
    std::vector<std::string> reread;
    while (again->getNextRecord())
        reread.push_back(listRecord(again));
    again->close();
    EXPECT_EQ(reread, listing);
    db.tryRun("DROP TABLE " + pdbQualified(kd));
}

// An output-parameter file name that names no regular file (a FIFO here,
// a device such as /dev/null elsewhere) is refused and left as it is.
TEST_F(KernelDbOutput, AnOutputParameterFileThatIsNoFileIsKept) {
    PDbTestLog log;
    const std::string fifo = workDir + "/fifo";
    // Nobody reads from this FIFO, so a plain blocking open for writing would wait without end.
    // The cursor must recognise the kind of file first.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    dataFiles.push_back(fifo);
    Fields f;
    std::istringstream par(section("", 0));
    short rc = 9;
    ZYRVantraOutputCursorTS cursor(rc, fifo.c_str(), par, "OUT");
    ASSERT_EQ(rc, 0) << log.messageText();
    ASSERT_EQ(cursor.initRecord(&f.list), 0);
    ASSERT_EQ(cursor.open(0), 0) << log.messageText();
    f.name.setValue("x");
    EXPECT_EQ(cursor.putRecord2(), 0);
    // The constructor, open and put all succeed with this path; the refusal comes with the close,
    // as its -2 and the single message 2005 show.
    EXPECT_EQ(cursor.close(), -2);
    EXPECT_EQ(log.numbers(), std::vector<long>{2005}) << log.messageText();
    struct stat st {};
    // lstat looks at the name itself, so a symbolic link put in the FIFO's place would not pass
    // for it.
    ASSERT_EQ(lstat(fifo.c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
}
