// The set-oriented functions that look values up or reshape records (MVL,
// EMV, ENV, FRU, PIV), run in this process: both statement forms where the
// database decides the form, the targets against pandas, the refusals
// before anything is created, the pivot's commit plan.
#include "prep/ZYRPPivotFieldsToRecords.h"
#include "tests/prep/PrepSetsFixture.h"

namespace prepsets {
namespace {

// One malformed parameter text and the message it has to end in. Most texts stop right after the
// offending line, so the load can get no further than the check under test.
struct LoadCase {
    std::string lines;
    std::string number; // of the last message
};

// Adds the MAP table and the parameter text of MapValues to the common fixture; the tests of the
// other functions in this suite use just the inherited helpers.
class PrepLookups : public PrepSets {
protected:
    // Replaces MAP as a whole, so a test starts from exactly the rows it passes. The text goes
    // unchanged into the VALUES clause, and neither column has a key or a NOT NULL, which lets the
    // refusal tests insert duplicate and null keys.
    void mapTable(const std::string& values) {
        drop("MAP");
        sql("CREATE TABLE \"ZYRTEST\".\"MAP\" (\"k\" INTEGER, \"v\" INTEGER)");
        sql("INSERT INTO \"ZYRTEST\".\"MAP\" VALUES " + values);
    }
    // cyl -> new value, one line a distinct cyl.
    std::string mapped(const std::string& table, const std::string& column) {
        // DISTINCT with ORDER BY turns the mapping into one fixed string. A cyl that had received
        // two different values would give two lines, so the comparison also catches an uneven
        // mapping. A null prints as NULL.
        VantraResult r = db.exec("SELECT DISTINCT \"cyl\", \"" + column + "\" FROM \"ZYRTEST\".\"" +
                                 table + "\" ORDER BY 1");
        db.commit();
        return r.text();
    }
    // Builds the parameter lines in the order they are read: type, input field, schema, table, key
    // field, value field, new field. An empty newField still writes its line, which asks for the
    // default name; leaving the line out is an error.
    std::string mvl(int type, const std::string& newField = "v", const std::string& input = "cyl") {
        return std::to_string(type) + "\n" + input + "\nZYRTEST\nMAP\nk\nv\n" + newField + "\n";
    }
};

TEST_F(PrepLookups, MapValuesInBothForms) {
    cars();
    mapTable("(4, 40), (6, 60)");
    // The same parameters go to two databases. ZYRDB gets a join and an anti-join glued by UNION
    // ALL, ZYRDBORV a single LEFT OUTER JOIN; the peer files and the mapped values must not depend
    // on which one was built.
    for (const char* dsn : {"ZYRDB", "ZYRDBORV"}) {
        SCOPED_TRACE(dsn);
        Outcome t0 = run("MVL", "MapValues", "CARS", "MV", mvl(0), dsn);
        ASSERT_EQ(t0.rc, 0) << t0.msg;
        expectPeer("MV", "mvl_type0");
        // MAP has no row for 8. Type 0 keeps the input value there and gives 8, type 1 below
        // leaves the new field null.
        EXPECT_EQ(mapped("MV", "v"), "4 40\n6 60\n8 8\n");
        Outcome t1 = run("MVL", "MapValues", "CARS", "MV", mvl(1), dsn);
        ASSERT_EQ(t1.rc, 0) << t1.msg;
        expectPeer("MV", "mvl_type1");
        EXPECT_EQ(mapped("MV", "v"), "4 40\n6 60\n8 NULL\n");
        // The two branches exclude each other: a car with cyl 6 finds key 6 and comes from the
        // join, a car with cyl 8 passes only NOT EXISTS and supplies its own cyl. UNION ALL
        // therefore returns each car once, provided the lookup keys are unique.
        const std::string union0 =
            "INSERT INTO \"ZYRTEST\".\"MV\" SELECT T1.\"name\", T1.\"cyl\", T1.\"mpg\", T2.\"v\" "
            "FROM \"ZYRTEST\".\"CARS\" T1, \"ZYRTEST\".\"MAP\" T2 WHERE T1.\"cyl\" = T2.\"k\" "
            "UNION ALL SELECT T1.\"name\", T1.\"cyl\", T1.\"mpg\", T1.\"cyl\" FROM "
            "\"ZYRTEST\".\"CARS\" T1 WHERE NOT EXISTS ( SELECT * FROM \"ZYRTEST\".\"MAP\" T2 "
            "WHERE T1.\"cyl\" = T2.\"k\" )";
        // Here COALESCE supplies the input value. It sees a null T2.\"v\" both when no row matched
        // and when the matching row holds a null, and cannot tell the two apart.
        const std::string outer0 =
            "INSERT INTO \"ZYRTEST\".\"MV\" SELECT T1.\"name\", T1.\"cyl\", T1.\"mpg\", "
            "COALESCE( T2.\"v\", T1.\"cyl\" ) FROM \"ZYRTEST\".\"CARS\" T1 LEFT OUTER JOIN "
            "\"ZYRTEST\".\"MAP\" T2 ON T1.\"cyl\" = T2.\"k\"";
        EXPECT_EQ(fills(t0),
                  std::vector<std::string>{std::string(dsn) == "ZYRDB" ? union0 : outer0});
    }
    // A matching row without a value: null in the union form, the input
    // value through COALESCE.
    mapTable("(4, 40), (6, NULL)");
    // Key 6 now exists with a null value. NOT EXISTS shuts those cars out of the second branch, so
    // the join branch hands on the null. In the outer join the null looks like a missing row, and
    // COALESCE falls back to 6.
    ASSERT_EQ(run("MVL", "MapValues", "CARS", "MV", mvl(0), "ZYRDB").rc, 0);
    EXPECT_EQ(mapped("MV", "v"), "4 40\n6 NULL\n8 8\n");
    ASSERT_EQ(run("MVL", "MapValues", "CARS", "MV", mvl(0), "ZYRDBORV").rc, 0);
    EXPECT_EQ(mapped("MV", "v"), "4 40\n6 6\n8 8\n");

    // A blank mapping schema line names the table without a schema.
    Outcome blank = run("MVL", "MapValues", "CARS", "MV", "0\ncyl\n  \nMAP\nk\nv\nv\n");
    ASSERT_EQ(blank.rc, 0) << blank.msg;
    // The comma in front and the alias behind make the match exact: a table name with a schema
    // before it would not fit the pattern.
    EXPECT_NE(fills(blank)[0].find(", \"MAP\" T2 WHERE"), std::string::npos) << fills(blank)[0];

    // An empty new-field line names the column after the value field, made
    // unique against the input's columns.
    ASSERT_EQ(run("MVL", "MapValues", "CARS", "MV", mvl(0, "")).rc, 0);
    EXPECT_EQ(columns("MV"), "name,cyl,mpg,v");
    drop("CARSV2");
    // This input already has a column v, the name the new field would take from the value field.
    // The new one becomes v_1, while CARS above, which has no v, gets the plain name.
    sql("CREATE TABLE \"ZYRTEST\".\"CARSV2\" (\"v\" INTEGER, \"cyl\" INTEGER)");
    sql("INSERT INTO \"ZYRTEST\".\"CARSV2\" VALUES (1, 4), (2, 8)");
    Outcome u = run("MVL", "MapValues", "CARSV2", "MV", mvl(0, ""));
    ASSERT_EQ(u.rc, 0) << u.msg;
    EXPECT_EQ(columns("MV"), "v,cyl,v_1");
    drop("MVV");
    // The last argument asks for a view instead of a table; the naming rule has to give the same
    // column list there.
    Outcome uv = run("MVL", "MapValues", "CARSV2", "MVV", mvl(1, ""), "ZYRDB", true);
    ASSERT_EQ(uv.rc, 0) << uv.msg;
    EXPECT_EQ(columns("MVV"), "v,cyl,v_1");
    drop("MV");
    drop("MVV");
    drop("CARSV2");
}

TEST_F(PrepLookups, MapValuesRefusals) {
    cars();
    // A duplicate or a null lookup key: refused before anything exists.
    for (const char* values : {"(4, 40), (4, 41)", "(4, 40), (NULL, 0)"}) {
        // Two rows for key 4 would join every four-cylinder car twice and multiply the output, so
        // the keys are checked before any statement that creates something.
        mapTable(values);
        // Without this drop a table left by an earlier run would make the exists check fail even
        // though the refusal came in time.
        drop("MV");
        Outcome o = run("MVL", "MapValues", "CARS", "MV", mvl(0));
        EXPECT_EQ(o.rc, -2) << values;
        EXPECT_EQ(o.last, "4778") << values;
        EXPECT_FALSE(exists("MV")) << values;
    }
    // A value field shorter than the input field: the table was created
    // and committed, the ROLLBACK cannot take it back.
    drop("SMAP");
    sql("CREATE TABLE \"ZYRTEST\".\"SMAP\" (\"k\" VARCHAR(20), \"v\" VARCHAR(10))");
    sql("INSERT INTO \"ZYRTEST\".\"SMAP\" VALUES ('Fiat 128', 'small')");
    drop("MV2");
    // Type 0 sends names without a mapping into the new field themselves, so a field of ten
    // characters, as v is, may not be able to take them. This is found only after the target has
    // been created, unlike the key check above.
    Outcome o = run("MVL", "MapValues", "CARS", "MV2", "0\nname\nZYRTEST\nSMAP\nk\nv\nsize\n");
    EXPECT_EQ(o.rc, -2);
    EXPECT_EQ(o.last, "4783");
    EXPECT_NE(o.trace.find("The previous CREATE TABLE SQL will be rolled back."),
              std::string::npos);
    EXPECT_NE(std::find(o.statements.begin(), o.statements.end(), "ROLLBACK"), o.statements.end());
    EXPECT_NE(o.status.find("4872"), std::string::npos) << o.status;
    EXPECT_NE(o.status.find("4882"), std::string::npos) << o.status;
    EXPECT_TRUE(exists("MV2"));
    EXPECT_TRUE(rows("MV2").empty());

    mapTable("(4, 40)");
    // Each text breaks one line further on than the one before, up to the last, which is complete
    // but names a table that does not exist. An absent new-field line gives 4692, although an
    // empty one is accepted. The check asks for a negative load code, not for one value.
    for (const LoadCase& c :
         {LoadCase{"\n", "4681"}, LoadCase{"2\n", "4765"}, LoadCase{"0\n \n", "4682"},
          LoadCase{"0\ncyl\nZYRTEST\n\n", "4683"}, LoadCase{"0\ncyl\nZYRTEST\nMAP\n\n", "4684"},
          LoadCase{"0\ncyl\nZYRTEST\nMAP\nk\n \n", "4685"},
          LoadCase{"0\ncyl\nZYRTEST\nMAP\nk\nv\n", "4692"},
          LoadCase{"0\ncyl\nZYRTEST\nNOMAP\nk\nv\nx\n", "4792"}}) {
        Outcome e = run("MVL", "MapValues", "CARS", "MV", c.lines);
        EXPECT_LT(e.loadRc, 0) << c.lines;
        EXPECT_EQ(e.last, c.number) << c.lines;
    }
    // The wrong function name reads "value-mapping".
    functionLine = "FilterRecords";
    Outcome w = run("MVL", "MapValues", "CARS", "MV", mvl(0));
    // The override stays in force for later runs until it is cleared.
    functionLine.clear();
    EXPECT_EQ(w.last, "4752");
    EXPECT_NE(readFile(dir + "/last").find("value-mapping"), std::string::npos);
    drop("MV2");
    drop("SMAP");
}

TEST_F(PrepLookups, EncodeMissingValues) {
    airquality();
    // After the count come triplets of input field, constant and new field. Ozone itself is left
    // as it is and the filled copy goes to Ozone_E, which is why the count below can still find
    // the nulls.
    Outcome o = run("EMV", "EncodeMissingValues", "AIRQUALITY", "EM", "1\nOzone\n0\nOzone_E\n");
    ASSERT_EQ(o.rc, 0) << o.msg;
    expectPeer("EM", "emv");
    // The input has 153 rows, 116 of them with an Ozone value, so 37 must show a null in the old
    // column next to a 0 in the new one.
    EXPECT_EQ(db.exec("SELECT count(*) FROM \"ZYRTEST\".\"EM\" WHERE \"Ozone\" IS NULL AND "
                      "\"Ozone_E\" = 0")
                  .text(),
              "37\n");
    db.commit();
    ASSERT_EQ(fills(o).size(), 1u);
    const std::string s = fills(o)[0];
    // Only the end of the statement is compared: the new expression has to follow the last input
    // column, Day, and stand directly before FROM.
    const std::string tail = ", \"Day\", VALUE(\"Ozone\", 0)  FROM \"ZYRTEST\".\"AIRQUALITY\"";
    EXPECT_EQ(s.substr(s.size() - tail.size()), tail) << s;

    // A character column takes a quoted constant; two triplets on one field.
    drop("ENVIN");
    sql("CREATE TABLE \"ZYRTEST\".\"ENVIN\" (\"id\" INTEGER, \"x\" VARCHAR(10))");
    sql("INSERT INTO \"ZYRTEST\".\"ENVIN\" VALUES (1, 'A'), (2, 'B'), (3, 'X'), (4, NULL)");
    // The constant it's reaches the statement as 'it''s', with its quote doubled. The row with id
    // 4 then shows the single quote again, which proves the value survives the way through SQL.
    // Both new fields read the same input column x.
    Outcome c =
        run("EMV", "EncodeMissingValues", "ENVIN", "EM2", "2\nx\nMISSING\nx1\nx\nit's\nx2\n");
    ASSERT_EQ(c.rc, 0) << c.msg;
    EXPECT_NE(fills(c)[0].find("VALUE(\"x\", 'MISSING') , VALUE(\"x\", 'it''s') "),
              std::string::npos)
        << fills(c)[0];
    EXPECT_EQ(db.exec("SELECT \"x1\", \"x2\" FROM \"ZYRTEST\".\"EM2\" WHERE \"id\" = 4").text(),
              "MISSING it's\n");
    db.commit();

    // A value that is not a number for a numeric column changes nothing.
    drop("EM3");
    // A constant for a numeric column goes into VALUE( ) without quotes, so it must be a number
    // and nothing else. This text would close the parenthesis early and add a further select item.
    // The value is tested against the column type before EM3 is created.
    Outcome inj =
        run("EMV", "EncodeMissingValues", "AIRQUALITY", "EM3", "1\nOzone\n0) , (SELECT 1\nE\n");
    EXPECT_EQ(inj.rc, -2);
    EXPECT_EQ(inj.last, "4761");
    EXPECT_FALSE(exists("EM3"));
    // Field names are matched by exact case, so ozone is not Ozone. That needs the input's
    // columns, hence a failure of the run with -2 and not one of the load.
    Outcome missing = run("EMV", "EncodeMissingValues", "AIRQUALITY", "EM3", "1\nozone\n0\nE\n");
    EXPECT_EQ(missing.rc, -2);
    EXPECT_EQ(missing.last, "4773");
    EXPECT_FALSE(exists("EM3"));

    // A count must be digits alone: a blank in front or a letter behind gives 4753, whereas 0 is a
    // number but too small and gives 4758. A count of 2 with one triplet fails on the field name
    // of the second.
    for (const LoadCase& c :
         {LoadCase{" 2\n", "4753"}, LoadCase{"2x\n", "4753"}, LoadCase{"0\n", "4758"},
          LoadCase{"2\nOzone\n0\nE\n", "4581"}, LoadCase{"1\nOzone\n \nE\n", "4761"},
          LoadCase{"1\nOzone\n0\n\n", "4692"}}) {
        Outcome e = run("EMV", "EncodeMissingValues", "AIRQUALITY", "EM", c.lines);
        EXPECT_EQ(e.loadRc, -1) << c.lines;
        EXPECT_EQ(e.last, c.number) << c.lines;
    }
    for (const char* t : {"EM", "EM2", "ENVIN"}) {
        drop(t);
    }
}

TEST_F(PrepLookups, EncodeNonvalidValues) {
    drop("ENVIN");
    sql("CREATE TABLE \"ZYRTEST\".\"ENVIN\" (\"id\" INTEGER, \"x\" VARCHAR(10))");
    sql("INSERT INTO \"ZYRTEST\".\"ENVIN\" VALUES (1, 'A'), (2, 'B'), (3, 'X'), (4, NULL)");
    drop("E");
    sql("CREATE TABLE \"ZYRTEST\".\"E\" (\"v\" VARCHAR(10))");
    sql("INSERT INTO \"ZYRTEST\".\"E\" VALUES ('A'), ('B')");
    // The lines are input field, schema, table, value field, replacement and new field. The last
    // one is empty, so the new column is named after v.
    const std::string lines = "x\nZYRTEST\nE\nv\nOTHER\n\n";
    // Both forms keep the row whose value is null.
    for (const char* dsn : {"ZYRDB", "ZYRDBORV"}) {
        SCOPED_TRACE(dsn);
        Outcome o = run("ENV", "EncodeNonvalidValues", "ENVIN", "EN", lines, dsn);
        ASSERT_EQ(o.rc, 0) << o.msg;
        expectPeer("EN", "env");
        ASSERT_EQ(fills(o).size(), 1u);
        if (std::string(dsn) == "ZYRDB") {
            // Without the IS NULL test the row with id 4 would vanish: NULL NOT IN ('A', 'B') is
            // unknown, not true, and the join branch does not match a null either. In the outer
            // join form the row survives by itself.
            const std::string branch = " FROM \"ZYRTEST\".\"ENVIN\" T1 WHERE T1.\"x\" IS NULL OR "
                                       "T1.\"x\" NOT IN ( SELECT T2.\"v\" FROM \"ZYRTEST\".\"E\" "
                                       "T2 )";
            const std::string s = fills(o)[0];
            EXPECT_EQ(s.substr(s.size() - branch.size()), branch) << s;
        } else {
            // For x = 'X' and for the null x no row of E matches, T2.\"v\" is null and COALESCE
            // yields OTHER; 'A' and 'B' match and come through unchanged.
            EXPECT_NE(fills(o)[0].find("COALESCE( T2.\"v\", 'OTHER' ) FROM "
                                       "\"ZYRTEST\".\"ENVIN\" T1 LEFT OUTER JOIN"),
                      std::string::npos)
                << fills(o)[0];
        }
    }
    // A blank expected-values schema line names the table without a schema.
    Outcome blank =
        run("ENV", "EncodeNonvalidValues", "ENVIN", "EN", "x\n\nE\nv\nOTHER\nN\n", "ZYRDBORV");
    ASSERT_EQ(blank.rc, 0) << blank.msg;
    EXPECT_NE(fills(blank)[0].find(" LEFT OUTER JOIN \"E\" T2 ON"), std::string::npos)
        << fills(blank)[0];

    // The default name is made unique against the input.
    drop("E2");
    sql("CREATE TABLE \"ZYRTEST\".\"E2\" (\"x\" VARCHAR(10))");
    sql("INSERT INTO \"ZYRTEST\".\"E2\" VALUES ('A')");
    // The value field is called x like a column of the input, so the default name moves on to x_1.
    ASSERT_EQ(run("ENV", "EncodeNonvalidValues", "ENVIN", "EN", "x\nZYRTEST\nE2\nx\nOTHER\n\n").rc,
              0);
    EXPECT_EQ(columns("EN"), "id,x,x_1");

    // Duplicate or null expected values: refused before the target exists.
    for (const char* extra : {"('A')", "(NULL)"}) {
        // A second 'A' would join the input row 'A' twice. A null in E would make NOT IN unknown
        // for 'X' as well, and that row would be lost in the union form. Both are refused with the
        // same number.
        sql(std::string("INSERT INTO \"ZYRTEST\".\"E\" VALUES ") + extra);
        drop("EN2");
        Outcome o = run("ENV", "EncodeNonvalidValues", "ENVIN", "EN2", lines);
        EXPECT_EQ(o.rc, -2) << extra;
        EXPECT_EQ(o.last, "4787") << extra;
        EXPECT_FALSE(exists("EN2")) << extra;
        // E is put back after each round, so the null is tried without the duplicate still in the
        // table.
        sql("DELETE FROM \"ZYRTEST\".\"E\"");
        sql("INSERT INTO \"ZYRTEST\".\"E\" VALUES ('A'), ('B')");
    }
    // A numeric expected-values column takes only a number.
    drop("EI");
    sql("CREATE TABLE \"ZYRTEST\".\"EI\" (\"id\" INTEGER)");
    sql("INSERT INTO \"ZYRTEST\".\"EI\" VALUES (1)");
    // The replacement is checked by the type of the expected-values column. Since id is an INTEGER
    // here, the text would stand in the statement unquoted, where its parentheses and comma would
    // count as SQL.
    Outcome inj =
        run("ENV", "EncodeNonvalidValues", "ENVIN", "EN2", "id\nZYRTEST\nEI\nid\n0) , (1\nN\n");
    EXPECT_EQ(inj.last, "4761");
    EXPECT_FALSE(exists("EN2"));

    // As with the other functions, a missing last line is an error even though an empty one
    // selects the default name.
    for (const LoadCase& c :
         {LoadCase{"\n", "4581"}, LoadCase{"x\nZYRTEST\n \n", "4582"},
          LoadCase{"x\nZYRTEST\nE\n\n", "4583"}, LoadCase{"x\nZYRTEST\nE\nv\n  \n", "4761"},
          LoadCase{"x\nZYRTEST\nE\nv\nO\n", "4692"},
          LoadCase{"x\nZYRTEST\nNOE\nv\nO\nN\n", "4792"}}) {
        Outcome e = run("ENV", "EncodeNonvalidValues", "ENVIN", "EN", c.lines);
        EXPECT_LT(e.loadRc, 0) << c.lines;
        EXPECT_EQ(e.last, c.number) << c.lines;
    }
    for (const char* t : {"EN", "E", "E2", "EI", "ENVIN"}) {
        drop(t);
    }
}

TEST_F(PrepLookups, FilterRecordsUsingAValueSet) {
    iris();
    drop("VS");
    sql("CREATE TABLE \"ZYRTEST\".\"VS\" (\"s\" VARCHAR(20))");
    sql("INSERT INTO \"ZYRTEST\".\"VS\" VALUES ('setosa'), ('virginica')");
    // A null in the value set changes neither result.
    for (int withNull = 0; withNull < 2; ++withNull) {
        if (withNull) {
            // The null stays in VS after the loop, so the NS runs below also work against a value
            // set that contains one.
            sql("INSERT INTO \"ZYRTEST\".\"VS\" VALUES (NULL)");
        }
        Outcome k =
            run("FRU", "FilterRecordsUsingAValueSet", "IRIS", "FU", "1\nSpecies\nZYRTEST\nVS\ns\n");
        ASSERT_EQ(k.rc, 0) << k.msg;
        // Two of the three species are in VS, with 50 rows each: flag 1 keeps 100 rows, flag 0
        // below keeps the 50 that remain.
        EXPECT_EQ(rows("FU").size(), 100u);
        expectPeer("FU", "fru_keep");
        Outcome o =
            run("FRU", "FilterRecordsUsingAValueSet", "IRIS", "FU", "0\nSpecies\n  \nVS\ns\n");
        ASSERT_EQ(o.rc, 0) << o.msg;
        EXPECT_EQ(rows("FU").size(), 50u);
        expectPeer("FU", "fru_omit");
        // The IS NOT NULL inside the subquery is essential. With a null in VS, NOT IN is false for
        // a listed species and unknown for any other, so the second round would return no rows
        // instead of 50. The blank schema line leaves VS unqualified.
        EXPECT_EQ(fills(o), std::vector<std::string>{
                                "INSERT INTO \"ZYRTEST\".\"FU\" SELECT * FROM \"ZYRTEST\".\"IRIS\" "
                                "T1 WHERE T1.\"Species\" NOT IN (SELECT T2.\"s\" FROM \"VS\" T2 "
                                "WHERE T2.\"s\" IS NOT NULL)"});
    }
    // A null input value is dropped by both.
    drop("NS");
    sql("CREATE TABLE \"ZYRTEST\".\"NS\" (\"Species\" VARCHAR(20))");
    sql("INSERT INTO \"ZYRTEST\".\"NS\" VALUES ('setosa'), (NULL), ('other')");
    for (const char* keep : {"1", "0"}) {
        // Of setosa, null and other, flag 1 keeps setosa and flag 0 keeps other. Comparing the
        // null is unknown either way, so each run returns one row.
        ASSERT_EQ(run("FRU", "FilterRecordsUsingAValueSet", "NS", "FU",
                      std::string(keep) + "\nSpecies\nZYRTEST\nVS\ns\n")
                      .rc,
                  0);
        EXPECT_EQ(rows("FU").size(), 1u) << keep;
    }
    drop("FUV");
    Outcome v = run("FRU", "FilterRecordsUsingAValueSet", "IRIS", "FUV",
                    "1\nSpecies\nZYRTEST\nVS\ns\n", "ZYRDB", true);
    ASSERT_EQ(v.rc, 0) << v.msg;
    expectPeer("FUV", "fru_keep");

    // An empty flag line is not a number and gives 4753; 2 is a number but neither keep nor omit
    // and gives 4764.
    for (const LoadCase& c :
         {LoadCase{"\n", "4753"}, LoadCase{"2\n", "4764"}, LoadCase{"1\n \n", "4693"},
          LoadCase{"1\nSpecies\nZYRTEST\n\n", "4591"},
          LoadCase{"1\nSpecies\nZYRTEST\nVS\n", "4592"},
          LoadCase{"1\nSpecies\nZYRTEST\nNOVS\ns\n", "4792"}}) {
        Outcome e = run("FRU", "FilterRecordsUsingAValueSet", "IRIS", "FU", c.lines);
        EXPECT_LT(e.loadRc, 0) << c.lines;
        EXPECT_EQ(e.last, c.number) << c.lines;
    }
    for (const char* t : {"FU", "FUV", "VS", "NS"}) {
        drop(t);
    }
}

TEST(PivotCommitPlan, CommitsEveryLimitStatements) {
    // With a limit of 1000 the commit falls on the statement after each full thousand: number 1001
    // closes batch 0 and number 2002 batch 1. The next would be 3003, beyond 2500, so the last 498
    // statements are left to the final commit.
    std::vector<ZYRPPivotStep> plan = zyrpPivotCommitPlan(2500, 1000, 0);
    std::vector<std::pair<size_t, long>> commits;
    for (size_t i = 0; i < plan.size(); ++i) {
        if (plan[i].commit) {
            // Positions are stored counting from 1. Steps that do not commit must carry batch -1,
            // so a batch number appears only together with a commit.
            commits.emplace_back(i + 1, plan[i].batch);
        } else {
            EXPECT_EQ(plan[i].batch, -1) << i;
        }
    }
    EXPECT_EQ(commits, (std::vector<std::pair<size_t, long>>{{1001, 0}, {2002, 1}}));
    // With 1 as the third argument the plan keeps its steps but none of them commits.
    for (const ZYRPPivotStep& s : zyrpPivotCommitPlan(2500, 1000, 1)) {
        EXPECT_EQ(s.commit, 0);
    }
    EXPECT_TRUE(zyrpPivotCommitPlan(0, 1000, 0).empty());
}

TEST_F(PrepLookups, PivotFieldsToRecords) {
    iris();
    drop("IRISID");
    sql("CREATE TABLE \"ZYRTEST\".\"IRISID\" (\"ID\" INTEGER, \"Sepal.Length\" DOUBLE, "
        "\"Sepal.Width\" DOUBLE, \"Petal.Length\" DOUBLE, \"Petal.Width\" DOUBLE)");
    // The pivot repeats its key fields on each output record, and IRIS has no unique one, so
    // row_number supplies an ID that ties the four measurements of a flower together.
    sql("INSERT INTO \"ZYRTEST\".\"IRISID\" SELECT row_number() OVER (), \"Sepal.Length\", "
        "\"Sepal.Width\", \"Petal.Length\", \"Petal.Width\" FROM \"ZYRTEST\".\"IRIS\"");
    // First the count and names of the fields to repeat, then the count and names of the fields to
    // turn into records, last the name of the column that receives the values.
    const std::string lines = "1\nID\n4\nSepal.Length\nSepal.Width\nPetal.Length\nPetal.Width\n"
                              "VALUE\n";
    Outcome one = run("PIV", "PivotFieldsToRecords", "IRISID", "PV", lines);
    ASSERT_EQ(one.rc, 0) << one.msg;
    expectPeer("PV", "piv");
    ASSERT_EQ(fills(one).size(), 1u);
    const std::string s = fills(one)[0];
    // Searching backwards from position 0 can match only at the start, so this tests a prefix: one
    // INSERT whose SELECT branches follow the order of the parameter lines.
    EXPECT_EQ(s.rfind("INSERT INTO \"ZYRTEST\".\"PV\" SELECT \"ID\", \"Sepal.Length\" FROM "
                      "\"ZYRTEST\".\"IRISID\" UNION ALL SELECT \"ID\", \"Sepal.Width\" FROM",
                      0),
              0u)
        << s;

    // This database gets one INSERT per pivoted field instead of a single UNION ALL, hence four
    // statements for the same result.
    Outcome list = run("PIV", "PivotFieldsToRecords", "IRISID", "PV", lines, "ZYRDBORV");
    ASSERT_EQ(list.rc, 0) << list.msg;
    expectPeer("PV", "piv");
    EXPECT_EQ(fills(list).size(), 4u);
    EXPECT_EQ(fills(list)[3], "INSERT INTO \"ZYRTEST\".\"PV\" SELECT \"ID\", \"Petal.Width\" FROM "
                              "\"ZYRTEST\".\"IRISID\"");
    // Four statements stay far below the commit limit, so none may carry the flag. The search
    // starts at the first INSERT, and the next one starts at the last mention of Petal.Width, so
    // the COMMIT it finds comes after the final fill.
    EXPECT_EQ(list.trace.find("  Commit flag   = 1", list.trace.find("SQL statement = INSERT")),
              std::string::npos);
    EXPECT_NE(list.trace.find("COMMIT being issued.", list.trace.rfind("Petal.Width")),
              std::string::npos);
    drop("PVV");
    // A view is defined by one SELECT and cannot be put together from several INSERTs, so where
    // the union form is not available the request is refused before anything is created.
    Outcome refused = run("PIV", "PivotFieldsToRecords", "IRISID", "PVV", lines, "ZYRDBORV", true);
    EXPECT_EQ(refused.rc, -1);
    EXPECT_EQ(refused.last, "4708");
    EXPECT_FALSE(exists("PVV"));
    Outcome view = run("PIV", "PivotFieldsToRecords", "IRISID", "PVV", lines, "ZYRDB", true);
    ASSERT_EQ(view.rc, 0) << view.msg;
    expectPeer("PVV", "piv");

    drop("PV2");
    // All pivoted values share one column, so their types must agree. Sepal.Length is a DOUBLE and
    // ID an INTEGER, and the message has to name ID as the field that differs.
    Outcome types = run("PIV", "PivotFieldsToRecords", "IRISID", "PV2",
                        "1\nSepal.Width\n2\nSepal.Length\nID\nV\n");
    EXPECT_EQ(types.rc, -2);
    EXPECT_EQ(types.last, "4779");
    EXPECT_NE(readFile(dir + "/last").find("ID"), std::string::npos);
    EXPECT_FALSE(exists("PV2"));
    // An empty count line is treated like 0 here and gives 4758, while text that is not a number
    // gives 4753. Both counts follow the same rule.
    for (const LoadCase& c :
         {LoadCase{"abc\n", "4753"}, LoadCase{"0\n", "4758"}, LoadCase{"\n", "4758"},
          LoadCase{"1\nID\n1x\n", "4753"}, LoadCase{"1\nID\n\n", "4758"},
          LoadCase{"2\nID\n \n", "4642"}, LoadCase{"1\nID\n1\n\n", "4644"},
          LoadCase{"1\nID\n1\nSepal.Width\n  \n", "4645"}}) {
        Outcome e = run("PIV", "PivotFieldsToRecords", "IRISID", "PV", c.lines);
        EXPECT_EQ(e.loadRc, -1) << c.lines;
        EXPECT_EQ(e.last, c.number) << c.lines;
    }
    for (const char* t : {"PV", "PVV", "IRISID"}) {
        drop(t);
    }
}

// A key column that is not a pivot field follows the pivot fields in the
// table and in every SELECT; the view has no key column.
TEST_F(PrepLookups, PivotKeepsThePartitioningKey) {
    drop("PK");
    sql("CREATE TABLE \"ZYRTEST\".\"PK\" (\"ID\" INTEGER, \"P\" INTEGER, \"A\" INTEGER, \"B\" "
        "INTEGER) PARTITIONING KEY(\"P\")");
    sql("INSERT INTO \"ZYRTEST\".\"PK\" VALUES (7, 70, 1, 2)");
    // P is the partitioning key but is not requested. The single row 7, 70, 1, 2 becomes 7, 70, 1
    // and 7, 70, 2, with P repeated on both records.
    Outcome t = run("PIV", "PivotFieldsToRecords", "PK", "PKT", "1\nID\n2\nA\nB\nQ\n");
    ASSERT_EQ(t.rc, 0) << t.msg;
    EXPECT_EQ(columns("PKT"), "ID,P,Q");
    EXPECT_EQ(fills(t), std::vector<std::string>{
                            "INSERT INTO \"ZYRTEST\".\"PKT\" SELECT \"ID\", \"P\", \"A\" FROM "
                            "\"ZYRTEST\".\"PK\" UNION ALL SELECT \"ID\", \"P\", \"B\" FROM "
                            "\"ZYRTEST\".\"PK\""});
    EXPECT_EQ(canonicalSorted(rows("PKT")), (Rows{{"7", "70", "1"}, {"7", "70", "2"}}));
    // P cannot be both the carried key and a field to turn into values, so asking for it is
    // refused.
    EXPECT_EQ(run("PIV", "PivotFieldsToRecords", "PK", "PKT", "1\nID\n2\nA\nP\nQ\n").last, "4763");
    drop("PKV");
    Outcome v =
        run("PIV", "PivotFieldsToRecords", "PK", "PKV", "1\nID\n2\nA\nB\nQ\n", "ZYRDB", true);
    ASSERT_EQ(v.rc, 0) << v.msg;
    EXPECT_EQ(columns("PKV"), "ID,Q");
    for (const char* x : {"PKT", "PKV", "PK"}) {
        drop(x);
    }
}

// 1,500 fields on a database whose INSERT takes no full select: the 1001st
// statement commits after a status record of batch 0, the rest do not, and
// the final commit follows the last.
TEST_F(PrepLookups, PivotCommitsInBatches) {
    std::string cols = "\"ID\" INTEGER";
    std::string values = "1";
    std::string fields;
    // Column Fi holds the number i in a table of one row, so each of the 1500 INSERTs adds exactly
    // one record.
    for (int i = 1; i <= 1500; ++i) {
        cols += ", \"F" + std::to_string(i) + "\" INTEGER";
        values += ", " + std::to_string(i);
        fields += "F" + std::to_string(i) + "\n";
    }
    drop("WIDE");
    sql("CREATE TABLE \"ZYRTEST\".\"WIDE\" (" + cols + ")");
    sql("INSERT INTO \"ZYRTEST\".\"WIDE\" VALUES (" + values + ")");
    Outcome o = run("PIV", "PivotFieldsToRecords", "WIDE", "WP",
                    "1\nID\n1500\n" + fields + "VALUE\n", "ZYRDBORV");
    ASSERT_EQ(o.rc, 0) << o.msg;
    EXPECT_EQ(rows("WP").size(), 1500u);
    std::vector<std::string> flags;
    const std::string tag = "SQL statement = INSERT";
    for (size_t at = o.trace.find(tag); at != std::string::npos; at = o.trace.find(tag, at + 1)) {
        // Pairs each traced INSERT with the first commit flag after it. The label is 16 characters
        // long, so f + 16 is the digit behind it.
        size_t f = o.trace.find("Commit flag   = ", at);
        flags.push_back(o.trace.substr(f + 16, 1));
    }
    ASSERT_EQ(flags.size(), 1500u);
    for (size_t i = 0; i < flags.size(); ++i) {
        // Index 1000 is statement 1001. The next commit would be due at 2002, so statements 1002
        // to 1500 depend on the final COMMIT checked below.
        EXPECT_EQ(flags[i], i == 1000 ? "1" : "0") << i + 1;
    }
    EXPECT_NE(o.trace.find("COMMIT being issued.", o.trace.find("\"F1500\" FROM")),
              std::string::npos);
    EXPECT_NE(o.status.find("4871"), std::string::npos) << o.status;
    EXPECT_NE(o.status.find("4877"), std::string::npos) << o.status;
    // The batch number stands on a line of its own in the status text, and the line breaks on both
    // sides keep a 0 inside another number from matching.
    EXPECT_NE(o.status.find("\n0\n"), std::string::npos) << o.status;
    drop("WP");
    drop("WIDE");
}

} // namespace
} // namespace prepsets
