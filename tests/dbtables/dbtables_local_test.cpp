// Relational tables against the Vantra stand-in, without a server: the
// catalog queries over the call-level layer, the checking constructor, the
// input and output sections with the SQL condition, the mining-base text,
// local connections, the refresh after ALTER TABLE, and the pseudo handles
// of server mode on a platform that needs no server.
#include "api/core/ZYRBase.h"
#include "api/core/ZYRCliException.h"
#include "api/core/ZYRException.h"
#include "api/core/ZYROFStream.h"
#include "api/data/ZYRDataTable.h"
#include "api/data/ZYRVantraTable.h"
#include "kernel/base/ZYRUNLS.h"

#include "tests/vantra/VantraTestDb.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// Reads the number of the exception the library left in the static ZYRBase::pcvException, or 0
// when none is set. The pointer is shared by the whole process, so the tests ask for the number
// directly after the failing call, before another failure can replace it.
long number() {
    ZYR_ExceptionType type;
    long n = 0;
    if (ZYRBase::pcvException == nullptr)
        return 0;
    ZYRBase::pcvException->get(type, n);
    return n;
}

// Gives the info text of that same exception, for example "ZYRTEST.sales" after number 1286 or
// "ZYRDB" after 1288. The text stays empty without an exception.
std::string insert() {
    std::string text;
    if (ZYRBase::pcvException != nullptr)
        ZYRBase::pcvException->getInfo(text);
    return text;
}

// The cast gives null both for a missing exception and for one that is not a ZYRCliException, so
// either case ends as the empty string.
std::string sqlState() {
    auto* cli = dynamic_cast<ZYRCliException*>(ZYRBase::pcvException);
    return cli != nullptr ? cli->getSqlState() : "";
}

std::string password() {
    return vantraPassword();
}

// Doubles each apostrophe and encloses the value, so O'Brien becomes 'O''Brien'. Numbers are
// quoted as well and left to the database to convert; an empty field becomes an empty string, not
// NULL.
std::string quoteValue(const std::string& v) {
    std::string out = "'";
    for (char c : v) {
        out += c;
        if (c == '\'')
            out += '\'';
    }
    return out + "'";
}

// The output of a shell pipeline (the awk counts of the fixture).
std::string command(const std::string& cmd) {
    std::string out;
    FILE* p = popen(cmd.c_str(), "r");
    if (p == nullptr)
        return out;
    char buf[256];
    // A read takes at most 255 characters, so a longer line arrives in pieces that the appends
    // join again.
    while (fgets(buf, sizeof buf, p) != nullptr)
        out += buf;
    // The exit status is dropped, so a caller learns of a failing command only from its text, or
    // from the lack of it.
    pclose(p);
    // Trailing newlines and blanks go, so that the output of wc -l compares equal to a COUNT(*)
    // cell. Tabs and leading blanks stay.
    while (!out.empty() && (out.back() == '\n' || out.back() == ' '))
        out.pop_back();
    return out;
}

// Builds SALES and its domain anew for each test and drops them afterwards. The member db is the
// test's own connection, separate from those the library opens, so a change made through it must
// be committed before a library call can see it.
class DbTables : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure in SetUp keeps the test body from running, but TearDown still runs; its
        // drops ignore errors for that reason too.
        ASSERT_TRUE(loadEnvironment()) << "the cluster is not running";
        // Some tests change the host name, the platform and this variable, all of them
        // process-wide. Resetting them here starts each test in local mode on platform 6, whatever
        // the test before it left.
        unsetenv("ZYR_CLI_USED");
        ZYRBase::cvHostName.clear();
        ZYRBase::cvPlatform = 6;
        ZYRBase::cvVantraUserId = "ZYRTEST";
        ZYRBase::cvVantraPassword = password();
        ASSERT_TRUE(db.connect("ZYRDB").ok());
        // Removes what an aborted run may have left, since the CREATE statements below fail on
        // existing names.
        drop();
        run("CREATE DOMAIN \"ZYRTEST\".\"DOMI\" AS INTEGER");
        run("CREATE TABLE \"ZYRTEST\".\"SALES\" (\"A\" INTEGER, \"B\" DOUBLE PRECISION, \"C\" "
            "VARCHAR(10), \"D\" DATE, \"E\" DECIMAL(9,2), \"F\" SMALLINT, \"J\" CHAR(4), \"K\" "
            "TIMESTAMP, \"L\" REAL, \"M\" BIGINT, \"G\" TEXT, \"H\" BOOLEAN, \"I\" "
            "\"ZYRTEST\".\"DOMI\")");
        std::ifstream csv(DBTABLES_CSV);
        std::string line;
        while (std::getline(csv, line)) {
            // The split knows no quoting: a comma inside a field would make two values, and an
            // empty field at the end of a line would be lost. The CSV must contain neither.
            std::stringstream fields(line);
            std::string v, values;
            while (std::getline(fields, v, ','))
                values += (values.empty() ? "" : ", ") + quoteValue(v);
            run("INSERT INTO \"ZYRTEST\".\"SALES\" VALUES (" + values + ")");
        }
        ASSERT_TRUE(db.commit().ok());
    }
    void TearDown() override {
        drop();
        db.commit();
        ZYRException::clear(ZYRBase::pcvException);
    }
    void drop() {
        db.exec("DROP TABLE \"ZYRTEST\".\"SALES\"");
        db.commit();
        db.exec("DROP DOMAIN \"ZYRTEST\".\"DOMI\"");
        db.commit();
    }
    // The ASSERT leaves only this helper, not its caller: the failure is recorded and the calling
    // test goes on with its next statement. Committing is left to the caller.
    void run(const std::string& sql) {
        VantraResult r = db.exec(sql);
        ASSERT_TRUE(r.ok()) << sql << ": " << r.message;
    }

    VantraTestConnection db;
};

TEST_F(DbTables, CatalogQueriesAndTheCheckingConstructor) {
    long henv = 0, hdbc = 0;
    ASSERT_EQ(ZYRVantraTable::initializeVantra(&henv, &hdbc), 0);
    ASSERT_EQ(ZYRVantraTable::connectVantraDatabase(henv, hdbc, "ZYRDB", "", ""), 0);
    ZYRDataFieldSet fields;
    // The trace goes to standard output, so it is captured. Debug mode is on for the one call and
    // off again before rc is asserted, so that a failure cannot leave it on for later tests.
    testing::internal::CaptureStdout();
    ZYRBase::cvDebugMode = 1;
    const short rc = ZYRVantraTable::getVantraColumns(henv, hdbc, "ZYRTEST", "SALES", fields);
    ZYRBase::cvDebugMode = 0;
    const std::string traced = testing::internal::GetCapturedStdout();
    ASSERT_EQ(rc, 0);
    EXPECT_NE(traced.find("API field type set to UNDEFINDED, "), std::string::npos);
    // A null in stored means that the stored type is not compared for that column.
    struct Expected {
        const char* name;
        int type;
        const char* stored;
    };
    const Expected expected[] = {{"A", 4, "INTEGER"}, {"B", 1, nullptr}, {"C", 0, nullptr},
                                 {"D", 0, nullptr},   {"E", 1, nullptr}, {"F", 4, nullptr},
                                 {"G", 3, nullptr},   {"H", 3, nullptr}, {"I", 4, "INTEGER"},
                                 {"J", 0, "CHAR"},    {"K", 0, nullptr}, {"L", 1, nullptr},
                                 {"M", 4, "BIGINT"}};
    // The equal size together with the lookup of each name makes the comparison exact: 13 columns
    // expected, none missing and none extra.
    ASSERT_EQ(fields.size(), std::size(expected));
    for (const Expected& e : expected) {
        // The count must be asserted before the subscript is used, because operator[] would insert
        // a null pointer for a missing name and the next line would follow it.
        ASSERT_EQ(fields.count(e.name), 1u) << e.name;
        EXPECT_EQ(fields[e.name]->getFieldType(), e.type) << e.name;
        if (e.stored != nullptr) {
            EXPECT_EQ(fields[e.name]->getVantraDataType(), e.stored) << e.name;
        }
    }
    // The field objects belong to the caller of getVantraColumns, and the set does not free the
    // pointers it holds.
    for (auto& f : fields)
        delete f.second;

    std::vector<std::string> tables;
    ASSERT_EQ(ZYRVantraTable::getVantraTables(henv, hdbc, "ZYRTEST", tables), 0);
    EXPECT_NE(std::find(tables.begin(), tables.end(), "SALES"), tables.end());
    std::vector<std::string> schemas;
    ASSERT_EQ(ZYRVantraTable::getVantraSchemas(henv, hdbc, schemas), 0);
    EXPECT_NE(std::find(schemas.begin(), schemas.end(), "ZYRTEST"), schemas.end());
    std::set<std::string> names;
    // An empty schema drops the creator filter; blanks keep it (no row).
    EXPECT_EQ(ZYRVantraTable::getVantraColumns(henv, hdbc, "", "SALES", names), 0);
    EXPECT_EQ(names.count("A"), 1u);
    EXPECT_EQ(ZYRVantraTable::getVantraColumns(henv, hdbc, "   ", "SALES", names), -2);
    EXPECT_EQ(number(), 1285);
    std::set<std::string> databases;
    ASSERT_EQ(ZYRVantraTable::getVantraDatabases(henv, databases), 0);
    for (const char* dsn : {"ZYRDB", "ZYRDBPX12", "ZYRDBORV", "ZYRDBPG"})
        EXPECT_EQ(databases.count(dsn), 1u) << dsn;
    EXPECT_EQ(ZYRVantraTable::disconnectVantraDatabase(hdbc), 0);
    EXPECT_EQ(ZYRVantraTable::terminateVantra(henv, hdbc), 0);
    // Back at 0, the use count shows that the one initialize above was matched by its terminate.
    EXPECT_EQ(ZYRVantraTable::environmentUses(), 0);

    // This constructor looks the table up by itself, without handles from the caller, and reports
    // through its first argument.
    short crc = 0;
    ZYRVantraTable table(crc, "ZYRDB", "ZYRTEST", "SALES", "", "");
    ASSERT_EQ(crc, 0);
    std::set<std::string> fieldNames;
    ASSERT_EQ(table.getFieldNames(fieldNames), 0);
    // Of the 13 columns 11 are listed: G and H, the two of type 3, are left out of the names.
    EXPECT_EQ(fieldNames,
              (std::set<std::string>{"A", "B", "C", "D", "E", "F", "I", "J", "K", "L", "M"}));
    // Names are compared with their case, so "sales" does not find SALES. The object still exists
    // after the failed check, and asking it for its field names fails with a number of its own.
    ZYRVantraTable lower(crc, "ZYRDB", "ZYRTEST", "sales", "", "");
    EXPECT_EQ(crc, -1);
    EXPECT_EQ(number(), 1286);
    EXPECT_EQ(insert(), "ZYRTEST.sales");
    EXPECT_EQ(lower.getFieldNames(fieldNames), -1);
    EXPECT_EQ(number(), 1284);
    // The parameter text holds one name per line, as in "schema ZYRTEST", so a name with a newline
    // in it would break up that format; it is refused with 1017.
    ZYRVantraTable broken(crc, "ZYRDB", "ZYR\nTEST", "SALES", "", "");
    EXPECT_EQ(crc, -1);
    EXPECT_EQ(number(), 1017);
}

// Tests the condition in two ways: as text against a literal, and by running it in the database
// and comparing the count with one that awk takes from the CSV.
TEST_F(DbTables, InputSectionAndWhereClause) {
    short rc = 0;
    ZYRVantraTable table(rc, "ZYRDB", "ZYRTEST", "SALES", "", "");
    ASSERT_EQ(rc, 0);
    short s = 0;
    // The selections of an inner list are joined by AND and the lists themselves by OR, which
    // gives (A = 1 and B > 2) or C = O'Brien.
    ZYRSelections selections{
        {ZYRAtomicSelection(s, 1, "=", "A", ZYRAtomicSelection::encode(1.0)),
         ZYRAtomicSelection(s, 1, ">", "B", ZYRAtomicSelection::encode(2.0))},
        {ZYRAtomicSelection(s, 1, "=", "C", ZYRAtomicSelection::encode(std::string("O'Brien")))}};
    std::ostringstream os;
    ZYRException* exc = nullptr;
    ASSERT_EQ(table.writeStaticTableParameters(os, {"A", "B", "C"}, selections, {}, "", 0, 0, exc),
              0);
    const std::string text = os.str();
    // No parentheses are needed, because AND binds tighter than OR in SQL. The encoded 1.0 and 2.0
    // appear as 1 and 2, and the apostrophe is doubled.
    const std::string condition = "\"A\" = 1 AND \"B\" > 2 OR \"C\" = 'O''Brien'";
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    EXPECT_EQ(text.rfind("datatype Vantra\ndbname ZYRDB\nuserid ZYRTEST\npassword ", 0), 0u)
        << text;
    EXPECT_NE(
        text.find("\nend-of-database-setting\nschema ZYRTEST\ntable SALES\nnumberOfColumns 3\n"),
        std::string::npos);
    EXPECT_NE(text.find("\nwhereClause 1\n" + condition + "\n"), std::string::npos) << text;
    // Writing the condition empties the caller's selections: what the database filters is not left
    // for a second filter.
    EXPECT_TRUE(selections.empty());
    // The 9 is the length of "password " with its blank; the value runs from there to the end of
    // the line.
    const size_t at = text.find("password ") + 9;
    const std::string encoded = text.substr(at, text.find('\n', at) - at);
    char* decoded = ZYRUNLS::decodeNLS(encoded.c_str());
    ASSERT_NE(decoded, nullptr);
    EXPECT_EQ(std::string(decoded), password());
    // The decoded text is an array owned by the caller.
    delete[] decoded;

    VantraResult count = db.exec("SELECT COUNT(*) FROM \"ZYRTEST\".\"SALES\" WHERE " + condition);
    ASSERT_TRUE(count.ok()) << count.message;
    // The sequence '\'' closes the shell's quote, adds an apostrophe and opens the quote again, so
    // awk compares the third field with O'Brien.
    const std::string expected =
        command(std::string("awk -F, '($1==1 && $2>2) || $3==\"O'\\''Brien\"' ") + DBTABLES_CSV +
                " | wc -l");
    ASSERT_EQ(count.rows.size(), 1u);
    EXPECT_EQ(count.rows[0][0], expected);

    // A value that is no number cannot be made, but an older base may hold
    // one: it writes no condition and keeps the filter, which refuses it.
    EXPECT_EQ(ZYRAtomicSelection(s, 1, "=", "A", " num 1;DROP").getRc(), -2);
    // Loading does not apply the check that the constructor just failed. The first line holds the
    // sign, the predicate and the number of operands, and the two operands follow on lines of
    // their own.
    std::istringstream older("1 = 2\nA\n num 1;DROP\n");
    ZYRAtomicSelection* loaded = nullptr;
    ASSERT_EQ(ZYRAtomicSelection::load(older, loaded), 0);
    // The set holds a copy, so the loaded object can be deleted at once.
    ZYRSelections bad{{*loaded}};
    delete loaded;
    std::ostringstream none;
    // Leaving the selection out of the SQL is not an error: the call returns 0, writes nothing,
    // and the selection stays in the set for the filter.
    ASSERT_EQ(table.writeWhereClause(bad, none), 0);
    EXPECT_EQ(none.str(), "");
    EXPECT_EQ(bad.size(), 1u);

    std::string sql;
    // The decimal comma takes effect on platform 2 but not on platform 6: with the same setting "
    // cont 3.5" becomes 3,5 first and 3.5 after the switch.
    ZYRBase::cvPlatform = 2;
    ZYRVantraTable::setDecimalComma(1);
    EXPECT_TRUE(table.vantraArg(" cont 3.5", sql));
    EXPECT_EQ(sql, "3,5");
    ZYRBase::cvPlatform = 6;
    EXPECT_TRUE(table.vantraArg(" cont 3.5", sql));
    EXPECT_EQ(sql, "3.5");
    // The setting is static, so it would otherwise carry over into later tests.
    ZYRVantraTable::setDecimalComma(0);

    std::ostringstream all;
    // With no columns named and a 1 before exc, the text says allcolumns in place of a column
    // count and a list.
    ASSERT_EQ(table.writeStaticTableParameters(all, {}, {}, {}, "", 0, 1, exc), 0);
    EXPECT_NE(all.str().find("table SALES\nallcolumns\n"), std::string::npos);
    EXPECT_EQ(all.str().find("numberOfColumns"), std::string::npos);

    std::ostringstream out;
    ASSERT_EQ(table.writeOutputParameters(out, "out.par", exc), 0);
    EXPECT_EQ(out.str().rfind("datatype Vantra\noutput-parameter-file out.par\ndbname ZYRDB\n", 0),
              0u);
    EXPECT_NE(
        out.str().find("schema ZYRTEST\ntable SALES\noutput-append-data 0\nendofVantrasettings\n"),
        std::string::npos);
}

TEST_F(DbTables, ParameterFileIsOwnerOnly) {
    short rc = 0;
    ZYRVantraTable table(rc, "ZYRDB", "ZYRTEST", "SALES", "", "");
    ASSERT_EQ(rc, 0);
    char dir[] = "/tmp/zyrreltabXXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    const std::string name = std::string(dir) + "/run.par";
    // Under this mask a file created with the usual 0666 would end up as 0644, so the 0600 found
    // below must come from the stream, opened with 1 as its last argument. The mask belongs to the
    // process and is put back after the block.
    const mode_t old = umask(022);
    ZYRException* exc = nullptr;
    {
        ZYROFStream out(name, "", ZYR_OPEN_OUTPUT, exc, 1);
        ASSERT_EQ(exc, nullptr);
        ASSERT_EQ(table.writeStaticTableParameters(out, {}, {}, {}, "", 0, 0, exc), 0);
        // Closing explicitly lets a late write error show in exc before the file is examined.
        out.close(exc);
        ASSERT_EQ(exc, nullptr);
    }
    umask(old);
    struct stat st;
    ASSERT_EQ(stat(name.c_str(), &st), 0);
    // The mask 0777 removes the file-type bits that st_mode also carries.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    std::ifstream in(name);
    std::string first;
    std::getline(in, first);
    EXPECT_EQ(first, "datatype Vantra");
    unlink(name.c_str());
    rmdir(dir);
}

TEST_F(DbTables, MiningBaseTextRoundTrip) {
    short rc = 0;
    ZYRVantraTable table(rc, "ZYRDB", "ZYRTEST", "SALES", "", "");
    ASSERT_EQ(rc, 0);
    std::ostringstream os;
    ASSERT_EQ(table.save(os, nullptr), 0);
    // The extra line shows where load stops: reading too far would swallow it, and stopping early
    // would leave a line of the table in its place.
    os << "SENTINEL\n";
    std::istringstream is(os.str());
    std::string kind;
    // save writes the kind as the first line, but load starts behind it, so the caller has to
    // consume that line.
    std::getline(is, kind);
    EXPECT_EQ(kind, "2");
    ZYRVantraTable* loaded = nullptr;
    ASSERT_EQ(ZYRVantraTable::load(is, nullptr, loaded, 0), 0);
    std::string sentinel;
    std::getline(is, sentinel);
    EXPECT_EQ(sentinel, "SENTINEL");
    ASSERT_NE(loaded, nullptr);
    EXPECT_TRUE(*loaded == table);
    EXPECT_EQ(loaded->getFields().size(), table.getFields().size());
    EXPECT_EQ(loaded->getField("J")->getVantraDataType(), "CHAR");
    std::ostringstream again;
    loaded->save(again, nullptr);
    again << "SENTINEL\n";
    // Comparing the two texts also catches differences that the equality operator might not look
    // at.
    EXPECT_EQ(again.str(), os.str());
    delete loaded;

    // Tables compare by their names as a tuple.
    ZYRDataFieldSet none;
    // Joined with a dot, both would read S.T.U; compared part by part they differ. The table b
    // sorts first because "S" is a prefix of "S.T".
    ZYRVantraTable a(rc, "D", "S.T", "U", none), b(rc, "D", "S", "T.U", none);
    EXPECT_FALSE(a == b);
    EXPECT_TRUE(b < a);
}

TEST_F(DbTables, LocalConnections) {
    long e1 = 0, c1 = 0, e2 = 0, c2 = 0;
    // Both calls get the same environment handle, and the use count goes to 2; it returns to 0
    // only after two terminates.
    ASSERT_EQ(ZYRVantraTable::initializeVantra(&e1, &c1), 0);
    ASSERT_EQ(ZYRVantraTable::initializeVantra(&e2, &c2), 0);
    EXPECT_EQ(e1, e2);
    EXPECT_EQ(ZYRVantraTable::environmentUses(), 2);
    // A stored pair replaces an empty password, also with a user id given.
    ZYRBase::cvVantraPassword = "wrong";
    ZYRBase::addVantraServerUser(ZYRVantraServerUserPair("ZYRDB", "ZYRTEST", password()));
    // The connect succeeds although "nobody" is no stored user and the static password is wrong,
    // so it was the stored pair for ZYRDB that was used.
    EXPECT_EQ(ZYRVantraTable::connectVantraDatabase(e1, c1, "ZYRDB", "nobody", ""), 0);
    EXPECT_EQ(ZYRVantraTable::disconnectVantraDatabase(c1), 0);
    // A password that is given is taken as it is, even though a stored pair for this user exists.
    EXPECT_EQ(ZYRVantraTable::connectVantraDatabase(e2, c2, "ZYRDB", "ZYRTEST", "wrong"), -2);
    EXPECT_EQ(number(), 2303);
    EXPECT_EQ(sqlState(), "08001");
    int flag = -1;
    // The return value tells whether the question could be asked, the flag gives the answer: 0 for
    // ZYRDB here, 1 for the unknown name below. Starting from -1 proves that the call wrote it.
    EXPECT_EQ(ZYRVantraTable::queryDatabase(e2, c2, "ZYRDB", flag), 0);
    EXPECT_EQ(flag, 0);
    EXPECT_EQ(ZYRVantraTable::terminateVantra(e1, c1), 0);
    EXPECT_EQ(ZYRVantraTable::terminateVantra(e2, c2), 0);
    EXPECT_EQ(ZYRVantraTable::environmentUses(), 0);
    EXPECT_EQ(ZYRVantraTable::queryDatabase("NOSUCHDSN", flag), 0);
    EXPECT_EQ(flag, 1);

    // ZYR_CLI_USED, even empty, keeps local mode with a host set.
    ZYRBase::cvHostName = "elsewhere";
    setenv("ZYR_CLI_USED", "", 1);
    EXPECT_TRUE(ZYRVantraTable::localMode());
    unsetenv("ZYR_CLI_USED");
    EXPECT_FALSE(ZYRVantraTable::localMode());
    ZYRBase::cvHostName.clear();

    // The value is copied before the variable is removed, since the pointer from getenv may not
    // survive the change.
    const std::string instance = std::getenv("VANTRAINSTANCE");
    unsetenv("VANTRAINSTANCE");
    EXPECT_EQ(ZYRVantraTable::initializeVantra(&e1, &c1), -2);
    EXPECT_EQ(number(), 1283);
    setenv("VANTRAINSTANCE", instance.c_str(), 1);
    // The stored pairs are static too; one left behind would supply a password in later tests.
    ZYRBase::cvVantraServerUser.clear();
}

TEST_F(DbTables, SupportChecks) {
    int answer = -1;
    EXPECT_EQ(ZYRVantraTable::supportsTablespaces("ZYRDB", answer), 0);
    EXPECT_EQ(answer, 1);
    // With a field set in place of user id and password the constructor takes the table as given,
    // so the tables below need no catalog lookup.
    ZYRDataFieldSet none;
    short rc = 0;
    ZYRVantraTable px(rc, "ZYRDBPX12", "ZYRTEST", "SALES", none);
    ASSERT_EQ(rc, 0);
    EXPECT_EQ(px.supportsTablespaces(answer), 0);
    EXPECT_EQ(answer, 0);
    // A setting the database does not support returns 1, while a malformed name, as further down,
    // returns -1.
    EXPECT_EQ(px.setTablespace("x"), 1);
    EXPECT_EQ(number(), 1294);
    ZYRVantraTable orv(rc, "ZYRDBORV", "ZYRTEST", "SALES", none);
    EXPECT_EQ(orv.supportsOrvanDatabase(answer), 0);
    EXPECT_EQ(answer, 1);
    EXPECT_EQ(orv.setOrvanDatabase("archive"), 0);
    // The empty name is accepted but changes nothing: the name read back is still ARCHIVE, the
    // first one in upper case. The table space below behaves differently.
    EXPECT_EQ(orv.setOrvanDatabase(""), 0);
    std::string name;
    orv.getOrvanDatabase(name);
    EXPECT_EQ(name, "ARCHIVE");
    EXPECT_EQ(orv.setOrvanDatabase("a\nb"), -1);
    EXPECT_EQ(number(), 1017);
    ZYRVantraTable plain(rc, "ZYRDB", "ZYRTEST", "SALES", none);
    EXPECT_EQ(plain.setOrvanDatabase("archive"), 1);
    EXPECT_EQ(number(), 1288);
    EXPECT_EQ(insert(), "ZYRDB");
    // Platform 6 clears the table space with an empty name.
    EXPECT_EQ(plain.setTablespace("history"), 0);
    EXPECT_EQ(plain.setTablespace(""), 0);
    // name still holds ARCHIVE from above, so finding it empty proves that the getter wrote it.
    plain.getTablespace(name);
    EXPECT_EQ(name, "");
    // In server mode platform 3 answers without a request.
    ZYRBase::cvHostName = "server";
    ZYRBase::cvPlatform = 3;
    answer = -1;
    EXPECT_EQ(ZYRVantraTable::supportsTablespaces("ZYRDB", answer), 0);
    EXPECT_EQ(answer, 0);
    ZYRBase::cvHostName.clear();
    ZYRBase::cvPlatform = 6;
    EXPECT_EQ(ZYRVantraTable::environmentUses(), 0);
}

TEST_F(DbTables, DiagnosticsWithoutData) {
    long henv = 0, hdbc = 0;
    ASSERT_EQ(ZYRVantraTable::initializeVantra(&henv, &hdbc), 0);
    ASSERT_EQ(ZYRVantraTable::connectVantraDatabase(henv, hdbc, "ZYRDB", "", ""), 0);
    // No call has failed on these handles, so there is no diagnostic to fetch. The given code -2
    // comes back unchanged, with 1282 as the number.
    EXPECT_EQ(ZYRVantraTable::handleVantraError(henv, hdbc, 0, -2), -2);
    EXPECT_EQ(number(), 1282);
    EXPECT_EQ(ZYRVantraTable::disconnectVantraDatabase(hdbc), 0);
    EXPECT_EQ(ZYRVantraTable::terminateVantra(henv, hdbc), 0);
}

TEST_F(DbTables, RefreshKeepsSettings) {
    short rc = 0;
    ZYRVantraTable table(rc, "ZYRDB", "ZYRTEST", "SALES", "", "");
    ASSERT_EQ(rc, 0);
    // Gives A a setting made by the user, 7 buckets up to 70, which must survive the refresh while
    // the stored type changes from INTEGER to BIGINT.
    ASSERT_EQ(table.getField("A")->setNbOfBuckets(7, 0, 70, 0), 0);
    run("ALTER TABLE \"ZYRTEST\".\"SALES\" ADD COLUMN \"N\" INTEGER");
    run("ALTER TABLE \"ZYRTEST\".\"SALES\" DROP COLUMN \"C\"");
    run("ALTER TABLE \"ZYRTEST\".\"SALES\" ALTER COLUMN \"A\" TYPE BIGINT");
    // The refresh reads the catalog over another connection and would not see uncommitted changes.
    ASSERT_TRUE(db.commit().ok());
    ASSERT_EQ(table.refresh("", ""), 0);
    long count = 0;
    double low = 0, high = 0;
    ZYR_WidthUnit unit = 0;
    ASSERT_NE(table.getField("A"), nullptr);
    table.getField("A")->getNbOfBuckets(count, low, high, unit);
    EXPECT_EQ(count, 7);
    EXPECT_EQ(high, 70);
    EXPECT_EQ(table.getField("A")->getVantraDataType(), "BIGINT");
    ASSERT_NE(table.getField("N"), nullptr);
    EXPECT_EQ(table.getField("N")->getFieldType(), 4);
    EXPECT_EQ(table.getField("C"), nullptr);
    // A field of type 3 is kept in the table, although getFieldNames does not list such fields.
    ASSERT_NE(table.getField("G"), nullptr);
    EXPECT_EQ(table.getField("G")->getFieldType(), 3);

    const size_t before = table.getFields().size();
    run("DROP TABLE \"ZYRTEST\".\"SALES\"");
    ASSERT_TRUE(db.commit().ok());
    EXPECT_EQ(table.refresh("", ""), -2);
    EXPECT_EQ(number(), 1285);
    // A refresh that finds no columns fails before it touches the fields, so the object stays
    // usable as it was.
    EXPECT_EQ(table.getFields().size(), before);
    EXPECT_EQ(ZYRVantraTable::environmentUses(), 0);
}

TEST_F(DbTables, PseudoHandlesOfServerMode) {
    // Platform 2 answers connects without a server request.
    ZYRBase::cvHostName = "server";
    ZYRBase::cvPlatform = 2;
    long e = 0, h1 = 0, h2 = 0, h3 = 0;
    ASSERT_EQ(ZYRVantraTable::initializeVantra(&e, &h1), 0);
    EXPECT_EQ(e, 1);
    EXPECT_EQ(h1, 1);
    ASSERT_EQ(ZYRVantraTable::connectVantraDatabase(e, h1, "ARCHIVE", "", ""), 0);
    ASSERT_EQ(ZYRVantraTable::initializeVantra(&e, &h2), 0);
    EXPECT_EQ(h2, 2);
    ASSERT_EQ(ZYRVantraTable::connectVantraDatabase(e, h2, "REPORTS", "", ""), 0);
    ASSERT_EQ(ZYRVantraTable::disconnectVantraDatabase(h1), 0);
    // Position 1 is free again, yet the new handle is 3, because position 2 is still connected.
    ASSERT_EQ(ZYRVantraTable::initializeVantra(&e, &h3), 0);
    EXPECT_EQ(h3, 3);
    ZYRVantraTable::terminateVantra(e, h3);
    ASSERT_EQ(ZYRVantraTable::disconnectVantraDatabase(h2), 0);
    // With h3 terminated and h2 disconnected no position is in use, and the numbering starts again
    // at 1.
    ASSERT_EQ(ZYRVantraTable::initializeVantra(&e, &h1), 0);
    EXPECT_EQ(h1, 1);
    // Two initializes before their connects get their own positions.
    ASSERT_EQ(ZYRVantraTable::initializeVantra(&e, &h2), 0);
    EXPECT_EQ(h2, 2);
    // Connecting in the reverse order shows that the handle chooses the position, not the order of
    // the connects.
    ASSERT_EQ(ZYRVantraTable::connectVantraDatabase(e, h2, "REPORTS", "", ""), 0);
    ASSERT_EQ(ZYRVantraTable::connectVantraDatabase(e, h1, "ARCHIVE", "", ""), 0);
    EXPECT_EQ(ZYRVantraTable::disconnectVantraDatabase(99), -2);
    EXPECT_EQ(number(), 1281);
    EXPECT_EQ(ZYRVantraTable::disconnectVantraDatabase(h1), 0);
    // A handle that was closed is refused just like 99, which was never given out.
    EXPECT_EQ(ZYRVantraTable::disconnectVantraDatabase(h1), -2);
    EXPECT_EQ(ZYRVantraTable::disconnectVantraDatabase(h2), 0);
    ZYRBase::cvPlatform = 6;
    ZYRBase::cvHostName.clear();
}

} // namespace

TEST_F(DbTables, SchemaWithAQuote) {
    const std::string psql =
        "'" + std::string(std::getenv("ZYR_SOURCE_DIR")) + "/scripts/vantra-db' psql -q -c ";
    auto superuser = [&](const std::string& sql) {
        // Turns each apostrophe into '\'' so that the statement, itself in single quotes, passes
        // the shell unchanged. Error output is merged in, because the text is all that command()
        // returns.
        return command(psql + "'" + std::regex_replace(sql, std::regex("'"), "'\\''") + "' 2>&1");
    };
    superuser("DROP SCHEMA IF EXISTS \"O'R\" CASCADE");
    // With -q a successful statement prints nothing, so the empty string means success.
    ASSERT_EQ(superuser("CREATE SCHEMA \"O'R\" AUTHORIZATION \"ZYRTEST\""), "");
    ASSERT_EQ(superuser("CREATE TABLE \"O'R\".\"T'2\" (\"X\" INTEGER, \"Y\" CHAR(2))"), "");
    long henv = 0, hdbc = 0;
    ASSERT_EQ(ZYRVantraTable::initializeVantra(&henv, &hdbc), 0);
    ASSERT_EQ(ZYRVantraTable::connectVantraDatabase(henv, hdbc, "ZYRDB", "", ""), 0);
    std::vector<std::string> tables;
    EXPECT_EQ(ZYRVantraTable::getVantraTables(henv, hdbc, "O'R", tables), 0);
    EXPECT_EQ(tables, std::vector<std::string>{"T'2"});
    EXPECT_EQ(ZYRVantraTable::disconnectVantraDatabase(hdbc), 0);
    EXPECT_EQ(ZYRVantraTable::terminateVantra(henv, hdbc), 0);
    short rc = 0;
    ZYRVantraTable table(rc, "ZYRDB", "O'R", "T'2", "", "");
    EXPECT_EQ(rc, 0);
    std::set<std::string> names;
    EXPECT_EQ(table.getFieldNames(names), 0);
    EXPECT_EQ(names, (std::set<std::string>{"X", "Y"}));
    superuser("DROP SCHEMA \"O'R\" CASCADE");
}

// The data-source part of a table over SALES, read by the kernel's database
// cursor, lists exactly the rows the database selects; a kernel run into a
// table writes the output-parameter file that loads as that table.
TEST_F(DbTables, TheKernelReadsAndWritesTheTable) {
    short rc = 0;
    ZYRVantraTable table(rc, "ZYRDB", "ZYRTEST", "SALES", "", "");
    ASSERT_EQ(rc, 0);
    ZYRDataTable data(rc, &table, {});
    ASSERT_EQ(rc, 0);
    short s = 0;
    ZYRSelections selections{
        {ZYRAtomicSelection(s, 1, "=", "A", ZYRAtomicSelection::encode(1.0)),
         ZYRAtomicSelection(s, 1, ">", "B", ZYRAtomicSelection::encode(2.0))},
        {ZYRAtomicSelection(s, 1, "=", "C", ZYRAtomicSelection::encode(std::string("O'Brien")))}};
    char dir[] = "/tmp/zyrreltabXXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    const std::string work = dir;
    const std::string outPar = work + "/out.par";
    ZYRDataFieldSet none;
    // SALES_COPY does not exist yet; the object merely names the table that the kernel run is to
    // create.
    ZYRVantraTable target(rc, "ZYRDB", "ZYRTEST", "SALES_COPY", none);
    ASSERT_EQ(rc, 0);
    db.exec("DROP TABLE \"ZYRTEST\".\"SALES_COPY\"");
    db.commit();
    {
        // The pieces must come in this order: the three zero counts, the data source T with its
        // table text, then the output section. The block ends before the kernel starts, so that
        // the stream is flushed and closed by then.
        std::ofstream src(work + "/t.src");
        src << "value-mappings 0\ndiscretizations 0\nname-mappings 0\ndata-source\nT\n";
        ASSERT_EQ(data.writeDataTableParameters(src, {"A", "B", "C"}, selections,
                                                {{"A", 1}, {"B", 1}}, "", 0, "", 0),
                  0);
        std::ostringstream output;
        ZYRException* exc = nullptr;
        ASSERT_EQ(target.writeOutputParameters(output, outPar, exc), 0);
        src << "output\nOUT\n" << output.str();
    }
    const std::string bin = std::getenv("ZYR_BIN_DIR");
    // The kernel's own output is discarded and cat runs whatever its exit status, so a failed run
    // shows as a missing or wrong listing.
    const std::string listed =
        command(bin + "/zyrk_cat -o " + work + "/t.lst -msg " + work + "/m -last " + work + "/l " +
                work + "/t.src >/dev/null 2>&1; cat " + work + "/t.lst");
    // Here the condition is written by hand with parentheses, independent of the one the library
    // generates. The ORDER BY matches the two sort fields passed above.
    VantraResult want = db.exec(
        "SELECT \"A\", \"B\", \"C\" FROM \"ZYRTEST\".\"SALES\" WHERE (\"A\" = 1 AND \"B\" > 2) "
        "OR \"C\" = 'O''Brien' ORDER BY \"A\" ASC, \"B\" ASC");
    ASSERT_TRUE(want.ok()) << want.message;
    // Guards against a comparison of two empty lists.
    ASSERT_EQ(want.rows.size(), 3u);
    std::string expected;
    // Columns are joined by tabs and rows by newlines, with none at the end because command()
    // strips it from the listing.
    for (const auto& row : want.rows)
        expected += (expected.empty() ? "" : "\n") + row[0] + "\t" + row[1] + "\t" + row[2];
    EXPECT_EQ(listed, expected) << listed;

    // The kernel's description of the table it wrote: the check ints are 0.
    std::ifstream in(outPar);
    ASSERT_TRUE(in.good());
    // Its frame: a length, the output's name and the table kind, then the
    // table's text.
    std::string length, name, kind;
    std::getline(in, length);
    std::getline(in, name);
    std::getline(in, kind);
    EXPECT_EQ(name, "OUT");
    EXPECT_EQ(kind, "2");
    ZYRVantraTable* loaded = nullptr;
    EXPECT_GE(ZYRVantraTable::load(in, nullptr, loaded, 1), 0);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->getTableName(), "SALES_COPY");
    std::set<std::string> names;
    EXPECT_EQ(loaded->getFieldNames(names), 0);
    EXPECT_EQ(names, (std::set<std::string>{"A", "B", "C"}));
    EXPECT_EQ(loaded->getField("A")->getVantraDataType(), "INTEGER");
    std::ostringstream text;
    EXPECT_EQ(loaded->save(text, nullptr), 0);
    EXPECT_NE(text.str().find("\n0\n0\n0\n0\n0\n0\n"), std::string::npos) << text.str();
    delete loaded;
    // The fixture knows only SALES and its domain, so this table has to be dropped here.
    db.exec("DROP TABLE \"ZYRTEST\".\"SALES_COPY\"");
    db.commit();
    std::filesystem::remove_all(work);
}
