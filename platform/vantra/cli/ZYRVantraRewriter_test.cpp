// Tests of the dialect adaptation: a table of statement texts and what the
// layer sends for them, and the plans of the emulated statements.
#include "platform/vantra/cli/ZYRVantraRewriter.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using Kind = ZYRVantraPlan::Kind;

// A Pass plan carries one text to send, so the rows compare it whole, spacing included. Untouched
// gaps survive, as in AND  TABNAME  = 'T'FOR READ ONLY, while a removed clause takes the blank
// before it along: VARCHAR(20) FOR BIT DATA, becomes VARCHAR(20), with no space left ahead of the
// comma. A change to how tokens are joined again shows up here first.
TEST(ZYRVantraRewriter, PassedTexts) {
    // Several rows depend on position, not on the word alone. DECIMAL(10, 2) after AS or :: is a
    // type and stays, while DECIMAL('0.05', 15, 2, '.') in an expression is a call and becomes
    // zyrvantra."decimal". PCTFREE p turns into fillfactor 100 - p, so 20 gives 80; 95 would give
    // 5, which is raised to 10, the lowest fillfactor PostgreSQL accepts.
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {
        // Only the clause changes, not literals or delimited identifiers.
        {"SELECT 'FOR FETCH ONLY', \"VALUE\", \"DAYS\"(1) FROM T FOR FETCH ONLY",
         "SELECT 'FOR FETCH ONLY', \"VALUE\", \"DAYS\"(1) FROM \"T\" FOR READ ONLY"},
        {" SELECT INDNAME FROM SYSCAT.INDEXES WHERE TABSCHEMA = 'S' AND  TABNAME  = 'T'FOR FETCH "
         "ONLY",
         " SELECT \"INDNAME\" FROM \"SYSCAT\".\"INDEXES\" WHERE \"TABSCHEMA\" = 'S' AND  "
         "\"TABNAME\"  = 'T'FOR READ ONLY"},
        // Column types stay, except those PostgreSQL lacks.
        {"CREATE TABLE \"S\".\"T\" (\"A\" INTEGER NOT NULL, \"B\" CHAR (10), \"C\" DECIMAL(9, 2), "
         "\"D\" DATE, \"E\" TIMESTAMP, \"F\" DOUBLE, \"G\" LONG VARCHAR, \"H\" VARCHAR(20) FOR BIT "
         "DATA, \"I\" CHARACTER(5) FOR MIXED DATA, J FLOAT, K TIME)",
         "CREATE TABLE \"S\".\"T\" (\"A\" INTEGER NOT NULL, \"B\" CHAR (10), \"C\" DECIMAL(9, 2), "
         "\"D\" DATE, \"E\" TIMESTAMP, \"F\" DOUBLE PRECISION, \"G\" TEXT, \"H\" VARCHAR(20), "
         "\"I\" "
         "CHARACTER(5), \"J\" FLOAT, \"K\" TIME)"},
        {"SELECT CHAR (\"D\"), DIGITS (\"I\") FROM T",
         "SELECT zyrvantra.\"char\" (\"D\"), zyrvantra.\"digits\" (\"I\") FROM \"T\""},
        {"SELECT CAST(x AS DECIMAL(10, 2)), y::DECIMAL(5, 1), CAST(z AS DOUBLE) FROM T",
         "SELECT CAST(\"X\" AS DECIMAL(10, 2)), \"Y\"::DECIMAL(5, 1), CAST(\"Z\" AS DOUBLE "
         "PRECISION) FROM \"T\""},
        {"CREATE DOMAIN \"S\".\"M\" AS DECIMAL(9, 2)",
         "CREATE DOMAIN \"S\".\"M\" AS DECIMAL(9, 2)"},
        {"CREATE FUNCTION f() RETURNS int AS $$ SELECT DAYS(x) FROM t FOR FETCH ONLY $$ LANGUAGE "
         "sql",
         "CREATE FUNCTION \"F\"() RETURNS int AS $$ SELECT DAYS(x) FROM t FOR FETCH ONLY $$ "
         "LANGUAGE sql"},
        {"SELECT /* a /* DATE(1) */ VALUE(1, 2) */ 1",
         "SELECT /* a /* DATE(1) */ VALUE(1, 2) */ 1"},
        {"SELECT E'DAYS(\\'x\\')', DAYS (\"D\") FROM T",
         "SELECT E'DAYS(\\'x\\')', zyrvantra.\"days\" (\"D\") FROM \"T\""},
        {"SELECT \"K\", INTEGER(0), \"X\" FROM S ORDER BY \"X\" ASC FOR FETCH ONLY",
         "SELECT \"K\", zyrvantra.\"integer\"(0), \"X\" FROM \"S\" ORDER BY \"X\" ASC FOR READ "
         "ONLY"},
        {"SELECT \"A\", VALUE(\"F\", 5)  FROM S", "SELECT \"A\", COALESCE(\"F\", 5)  FROM \"S\""},
        {"INSERT INTO T SELECT UCASE(\"S\"), LCASE(\"S\") FROM S",
         "INSERT INTO \"T\" SELECT UPPER(\"S\"), LOWER(\"S\") FROM \"S\""},
        {"SELECT * FROM S WHERE RAND(1700000000) <= DECIMAL('0.05', 15, 2, '.')",
         "SELECT * FROM \"S\" WHERE zyrvantra.\"rand\"(1700000000) <= "
         "zyrvantra.\"decimal\"('0.05', "
         "15, "
         "2, '.')"},
        {"SELECT FLOAT ( HOUR (\"T\") * 3600 + MINUTE (\"T\") * 60 + SECOND (\"T\")) FROM X",
         "SELECT zyrvantra.\"float\" ( zyrvantra.\"hour\" (\"T\") * 3600 + zyrvantra.\"minute\" "
         "(\"T\") * 60 + zyrvantra.\"second\" (\"T\")) FROM \"X\""},
        {"SELECT a FROM t WHERE NODENUMBER(\"C\")=1 OR NODENUMBER(\"C\")=3",
         "SELECT \"A\" FROM \"T\" WHERE zyrvantra.\"nodenumber\"(\"C\")=1 OR "
         "zyrvantra.\"nodenumber\"(\"C\")=3"},
        // A typed literal and a qualified function keep their form.
        {"SELECT TIMESTAMP(3) '2001-02-03 04:05:06', pg_catalog.date(x) FROM T",
         "SELECT TIMESTAMP(3) '2001-02-03 04:05:06', pg_catalog.date(\"X\") FROM \"T\""},
        // In a view CHAR(x, L) and VARCHAR(x, L) give the column its length.
        {"CREATE VIEW T (C1, N) AS  SELECT C1, CHAR(UCASE(\"S\"), 40) FROM S",
         "CREATE VIEW \"T\" (\"C1\", \"N\") AS  SELECT \"C1\", "
         "CAST(zyrvantra.\"char\"(UPPER(\"S\"), "
         "40) AS CHARACTER(40)) FROM \"S\""},
        {"CREATE VIEW T AS SELECT VARCHAR(LCASE(\"S\"), 300) FROM S",
         "CREATE VIEW \"T\" AS SELECT CAST(zyrvantra.\"varchar\"(LOWER(\"S\"), 300) AS "
         "VARCHAR(300)) FROM \"S\""},
        {"SELECT CHAR(UCASE('ab'), 4) || '|'", "SELECT zyrvantra.\"char\"(UPPER('ab'), 4) || '|'"},
        {"ALTER TABLE \"S\".\"T\" PRIMARY KEY (\"A\")",
         "ALTER TABLE \"S\".\"T\" ADD PRIMARY KEY (\"A\")"},
        {"ALTER TABLE \"S\".\"T\" ADD PRIMARY KEY (\"A\")",
         "ALTER TABLE \"S\".\"T\" ADD PRIMARY KEY (\"A\")"},
        {"CREATE TABLE \"S\".\"T\" (\"A\" INTEGER) NOT LOGGED INITIALLY",
         "CREATE TABLE \"S\".\"T\" (\"A\" INTEGER)"},
        {"CREATE INDEX \"I\" ON \"S\".\"T\" (\"A\" ASC) PCTFREE 20 MINPCTUSED 10 ALLOW REVERSE "
         "SCANS ",
         "CREATE INDEX \"I\" ON \"S\".\"T\" (\"A\" ASC) WITH (fillfactor = 80) "},
        {"CREATE INDEX \"I\" ON \"S\".\"T\" (\"A\") PCTFREE 95",
         "CREATE INDEX \"I\" ON \"S\".\"T\" (\"A\") WITH (fillfactor = 10)"},
        {"COMMIT", "COMMIT"},
    };
    for (const Case& c : cases) {
        // No partitioning key is passed, so the NODENUMBER row keeps its own argument "C". The
        // CREATE TABLE and CREATE INDEX rows stay Pass because their tails hold nothing to record:
        // NOT LOGGED INITIALLY is dropped and PCTFREE becomes a WITH clause. A table space, a
        // partitioning key or CLUSTER would make the plan a Call, as the later tests show.
        ZYRVantraPlan p = ZYRVantraRewriter::plan(c.in, false);
        // EXPECT lets the loop go on after a failing row, and the streamed input tells which row
        // it was.
        EXPECT_EQ(p.kind, Kind::Pass) << c.in;
        EXPECT_EQ(p.text, c.out) << c.in;
    }
}

// Unquoted names fold to upper case and are sent delimited; keywords,
// function names in calls, literals, comments, markers and delimited names
// stay as written.
TEST(ZYRVantraRewriter, UnquotedNamesFoldToUpperCase) {
    // The same word can be a name and a keyword within one row. NULLS in the select list is a
    // column and gets folded and delimited, but NULLS LAST after ORDER BY stays; DATA before
    // VARCHAR(10) is a column, but the DATA of FOR BIT DATA goes away with its clause. Type names
    // such as int or text are left as written, since a delimited "TEXT" would name a different
    // type in PostgreSQL.
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {
        {"SELECT K, \"k\", t.K FROM ZYRTEST.F t WHERE (K<=100)",
         "SELECT \"K\", \"k\", \"T\".\"K\" FROM \"ZYRTEST\".\"F\" \"T\" WHERE (\"K\"<=100)"},
        {"select Name from MySchema.MyTab", "select \"NAME\" from \"MYSCHEMA\".\"MYTAB\""},
        {"SELECT COUNT(*) AS n, MAX(x) cnt FROM s GROUP BY y HAVING COUNT(*) > 1",
         "SELECT COUNT(*) AS \"N\", MAX(\"X\") \"CNT\" FROM \"S\" GROUP BY \"Y\" HAVING COUNT(*) > "
         "1"},
        {"SELECT 'abc' AS a -- b c\n FROM t /* d e */ WHERE u = 'v w'",
         "SELECT 'abc' AS \"A\" -- b c\n FROM \"T\" /* d e */ WHERE \"U\" = 'v w'"},
        {"INSERT INTO t (a, b) VALUES (?, ?)", "INSERT INTO \"T\" (\"A\", \"B\") VALUES (?, ?)"},
        // Catalog columns that PostgreSQL knows as keywords elsewhere.
        {"SELECT NAME, TYPE, LENGTH, SCALE, NULLS FROM SYSKOV.SYSCOLUMNS ORDER BY COLNO NULLS LAST",
         "SELECT \"NAME\", \"TYPE\", \"LENGTH\", \"SCALE\", \"NULLS\" FROM "
         "\"SYSKOV\".\"SYSCOLUMNS\" "
         "ORDER BY \"COLNO\" NULLS LAST"},
        // Words that are keywords or functions only in the dialect, used as names.
        {"SELECT VALUE, PART, NODENUMBER, RAND, PCTFREE FROM T",
         "SELECT \"VALUE\", \"PART\", \"NODENUMBER\", \"RAND\", \"PCTFREE\" FROM \"T\""},
        {"CREATE TABLE T (KEY INTEGER NOT NULL PRIMARY KEY, DATA VARCHAR(10) FOR BIT DATA)",
         "CREATE TABLE \"T\" (\"KEY\" INTEGER NOT NULL PRIMARY KEY, \"DATA\" VARCHAR(10))"},
        {"CREATE INDEX ix ON s.t (a DESC)", "CREATE INDEX \"IX\" ON \"S\".\"T\" (\"A\" DESC)"},
        {"CREATE INDEX ix ON t USING hash (a)", "CREATE INDEX \"IX\" ON \"T\" USING hash (\"A\")"},
        {"SELECT A FROM T ORDER BY A FETCH FIRST 5 ROWS ONLY",
         "SELECT \"A\" FROM \"T\" ORDER BY \"A\" FETCH FIRST 5 ROWS ONLY"},
        {"SELECT a.x, b.* FROM t1 a JOIN t2 AS b ON a.k = b.k",
         "SELECT \"A\".\"X\", \"B\".* FROM \"T1\" \"A\" JOIN \"T2\" AS \"B\" ON \"A\".\"K\" = "
         "\"B\".\"K\""},
        {"SELECT CAST(c AS TEXT), c::text, LEFT(c, 2) FROM t",
         "SELECT CAST(\"C\" AS TEXT), \"C\"::text, LEFT(\"C\", 2) FROM \"T\""},
        {"WITH x (a) AS (SELECT 1) SELECT a FROM x",
         "WITH \"X\" (\"A\") AS (SELECT 1) SELECT \"A\" FROM \"X\""},
        {"GRANT SELECT ON t TO PUBLIC", "GRANT SELECT ON \"T\" TO PUBLIC"},
        {"LOCK TABLE \"ZYRTEST\".\"AIRQ\" IN ACCESS EXCLUSIVE MODE",
         "LOCK TABLE \"ZYRTEST\".\"AIRQ\" IN ACCESS EXCLUSIVE MODE"},
        {"UPDATE t SET a = $1 WHERE b IS NULL", "UPDATE \"T\" SET \"A\" = $1 WHERE \"B\" IS NULL"},
        {"DELETE FROM U&\"d\\0061t\" WHERE \"Mixed\" = 1",
         "DELETE FROM U&\"d\\0061t\" WHERE \"Mixed\" = 1"},
        // A qualified function call keeps its names; settings are no objects.
        {"SELECT zyrvantra.package_token(?, ?)", "SELECT zyrvantra.package_token(?, ?)"},
        {"SET standard_conforming_strings = off", "SET standard_conforming_strings = off"},
    };
    for (const Case& c : cases) {
        ZYRVantraPlan p = ZYRVantraRewriter::plan(c.in, false);
        EXPECT_EQ(p.kind, Kind::Pass) << c.in;
        // An exact comparison matters here because PostgreSQL folds bare names to lower case: a
        // name that lost its delimiters would still look plausible but refer to another object.
        EXPECT_EQ(p.text, c.out) << c.in;
    }

    // The names a recorded tail refers to fold the same way.
    ZYRVantraPlan p = ZYRVantraRewriter::plan(
        "CREATE TABLE zyrtest.f (k int, \"k\" int) IN zyrts PARTITIONING KEY (k, \"k\")", false);
    // ASSERT ends the test on another kind of plan, since the lines below index and dereference
    // params.
    ASSERT_EQ(p.kind, Kind::Call);
    // The statement goes along without its IN and PARTITIONING KEY tail. The bare k becomes "K"
    // while the delimited "k" stays, so they remain two distinct columns.
    EXPECT_EQ(*p.params[0], "CREATE TABLE \"ZYRTEST\".\"F\" (\"K\" int, \"k\" int)");
    EXPECT_EQ(*p.params[1], "\"ZYRTEST\".\"F\"");
    // The table space name is folded but passed bare, as a value, whereas the table in params[1]
    // is a delimited name that can stand in SQL text.
    EXPECT_EQ(*p.params[3], "ZYRTS");
    // This is the text form of a PostgreSQL array, so the double quotes belong to the array
    // elements and are not identifier delimiters.
    EXPECT_EQ(*p.params[6], "{\"K\",\"k\"}");
    p = ZYRVantraRewriter::plan("COMMENT ON TABLE zyrtest.v IS 'x'", false);
    ASSERT_EQ(p.kind, Kind::CommentOn);
    EXPECT_EQ(p.objectName, "\"ZYRTEST\".\"V\"");
    // PostgreSQL refuses COMMENT ON TABLE for a view, and the statement text doesn't tell which of
    // the two the name is. The plan therefore holds the name to look up and a second text with
    // VIEW in place of TABLE.
    EXPECT_EQ(p.viewText, "COMMENT ON VIEW \"ZYRTEST\".\"V\" IS 'x'");
}

// These statements are accepted but leave nothing to send. The second row shows that ALTER TABLE
// is judged by what follows the table name: ACTIVATE NOT LOGGED INITIALLY drops the whole
// statement, while PRIMARY KEY in the first test is passed on with ADD.
TEST(ZYRVantraRewriter, StatementsWithoutEffect) {
    for (const char* text :
         {"SET CURRENT DEGREE = 'ANY'", "ALTER TABLE \"S\".\"T\" ACTIVATE NOT LOGGED INITIALLY"}) {
        EXPECT_EQ(ZYRVantraRewriter::plan(text, true).kind, Kind::NoStatement) << text;
    }
}

// The order of params is a contract with the procedure that receives them: the cleaned statement,
// the table, the mainframe flag, the first and second part of the name after IN, the name after IN
// DATABASE, and the key columns. A part the statement doesn't give stays unset, so that it differs
// from an empty name.
TEST(ZYRVantraRewriter, CreateTableTailsAreRecorded) {
    ZYRVantraPlan p = ZYRVantraRewriter::plan(
        "CREATE TABLE \"ZYRTEST\".\"T\" (\"A\" INTEGER NOT NULL, \"C\" DOUBLE) IN \"ZYRTS\" "
        "PARTITIONING KEY(\"A\" ) NOT LOGGED INITIALLY",
        false);
    ASSERT_EQ(p.kind, Kind::Call);
    // The count is asserted before the indexing below, which reaches up to params[6].
    ASSERT_EQ(p.params.size(), 7u);
    EXPECT_EQ(*p.params[0],
              "CREATE TABLE \"ZYRTEST\".\"T\" (\"A\" INTEGER NOT NULL, \"C\" DOUBLE PRECISION)");
    EXPECT_EQ(*p.params[1], "\"ZYRTEST\".\"T\"");
    // The mainframe argument of plan() travels as text, so the receiver can tell how a one-part
    // name after IN is to be read.
    EXPECT_EQ(*p.params[2], "false");
    EXPECT_EQ(*p.params[3], "ZYRTS");
    // A one-part name fills slot 3 and leaves the slots for a second part and for IN DATABASE
    // unset.
    EXPECT_FALSE(p.params[4]);
    EXPECT_FALSE(p.params[5]);
    EXPECT_EQ(*p.params[6], "{\"A\"}");

    p = ZYRVantraRewriter::plan("CREATE TABLE \"S\".\"T\" (a int) IN \"DBX\".\"TSP\"", true);
    ASSERT_EQ(p.kind, Kind::Call);
    EXPECT_EQ(*p.params[2], "true");
    // With a two-part name slot 3 holds the database and slot 4 the table space, so slot 3 can't
    // be interpreted without looking at slot 4.
    EXPECT_EQ(*p.params[3], "DBX");
    EXPECT_EQ(*p.params[4], "TSP");

    p = ZYRVantraRewriter::plan("CREATE TABLE T (a int) IN DATABASE \"D\"", true);
    ASSERT_EQ(p.kind, Kind::Call);
    // An unqualified table stays unqualified; no schema is added to it.
    EXPECT_EQ(*p.params[1], "\"T\"");
    EXPECT_EQ(*p.params[5], "D");

    // A key name with a quote goes in the array with its quote escaped.
    p = ZYRVantraRewriter::plan(
        "CREATE TABLE T (\"A\"\"B\" int, c int) PARTITIONING KEY(\"A\"\"B\", c)", false);
    ASSERT_EQ(p.kind, Kind::Call);
    // Two escapings meet here. The identifier "A""B" stands for the name A"B, and the array text
    // then writes its quote as \", giving the element "A\"B". The bare c is folded to C as well.
    EXPECT_EQ(*p.params[6], "{\"A\\\"B\",\"C\"}");
}

// PostgreSQL takes no schema on the index name in CREATE INDEX and puts the index in the schema of
// its table. The schema is therefore cut from the statement and passed as a value of its own, next
// to the bare index name.
TEST(ZYRVantraRewriter, IndexTails) {
    ZYRVantraPlan p =
        ZYRVantraRewriter::plan("CREATE UNIQUE INDEX \"ZYRTEST\".\"I\" ON \"ZYRTEST\".\"T\" (\"A\" "
                                "ASC, \"B\" DESC) INCLUDE ( "
                                "\"C\" ) CLUSTER  PCTFREE 20 MINPCTUSED 10 ALLOW REVERSE SCANS ",
                                false);
    ASSERT_EQ(p.kind, Kind::Call);
    // INCLUDE is kept and the WITH clause comes after it, as PostgreSQL's grammar requires.
    // CLUSTER, MINPCTUSED and ALLOW REVERSE SCANS are gone from the text, and the blank at the end
    // of the input remains.
    EXPECT_EQ(*p.params[0],
              "CREATE UNIQUE INDEX \"I\" ON \"ZYRTEST\".\"T\" (\"A\" ASC, \"B\" DESC) "
              "INCLUDE ( \"C\" ) WITH (fillfactor = 80) ");
    EXPECT_EQ(*p.params[1], "\"ZYRTEST\".\"T\"");
    EXPECT_EQ(*p.params[2], "ZYRTEST");
    EXPECT_EQ(*p.params[3], "I");
    EXPECT_EQ(*p.params[4], "true");
    // Without PART clauses the partition list is unset, not an empty array.
    EXPECT_FALSE(p.params[10]);

    // The partition arrays run in parallel: element n of the numbers, limits, storage groups and
    // quantities describes the same PART. Here the second elements are 2, 'a,b', 'c''d', G1 and
    // 720.
    p = ZYRVantraRewriter::plan(
        "CREATE INDEX \"S\".\"X\" ON \"S\".\"T\" (\"K\" ASC) CLUSTER ( PART 1 VALUES (100) USING "
        "STOGROUP \"G2\" PRIQTY 720 SECQTY 360, PART 2 VALUES ('a,b', 'c''d') USING STOGROUP "
        "\"G1\" PRIQTY 720 SECQTY 360) BUFFERPOOL BP1 CLOSE NO",
        true);
    ASSERT_EQ(p.kind, Kind::Call);
    EXPECT_EQ(*p.params[0], "CREATE INDEX \"X\" ON \"S\".\"T\" (\"K\" ASC)");
    EXPECT_EQ(*p.params[5], "BP1");
    EXPECT_EQ(*p.params[6], "N");
    EXPECT_EQ(*p.params[10], "{\"1\",\"2\"}");
    // A limit is kept as the SQL text between the parentheses of VALUES. The comma inside 'a,b'
    // and the one between the two values split nothing, and the doubled quote in 'c''d' stays
    // doubled, so a composite limit is one array element.
    EXPECT_EQ(*p.params[11], "{\"100\",\"'a,b', 'c''d'\"}");
    EXPECT_EQ(*p.params[12], "{\"G2\",\"G1\"}");
    EXPECT_EQ(*p.params[13], "{\"720\",\"720\"}");

    // Index schema A and table schema B can't both be honoured, because the index would land in B.
    // The plan is an error with SQLSTATE 42601, the code for a syntax error, and not an index in
    // another schema than the one asked for.
    p = ZYRVantraRewriter::plan("CREATE INDEX \"A\".\"I\" ON \"B\".\"T\" (\"K\")", false);
    EXPECT_EQ(p.kind, Kind::Error);
    EXPECT_EQ(p.sqlState, "42601");
}

// PostgreSQL has no counterpart for these statements, so no SQL text is among the params, unlike
// for tables and indexes. The database comes first although the statement names it after the table
// space.
TEST(ZYRVantraRewriter, TableSpaces) {
    ZYRVantraPlan p = ZYRVantraRewriter::plan(
        "CREATE TABLESPACE \"TSP\" IN \"DBX\" NUMPARTS 3 ( PART 1 USING STOGROUP \"ZYRSG1\" PRIQTY "
        "720 SECQTY 360, PART 2 USING STOGROUP \"ZYRSG2\" PRIQTY 720 SECQTY 360, PART 3 USING "
        "STOGROUP \"ZYRSG3\" PRIQTY 720 SECQTY 360 ) CLOSE YES",
        true);
    ASSERT_EQ(p.kind, Kind::Call);
    EXPECT_EQ(*p.params[0], "DBX");
    EXPECT_EQ(*p.params[1], "TSP");
    // Numbers are passed as text too, and NUMPARTS 3 agrees with the three elements in the arrays
    // below.
    EXPECT_EQ(*p.params[2], "3");
    EXPECT_EQ(*p.params[3], "{\"1\",\"2\",\"3\"}");
    EXPECT_EQ(*p.params[4], "{\"ZYRSG1\",\"ZYRSG2\",\"ZYRSG3\"}");
    // CLOSE YES and NO shorten to Y and N as for an index, but the slot is another one: 11 here, 6
    // there.
    EXPECT_EQ(*p.params[11], "Y");

    // LOCKSIZE ANY leads to an error plan; the clause is not silently dropped the way MINPCTUSED
    // is for an index.
    p = ZYRVantraRewriter::plan("CREATE TABLESPACE \"T\" IN \"D\" LOCKSIZE ANY", true);
    EXPECT_EQ(p.kind, Kind::Error);

    // In DROP the database is the qualifier, and the two params keep the order that CREATE uses.
    p = ZYRVantraRewriter::plan("DROP TABLESPACE \"DBX\".\"TSP\"", true);
    ASSERT_EQ(p.kind, Kind::Call);
    EXPECT_EQ(*p.params[0], "DBX");
    EXPECT_EQ(*p.params[1], "TSP");
}

TEST(ZYRVantraRewriter, CommentOnAskForTheKind) {
    ZYRVantraPlan p =
        ZYRVantraRewriter::plan("COMMENT ON TABLE \"ZYRTEST\".\"V\" IS 'it''s'", false);
    ASSERT_EQ(p.kind, Kind::CommentOn);
    EXPECT_EQ(p.objectName, "\"ZYRTEST\".\"V\"");
    // The doubled quote in 'it''s' must survive in both texts, because the literal is sent as SQL
    // and not as a bound value.
    EXPECT_EQ(p.text, "COMMENT ON TABLE \"ZYRTEST\".\"V\" IS 'it''s'");
    EXPECT_EQ(p.viewText, "COMMENT ON VIEW \"ZYRTEST\".\"V\" IS 'it''s'");
}

} // namespace

// The two halves mirror two passes. A first plan() without a key reports in nodeTable which table
// NODENUMBER refers to; once the key columns of that table are known, a second plan() takes them
// as nodeKey. A key belongs to one table, so a join, a comma list, a UNION, a derived table or a
// call inside a subquery names none.
TEST(ZYRVantraRewriter, NodeNumberTakesThePartitioningKey) {
    // Without a key the plan names the one table of the statement, or none.
    struct Table {
        const char* in;
        const char* table;
    } tables[] = {
        {"SELECT a FROM s.t WHERE NODENUMBER(\"C\")=1", "\"S\".\"T\""},
        {"SELECT \"I\" FROM \"ZYRTEST\".\"BASKETS\" WHERE ( NODENUMBER(\"I\")=0 ) AND (x > 1)",
         "\"ZYRTEST\".\"BASKETS\""},
        {"SELECT NODENUMBER(c), COUNT(*) FROM t x GROUP BY 1", "\"T\""},
        {"SELECT a FROM t, u WHERE NODENUMBER(c)=1", ""},
        {"SELECT a FROM t JOIN u ON t.a = u.a WHERE NODENUMBER(c)=1", ""},
        {"SELECT a FROM t WHERE c IN (SELECT c FROM u) AND NODENUMBER(c)=1", "\"T\""},
        {"SELECT a FROM t WHERE ( NODENUMBER(c)=1 ) AND ( c IN (SELECT c FROM u WHERE d IN "
         "(SELECT d FROM v)) )",
         "\"T\""},
        {"SELECT a FROM t WHERE c IN (SELECT c FROM u WHERE NODENUMBER(c)=1)", ""},
        {"SELECT a FROM t WHERE c = 1 UNION SELECT a FROM u WHERE NODENUMBER(c)=1", ""},
        {"SELECT a FROM (SELECT a, c FROM t) x WHERE NODENUMBER(c)=1", ""},
        {"SELECT a FROM t WHERE c = 1", ""},
        // A FROM of an expression is not the outer query's.
        {"SELECT \"ITEM\", \"TID\" FROM t WHERE (SUBSTRING(\"ITEM\" FROM 1 FOR 1) = 'i') AND "
         "NODENUMBER(\"ITEM\")=2",
         "\"T\""},
        {"SELECT TRIM(LEADING 'x' FROM a), EXTRACT(YEAR FROM d) FROM s.t WHERE NODENUMBER(c)=0",
         "\"S\".\"T\""},
        {"SELECT CAST(a AS VARCHAR(4)), 'FROM u' FROM t WHERE NODENUMBER(c)=0", "\"T\""},
        {"SELECT EXTRACT(YEAR FROM d) FROM t, u WHERE NODENUMBER(c)=0", ""},
    };
    for (const Table& t : tables) {
        ZYRVantraPlan p = ZYRVantraRewriter::plan(t.in, false);
        // The table comes folded and delimited, so s.t is reported as "S"."T".
        EXPECT_EQ(p.nodeTable, t.table) << t.in;
    }
    // With the key, every call takes its columns in place of its argument.
    struct Case {
        // Key columns are given as bare names in their stored case. They are delimited but not
        // folded, and a quote inside is doubled: b"c becomes "b""c".
        std::vector<std::string> key;
        // One key column goes straight into nodenumber(). With several, the hash of every column
        // is taken by keyhash() and nodenumber_key() combines them in the order of the key.
        const char* out;
    } cases[] = {
        {{"TID"},
         "SELECT \"I\", \"T\" FROM \"S\".\"B\" WHERE ( zyrvantra.\"nodenumber\"(\"TID\")=0 OR  "
         "zyrvantra.\"nodenumber\"(\"TID\")=2 )"},
        {{"A", "b\"c"},
         "SELECT \"I\", \"T\" FROM \"S\".\"B\" WHERE ( "
         "zyrvantra.nodenumber_key(zyrvantra.keyhash(\"A\"), zyrvantra.keyhash(\"b\"\"c\"))=0 OR  "
         "zyrvantra.nodenumber_key(zyrvantra.keyhash(\"A\"), zyrvantra.keyhash(\"b\"\"c\"))=2 )"},
    };
    for (const Case& c : cases) {
        ZYRVantraPlan p = ZYRVantraRewriter::plan(
            "SELECT I, T FROM S.B WHERE ( NODENUMBER(\"I\")=0 OR  NODENUMBER(I)=2 )", false, c.key);
        EXPECT_EQ(p.text, c.out);
    }
}
