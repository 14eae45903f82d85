// The executor's target operations on the Vantra stand-in, through a
// test-only subclass that sets the common fields directly: target tables
// from the input, from a SELECT and with new columns, the commit rule, the
// index copy, views with their drop and comment, the CREATE VIEW head and
// the partitioning key kept in the target.
#include "kernel/base/ZYRMsg.h"
#include "kernel/db/ZYRPConnectionInfo.h"
#include "kernel/db/ZYRPSqlConnection.h"
#include "prep/ZYRPParameterSettings.h"
#include "tests/prep/PrepParamFile.h"
#include "tests/vantra/VantraTestDb.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Runs the statement through psql in a session of its own, which therefore sees committed work and
// nothing of a transaction still open elsewhere. The text sits inside double quotes of a shell
// command, so callers use single quotes in it. Error output is merged into the result and makes a
// comparison fail visibly; trailing newlines are cut so that "1" compares equal.
std::string superuser(const std::string& sql) {
    std::string cmd = vantraDb() + " psql -Atc \"" + sql + "\" 2>&1";
    std::string out = commandOutput(cmd);
    while (!out.empty() && out.back() == '\n') {
        out.pop_back();
    }
    return out;
}

// The column names of a ZYRTEST table in catalog order, "|"-separated
// with their type and nullability.
std::string columnsOf(const std::string& table) {
    // One column reads like "A integer NO", and commas join the columns. Without matching rows
    // string_agg yields NULL, which psql prints as nothing, so a missing table gives "".
    return superuser("SELECT string_agg(column_name || ' ' || data_type || ' ' || is_nullable, "
                     "',' ORDER BY ordinal_position) FROM information_schema.columns WHERE "
                     "table_schema = 'ZYRTEST' AND table_name = '" +
                     table + "'");
}

bool exists(const std::string& name) {
    // pg_class holds tables and views alike, so this answers for either kind. Anything but "1", an
    // error text included, counts as absent.
    return superuser("SELECT count(*) FROM pg_class c JOIN pg_namespace n ON n.oid = "
                     "c.relnamespace WHERE nspname = 'ZYRTEST' AND relname = '" +
                     name + "'") == "1";
}

// The using-declarations put the base's operations in the public section, createTargetTable with
// all its overloads, so the cases can call each step alone. A case calls open() and set() first,
// then fills names() where the operation expects the column names from its caller.
class TargetSettings : public ZYRPParameterSettings {
public:
    using ZYRPParameterSettings::alterTable;
    using ZYRPParameterSettings::buildCREATEVIEW;
    using ZYRPParameterSettings::checkPKey;
    using ZYRPParameterSettings::createTargetTable;
    using ZYRPParameterSettings::createView;

    // The connection's constructor reports through rc, so the object is stored even when
    // connecting failed; callers must check the result before going on.
    short open(const std::string& dsn) {
        short rc = 0;
        ivConnection = std::make_unique<ZYRPSqlConnection>(
            rc, ZYRPConnectionInfo{dsn, "ZYRTEST", vantraPassword()});
        return rc;
    }
    // Option 0 leaves an existing output alone, 1 replaces it and 2 appends to it. The target
    // column names are not reset here, so a case that depends on a certain list assigns names()
    // itself.
    void set(const std::string& input, const std::string& output, int option = 1,
             const std::string& remark = "", bool view = false) {
        ivInputSchema = "ZYRTEST";
        ivInputName = input;
        ivTarget.schema = "ZYRTEST";
        ivTarget.name = output;
        ivTarget.type = view ? 'V' : 'T';
        ivOutputOption = option;
        ivRemark = remark;
    }
    // A reference, because the list works both ways: some operations read the names put here,
    // others fill it from the input table.
    std::vector<std::string>& names() { return ivTargetColumnNames; }
    // Dereferences the connection, so open() must have run before.
    ZYRPSqlConnection& db() { return *ivConnection; }
};

class Targets : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(loadEnvironment()) << "the cluster is not running";
        char d[] = "/tmp/zyrptgtXXXXXX";
        // mkdtemp writes the generated name into its argument, hence the writable array instead of
        // a string literal.
        dir = mkdtemp(d);
        // The cases read these files back: msg explains failed assertions, last holds the latest
        // message, and trc shows the SQL statements that were issued.
        ZYRMsg::init(nullptr, (dir + "/msg").c_str(), (dir + "/last").c_str(), 1,
                     (dir + "/trc").c_str());
        // The severest code is static and would carry over from an earlier test in the same
        // process.
        ZYRMsg::cvSeverestReturnCode = 0;
        // The variable may come from the calling shell; the other cases look at their tables from
        // a second session and need the default commit.
        unsetenv("ZYR_PROCFUNCS_NO_COMMIT");
    }
    void TearDown() override {
        unsetenv("ZYR_PROCFUNCS_NO_COMMIT");
        // Messages are redirected before the directory goes, so that later ones are not aimed at
        // files in a removed directory.
        ZYRMsg::init(nullptr, "/dev/null", "", 0, "/dev/null");
        std::filesystem::remove_all(dir);
    }
    // Trailing blanks are cut so that a line such as "4770 -2 1" can be compared exactly. Without
    // a last message the result is "".
    std::string lastFirstLine() const {
        std::istringstream in(readFile(dir + "/last"));
        std::string line;
        std::getline(in, line);
        while (!line.empty() && line.back() == ' ') {
            line.pop_back();
        }
        return line;
    }
    // The trace written since the last call.
    std::string newTrace() {
        // Rereads the whole file and returns what lies beyond the offset kept in seen. The min()
        // keeps substr from throwing when the file is shorter than that offset. Calling it and
        // dropping the result marks the starting point for the next call.
        std::string t = readFile(dir + "/trc");
        std::string out = t.substr(std::min(seen, t.size()));
        seen = t.size();
        return out;
    }
    // As ZYRTEST, committed.
    void run(const std::string& sql) {
        // The connection is opened on first use and then shared by the rest of the test.
        if (!own.dbc()) {
            ASSERT_TRUE(SQL_SUCCEEDED(own.connect("ZYRDB").rc));
        }
        VantraResult r = own.exec(sql);
        EXPECT_TRUE(r.ok()) << sql << ": " << r.state << " " << r.message;
        // The settings under test and superuser() use other sessions, which would not see
        // uncommitted objects and could block on their locks. After a failed statement the commit
        // ends the aborted transaction.
        own.commit();
    }
    // Whatever kind the object is; one of the two drops fails.
    void drop(const std::string& name) {
        // Goes through run() just to have the connection opened, since the drops below call exec()
        // directly in order to ignore their results.
        run("SELECT 1");
        own.exec("DROP VIEW IF EXISTS \"ZYRTEST\".\"" + name + "\" CASCADE");
        // PostgreSQL refuses further statements in a transaction after an error. When name is a
        // table, DROP VIEW fails, and without this commit DROP TABLE would be refused as well.
        own.commit();
        own.exec("DROP TABLE IF EXISTS \"ZYRTEST\".\"" + name + "\" CASCADE");
        own.commit();
    }
    // The tests share names such as PT_IN, so what an earlier one left is dropped first. The body
    // is everything after the table name, so it can carry clauses behind the column list.
    void input(const std::string& name, const std::string& body) {
        drop(name);
        run("CREATE TABLE \"ZYRTEST\".\"" + name + "\" " + body);
    }
    VantraTestConnection own;
    std::string dir;
    size_t seen = 0;
};

TEST_F(Targets, TablesOnEveryClass) {
    input("PT_IN", "(\"A\" INTEGER NOT NULL, \"B\" VARCHAR(10), \"C\" DOUBLE PRECISION)");
    for (const char* dsn : {"ZYRDB", "ZYRDBS1", "ZYRDBORV"}) {
        SCOPED_TRACE(dsn);
        TargetSettings s;
        ASSERT_EQ(s.open(dsn), 0) << readFile(dir + "/msg");
        drop("PT_OUT");

        // The input's columns in catalog order, with the remark as comment.
        s.set("PT_IN", "PT_OUT", 1, "it's");
        ASSERT_EQ(s.createTargetTable(ZYR_NO_PARTITIONING_KEY), 0) << readFile(dir + "/msg");
        // The test set no names; this overload took them from the input's columns.
        EXPECT_EQ(s.names(), (std::vector<std::string>{"A", "B", "C"}));
        EXPECT_EQ(columnsOf("PT_OUT"),
                  "A integer NO,B character varying YES,C double precision YES");
        // The apostrophe has to be doubled inside the SQL literal; the catalog must give it back
        // as a single one.
        EXPECT_EQ(superuser("SELECT obj_description(oid) FROM pg_class WHERE relname = 'PT_OUT'"),
                  "it's");
        EXPECT_NE(readFile(dir + "/trc")
                      .find("ZYRPParameterSettings::createTargetTable: Return code = 0"),
                  std::string::npos);

        // The result columns of a SELECT under the function's names (a new
        // table: the mainframe class keeps no table in the implicit table
        // space of the one it replaces).
        drop("PT_OUT");
        s.set("PT_IN", "PT_OUT", 1);
        // The names pair with the SELECT's columns by position: X is "C", Y is "A" * 2 and Z is
        // "B".
        s.names() = {"X", "Y", "Z"};
        ASSERT_EQ(s.createTargetTable("SELECT \"C\", \"A\" * 2, \"B\" FROM \"ZYRTEST\".\"PT_IN\"",
                                      ZYR_NO_PARTITIONING_KEY),
                  0)
            << readFile(dir + "/msg");
        // 24 characters reach just past the Y, so the type the database derives for the expression
        // is left open.
        EXPECT_EQ(columnsOf("PT_OUT").substr(0, 24), "X double precision YES,Y");
        EXPECT_NE(columnsOf("PT_OUT").find(",Z character varying"), std::string::npos)
            << columnsOf("PT_OUT");

        // Too few names: nothing is created.
        drop("PT_OUT");
        s.names() = {"X", "Y"};
        EXPECT_EQ(s.createTargetTable("SELECT \"C\", \"A\", \"B\" FROM \"ZYRTEST\".\"PT_IN\"",
                                      ZYR_NO_PARTITIONING_KEY),
                  -2);
        EXPECT_EQ(lastFirstLine(), "4770 -2 1");
        EXPECT_FALSE(exists("PT_OUT"));
    }
}

TEST_F(Targets, NewColumnsFromTemplates) {
    input("PT_IN", "(\"A\" INTEGER NOT NULL, \"B\" VARCHAR(10), \"C\" DOUBLE PRECISION)");
    input("PT_TPL", "(\"T\" DECIMAL(7,2) NOT NULL)");
    TargetSettings s;
    ASSERT_EQ(s.open("ZYRDB"), 0);
    struct Case {
        // The two lists run in parallel: added[i] takes the definition of the column templates[i].
        std::vector<std::string> added, templates;
        // Empty means the templates are columns of the input table itself; the schema is then
        // passed empty as well.
        std::string table;
        int unique, nullable;
        short rc;
        const char* columns; // what information_schema shows, or "" for no table
        std::vector<std::string> addedAfter;
    };
    // In the second case "B" is taken in PT_IN and becomes B_1 with the definition of "A", integer
    // NO, while "D" is free and copies "C", double precision YES.
    const Case cases[] = {
        // Five names and four templates: no new column.
        {{"N1", "N2", "N3", "N4", "N5"},
         {"A", "A", "A", "A"},
         "",
         0,
         0,
         0,
         "A integer NO,B character varying YES,C double precision YES",
         {"N1", "N2", "N3", "N4", "N5"}},
        // A clashing name is made unique, and the caller sees it.
        {{"B", "D"},
         {"A", "C"},
         "",
         1,
         0,
         0,
         "A integer NO,B character varying YES,C double precision YES,B_1 integer NO,D double "
         "precision YES",
         {"B_1", "D"}},
        // The nullable flag drops NOT NULL from the copy.
        {{"D"},
         {"A"},
         "",
         0,
         1,
         0,
         "A integer NO,B character varying YES,C double precision YES,D integer YES",
         {"D"}},
        // A template of another table.
        {{"D"},
         {"T"},
         "PT_TPL",
         0,
         0,
         0,
         "A integer NO,B character varying YES,C double precision YES,D numeric NO",
         {"D"}},
        // A missing template: nothing is created.
        {{"D"}, {"NOSUCH"}, "PT_TPL", 0, 0, -2, "", {"D"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.columns);
        drop("PT_OUT");
        s.set("PT_IN", "PT_OUT");
        // The call may rename entries of added in place, so it gets a copy and the case table
        // stays const.
        std::vector<std::string> quoted, added = c.added;
        EXPECT_EQ(s.createTargetTable(quoted, added, c.templates, c.table,
                                      c.table.empty() ? "" : "ZYRTEST", c.unique, c.nullable),
                  c.rc)
            << readFile(dir + "/msg");
        // Expected in the failing case too: the quoted input columns are delivered even when a
        // template is not found. The added columns are not among them.
        EXPECT_EQ(quoted, (std::vector<std::string>{"\"A\"", "\"B\"", "\"C\""}));
        EXPECT_EQ(added, c.addedAfter);
        EXPECT_EQ(columnsOf("PT_OUT"), c.columns);
        if (c.rc < 0) {
            EXPECT_EQ(lastFirstLine(), "4773 -2 1");
            EXPECT_NE(readFile(dir + "/last").find("NOSUCH"), std::string::npos);
        }
    }
}

TEST_F(Targets, CommitUnlessTheVariableIsSet) {
    input("PT_IN", "(\"A\" INTEGER)");
    struct Case {
        const char* dsn;
        bool set;
        // Whether another session finds the table while the creating connection is still open and
        // has not rolled back.
        bool visible;
    };
    // The activation path of ZYRDB always commits.
    const Case cases[] = {{"ZYRDBS1", true, false},
                          {"ZYRDBS1", false, true},
                          {"ZYRDB", true, true},
                          {"ZYRDB", false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.dsn) + (c.set ? " set" : " unset"));
        drop("PT_OUT");
        if (c.set) {
            setenv("ZYR_PROCFUNCS_NO_COMMIT", "", 1);
        } else {
            unsetenv("ZYR_PROCFUNCS_NO_COMMIT");
        }
        TargetSettings s;
        ASSERT_EQ(s.open(c.dsn), 0);
        s.set("PT_IN", "PT_OUT");
        ASSERT_EQ(s.createTargetTable(ZYR_NO_PARTITIONING_KEY), 0) << readFile(dir + "/msg");
        EXPECT_EQ(exists("PT_OUT"), c.visible);
        // Ends a transaction left open by the uncommitted case, so that its table and locks are
        // gone before the next pass drops PT_OUT.
        s.db().executeSql("ROLLBACK", 0);
    }
}

TEST_F(Targets, IndexCopy) {
    input("PT_IN", "(\"A\" INTEGER, \"B\" INTEGER)");
    run("CREATE UNIQUE INDEX \"ZYRTEST\".\"PT_IN_UA\" ON \"ZYRTEST\".\"PT_IN\" (\"A\")");
    const char* stack[] = {"zyrprepfn"};
    // alterTable reports its progress in the status file, which the loop below searches, so the
    // file has to be set up first.
    ASSERT_GE(ZYRMsg::initStatus((dir + "/sts").c_str(), 1, stack, 0), 0);
    // The order matters: pass 1 starts without PT_OUT and creates it with the index copy, pass 2
    // appends to that same table. The count of unique indexes must therefore still be 1 after the
    // second pass.
    for (int option : {1, 2}) {
        SCOPED_TRACE(option);
        TargetSettings s;
        ASSERT_EQ(s.open("ZYRDB"), 0);
        if (option == 1) {
            drop("PT_OUT");
        }
        s.set("PT_IN", "PT_OUT", option);
        ASSERT_EQ(s.createTargetTable(ZYR_NO_PARTITIONING_KEY), 0) << readFile(dir + "/msg");
        EXPECT_EQ(s.alterTable(), 0) << readFile(dir + "/msg");
        EXPECT_NE(readFile(dir + "/sts").find("4880"), std::string::npos);
        EXPECT_NE(readFile(dir + "/sts").find("\"ZYRTEST\".\"PT_OUT\""), std::string::npos);
        EXPECT_EQ(superuser("SELECT count(*) FROM pg_indexes WHERE schemaname = 'ZYRTEST' AND "
                            "tablename = 'PT_OUT' AND indexdef LIKE 'CREATE UNIQUE%'"),
                  "1");
    }
    // Appending copies nothing.
    input("PT_OUT", "(\"A\" INTEGER, \"B\" INTEGER)");
    TargetSettings s;
    ASSERT_EQ(s.open("ZYRDB"), 0);
    s.set("PT_IN", "PT_OUT", 2);
    // createTargetTable, which would fill the names, is not called here, so the test supplies
    // them.
    s.names() = {"A", "B"};
    EXPECT_EQ(s.alterTable(), 0) << readFile(dir + "/msg");
    // input() has just recreated PT_OUT without an index, so any index found here would come from
    // alterTable.
    EXPECT_EQ(superuser("SELECT count(*) FROM pg_indexes WHERE schemaname = 'ZYRTEST' AND "
                        "tablename = 'PT_OUT'"),
              "0");
}

TEST_F(Targets, Views) {
    input("PT_IN", "(\"A\" INTEGER, \"B\" INTEGER)");
    TargetSettings s;
    ASSERT_EQ(s.open("ZYRDB"), 0);
    const std::string create = "CREATE VIEW \"ZYRTEST\".\"PT_V\" (\"A\") AS SELECT \"A\" FROM "
                               "\"ZYRTEST\".\"PT_IN\"";

    // Option 0 over an existing view: no drop, and CREATE VIEW fails.
    drop("PT_V");
    run("CREATE VIEW \"ZYRTEST\".\"PT_V\" AS SELECT 1 AS \"A\"");
    s.set("PT_IN", "PT_V", 0, "", true);
    // Discards the trace so far, so that the search for "DROP " covers createView alone and not
    // earlier statements.
    newTrace();
    EXPECT_EQ(s.createView(create), -2);
    EXPECT_EQ(newTrace().find("DROP "), std::string::npos);
    EXPECT_EQ(lastFirstLine(), "2303 -2 1");
    // 42P07 is PostgreSQL's SQLSTATE for a relation that already exists; the database's own reason
    // must reach the message.
    EXPECT_NE(readFile(dir + "/last").find("42P07"), std::string::npos);

    // Option 1 over a table: DROP TABLE, then CREATE VIEW, then the comment.
    drop("PT_V");
    input("PT_V", "(\"A\" INTEGER)");
    s.set("PT_IN", "PT_V", 1, "it's", true);
    ASSERT_EQ(s.createView(create), 0) << readFile(dir + "/msg");
    std::string t = newTrace();
    size_t d = t.find("SQL statement = DROP TABLE \"ZYRTEST\".\"PT_V\"");
    size_t c = t.find("SQL statement = CREATE VIEW");
    size_t m = t.find("SQL statement = COMMENT ON TABLE \"ZYRTEST\".\"PT_V\" IS 'it''s'");
    // npos is the largest size_t, so the four checks together prove that all three statements were
    // found and in this order: a missing CREATE VIEW, for example, would fail c < m.
    EXPECT_NE(d, std::string::npos) << t;
    EXPECT_LT(d, c);
    EXPECT_LT(c, m);
    EXPECT_NE(m, std::string::npos);
    // relkind is 'v' for a view; joined with the comment "it's" it reads "vit's", so one query
    // shows that the table became a view and got its remark.
    EXPECT_EQ(
        superuser("SELECT relkind::text || obj_description(oid) FROM pg_class WHERE relname = "
                  "'PT_V'"),
        "vit's");

    // Over a view the drop is DROP VIEW; a failed CREATE VIEW keeps the old one.
    s.set("PT_IN", "PT_V", 1, "", true);
    EXPECT_EQ(s.createView("CREATE VIEW \"ZYRTEST\".\"PT_V\" AS SELECT \"NOSUCH\" FROM "
                           "\"ZYRTEST\".\"PT_IN\""),
              -2);
    EXPECT_NE(newTrace().find("SQL statement = DROP VIEW \"ZYRTEST\".\"PT_V\""), std::string::npos);
    // The trace has shown that DROP VIEW was issued, yet another session still finds the view: the
    // drop was undone together with the failed CREATE VIEW.
    EXPECT_TRUE(exists("PT_V"));
}

// On the mainframe class a partitioned table goes only with its table
// space, so a view does not replace it.
TEST_F(Targets, ViewOverPartitionedMainframeTable) {
    ASSERT_EQ(std::system((vantraDb() + " stogroups ZYRSG ZYRSG1 ZYRSG2 ZYRSG3 ZYRXSG9").c_str()),
              0);
    setenv("ZYR_STOGROUP_PREFIX", "ZYRSG", 1);
    TargetSettings s;
    ASSERT_EQ(s.open("ZYRDBORV"), 0);
    // Clears what an earlier run may have left; the result is not checked because the table space
    // need not exist.
    s.db().executeSql("DROP TABLESPACE \"DBX\".\"PTSP\"", 1);
    ZYRPColumnInfo k;
    k.name = "K";
    k.definition = "\"K\" INTEGER";
    ZYRPTableSpaceInfo model;
    model.name = "MODEL";
    model.isPartitioned = 1;
    model.numberOfPartitions = 2;
    model.closeRule = 'Y';
    ZYRPIndexInfo key;
    key.name = "PT_PVK";
    key.isPartitioningIndex = 1;
    key.columns = {{"K", "ASC"}};
    key.numberOfPartitions = 2;
    for (long i = 1; i <= 2; ++i) {
        ZYRPPartInfo p;
        p.partition = i;
        p.primaryQuantity = 720;
        p.secondaryQuantity = 360;
        // Pushed before the limit key is set, so the table space's partitions carry sizes alone,
        // while the index's copies also get the limits 100 and 200.
        model.partitions.push_back(p);
        p.limitKey = std::to_string(100 * i);
        key.partitions.push_back(p);
    }
    ZYRPTableInfo t;
    t.name = "PT_PV";
    t.schema = "ZYRTEST";
    t.type = 'T';
    t.tablespace = "PTSP";
    t.database = "DBX";
    ASSERT_EQ(
        s.db().createTable(t, {k}, key, model, ZYR_REPLACE_TABLE, ZYR_PARTITIONING_KEY, "", 1), 0)
        << readFile(dir + "/msg");
    // Input and output are the same table, so the view would have to replace the partitioned table
    // just created.
    s.set("PT_PV", "PT_PV", 1, "", true);
    EXPECT_EQ(s.createView("CREATE VIEW \"ZYRTEST\".\"PT_PV\" AS SELECT 1 AS \"A\""), -2);
    EXPECT_EQ(lastFirstLine(), "4808 -2 1");
    const std::string last = readFile(dir + "/last");
    // The message must name both the table and the table space that would have to be dropped with
    // it.
    EXPECT_NE(last.find("PT_PV"), std::string::npos) << last;
    EXPECT_NE(last.find("\"DBX\".\"PTSP\""), std::string::npos) << last;
    EXPECT_TRUE(exists("PT_PV"));
    s.db().executeSql("DROP TABLESPACE \"DBX\".\"PTSP\"", 1);
    // TearDown does not reset this variable, so the test does it for those that follow.
    unsetenv("ZYR_STOGROUP_PREFIX");
}

TEST_F(Targets, CreateViewHead) {
    input("PT_IN", "(\"A\" INTEGER, \"B\" INTEGER)");
    TargetSettings s;
    ASSERT_EQ(s.open("ZYRDB"), 0);
    s.set("PT_IN", "V", 1, "", true);
    std::string statement;
    std::vector<std::string> quoted;
    std::vector<ZYRPColumnInfo> columns;
    // This overload appends the new column to names(), while quoted and columns describe just the
    // two input columns. It builds text and creates no view.
    ASSERT_EQ(s.buildCREATEVIEW({"X"}, statement, quoted, columns), 0);
    EXPECT_EQ(statement, "CREATE VIEW \"ZYRTEST\".\"V\" (\"A\", \"B\", \"X\") AS ");
    EXPECT_EQ(quoted, (std::vector<std::string>{"\"A\"", "\"B\""}));
    EXPECT_EQ(columns.size(), 2u);
    EXPECT_EQ(s.names(), (std::vector<std::string>{"A", "B", "X"}));

    std::vector<std::string> extra{"A", "X"};
    // This overload takes a uniqueness flag and changes extra in place: "A" clashes with an input
    // column and becomes A_1, "X" stays. names() is rebuilt with the input columns alone, so the X
    // of the previous call is gone.
    ASSERT_EQ(s.buildCREATEVIEW(extra, statement, quoted, 1), 0);
    EXPECT_EQ(statement, "CREATE VIEW \"ZYRTEST\".\"V\" (\"A\", \"B\", \"A_1\", \"X\") AS ");
    EXPECT_EQ(extra, (std::vector<std::string>{"A_1", "X"}));
    EXPECT_EQ(s.names(), (std::vector<std::string>{"A", "B"}));

    // Without the flag a clashing name stays.
    extra = {"A"};
    // The duplicate is no error at this point, the call still returns 0; with the flag off,
    // distinct names are the caller's concern.
    ASSERT_EQ(s.buildCREATEVIEW(extra, statement, quoted, 0), 0);
    EXPECT_EQ(statement, "CREATE VIEW \"ZYRTEST\".\"V\" (\"A\", \"B\", \"A\") AS ");
}

TEST_F(Targets, PartitioningKeyKept) {
    input("PT_PK",
          "(\"K\" INTEGER, \"K2\" INTEGER, \"V\" INTEGER) PARTITIONING KEY(\"K\", \"K2\")");
    struct Case {
        const char* dsn;
        std::vector<std::string> targets, excluded;
        short rc;
        const char* text;
        const char* last;
    };
    // The table's key is K, K2. With target V both are missing and the text names both; with K2
    // already a target it names just K. Excluding the needed K fails with 4763, and on ZYRDBS1 the
    // same table yields no key text.
    const Case cases[] = {
        {"ZYRDB", {"V"}, {}, 0, "\"K\", \"K2\"", ""},
        {"ZYRDB", {"K2", "V"}, {}, 0, "\"K\"", ""},
        {"ZYRDB", {"V"}, {"K"}, -2, "", "4763 -2 1"},
        {"ZYRDBS1", {"V"}, {}, 0, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.dsn) + " " + c.text);
        TargetSettings s;
        ASSERT_EQ(s.open(c.dsn), 0);
        s.set("PT_PK", "PT_OUT");
        std::vector<ZYRPColumnInfo> inputColumns, added;
        ASSERT_EQ(s.db().getColumnDefs(inputColumns, "PT_PK", "ZYRTEST", 0), 0);
        s.names() = c.targets;
        // A filled string shows that success overwrites the text, also with "" in the ZYRDBS1
        // case.
        std::string text = "old";
        // Removes the previous case's message, so that "" for a successful case means that this
        // call issued none.
        std::filesystem::remove(dir + "/last");
        EXPECT_EQ(s.checkPKey(inputColumns, c.excluded, added, text), c.rc)
            << readFile(dir + "/msg");
        // The text is fixed for successful calls; after a failure its content is left open.
        EXPECT_EQ(text, c.rc < 0 ? text : std::string(c.text));
        EXPECT_EQ(lastFirstLine(), c.last);
        if (c.rc == 0) {
            // Key columns reported in added must also have been appended to names(), so that the
            // two lists stay in step.
            EXPECT_EQ(added.size() + c.targets.size(), s.names().size());
        }
    }
}

TEST_F(Targets, NoConnection) {
    TargetSettings s;
    s.set("PT_IN", "PT_OUT");
    // open() was not called, so there is no connection object; the operation has to report this as
    // message 4789 instead of using it.
    EXPECT_EQ(s.createTargetTable(ZYR_NO_PARTITIONING_KEY), -2);
    EXPECT_EQ(lastFirstLine(), "4789 -2 1");
}

} // namespace
