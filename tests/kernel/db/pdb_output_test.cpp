// The output side of the database managers on the Vantra stand-in: the SQL
// connection on every data source, the connection block, column
// definitions from the catalog and from described queries, output tables
// with their options and unit of work, index creation and copy, and the
// failures in the middle of a replacement or an index copy.
#include "kernel/base/ZYRSqlText.h"
#include "kernel/base/ZYRUNLS.h"
#include "kernel/db/ZYRPDbFerronVersion5.h"
#include "kernel/db/ZYRPDbFerronVersion52.h"
#include "kernel/db/ZYRPDbFerronVersion6.h"
#include "kernel/db/ZYRPDbOrvan.h"
#include "kernel/db/ZYRPDbPXVersion11.h"
#include "kernel/db/ZYRPDbPXVersion12.h"
#include "kernel/db/ZYRPDbQuillet.h"
#include "kernel/db/ZYRPDbSVSVersion1.h"
#include "kernel/db/ZYRPDbSVSVersion2.h"
#include "kernel/db/ZYRPSqlConnection.h"

#include "tests/kernel/db/pdb_db_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The statements that executeSql traced, in order.
std::vector<std::string> statements(const PDbTestLog& log) {
    // Walks the trace text of the log and cuts out what lies between each statement mark and the
    // commit flag line after it. Tests compare the result with exact statement lists or look at
    // back() for the latest statement.
    std::vector<std::string> out;
    const std::string t = log.trace();
    const std::string mark = "  SQL statement = ";
    // The search goes on from p + 1, so the same mark is not found twice; statements come out in
    // the order they were traced, duplicates included.
    for (std::size_t p = t.find(mark); p != std::string::npos; p = t.find(mark, p + 1)) {
        std::size_t b = p + mark.size();
        // Ends at the commit flag line and not at the first line break, so a statement that holds
        // line breaks itself stays whole.
        std::size_t e = t.find("\n  Commit flag", b);
        // Without an end mark e is npos and e - b is still a huge count, so substr takes the rest
        // of the trace.
        out.push_back(t.substr(b, e - b));
    }
    return out;
}

// Rows of a query without the last line break.
std::string trimmed(const VantraResult& r) {
    // Only line breaks at the very end go. Those between rows stay, so a result of two rows can be
    // compared as "A 1\nB 0".
    std::string s = r.text();
    while (!s.empty() && s.back() == '\n')
        s.pop_back();
    return s;
}

// Only the DDL among them (no SAVEPOINT or session statements).
std::vector<std::string> ddl(const PDbTestLog& log) {
    // Filters by prefix: rfind(x, 0) can only match at position 0, so a statement that merely
    // contains SAVEPOINT further on is kept. The order of the remaining statements is unchanged,
    // which lets tests check that a drop comes before its create.
    std::vector<std::string> out;
    for (const std::string& s : statements(log))
        if (s.rfind("SAVEPOINT", 0) != 0 && s.rfind("RELEASE", 0) != 0 && s.rfind("SET ", 0) != 0)
            out.push_back(s);
    return out;
}

// Takes the first line of the file named by the environment variable, without its line break. An
// unset variable or an unreadable file gives an empty string, so the caller has to check for that
// before using the result.
std::string zyrtestPassword() {
    const char* file = std::getenv("ZYR_VANTRA_PWFILE");
    std::ifstream in(file != nullptr ? file : "");
    std::string pw;
    std::getline(in, pw);
    return pw;
}

// The name stays plain while the definition carries it quoted, followed by the type text: "A" and
// "INTEGER" give the definition "A" INTEGER with the quotes. The other fields keep the values of a
// new record.
ZYRPColumnInfo columnOf(const std::string& name, const std::string& definition) {
    ZYRPColumnInfo c;
    c.name = name;
    c.definition = asSQLIdentifier(name) + " " + definition;
    return c;
}

// Every test works through the one connection db, whose handles are also passed to the managers
// under test. Statements run by db and by such a manager therefore share a unit of work, while
// visible() looks on from outside it.
class PDbOutput : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure in SetUp keeps the test body from running, so the tests can use the
        // handles of db without checking them.
        ASSERT_TRUE(db.open("ZYRDB")) << "the cluster is not running";
        schema = pdbSchema();
    }
    // Drops a table or view of the test's own, whatever it is.
    void drop(const std::string& name) {
        // The name may belong to a table or to a view, so both statements are sent. IF EXISTS
        // covers a name that is not there, but not one that belongs to the other kind of object,
        // hence tryRun.
        db.tryRun("DROP VIEW IF EXISTS " + pdbQualified(name));
        db.tryRun("DROP TABLE IF EXISTS " + pdbQualified(name) + " CASCADE");
    }
    // Whether a second connection sees the table.
    bool visible(const std::string& name) {
        // The second connection cannot see uncommitted work of the first, so true means that the
        // table was committed.
        PDbConnection other;
        EXPECT_TRUE(other.open("ZYRDB"));
        // Only base tables are counted. A view left under the same name gives 0, which the
        // replacement tests rely on when a create over a view is undone.
        return trimmed(other.query("SELECT COUNT(*) FROM \"information_schema\".\"tables\" WHERE "
                                   "\"table_schema\" = '" +
                                   schema + "' AND \"table_name\" = '" + name +
                                   "' AND \"table_type\" = 'BASE TABLE'")) == "1";
    }
    // Managers built on henv() and hdbc() of this connection need it to stay open for as long as
    // they are used.
    PDbConnection db;
    std::string schema;
};

} // namespace

TEST_F(PDbOutput, ConnectionsSelectTheirManager) {
    // The flags t to cad stand in the order of the checks in the loop: table spaces, databases,
    // partitioning, the two not-logged-initially flags, unified support, clustered index, column
    // name length, parallelism and commit after drop. A value added here has to go into the same
    // place in each row.
    struct Case {
        const char* dsn;
        const char* traceText;
        int t, d, p, nli, anli, uf, ci;
        long mcl, par;
        int cad;
    } cases[] = {
        {"ZYRDB", "Constructing an (UVX,SUN,NT) Version 6 Ferron server object.", 1, 0, 1, 1, 1, 1,
         1, 30, 1, 0},
        {"ZYRDBF52", "Constructing an (UVX,SUN,NT) Version 5.2 Ferron server object.", 1, 0, 1, 1,
         1, 0, 1, 18, 1, 0},
        {"ZYRDBF5", "Constructing an (UVX,SUN,NT) Version 5 Ferron server object.", 1, 0, 1, 1, 0,
         0, 0, 18, 1, 0},
        {"ZYRDBS2", "Constructing a Version 2 Tessel Server DB object.", 1, 0, 0, 0, 0, 1, 0, 18, 0,
         0},
        {"ZYRDBS1", "Constructing a Version 1 Tessel Server DB object.", 0, 0, 0, 0, 0, 0, 0, 18, 0,
         0},
        {"ZYRDBPX11", "Constructing a Vantra PX V1.1 object.", 0, 0, 1, 0, 0, 0, 0, 18, 1, 0},
        {"ZYRDBPX12", "Constructing a Vantra PX V1.2 object.", 0, 0, 1, 1, 0, 0, 0, 18, 1, 0},
        {"ZYRDBORV", "Constructing an Orvan dbms.", 1, 1, 1, 0, 0, 0, 0, 18, 0, 1},
    };
    for (const Case& c : cases) {
        PDbTestLog log(1);
        ZYRPConnectionInfo info;
        info.serverName = c.dsn;
        // Starting at 9 shows that the constructor really wrote the 0; with an initial 0 an
        // untouched rc would pass.
        short rc = 9;
        ZYRPSqlConnection con(rc, info);
        ASSERT_EQ(rc, 0) << c.dsn << log.messageText();
        ASSERT_NE(con.getManager(), nullptr);
        EXPECT_NE(log.trace().find(c.traceText), std::string::npos) << c.dsn;
        EXPECT_EQ(con.supportsTablespaces(), c.t) << c.dsn;
        EXPECT_EQ(con.supportsDatabases(), c.d) << c.dsn;
        EXPECT_EQ(con.supportsPartitioning(), c.p) << c.dsn;
        EXPECT_EQ(con.supportsNLI(), c.nli) << c.dsn;
        EXPECT_EQ(con.supportsActivateNLI(), c.anli) << c.dsn;
        EXPECT_EQ(con.supportsUnifed(), c.uf) << c.dsn;
        EXPECT_EQ(con.supportsClusteredIndex(), c.ci) << c.dsn;
        EXPECT_EQ(con.getMaxColumnNameLen(), c.mcl) << c.dsn;
        EXPECT_EQ(con.isParallelDb(), c.par) << c.dsn;
        EXPECT_EQ(con.requiresCommitAfterDrop(), c.cad) << c.dsn;
        // The same column of the table serves both questions. Only the ZYRDBORV row has 1 there,
        // so that connection is the one that needs the commit and the table space drop.
        EXPECT_EQ(con.requiresTbSpaceDropForPartTableDrop(), c.cad) << c.dsn;
        if (std::string(c.dsn) == "ZYRDBORV") {
            EXPECT_NE(log.trace().find("Vantra parallelism enabled."), std::string::npos);
        }
        if (std::string(c.dsn) == "ZYRDB") {
            EXPECT_NE(log.trace().find("Name    = Vantra/Unix\n  Version = 06.01.0000"),
                      std::string::npos);
            // A second look-up only copies the names.
            ZYRPProduct product;
            // Kept so that the comparison after initProductInfo can show that the manager object
            // was not replaced by a second one.
            const ZYRPDbManager* before = con.getManager();
            EXPECT_EQ(con.initProductInfo(&product), 0);
            EXPECT_EQ(product.name, "Vantra/Unix");
            EXPECT_EQ(product.version, "06.01.0000");
            EXPECT_EQ(con.getManager(), before);
            // The handle values differ from run to run, so the expected text is put together from
            // the connection itself.
            EXPECT_EQ(con.asDebugInfo(), "ZYRPSqlConnection:  Server name = ZYRDB, SQLHENV = " +
                                             std::to_string(con.getHENV()) +
                                             ", SQLHDBC = " + std::to_string(con.getHDBC()));
        }
    }
    PDbTestLog log(0);
    ZYRPConnectionInfo pg;
    pg.serverName = "ZYRDBPG";
    short rc = 0;
    // A server that matches none of the managers is turned down in the constructor: rc becomes -2,
    // message 4798 has the product name as its first insert, and no manager is set. Callers must
    // test rc before they use getManager().
    ZYRPSqlConnection con(rc, pg);
    EXPECT_EQ(rc, -2);
    ASSERT_EQ(log.numbers().back(), 4798);
    EXPECT_EQ(log.lastInserts().at(0), "PostgreSQL");
    EXPECT_FALSE(log.lastInserts().at(1).empty());
    EXPECT_EQ(con.getManager(), nullptr);
    // A Quillet manager constructed by hand.
    ZYRPDbQuillet q(db.henv(), db.hdbc());
    // Built directly on the handles of the fixture, with no look-up of the product. The length 28
    // differs from both 18 and 30 in the cases above, so it must come from this manager class.
    EXPECT_EQ(q.getMaxColumnNameLen(), 28);
}

TEST_F(PDbOutput, ConnectionBlocksConnect) {
    const std::string table = pdbName("T");
    drop(table);
    // The table has to exist for the connections opened below, since the first one writes to it
    // and db then counts the rows.
    db.run("CREATE TABLE " + pdbQualified(table) + " (\"ID\" INTEGER)");
    const std::string password = zyrtestPassword();
    ASSERT_FALSE(password.empty());
    // One log spans all the blocks, so the search for the password at the end covers every
    // connect, the failing ones included.
    PDbTestLog log(1);
    {
        // In these blocks the first line equals the number of lines that follow: 1 gives the data
        // source alone, 2 adds the user and 3 adds the encoded password.
        std::istringstream in("1\nZYRDB\n");
        short rc = 9;
        ZYRPSqlConnection con(rc, in);
        ASSERT_EQ(rc, 0);
        // The constructor only takes the block in; connecting is a separate step with its own
        // return code. The block without a password below shows the difference: rc is 0 there and
        // connect() gives -2.
        ASSERT_EQ(con.connect(), 0) << log.messageText();
        std::string user;
        EXPECT_EQ(con.getCurrentUser(user), 0);
        // With no user in the block the connection runs under the user whose name is also the
        // schema of the tests.
        EXPECT_EQ(user, schema);
        // Work that was not committed is undone when the connection ends.
        EXPECT_EQ(con.executeSql("INSERT INTO " + pdbQualified(table) + " VALUES (1)", 0), 0);
    }
    // The connection object has left its scope by now. Its insert ran with commit flag 0, so the
    // count seen from db must be 0.
    EXPECT_EQ(trimmed(db.query("SELECT COUNT(*) FROM " + pdbQualified(table))), "0");
    {
        std::istringstream in("2\nZYRDB\nZYRTEST\n");
        short rc = 9;
        ZYRPSqlConnection con(rc, in);
        ASSERT_EQ(rc, 0);
        EXPECT_EQ(con.connect(), -2);
        // The insert names the missing item, so a user can tell what the block lacks.
        EXPECT_EQ(log.lastInserts().at(0), "password");
    }
    {
        // The block carries the password in the form that encodeNLS produces, not as plain text.
        // The returned array belongs to the caller, and unique_ptr<char[]> releases it with
        // delete[].
        std::unique_ptr<char[]> stored(ZYRUNLS::encodeNLS(password.c_str()));
        std::istringstream in("3\nZYRDB\nZYRTEST\n" + std::string(stored.get()) + "\n");
        short rc = 9;
        ZYRPSqlConnection con(rc, in);
        ASSERT_EQ(rc, 0);
        ASSERT_EQ(con.connect(), 0) << log.messageText();
        std::string user;
        con.getCurrentUser(user);
        EXPECT_EQ(user, "ZYRTEST");
    }
    {
        // A failed connect leaves its handles to the destructor.
        std::unique_ptr<char[]> wrong(ZYRUNLS::encodeNLS("wrong"));
        std::istringstream in("3\nZYRDB\nZYRTEST\n" + std::string(wrong.get()) + "\n");
        short rc = 9;
        ZYRPSqlConnection con(rc, in);
        EXPECT_LT(con.connect(), 0);
        EXPECT_NE(con.getHDBC(), 0);
    }
    // Tracing is on here, so neither the trace nor the messages may show the plain password that
    // the third block connected with.
    EXPECT_EQ(log.trace().find(password), std::string::npos);
    EXPECT_EQ(log.messageText().find(password), std::string::npos);
    drop(table);
}

TEST_F(PDbOutput, ColumnDefinitionsFromTheCatalog) {
    PDbTestLog log(1);
    const std::string m = pdbName("M"), m1 = pdbName("M1"), e = pdbName("E"), o = pdbName("O");
    // The schema name of the test is part of this name, so runs under different schemas do not
    // drop each other's type.
    const std::string fin = "PDB_FIN_" + schema;
    std::string file = "/tmp/pdbfinXXXXXX";
    // mkstemp replaces the X characters in place and so needs a writable buffer. The descriptor is
    // closed at once because the file is opened again by name.
    int fd = mkstemp(file.data());
    ASSERT_GE(fd, 0);
    close(fd);
    // The unnamed stream ends with this statement, which flushes and closes the file before psql
    // reads it. The drop comes first so that a schema left by an interrupted run does not make the
    // create fail. The new schema belongs to the system user running the test.
    std::ofstream(file) << "SET client_min_messages = warning;\nDROP SCHEMA IF EXISTS \"" << fin
                        << "\" CASCADE;\nCREATE SCHEMA \"" << fin << "\" AUTHORIZATION \""
                        << getpwuid(geteuid())->pw_name << "\";\n";
    ASSERT_EQ(pdbVantraDb("psql -f - < " + file), 0);
    for (const std::string& t : {m, m1, e, o})
        drop(t);
    // A domain plays the part of a user-defined type: the catalog gives its own name and schema as
    // well as the DECIMAL(9,2) beneath it.
    db.run("CREATE DOMAIN \"" + fin + "\".\"MONEY\" AS DECIMAL(9,2)");
    db.run("CREATE TABLE " + pdbQualified(m) +
           " (\"A\" INTEGER NOT NULL, \"B\" VARCHAR(20), \"C\" DOUBLE PRECISION, \"D\" TEXT, "
           "\"P\" DECIMAL(10,2), \"R\" REAL, \"M\" \"" +
           fin + "\".\"MONEY\")");
    // The same table without R and M. It is read through two other managers, which are both
    // expected to give the five definitions in s1Defs.
    db.run("CREATE TABLE " + pdbQualified(m1) +
           " (\"A\" INTEGER NOT NULL, \"B\" VARCHAR(20), \"C\" DOUBLE PRECISION, \"D\" TEXT, "
           "\"P\" DECIMAL(10,2))");
    // PostgreSQL accepts a table without columns; it serves for the case where the table exists
    // but there is nothing to define.
    db.run("CREATE TABLE " + pdbQualified(e) + " ()");

    auto definitions = [](const std::vector<ZYRPColumnInfo>& cols) {
        std::vector<std::string> out;
        for (const ZYRPColumnInfo& c : cols)
            out.push_back(c.definition);
        return out;
    };
    ZYRPDbFerronVersion6 f6(db.henv(), db.hdbc());
    std::vector<ZYRPColumnInfo> cols;
    ASSERT_EQ(f6.getColumnDefs(cols, m, schema, 0), 0) << log.messageText();
    // The definitions use the words of the manager and not those of the CREATE TABLE: DOUBLE
    // PRECISION comes back as DOUBLE and TEXT as LONG VARCHAR. A nullable column gets no clause,
    // and the user-defined type is written with its schema.
    EXPECT_EQ(definitions(cols), (std::vector<std::string>{
                                     "\"A\" INTEGER NOT NULL", "\"B\" VARCHAR(20)", "\"C\" DOUBLE",
                                     "\"D\" LONG VARCHAR", "\"P\" DECIMAL(10, 2)", "\"R\" REAL",
                                     "\"M\" \"" + fin + "\".\"MONEY\""}));
    ASSERT_EQ(cols.size(), 7u);
    // For numeric types length is not the storage size in bytes: INTEGER reports 10 and DOUBLE
    // reports 15.
    EXPECT_EQ(cols[0].length, 10);
    EXPECT_EQ(cols[2].length, 15);
    EXPECT_EQ(cols[4].isNumeric, 1);
    EXPECT_EQ(cols[4].scale, 2);
    EXPECT_EQ(cols[6].udtName, "MONEY");
    EXPECT_EQ(cols[6].udtSchema, fin);
    // Beside the type's own name the record keeps the facts of the base type, so DECIMAL(9,2)
    // shows up as ZYRP_DECIMAL with length 9 and scale 2.
    EXPECT_EQ(cols[6].dataType, ZYRP_DECIMAL);
    EXPECT_EQ(cols[6].length, 9);
    EXPECT_EQ(cols[6].scale, 2);

    // Differs from the list above in the word for column C: FLOAT here, DOUBLE for version 6.
    const std::vector<std::string> s1Defs = {"\"A\" INTEGER NOT NULL", "\"B\" VARCHAR(20)",
                                             "\"C\" FLOAT", "\"D\" LONG VARCHAR",
                                             "\"P\" DECIMAL(10, 2)"};
    {
        PDbConnection s1con;
        ASSERT_TRUE(s1con.open("ZYRDBS1"));
        ZYRPDbSVSVersion1 s1(s1con.henv(), s1con.hdbc());
        // The vector still holds the seven columns from the earlier call. An exact match with five
        // definitions shows that the call replaces the contents and does not append.
        ASSERT_EQ(s1.getColumnDefs(cols, m1, schema, 0), 0) << log.messageText();
        EXPECT_EQ(definitions(cols), s1Defs);
    }
    ZYRPDbQuillet quillet(db.henv(), db.hdbc());
    ASSERT_EQ(quillet.getColumnDefs(cols, m1, schema, 0), 0) << log.messageText();
    EXPECT_EQ(definitions(cols), s1Defs);

    // One column, missing ones, a table of no columns, the names.
    ZYRPColumnInfo one;
    EXPECT_EQ(f6.getColumnDef(one, "P", m, "", 0), 0);
    EXPECT_EQ(one.definition, "\"P\" DECIMAL(10, 2)");
    EXPECT_EQ(f6.getColumnDef(one, "P", pdbName("NONE"), schema, 0), -2);
    EXPECT_EQ(log.numbers().back(), 4792);
    // The table exists but the column does not, which gets a number of its own, 4773, unlike the
    // 4792 for a missing table.
    EXPECT_EQ(f6.getColumnDef(one, "Z", m, schema, 0), -2);
    EXPECT_EQ(log.numbers().back(), 4773);
    // An existing table without columns is reported with 4792, just like a missing one, so that
    // number alone does not tell the two apart.
    EXPECT_EQ(f6.getColumnDefs(cols, e, schema, 0), -2);
    EXPECT_EQ(log.numbers().back(), 4792);
    std::vector<std::string> names;
    EXPECT_EQ(f6.getColumnNames(names, m, schema, 0), 0);
    EXPECT_EQ(names, (std::vector<std::string>{"A", "B", "C", "D", "P", "R", "M"}));

    // The mainframe catalog.
    {
        PDbConnection orvCon;
        ASSERT_TRUE(orvCon.open("ZYRDBORV"));
        orvCon.run("CREATE TABLE " + pdbQualified(o) + " (\"T\" TIMESTAMP, \"D\" TEXT)");
        ZYRPDbOrvan orv(orvCon.henv(), orvCon.hdbc());
        ASSERT_EQ(orv.getColumnDefs(cols, o, schema, 0), 0) << log.messageText();
        EXPECT_EQ(definitions(cols),
                  (std::vector<std::string>{"\"T\" TIMESTAMP", "\"D\" LONG VARCHAR"}));
    }
    // The table goes before the schema below, because column M uses the type that lives there.
    for (const std::string& t : {m, m1, e, o})
        drop(t);
    // Opening the file again empties it, so this time psql gets only the drop and does not create
    // the schema anew.
    std::ofstream(file) << "SET client_min_messages = warning;\nDROP SCHEMA IF EXISTS \"" << fin
                        << "\" CASCADE;\n";
    pdbVantraDb("psql -f - < " + file);
    std::remove(file.c_str());
}

TEST_F(PDbOutput, DescribedResultColumns) {
    PDbTestLog log(1);
    const std::string m = pdbName("M"), copy = pdbName("COPY"), other = pdbName("OTHER");
    for (const std::string& t : {m, copy, other})
        drop(t);
    db.run("CREATE TABLE " + pdbQualified(m) +
           " (\"A\" INTEGER NOT NULL, \"B\" VARCHAR(20), \"C\" DOUBLE PRECISION, \"D\" TEXT, "
           "\"P\" DECIMAL(10,2), \"R\" REAL)");
    // The text of 40,000 characters is longer than the 32700 that is described for such a column
    // further down. Copying it shows whether the described size has turned into a limit of the new
    // table.
    db.run("INSERT INTO " + pdbQualified(m) + " VALUES (1, 'b', 1.5, repeat('x', 40000), 2.5, 1)");
    db.run("CREATE TABLE " + pdbQualified(other) + " (\"ID\" INTEGER)");
    ZYRPDbFerronVersion6 f6(db.henv(), db.hdbc());
    std::vector<ZYRPColumnInfo> cols;
    ASSERT_EQ(f6.getResultColumnDefs(cols, "SELECT * FROM " + pdbQualified(m), "", "", 0), 0)
        << log.messageText();
    ASSERT_EQ(cols.size(), 6u);
    // The definitions are pasted in unchanged, so this also proves that the server accepts each of
    // them as column text.
    std::string create = "CREATE TABLE " + pdbQualified(copy) + " (";
    for (std::size_t i = 0; i < cols.size(); ++i)
        create += (i == 0 ? "" : ", ") + cols[i].definition;
    db.run(create + ")");
    // A is the only column that refuses nulls. Its NO shows that the NOT NULL of the source
    // travels through the description into the copy.
    EXPECT_EQ(trimmed(db.query(
                  "SELECT \"data_type\", \"is_nullable\" FROM \"information_schema\".\"columns\" "
                  "WHERE \"table_schema\" = '" +
                  schema + "' AND \"table_name\" = '" + copy + "' ORDER BY \"ordinal_position\"")),
              "integer NO\ncharacter varying YES\ndouble precision YES\ntext YES\nnumeric "
              "YES\nreal YES");
    // The 40,000-character text fits the copy.
    db.run("INSERT INTO " + pdbQualified(copy) + " SELECT * FROM " + pdbQualified(m));
    EXPECT_EQ(trimmed(db.query("SELECT length(\"D\") FROM " + pdbQualified(copy))), "40000");

    ASSERT_EQ(f6.getResultColumnDefs(
                  cols, "SELECT \"B\" || 'x' AS \"E\", \"P\" * 2 AS \"F\" FROM " + pdbQualified(m),
                  "", "", 0),
              0);
    ASSERT_EQ(cols.size(), 2u);
    // Joining a VARCHAR with a literal gives plain text in PostgreSQL, and the product of a
    // DECIMAL(10,2) has no declared precision any more, hence LONG VARCHAR and DOUBLE. Only the
    // start is compared, so a clause after the type does not matter.
    EXPECT_EQ(cols[0].definition.rfind("\"E\" LONG VARCHAR", 0), 0u) << cols[0].definition;
    EXPECT_EQ(cols[1].definition.rfind("\"F\" DOUBLE", 0), 0u) << cols[1].definition;

    // A statement without a result set is no error: the return code is 0 and the vector is
    // emptied. The statement is only described and not run, as the single row 7 read at the end
    // confirms.
    EXPECT_EQ(f6.getResultColumnDefs(cols, "INSERT INTO " + pdbQualified(other) + " VALUES (1)", "",
                                     "", 0),
              0);
    EXPECT_TRUE(cols.empty());
    // A failing description loses nothing of the open unit of work.
    ASSERT_EQ(f6.executeSql("INSERT INTO " + pdbQualified(other) + " VALUES (7)", 0), 0);
    EXPECT_EQ(
        f6.getResultColumnDefs(cols, "SELECT * FROM " + pdbQualified(pdbName("NONE")), "", "", 0),
        -2);
    EXPECT_NE(log.messageText().find("2303 (E)"), std::string::npos);
    // 42P01 is the SQLSTATE of PostgreSQL for an undefined table, so the message passes on the
    // cause given by the server.
    EXPECT_NE(log.messageText().find("42P01"), std::string::npos);
    f6.doCommit();
    EXPECT_EQ(trimmed(db.query("SELECT \"ID\" FROM " + pdbQualified(other))), "7");

    // The layer describes text as the catalogs do; plain PostgreSQL as its driver.
    for (const char* dsn : {"ZYRDB", "ZYRDBPG"}) {
        PDbConnection con;
        ASSERT_TRUE(con.open(dsn));
        SQLHSTMT s = SQL_NULL_HSTMT;
        // Works on the CLI directly, past any manager, to check what the data source itself
        // describes.
        ASSERT_EQ(SQLAllocStmt(zyrpCliHandle(con.hdbc()), &s), SQL_SUCCESS);
        std::string q = "SELECT \"D\", \"B\" FROM " + pdbQualified(m);
        // The CLI takes a non-const pointer, so the query sits in a string variable. SQL_NTS makes
        // it read up to the terminating null. Preparing is enough for the description; nothing is
        // executed.
        ASSERT_EQ(SQLPrepare(s, reinterpret_cast<SQLCHAR*>(q.data()), SQL_NTS), SQL_SUCCESS);
        SQLSMALLINT type = 0, digits = 0, nullable = 0;
        SQLULEN size = 0;
        SQLCHAR name[64];
        ASSERT_TRUE(SQL_SUCCEEDED(
            SQLDescribeCol(s, 1, name, sizeof name, nullptr, &type, &size, &digits, &nullable)));
        // The data sources differ only in the type of the text column; its size of 32700 and the
        // whole description of B are the same on both.
        EXPECT_EQ(type, std::string(dsn) == "ZYRDB" ? SQL_LONGVARCHAR : SQL_VARCHAR) << dsn;
        EXPECT_EQ(size, 32700u) << dsn;
        ASSERT_TRUE(SQL_SUCCEEDED(
            SQLDescribeCol(s, 2, name, sizeof name, nullptr, &type, &size, &digits, &nullable)));
        EXPECT_EQ(type, SQL_VARCHAR) << dsn;
        EXPECT_EQ(size, 20u) << dsn;
        SQLFreeStmt(s, SQL_DROP);
    }
    for (const std::string& t : {m, copy, other})
        drop(t);
}

namespace {

// Written in the type words of the managers. The replacement test below checks what the server
// makes of them: integer, character varying, double precision and text.
const std::vector<ZYRPColumnInfo> fourColumns = {
    columnOf("A", "INTEGER NOT NULL"), columnOf("B", "VARCHAR(20)"), columnOf("C", "DOUBLE"),
    columnOf("D", "LONG VARCHAR")};

// createTable writes its findings, such as isPartitioned, back into the record. Tests therefore
// take a new one for a new call where old values could mislead, and change type to 'V' when they
// mean a view.
ZYRPTableInfo newTable(const std::string& name, const std::string& schema) {
    ZYRPTableInfo t;
    t.name = name;
    t.schema = schema;
    t.type = 'T';
    return t;
}

// Ferron 6 whose copied indexes carry an extra clause; with loseUnit, the
// server loses the unit of work (and its savepoints) before the index.
class ClauseF6 : public ZYRPDbFerronVersion6 {
public:
    // Takes the handles as the base class does and keeps the clause and the switch for the
    // override. The clause is passed by value and moved, so the caller's string may end before the
    // manager does.
    ClauseF6(long henv, long hdbc, std::string clause, bool loseUnit)
        : ZYRPDbFerronVersion6(henv, hdbc), ivClause(std::move(clause)), ivLoseUnit(loseUnit) {}
    // Called while the CREATE INDEX text is being put together. It returns 0, so preparation
    // counts as good and the failure comes only when the server executes the statement.
    short addCreateIndexInfo(const ZYRPTableInfo&, const ZYRPIndexInfo&,
                             std::string& sql) const override {
        // The rollback goes straight to the CLI and not through doRollback(). Everything done so
        // far in the unit of work is gone, and so is any savepoint that the manager might want to
        // return to after the failed index.
        if (ivLoseUnit)
            processSQLRETURN(
                ivHenv, ivHdbc,
                SQLTransact(zyrpCliHandle(ivHenv), zyrpCliHandle(ivHdbc), SQL_ROLLBACK), 0);
        sql += ivClause;
        return 0;
    }

private:
    std::string ivClause;
    bool ivLoseUnit;
};

} // namespace

TEST_F(PDbOutput, ReplaceIntoATableSpaceWithAKeyAndARemark) {
    const std::string t = pdbName("T");
    drop(t);
    db.run("CREATE TABLE " + pdbQualified(t) + " (\"X\" INTEGER)");
    // Four nodes are set before the create, and numberOfPartitions is expected to be 4 at the end.
    ASSERT_EQ(pdbVantraDb("nodes 0 1 2 3"), 0);
    PDbTestLog log(1);
    ZYRPDbFerronVersion6 f6(db.henv(), db.hdbc());
    ZYRPTableInfo table = newTable(t, schema);
    table.tablespace = "ZYRTS";
    ZYRPIndexInfo key;
    key.columns.push_back({"A", "ASC"});
    ZYRPTableSpaceInfo basedOn;
    // The key index is used only for its column list, which becomes the partitioning key. The last
    // argument asks for a commit, which the check through visible() depends on.
    ASSERT_EQ(f6.createTable(table, fourColumns, key, basedOn, ZYR_REPLACE_TABLE,
                             ZYR_PARTITIONING_KEY, "it's", 1),
              0)
        << log.messageText();
    const std::string q = pdbQualified(t);
    // The order matters: the old table must go before its name can be used again, and the remark
    // needs the new table. The quote in it's is doubled for the SQL literal, so the server stores
    // it's again, as the query on obj_description shows.
    EXPECT_EQ(ddl(log), (std::vector<std::string>{
                            "DROP TABLE " + q,
                            "CREATE TABLE " + q +
                                " (\"A\" INTEGER NOT NULL, \"B\" VARCHAR(20), \"C\" DOUBLE, "
                                "\"D\" LONG VARCHAR) IN \"ZYRTS\" PARTITIONING KEY(\"A\" ) NOT "
                                "LOGGED INITIALLY",
                            "COMMENT ON TABLE " + q + " IS 'it''s'"}));
    EXPECT_TRUE(visible(t));
    EXPECT_EQ(trimmed(db.query("SELECT \"data_type\" FROM \"information_schema\".\"columns\" WHERE "
                               "\"table_schema\" = '" +
                               schema + "' AND \"table_name\" = '" + t +
                               "' ORDER BY \"ordinal_position\"")),
              "integer\ncharacter varying\ndouble precision\ntext");
    EXPECT_EQ(trimmed(db.query("SELECT obj_description('" + q + "'::regclass, 'pg_class')")),
              "it's");
    // PARTKEYSEQ gives the place of a column within the partitioning key: A is first with 1, and
    // B, which is not part of it, has 0.
    EXPECT_EQ(trimmed(db.query(
                  "SELECT COLNAME, PARTKEYSEQ FROM SYSCAT.COLUMNS WHERE TABSCHEMA = '" + schema +
                  "' AND TABNAME = '" + t + "' AND COLNAME IN ('A', 'B') ORDER BY 1")),
              "A 1\nB 0");
    // These values were not set by the test; createTable filled them into the record passed by
    // reference.
    EXPECT_EQ(table.isPartitioned, 1);
    EXPECT_EQ(table.numberOfPartitions, 4);
    drop(t);
}

TEST_F(PDbOutput, OutputOptions) {
    for (const char* dsn : {"ZYRDB", "ZYRDBS1"}) {
        PDbConnection con;
        ASSERT_TRUE(con.open(dsn));
        // The same cases run through the base class pointer, so both managers have to follow one
        // set of rules for the options and may differ only in the clauses of the CREATE TABLE.
        std::unique_ptr<ZYRPDbManager> m;
        if (std::string(dsn) == "ZYRDB")
            m = std::make_unique<ZYRPDbFerronVersion6>(con.henv(), con.hdbc());
        else
            m = std::make_unique<ZYRPDbSVSVersion1>(con.henv(), con.hdbc());
        const std::string t = pdbName("T"), q = pdbQualified(t);
        const std::vector<ZYRPColumnInfo> cols = {columnOf("A", "INTEGER")};
        // Ferron 6 keeps a replaced table's table space and creates without logging.
        const bool f6 = std::string(dsn) == "ZYRDB";
        // Three expected texts are built from one. On ZYRDB a new table adds NOT LOGGED INITIALLY
        // and a replaced one also IN "ZYRTS"; on ZYRDBS1 all three are equal.
        const std::string created = "CREATE TABLE " + q + " (\"A\" INTEGER)";
        const std::string fresh = created + (f6 ? " NOT LOGGED INITIALLY" : "");
        const std::string inPlace = created + (f6 ? " IN \"ZYRTS\" NOT LOGGED INITIALLY" : "");
        const ZYRPIndexInfo noKey;
        const ZYRPTableSpaceInfo noSpace;
        // Works on a record of its own for each call and copies it out only when the caller passes
        // a pointer. The type can be given as 'V' to try the refusal for views.
        auto create = [&](ZYR_OutputOption option, char type, int commit, ZYRPTableInfo* out,
                          const std::string& remark) {
            ZYRPTableInfo table = newTable(t, schema);
            table.type = type;
            short rc = m->createTable(table, cols, noKey, noSpace, option, ZYR_NO_PARTITIONING_KEY,
                                      remark, commit);
            if (out != nullptr)
                *out = table;
            return rc;
        };
        // ZYR_CREATE_TABLE refuses a name in use, be it a table or a view. ZYR_REPLACE_TABLE drops
        // what is there with the statement for its kind. ZYR_APPEND_TO_TABLE leaves a table alone
        // but puts a new table in place of a view. A message of 0 means that none is checked.
        struct Case {
            const char* existing; // "", "table", "view"
            ZYR_OutputOption option;
            short rc;
            long message;
            std::vector<std::string> statements;
        } cases[] = {
            {"", ZYR_CREATE_TABLE, 0, 0, {fresh}},
            {"table", ZYR_CREATE_TABLE, -2, 4771, {}},
            {"view", ZYR_CREATE_TABLE, -2, 4771, {}},
            {"table", ZYR_REPLACE_TABLE, 0, 0, {"DROP TABLE " + q, inPlace}},
            {"view", ZYR_REPLACE_TABLE, 0, 0, {"DROP VIEW " + q, fresh}},
            {"view", ZYR_APPEND_TO_TABLE, 0, 0, {"DROP VIEW " + q, fresh}},
            {"table", ZYR_APPEND_TO_TABLE, 0, 0, {}},
        };
        for (const Case& c : cases) {
            // Most cases leave a table behind, so each one starts by clearing the name before it
            // builds its own starting state.
            drop(t);
            if (std::string(c.existing) == "table")
                con.run("CREATE TABLE " + q + " (\"Z\" INTEGER)");
            if (std::string(c.existing) == "view")
                con.run("CREATE VIEW " + q + " AS SELECT 1 AS \"Z\"");
            PDbTestLog log(1);
            ZYRPTableInfo out;
            EXPECT_EQ(create(c.option, 'T', 1, &out, ""), c.rc) << dsn << " " << c.existing;
            // The whole list is compared, so an unexpected extra statement fails the case too. For
            // the refused creates it must be empty, which shows that nothing was dropped first.
            EXPECT_EQ(ddl(log), c.statements) << dsn << " " << c.existing << " " << c.option;
            if (c.message != 0) {
                EXPECT_EQ(log.numbers().back(), c.message);
                EXPECT_EQ(log.lastInserts().at(0), q);
            }
            // No DDL runs in this case, yet the record must still tell the caller that the
            // existing table is not partitioned.
            if (c.option == ZYR_APPEND_TO_TABLE && std::string(c.existing) == "table") {
                EXPECT_EQ(out.isPartitioned, 0);
            }
            // The remark is empty in these cases, and an empty remark must not lead to a COMMENT
            // statement that would blank out an existing one.
            EXPECT_EQ(log.traceCount("COMMENT ON TABLE"), 0);
        }
        drop(t);
        {
            PDbTestLog log(1);
            // A view is no valid output target: the call ends with 4788 before any SQL is traced.
            EXPECT_EQ(create(ZYR_APPEND_TO_TABLE, 'V', 1, nullptr, ""), -2);
            EXPECT_EQ(log.numbers().back(), 4788);
            EXPECT_EQ(log.traceCount("SQL for"), 0);
            // Commit 0 leaves the table to the caller's unit of work.
            EXPECT_EQ(create(ZYR_CREATE_TABLE, 'T', 0, nullptr, "r"), 0);
            EXPECT_FALSE(visible(t));
            // The open unit of work belongs to con, which the manager shares, so the rollback
            // takes back the table and its remark together.
            m->doRollback();
            EXPECT_FALSE(visible(t));
        }
    }
}

TEST_F(PDbOutput, TableSpacesAndNotLoggedInitially) {
    const std::string t = pdbName("T");
    drop(t);
    PDbTestLog log(1);
    ZYRPDbFerronVersion6 f6(db.henv(), db.hdbc());
    ZYRPTableInfo table = newTable(t, schema);
    table.tablespace = "NOSUCH";
    const std::vector<ZYRPColumnInfo> cols = {columnOf("A", "INTEGER")};
    // Version 6 traces one CREATE TABLE although it has noted that the table space is missing; the
    // call still has to fail with -2.
    EXPECT_EQ(f6.createTable(table, cols, ZYRPIndexInfo(), ZYRPTableSpaceInfo(), ZYR_CREATE_TABLE,
                             ZYR_NO_PARTITIONING_KEY, "", 1),
              -2);
    EXPECT_NE(log.trace().find("Tablespace does not exist."), std::string::npos);
    EXPECT_EQ(log.traceCount("CREATE TABLE"), 1);
    {
        PDbConnection con;
        ASSERT_TRUE(con.open("ZYRDBF5"));
        ZYRPDbFerronVersion5 f5(con.henv(), con.hdbc());
        // The log already holds statements of the version 6 manager, so the count is taken here
        // and compared afterwards.
        const std::size_t before = statements(log).size();
        table = newTable(t, schema);
        table.tablespace = "NOSUCH";
        EXPECT_EQ(f5.createTable(table, cols, ZYRPIndexInfo(), ZYRPTableSpaceInfo(),
                                 ZYR_CREATE_TABLE, ZYR_NO_PARTITIONING_KEY, "", 1),
                  -2);
        // Version 5 stops earlier than version 6: the unknown table space gives 4803 with its
        // quoted name, and the number of statements has not grown.
        EXPECT_EQ(log.numbers().back(), 4803);
        EXPECT_EQ(log.lastInserts().at(0), "\"NOSUCH\"");
        EXPECT_EQ(statements(log).size(), before);
        // Fits the first test, where ZYRDBF5 answers 0 to supportsActivateNLI(): the request is
        // refused with 4799.
        EXPECT_EQ(f5.activateNotLoggedInitially(newTable(t, schema)), -2);
        EXPECT_EQ(log.numbers().back(), 4799);
    }
    table = newTable(t, schema);
    // The commit flag is 0, so the table is still in the open unit of work when logging is
    // switched off for it. doCommit() then ends both together.
    ASSERT_EQ(f6.createTable(table, cols, ZYRPIndexInfo(), ZYRPTableSpaceInfo(), ZYR_CREATE_TABLE,
                             ZYR_NO_PARTITIONING_KEY, "", 0),
              0);
    EXPECT_EQ(f6.activateNotLoggedInitially(table), 0);
    EXPECT_EQ(statements(log).back(),
              "ALTER TABLE " + pdbQualified(t) + " ACTIVATE NOT LOGGED INITIALLY");
    f6.doCommit();
    ZYRPTableInfo view = table;
    view.type = 'V';
    // The switch exists for tables only. The record differs from the one that just worked in
    // nothing but its type, so 4708 must come from that.
    EXPECT_EQ(f6.activateNotLoggedInitially(view), -2);
    EXPECT_EQ(log.numbers().back(), 4708);
    drop(t);
}

TEST_F(PDbOutput, IndexesAreCreatedAndCopied) {
    const std::string t = pdbName("T"), t2 = pdbName("T2"), v = pdbName("V");
    const std::string ix = pdbName("I");
    for (const std::string& n : {t, t2, v})
        drop(n);
    const std::string q = pdbQualified(t), q2 = pdbQualified(t2);
    const std::string qi = asSQLIdentifier(schema) + "." + asSQLIdentifier(ix);
    db.run("CREATE TABLE " + q +
           " (\"A\" INTEGER NOT NULL, \"B\" VARCHAR(20), \"C\" DOUBLE "
           "PRECISION, \"D\" TEXT)");
    // Uses every option that the copy should carry over: uniqueness, a descending column, an
    // included column, clustering, the free space values and reverse scans.
    db.run("CREATE UNIQUE INDEX " + qi + " ON " + q +
           " (\"A\" ASC, \"B\" DESC) INCLUDE ( \"C\" ) CLUSTER  PCTFREE 20 MINPCTUSED 10 ALLOW "
           "REVERSE SCANS ");
    // The key column D does not exist in T2, which is created below without it. The index serves
    // as the one that alterTable has to pass over.
    db.run("CREATE INDEX " + asSQLIdentifier(schema) + "." + asSQLIdentifier(pdbName("J")) +
           " ON " + q + " (\"D\" ASC)");
    db.run("CREATE TABLE " + q2 +
           " (\"A\" INTEGER NOT NULL, \"B\" VARCHAR(20), \"C\" DOUBLE "
           "PRECISION)");
    PDbTestLog log(1);
    ZYRPDbFerronVersion6 f6(db.henv(), db.hdbc());
    std::vector<ZYRPIndexInfo> indexes;
    ASSERT_EQ(f6.getIndexes(indexes, t, schema, 0), 0);
    ASSERT_EQ(indexes.size(), 2u);
    // The catalog gives no order: take the unique index by its name.
    const bool firstIsIx = indexes[0].name == ix;
    ZYRPIndexInfo i = indexes[firstIsIx ? 0 : 1];
    EXPECT_EQ(i.name, ix);
    // The index was created with MINPCTUSED 10 but reads back as 0. That is why the copied
    // statement below is expected to say MINPCTUSED 0, while PCTFREE keeps its 20.
    EXPECT_EQ(i.minPctUsed, 0);
    std::vector<std::string> names;
    ZYRPTableInfo target = newTable(t2, schema);
    {
        ASSERT_EQ(f6.createIndex(target, i, names), 0) << log.messageText();
        const std::string unique = ix.substr(0, 16) + "_1";
        // createIndex writes the name it used back into the record and also appends it to names.
        // Only the first 16 characters are sure to match the old name, so the expected statement
        // is built from i.name after the call.
        EXPECT_EQ(i.name.rfind(ix.substr(0, 16), 0), 0u);
        EXPECT_EQ(statements(log).back(),
                  "CREATE UNIQUE INDEX " + asSQLIdentifier(schema) + "." + asSQLIdentifier(i.name) +
                      " ON " + q2 +
                      " (\"A\" ASC, \"B\" DESC) INCLUDE ( \"C\" ) CLUSTER  PCTFREE 20 "
                      "MINPCTUSED 0 ALLOW REVERSE SCANS ");
        EXPECT_EQ(names.back(), i.name);
    }
    std::vector<ZYRPIndexInfo> copied;
    ASSERT_EQ(f6.getIndexes(copied, t2, schema, 0), 0);
    ASSERT_EQ(copied.size(), 1u);
    // The included column C is listed with the key columns A and B, which makes three. Code that
    // wants the key alone has to leave out the entries whose order is INC.
    EXPECT_EQ(copied[0].columns.size(), 3u);
    EXPECT_EQ(copied[0].isUnique, 1);
    EXPECT_EQ(copied[0].pctFree, 20);
    // A primary key, and the same record without uniqueness.
    ZYRPIndexInfo pk;
    pk.name = pdbName("PK");
    pk.isUnique = 1;
    pk.isPrimaryKey = 1;
    pk.columns.push_back({"A", "ASC"});
    {
        // The mode argument outranks the record: with ZYR_INDEX_NONUNIQUE a plain CREATE INDEX is
        // sent although isUnique and isPrimaryKey are both 1.
        ASSERT_EQ(f6.internalCreateIndex(target, pk, ZYR_INDEX_NONUNIQUE, names), 0);
        EXPECT_EQ(statements(log).back().rfind("CREATE INDEX", 0), 0u);
        pk.name += "2";
        ASSERT_EQ(f6.createIndex(target, pk, names), 0) << log.messageText();
        // A primary key is added by ALTER TABLE, and the statement carries no index name, so
        // pk.name does not show up in it.
        EXPECT_EQ(statements(log).back(), "ALTER TABLE " + q2 + " ADD PRIMARY KEY (\"A\")");
    }
    f6.doCommit();
    // UNIQUERULE 'P' marks the index behind a primary key. The non-unique index made from the same
    // record must not be counted, so exactly 1 is expected.
    EXPECT_EQ(trimmed(db.query("SELECT COUNT(*) FROM SYSCAT.INDEXES WHERE TABSCHEMA = '" + schema +
                               "' AND TABNAME = '" + t2 + "' AND UNIQUERULE = 'P'")),
              "1");
    // An index without key columns is refused before anything runs.
    ZYRPIndexInfo onlyInc;
    onlyInc.name = pdbName("K");
    // An INC entry is only carried along in the index and is not part of its key, so this record
    // has no key column at all.
    onlyInc.columns.push_back({"C", "INC"});
    EXPECT_EQ(f6.createIndex(target, onlyInc, names), -2);
    EXPECT_EQ(log.numbers().back(), 4772);

    // alterTable: T's indexes in catalog order, J skipped (D is not a column of T2).
    drop(t2);
    // Made anew so that it has no indexes or primary key left from the steps above; alterTable
    // starts from a bare table.
    db.run("CREATE TABLE " + q2 +
           " (\"A\" INTEGER NOT NULL, \"B\" VARCHAR(20), \"C\" DOUBLE "
           "PRECISION)");
    {
        // The log already contains statements of both kinds, so only the growth counts: one more
        // unique index and no further plain one.
        const int unique = log.traceCount("SQL statement = CREATE UNIQUE INDEX");
        const int plain = log.traceCount("SQL statement = CREATE INDEX");
        EXPECT_EQ(f6.alterTable(target, {"A", "B", "C"}, schema, t, ZYR_CREATE_TABLE, 1), 0);
        EXPECT_EQ(log.traceCount("SQL statement = CREATE UNIQUE INDEX"), unique + 1);
        EXPECT_EQ(log.traceCount("SQL statement = CREATE INDEX"), plain);
        // Neither appending nor a based-on table that does not exist counts as an error; both
        // calls return 0.
        EXPECT_EQ(f6.alterTable(target, {}, schema, t, ZYR_APPEND_TO_TABLE, 0), 0);
        EXPECT_EQ(f6.alterTable(target, {}, schema, t2 + "X", ZYR_CREATE_TABLE, 0), 0);
    }
    // dropTableView
    db.run("CREATE VIEW " + pdbQualified(v) + " AS SELECT 1 AS \"Z\"");
    {
        ZYRPTableInfo view = newTable(v, schema);
        view.type = 'V';
        EXPECT_EQ(f6.dropTableView(view, 1), 0);
        EXPECT_EQ(statements(log).back(), "DROP VIEW " + pdbQualified(v));
        // Taken after the successful drop, so the comparison below shows that the unknown type X
        // led to no statement at all.
        const std::size_t count = statements(log).size();
        view.type = 'X';
        EXPECT_EQ(f6.dropTableView(view, 1), -2);
        EXPECT_EQ(log.numbers().back(), 4810);
        // The second insert is the type character itself, so the message tells which value was not
        // understood.
        EXPECT_EQ(log.lastInserts().at(1), "X");
        EXPECT_EQ(statements(log).size(), count);
    }
    for (const std::string& n : {t, t2, v})
        drop(n);
}

TEST_F(PDbOutput, FailuresKeepWhatTheyMust) {
    const std::string t = pdbName("T"), base = pdbName("B"), v = pdbName("V");
    for (const std::string& n : {t, base, v})
        drop(n);
    // Replacing on the mainframe edition (commit after drop) with no usable
    // columns keeps the old table and its rows.
    {
        PDbConnection orvCon;
        ASSERT_TRUE(orvCon.open("ZYRDBORV"));
        orvCon.run("CREATE TABLE " + pdbQualified(t) + " (\"X\" INTEGER)");
        orvCon.run("INSERT INTO " + pdbQualified(t) + " VALUES (5)");
        PDbTestLog log(1);
        ZYRPDbOrvan orv(orvCon.henv(), orvCon.hdbc());
        ZYRPTableInfo table = newTable(t, schema);
        // The list of columns is empty, so the new table could not be created. The check has to
        // come before the old table is touched.
        EXPECT_EQ(orv.createTable(table, std::vector<ZYRPColumnInfo>(), ZYRPIndexInfo(),
                                  ZYRPTableSpaceInfo(), ZYR_REPLACE_TABLE, ZYR_NO_PARTITIONING_KEY,
                                  "", 1),
                  -2);
        EXPECT_EQ(log.numbers().back(), 4770);
        table = newTable(t, schema);
        // The overload that is given nullptr here must refuse in the same way, with 4770 and
        // without a drop.
        EXPECT_EQ(
            orv.createTable(table, nullptr, ZYR_REPLACE_TABLE, ZYR_NO_PARTITIONING_KEY, "", 1), -2);
        EXPECT_EQ(log.numbers().back(), 4770);
        // This manager needs a commit after a drop, so a table dropped too early could not be
        // brought back by a rollback. Not a single DROP TABLE may therefore appear in the trace.
        EXPECT_EQ(log.traceCount("DROP TABLE"), 0);
        EXPECT_EQ(trimmed(db.query("SELECT \"X\" FROM " + pdbQualified(t))), "5");
    }
    drop(t);
    // Append over a view from a based-on table whose index copy fails while
    // the server executes it: the table survives with warning 2321.
    db.run("CREATE TABLE " + pdbQualified(base) + " (\"A\" INTEGER NOT NULL, \"B\" INTEGER)");
    db.run("CREATE INDEX " + asSQLIdentifier(schema) + "." + asSQLIdentifier(pdbName("BI")) +
           " ON " + pdbQualified(base) + " (\"A\" ASC)");
    // Has the column A that the index of the based-on table needs, so the index is really tried
    // and not skipped.
    const std::vector<ZYRPColumnInfo> cols = {columnOf("A", "INTEGER NOT NULL"),
                                              columnOf("B", "INTEGER")};
    // The first two clauses make the server reject the CREATE INDEX, once for an unknown column
    // and once for its syntax. The third case also throws away the unit of work beforehand, and
    // with it the new table.
    struct Case {
        const char* clause;
        bool loseUnit;
        bool survives;
    } cases[] = {{" INCLUDE (\"NOSUCH\")", false, true},
                 {" INCLUDE ((", false, true},
                 {" INCLUDE ((", true, false}};
    for (const Case& c : cases) {
        drop(t);
        db.run("CREATE VIEW " + pdbQualified(t) + " AS SELECT 1 AS \"Z\"");
        PDbTestLog log(1);
        // Records an error before createTable runs. The check of cvSeverestReturnCode afterwards
        // shows that the later warning does not replace this more severe -2.
        ZYRMsg::exception(-2, 1, 4803, "earlier");
        ClauseF6 m(db.henv(), db.hdbc(), c.clause, c.loseUnit);
        ZYRPTableInfo table = newTable(t, schema);
        short rc = m.createTable(table, cols, schema, base, ZYR_APPEND_TO_TABLE,
                                 ZYR_NO_PARTITIONING_KEY, "", 1);
        if (c.survives) {
            // The return code 1 is the warning level: the table was created and committed, and
            // only the index is missing.
            EXPECT_EQ(rc, 1) << log.messageText();
            std::vector<long> n = log.numbers();
            EXPECT_NE(std::find(n.begin(), n.end(), 2321), n.end());
            EXPECT_TRUE(visible(t));
            EXPECT_EQ(ZYRMsg::cvSeverestReturnCode, -2);
        } else {
            EXPECT_LT(rc, 0);
            std::vector<long> n = log.numbers();
            // Warning 2321 would claim that the table is there. After the lost unit of work it is
            // not, so the call has to return an error without that warning.
            EXPECT_EQ(std::find(n.begin(), n.end(), 2321), n.end()) << log.messageText();
            EXPECT_FALSE(visible(t));
        }
    }
    for (const std::string& n : {t, base, v})
        drop(n);
}

TEST_F(PDbOutput, PlacementAndKeys) {
    const std::string t = pdbName("T");
    drop(t);
    const std::string q = pdbQualified(t);
    ZYRPDbFerronVersion6 f6(db.henv(), db.hdbc());
    // Each call asks for a partitioning key and commits, and only the columns, the key and the
    // option vary. The record is started afresh but handed back by reference, so that the caller
    // can look at what createTable filled in.
    auto create = [&](const std::vector<ZYRPColumnInfo>& cols, const ZYRPIndexInfo& key,
                      ZYR_OutputOption option, ZYRPTableInfo& table) {
        table = newTable(t, schema);
        table.tablespace = "ZYRTS";
        return f6.createTable(table, cols, key, ZYRPTableSpaceInfo(), option, ZYR_PARTITIONING_KEY,
                              "", 1);
    };
    ZYRPIndexInfo keyA;
    keyA.columns.push_back({"A", "ASC"});
    const std::vector<ZYRPColumnInfo> ab = {columnOf("A", "INTEGER"), columnOf("B", "INTEGER")};
    const std::vector<ZYRPColumnInfo> bOnly = {columnOf("B", "INTEGER")};
    ZYRPTableInfo table;
    {
        // A table space on one node and no known key: not partitioned.
        ASSERT_EQ(pdbVantraDb("nodes 0"), 0);
        PDbTestLog log(1);
        ASSERT_EQ(create(ab, ZYRPIndexInfo(), ZYR_CREATE_TABLE, table), 0) << log.messageText();
        // A partitioning key was asked for, but with one node and no key given the clause is
        // simply left out and the call succeeds.
        EXPECT_EQ(ddl(log).back(), "CREATE TABLE " + q +
                                       " (\"A\" INTEGER, \"B\" INTEGER) IN \"ZYRTS\" NOT LOGGED "
                                       "INITIALLY");
    }
    // Must come after the one-node block. The table made there is then replaced while its table
    // space spans four nodes.
    ASSERT_EQ(pdbVantraDb("nodes 0 1 2 3"), 0);
    {
        // The replaced table's key is kept while all its columns remain.
        PDbTestLog log(1);
        // Gives the table the key A explicitly, which sets up the next call: that one passes no
        // key and has to take A over from the table it replaces.
        ASSERT_EQ(create(ab, keyA, ZYR_REPLACE_TABLE, table), 0) << log.messageText();
        ASSERT_EQ(create(ab, ZYRPIndexInfo(), ZYR_REPLACE_TABLE, table), 0) << log.messageText();
        EXPECT_NE(ddl(log).back().find("PARTITIONING KEY(\"A\" )"), std::string::npos)
            << ddl(log).back();
        // The old key column A is not among the new columns, so the key cannot be kept and the
        // statement has no PARTITIONING KEY clause. The record still reports the table as
        // partitioned.
        ASSERT_EQ(create(bOnly, ZYRPIndexInfo(), ZYR_REPLACE_TABLE, table), 0) << log.messageText();
        EXPECT_EQ(ddl(log).back(),
                  "CREATE TABLE " + q + " (\"B\" INTEGER) IN \"ZYRTS\" NOT LOGGED INITIALLY");
        EXPECT_EQ(table.isPartitioned, 1);
    }
    drop(t);
}

TEST_F(PDbOutput, MidrangeCatalog) {
    const std::string t = pdbName("T"), ix = pdbName("I");
    drop(t);
    db.run("CREATE TABLE " + pdbQualified(t) + " (\"A\" INTEGER NOT NULL, \"B\" VARCHAR(8))");
    db.run("CREATE UNIQUE INDEX " + asSQLIdentifier(schema) + "." + asSQLIdentifier(ix) + " ON " +
           pdbQualified(t) + " (\"A\" ASC, \"B\" DESC)");
    PDbTestLog log(1);
    ZYRPDbQuillet q(db.henv(), db.hdbc());
    ZYRPTableInfo table;
    short rc = 9;
    // The return value answers whether the table was found, while errors travel separately through
    // rc. The message text is printed if the answer is not 1.
    EXPECT_EQ(q.queryTable(rc, table, t, schema, 0), 1) << log.messageText();
    EXPECT_EQ(table.type, 'T');
    std::vector<std::string> names;
    EXPECT_EQ(q.getIndexNames(names, schema, 0), 0);
    // The names cover the whole schema, which may hold indexes of other tables, so the test looks
    // only for its own one.
    EXPECT_NE(std::find(names.begin(), names.end(), ix), names.end());
    std::vector<ZYRPIndexInfo> indexes;
    ASSERT_EQ(q.getIndexes(indexes, t, schema, 0), 0) << log.messageText();
    ASSERT_EQ(indexes.size(), 1u);
    EXPECT_EQ(indexes[0].name, ix);
    ASSERT_EQ(indexes[0].columns.size(), 2u);
    // The key columns must keep the order of the CREATE INDEX, and B its descending direction, or
    // a copy of the index would sort differently.
    EXPECT_EQ(indexes[0].columns[1].name, "B");
    EXPECT_EQ(indexes[0].columns[1].order, "DESC");
    std::vector<ZYRPColumnInfo> cols;
    ASSERT_EQ(q.getColumnDefs(cols, t, schema, 0), 0);
    // at() throws when fewer than two columns came back, so the test fails cleanly where
    // operator[] would read past the end.
    EXPECT_EQ(cols.at(1).definition, "\"B\" VARCHAR(8)");
    drop(t);
}
