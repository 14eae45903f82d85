// The kernel's database input cursor on the Vantra stand-in: listings of a
// small table with every column type, selections, the default schema,
// shared connections, empty selections by release, and the input size.
#include "kernel/base/ZYRUNLS.h"
#include "kernel/db/ZYRVantraDataCursorTS.h"
#include "kernel/db/ZYRVantraDatabaseDescrTS.h"
#include "kernel/fields/ZYRCategoricalField.h"
#include "kernel/fields/ZYRNumericField.h"
#include "kernel/input/ZYRDataCursorAux.h"

#include "tests/kernel/db/pdb_db_support.h"

#include <gtest/gtest.h>

#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Only the first line counts, without its newline. If the file cannot be opened the result is
// empty, so a caller has to check it first: a search for an empty text succeeds in any log.
std::string zyrtestPassword() {
    const char* file = std::getenv("ZYR_VANTRA_PWFILE");
    std::ifstream in(file != nullptr ? file : "");
    std::string pw;
    std::getline(in, pw);
    return pw;
}

// Starts with the bare count, so callers put "numberOfColumns " in front. The count has to match
// the pairs of lines after it, one for the name and one for the type. BORN and AT are declared
// num, which makes them arrive as day and second numbers instead of text.
const char* const kdColumns = "8\nID\ncont single\nAMT\ncat single\nRATE\ncont single\n"
                              "NAME\ncat single\nNOTE\ncat single\nBORN\nnum single\n"
                              "AT\nnum single\nTS\ncat single\n";

// One record as the driver lists it: numbers %.15g, missing ?, in field order.
std::string listRecord(ZYRDataInput* in) {
    std::string line;
    ZYRArray<ZYRField*>* fields = in->allFieldList();
    for (long i = 0; i < fields->numberOfElements(); ++i) {
        ZYRField* f = fields->get(i);
        if (i > 0)
            line += "\t";
        // Validity is tested before the value, which keeps NULL apart from empty text: a NULL
        // gives "?", an empty string gives nothing between its tabs.
        if (!f->isValid()) {
            line += "?";
            continue;
        }
        // The field's class picks the format, not the column's SQL type. AMT is declared cat and
        // so keeps its text "12.50"; as a number it would print as 12.5. With 15 significant
        // digits, 1e10 prints as 10000000000 without an exponent.
        if (auto* n = dynamic_cast<ZYRNumericField*>(f)) {
            char buf[64];
            std::snprintf(buf, sizeof buf, "%.15g", n->getRealValue());
            line += buf;
        } else {
            line += f->getStringValue();
        }
    }
    return line;
}

// Gives each test a fresh three-row table, made and dropped over a connection of the test's own.
// The tests build a parameter section for that table with section(), construct a cursor from it
// and mostly list it through readAll().
class KernelDbInput : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure here makes GoogleTest skip the test body, though TearDown still runs.
        ASSERT_TRUE(db.open("ZYRDB")) << "the cluster is not running";
        table = pdbName("PEOPLE");
        // A table of the same name left behind would make the CREATE below fail.
        db.tryRun("DROP TABLE " + pdbQualified(table));
        db.run("CREATE TABLE " + pdbQualified(table) +
               " (\"ID\" INTEGER NOT NULL, \"AMT\" DECIMAL(10,2), \"RATE\" DOUBLE PRECISION, "
               "\"NAME\" CHAR(8), \"NOTE\" VARCHAR(40), \"BORN\" DATE, \"AT\" TIME, \"TS\" "
               "TIMESTAMP)");
        // Row 1 has a value in every column. Row 2 sets NULL numbers beside blank and empty texts
        // and a time of midnight, whose number is 0. Row 3 has a negative amount, a large double
        // and NULL in every column after NAME.
        db.run("INSERT INTO " + pdbQualified(table) +
               " VALUES (1, 12.50, 0.5, 'ann', 'first', '1999-12-31', '12:30:15', "
               "'1999-12-31 12:30:15'), (2, NULL, NULL, '        ', '', '2000-01-01', "
               "'00:00:00', '2000-01-01 00:00:00'), (3, -1.25, 1e10, 'bob', NULL, NULL, NULL, "
               "NULL)");
    }
    void TearDown() override { db.tryRun("DROP TABLE " + pdbQualified(table)); }

    // The pieces are inserted as they are, so each one that is not empty must end with its own
    // newline. Connection settings go before end-of-database-setting; the tail, such as a
    // whereClause, follows the columns.
    std::string section(const std::string& dsn, const std::string& connection,
                        const std::string& columns, const std::string& tail = "") {
        return "dbname " + dsn + "\n" + connection + "end-of-database-setting\ntable " + table +
               "\n" + columns + tail + "endofVantrasettings\n";
    }

    // Reads every record; the listing, one line a record.
    static std::vector<std::string> readAll(ZYRDataSourceInput* in) {
        std::vector<std::string> out;
        // Opens the cursor itself, so callers must not have opened it, and leaves it open at its
        // end so that they can still check its state, rewind or close it. The check is an EXPECT
        // because an ASSERT cannot be used in a function that returns a value.
        EXPECT_EQ(in->open(), 0);
        while (in->getNextRecord())
            out.push_back(listRecord(in));
        return out;
    }

    PDbConnection db;
    std::string table;
};

} // namespace

TEST_F(KernelDbInput, SerialListingOfEveryColumnType) {
    PDbTestLog log;
    std::istringstream par(section("ZYRDB", "", std::string("numberOfColumns ") + kdColumns));
    short rc = 0;
    ZYRVantraDataCursorTS cursor(rc, par, "PEOPLE", ZYR_CT_MAIN);
    ASSERT_EQ(rc, 0) << log.messageText();
    std::vector<std::string> rows = readAll(&cursor);
    ASSERT_EQ(rows.size(), 3u) << log.messageText();
    // The date is a day count in which 0001-01-01 is day 1, so 1999-12-31 is 730119. The time is
    // seconds since midnight: 12 * 3600 + 30 * 60 + 15 = 45015. The CHAR(8) name comes back
    // without its padding.
    EXPECT_EQ(rows[0], "1\t12.50\t0.5\tann\tfirst\t730119\t45015\t1999-12-31 12:30:15");
    // The two question marks are the NULL numbers. The blank CHAR and the empty VARCHAR are valid
    // and list as nothing, and midnight is the valid number 0.
    EXPECT_EQ(rows[1], "2\t?\t?\t\t\t730120\t0\t2000-01-01 00:00:00");
    EXPECT_EQ(rows[2], "3\t-1.25\t10000000000\tbob\t?\t?\t?\t?");
    EXPECT_EQ(cursor.getState(), 1);
    EXPECT_NE(log.messageText().find("2318"), std::string::npos);
    EXPECT_EQ(cursor.getRecordsFetched(), 3);
    EXPECT_EQ(cursor.getRecordsSkipped(), 0);
    const std::string q = "\"" + pdbSchema() + "\".\"" + table + "\"";
    // The statement selects the numeric fields first and the text fields after them, while the
    // listing above keeps the order of the section. The cursor therefore has to map result columns
    // back to fields.
    EXPECT_NE(
        log.trace().find("SELECT \"ID\", \"RATE\", DAYS (\"BORN\"), MIDNIGHT_SECONDS (\"AT\"), "
                         "\"AMT\", \"NAME\", \"NOTE\", \"TS\" FROM " +
                         q + "  FOR FETCH ONLY"),
        std::string::npos)
        << log.trace();
    // Rewind re-runs the statement on the same connection.
    EXPECT_EQ(cursor.rewind(), 0);
    int n = 0;
    while (cursor.getNextRecord())
        ++n;
    EXPECT_EQ(n, 3);
    cursor.close();
    // The size is asked for after close and must still be answered; it comes from a COUNT(*) on
    // the table.
    EXPECT_EQ(cursor.getInputSize(), 3);
    EXPECT_NE(log.trace().find("SELECT COUNT(*) FROM " + q), std::string::npos);
}

TEST_F(KernelDbInput, SelectionAndAllColumns) {
    PDbTestLog log;
    std::istringstream par(section("ZYRDB", "", std::string("numberOfColumns ") + kdColumns,
                                   "whereClause 1\n\"ID\" > 1\n"));
    short rc = 0;
    ZYRVantraDataCursorTS cursor(rc, par, "PEOPLE", ZYR_CT_MAIN);
    ASSERT_EQ(rc, 0) << log.messageText();
    std::vector<std::string> rows = readAll(&cursor);
    ASSERT_EQ(rows.size(), 2u);
    // The ID and its tab are enough to tell the rows apart.
    EXPECT_EQ(rows[0].substr(0, 2), "2\t");
    EXPECT_EQ(rows[1].substr(0, 2), "3\t");
    cursor.close();
    EXPECT_EQ(cursor.getInputSize(), 2);
    // The condition has to reach both the reading statement and the count; without it in the
    // count, the size above would be 3.
    EXPECT_EQ(log.traceCount(" WHERE (\"ID\" > 1 )"), 2) << log.trace();

    // With allcolumns the fields follow the table's own order and their types come from the column
    // types. Dates and times are then categorical, unlike in kdColumns, where the section asks for
    // numbers.
    std::istringstream all(section("ZYRDB", "", "allcolumns\n"));
    ZYRVantraDataCursorTS every(rc, all, "PEOPLE", ZYR_CT_MAIN);
    ASSERT_EQ(rc, 0) << log.messageText();
    const char* const names[] = {"ID", "AMT", "RATE", "NAME", "NOTE", "BORN", "AT", "TS"};
    const ZYR_FieldType types[] = {ZYR_FT_NUMERIC,     ZYR_FT_NUMERIC,     ZYR_FT_NUMERIC,
                                   ZYR_FT_CATEGORICAL, ZYR_FT_CATEGORICAL, ZYR_FT_CATEGORICAL,
                                   ZYR_FT_CATEGORICAL, ZYR_FT_CATEGORICAL};
    ZYRArray<ZYRField*>* fields = every.allFieldList();
    // Fatal, because the loop below indexes eight fields.
    ASSERT_EQ(fields->numberOfElements(), 8);
    for (int i = 0; i < 8; ++i) {
        EXPECT_STREQ(fields->get(i)->getName(), names[i]);
        EXPECT_EQ(fields->get(i)->getFieldType(), types[i]) << names[i];
    }
    EXPECT_EQ(readAll(&every).size(), 3u);
    every.close();
}

TEST_F(KernelDbInput, SectionErrors) {
    PDbTestLog log;
    struct Case {
        std::string text;
        // The number expected in the message log; 0 means that only the return code is checked.
        long message;
    };
    const Case cases[] = {
        {"dbname ZYRDB\nend-of-database-setting\ntable " + table + "\nnumberOfColumns 0\n", 2001},
        {section("ZYRDB", "", "numberOfColumns 0\n", "whereClause 2\n\n\"ID\" > 1\n"), 0},
        {"dbname ZYRDB\nend-of-database-setting\ntable NO_SUCH_PEOPLE\nendofVantrasettings\n",
         2305},
        {"dbname ZYRDB\ntable X\n", 2001},
    };
    for (const Case& c : cases) {
        std::istringstream par(c.text);
        short rc = 0;
        ZYRVantraDataCursorTS cursor(rc, par, "PEOPLE", ZYR_CT_MAIN);
        // A constructor has no return value, so a bad section shows only in rc. The cursor object
        // still exists and can be asked for its connection.
        EXPECT_EQ(rc, -2) << c.text;
        if (c.message != 0) {
            EXPECT_NE(log.messageText().find(std::to_string(c.message)), std::string::npos)
                << c.text << log.messageText();
        }
        // No connection is left open.
        EXPECT_EQ(cursor.getConnection() == nullptr ||
                      cursor.getConnection()->getConnectCount() == 0,
                  true);
    }
    // No columns is no error; the table's partitioning key joins as a field.
    std::istringstream none(section("ZYRDB", "", "numberOfColumns 0\n"));
    short rc = 0;
    ZYRVantraDataCursorTS cursor(rc, none, "PEOPLE", ZYR_CT_MAIN);
    EXPECT_EQ(rc, 0) << log.messageText();
    ASSERT_EQ(cursor.allFieldList()->numberOfElements(), 1);
    EXPECT_STREQ(cursor.allFieldList()->get(0)->getName(), "ID");
    EXPECT_GE(log.traceCount("Part Key field ID is NOT in input fields. It was added with TB "
                             "field type 0"),
              1)
        << log.trace();
}

TEST_F(KernelDbInput, EmptySelectionByRelease) {
    PDbTestLog log;
    const std::string cols = "numberOfColumns 1\nID\ncont single\n";
    {
        std::istringstream par(section("ZYRDB", "", cols, "whereClause 1\n\"ID\" > 99\n"));
        short rc = 0;
        ZYRVantraDataCursorTS cursor(rc, par, "PEOPLE", ZYR_CT_MAIN);
        ASSERT_EQ(rc, 0) << log.messageText();
        // On this database an empty selection is an error, and it shows at open: the constructor
        // has already succeeded. Close is still called after the failed open, and must bring the
        // connect count back to 0.
        EXPECT_EQ(cursor.open(), -2);
        EXPECT_NE(log.messageText().find("2320"), std::string::npos);
        cursor.close();
        EXPECT_EQ(cursor.getConnection()->getConnectCount(), 0);
    }
    {
        std::istringstream par(section("ZYRDBS1", "", cols, "whereClause 1\n\"ID\" > 99\n"));
        short rc = 0;
        ZYRVantraDataCursorTS cursor(rc, par, "PEOPLE", ZYR_CT_MAIN);
        ASSERT_EQ(rc, 0) << log.messageText();
        // The same selection on this database opens normally. The first fetch finds no record and
        // the cursor goes straight to the state that a full read ends in.
        EXPECT_EQ(cursor.open(), 0) << log.messageText();
        EXPECT_EQ(cursor.getNextRecord(), 0);
        EXPECT_EQ(cursor.getState(), 1);
        cursor.close();
    }
    {
        // The older release reads the same rows, through its short catalog forms.
        std::istringstream par(section("ZYRDBS1", "", std::string("numberOfColumns ") + kdColumns));
        short rc = 0;
        ZYRVantraDataCursorTS cursor(rc, par, "PEOPLE", ZYR_CT_MAIN);
        ASSERT_EQ(rc, 0) << log.messageText();
        std::vector<std::string> rows = readAll(&cursor);
        ASSERT_EQ(rows.size(), 3u) << log.messageText();
        EXPECT_EQ(rows[0], "1\t12.50\t0.5\tann\tfirst\t730119\t45015\t1999-12-31 12:30:15");
        cursor.close();
        EXPECT_NE(log.trace().find(" SELECT  TYPE    FROM SYSKOV.SYSTABLES   WHERE NAME    = '" +
                                   table + "'"),
                  std::string::npos);
    }
}

TEST_F(KernelDbInput, SharedConnectionsAndTheirEnd) {
    PDbTestLog log;
    const std::string pw = zyrtestPassword();
    ASSERT_FALSE(pw.empty());
    // The section takes the password in its encoded form. The encoded text is an array the caller
    // has to free, hence the array form of unique_ptr.
    std::unique_ptr<char[]> encoded(ZYRUNLS::encodeNLS(pw.c_str()));
    std::istringstream a("dbname ZYRDB\nuserid ZYRTEST\npassword " + std::string(encoded.get()) +
                         "\nend-of-database-setting\n");
    // The same database and user as in the first section, but in lower case and without a
    // password. It must still find the first description, while the section without a user gets
    // one of its own.
    std::istringstream b("dbname zyrdb\nuserid zyrtest\nend-of-database-setting\n");
    std::istringstream c("dbname ZYRDB\nend-of-database-setting\n");
    ZYRVantraDatabaseDescrTS *da = nullptr, *db2 = nullptr, *dc = nullptr;
    ASSERT_EQ(ZYRVantraDatabaseDescrTS::create(a, &da), 0);
    ASSERT_EQ(ZYRVantraDatabaseDescrTS::create(b, &db2), 0);
    ASSERT_EQ(ZYRVantraDatabaseDescrTS::create(c, &dc), 0);
    EXPECT_EQ(da, db2);
    EXPECT_NE(da, dc);
    EXPECT_EQ(da->getReferenceCount(), 2);
    // Connects are counted: after two of them, the first DbTerminate leaves the connection usable,
    // as the statement run in between shows, and only the second ends it.
    ASSERT_EQ(da->DbConnect(), 1) << log.messageText();
    ASSERT_EQ(da->DbConnect(), 1);
    // Taken while connected, because it is used after the last DbTerminate to show that the handle
    // is no longer valid.
    const long hdbc = da->getConnHandle();
    EXPECT_EQ(da->DbTerminate(), 1);
    char* stmt = new char[16];
    std::snprintf(stmt, 16, "SELECT 1");
    EXPECT_EQ(da->executeStmt(stmt), 1);
    EXPECT_EQ(da->DbTerminate(), 1);
    SQLHSTMT h = SQL_NULL_HSTMT;
    EXPECT_EQ(SQLAllocStmt(zyrpCliHandle(hdbc), &h), SQL_INVALID_HANDLE);
    // A dropped description still connected.
    ASSERT_EQ(dc->DbConnect(), 1);
    // Copied before the drop, which sets the pointer to null; the registry is then searched by
    // this key.
    const std::string key = dc->getKey();
    ZYRVantraDatabaseDescrTS::drop(dc);
    EXPECT_EQ(dc, nullptr);
    EXPECT_NE(log.trace().find("Connection is still open."), std::string::npos);
    EXPECT_EQ(ZYRVantraDatabaseDescrTS::registered(key.c_str()), nullptr);
    // The pointer is null by now, so this second drop must only leave a trace line.
    ZYRVantraDatabaseDescrTS::drop(dc);
    EXPECT_NE(log.trace().find("Multiple drop of same."), std::string::npos);
    // Both pointers refer to one description with a reference count of 2, so it takes one drop for
    // each create.
    ZYRVantraDatabaseDescrTS::drop(da);
    ZYRVantraDatabaseDescrTS::drop(db2);
    // The password, clear or encoded, is in no message, trace or last message.
    std::string last;
    for (const std::string& i : log.lastInserts())
        last += i + "\n";
    for (const std::string& file : {log.messageText(), log.trace(), last}) {
        EXPECT_EQ(file.find(pw), std::string::npos);
        EXPECT_EQ(file.find(encoded.get()), std::string::npos);
    }
}

// The leading datatype line lets the factory choose the cursor class. The cursor comes back
// through the reference parameter and belongs to the caller, who deletes it.
TEST_F(KernelDbInput, FactoryBuildsTheDatabaseCursor) {
    PDbTestLog log;
    std::istringstream par("datatype Vantra\n" +
                           section("ZYRDB", "", std::string("numberOfColumns ") + kdColumns));
    ZYRDataSourceInput* input = nullptr;
    short rc = ZYRDataCursorAux::createDataSourceInput2(par, "PEOPLE", input, ZYR_CT_AUXILIARY);
    ASSERT_EQ(rc, 0) << log.messageText();
    ASSERT_NE(input, nullptr);
    EXPECT_EQ(input->getInputType(), 3);
    EXPECT_EQ(input->getBaseTableType(), 2);
    EXPECT_EQ(readAll(input).size(), 3u);
    input->close();
    delete input;
}

// A TEXT value longer than the 32,700 characters the catalog gives such a
// column arrives cut, with a warning, and the rows after it are read.
TEST_F(KernelDbInput, ALongTextIsCutWithAWarning) {
    PDbTestLog log;
    const std::string t = pdbName("TEXT");
    db.tryRun("DROP TABLE " + pdbQualified(t));
    db.run("CREATE TABLE " + pdbQualified(t) + " (\"ID\" INTEGER NOT NULL, \"BODY\" TEXT)");
    // Only the first value is over the limit. The short ones after it show that neither the cut
    // nor its leftover text spills into later rows.
    db.run("INSERT INTO " + pdbQualified(t) +
           " VALUES (1, repeat('a', 40000)), (2, 'short'), (3, repeat('b', 100))");
    std::istringstream par("dbname ZYRDB\nend-of-database-setting\ntable " + t +
                           "\nnumberOfColumns 2\nID\ncont single\nBODY\ncat single\n"
                           "endofVantrasettings\n");
    short rc = 0;
    ZYRVantraDataCursorTS cursor(rc, par, "TEXT", ZYR_CT_MAIN);
    ASSERT_EQ(rc, 0) << log.messageText();
    std::vector<std::string> rows = readAll(&cursor);
    ASSERT_EQ(rows.size(), 3u) << log.messageText();
    EXPECT_EQ(rows[0], "1\t" + std::string(32700, 'a'));
    EXPECT_EQ(rows[1], "2\tshort");
    EXPECT_EQ(rows[2], "3\t" + std::string(100, 'b'));
    // 01004 is the SQLSTATE for string data truncated on the right. The prefix check also makes
    // sure that it was logged as a warning.
    bool warned = false;
    for (const std::string& m : log.messages())
        warned = warned || (m.rfind("2303 (W)", 0) == 0 && m.find("01004") != std::string::npos);
    EXPECT_TRUE(warned) << log.messageText();
    EXPECT_EQ(cursor.getState(), 1);
    cursor.close();
    // TearDown drops only the fixture's own table.
    db.tryRun("DROP TABLE " + pdbQualified(t));
}

// A section without a user keys its connection by the login of the real
// user; a process whose real user has no password entry gets 222.
TEST(KernelDbIdentity, AnUnknownRealUserIsRefused) {
    // Only a privileged process may change to an arbitrary user.
    if (geteuid() != 0)
        GTEST_SKIP() << "needs root to run as a user without a password entry";
    // Searches upward for the first uid without a password entry.
    uid_t uid = 61000;
    while (getpwuid(uid) != nullptr)
        ++uid;
    char dir[] = "/tmp/zyrkdidXXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    // mkdtemp makes a directory that only its owner can enter, but the child has to write its
    // message file there as another user.
    ASSERT_EQ(chmod(dir, 0777), 0);
    const std::string msg = std::string(dir) + "/msg";
    // The catalogue where that user reaches it, wherever the build tree lies.
    const std::string catalogue = std::string(dir) + "/zyr.cat";
    std::error_code failed;
    std::filesystem::copy_file(ZYRMsg::pcvMessageCatalogue, catalogue, failed);
    ASSERT_FALSE(failed) << ZYRMsg::pcvMessageCatalogue << ": " << failed.message();
    ASSERT_EQ(chmod(catalogue.c_str(), 0644), 0);
    // Root cannot take back a setuid, so the change happens in a child and the parent keeps the
    // rights it needs to clean up.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The catalogue is set up from the copy before the change of user, and the message log is
        // started after it, so messages are written as the unknown user.
        setenv("ZYR_BIN_DIR", dir, 1);
        ZYRMsg::setupZYRMsg();
        if (setuid(uid) != 0)
            _exit(3);
        ZYRMsg::init(nullptr, msg.c_str(), "", 0, "");
        std::istringstream par("dbname ZYRDB\nend-of-database-setting\n");
        ZYRVantraDatabaseDescrTS* descr = nullptr;
        const short rc = ZYRVantraDatabaseDescrTS::create(par, &descr);
        // The child leaves by _exit so that it neither goes on with the test run nor runs the
        // parent's exit handlers. Code 3 means that setuid failed, 4 that create did not refuse
        // the section.
        _exit(rc == -2 && descr == nullptr ? 0 : 4);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // A failure prints the raw wait status, which on Linux holds the exit code times 256: 768 for
    // code 3, 1024 for code 4.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    const std::string text = PDbTestLog::read(msg);
    EXPECT_EQ(text.rfind("222 ", 0), 0u) << text;
    EXPECT_NE(text.find("Vantra user unknown"), std::string::npos) << text;
    // The files go first, because rmdir removes only an empty directory.
    std::remove(msg.c_str());
    std::remove(catalogue.c_str());
    rmdir(dir);
}
