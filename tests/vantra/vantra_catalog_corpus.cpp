// Runs the catalog texts of every database manager, of the kernel's table
// descriptions, of the object model and of the daemon, each as its code
// builds it (spacing, glued literals and FOR FETCH ONLY included) and on
// the data source of its edition, over the fixture of catalog_fixture.sql.
// Prints each text's rows, values ended by "|", for comparison with
// catalog_expected.txt. Texts that list every schema keep only the rows of
// the fixture's schemas, since other tests create tables at the same time;
// rows of a text without ORDER BY are sorted.
#include "tests/vantra/VantraTestDb.h"

#include <algorithm>
#include <iostream>
#include <map>
#include <string>
#include <vector>

namespace {

// A value as a quoted literal, quotes doubled.
std::string c(const std::string& v) {
    // O'B becomes 'O''B'. A double quote needs no doubling inside a single-quoted literal, so A"B
    // becomes 'A"B'.
    std::string out = "'";
    for (char ch : v) {
        out += ch;
        if (ch == '\'') {
            out += '\'';
        }
    }
    return out + "'";
}

// A literal's inside, as the kernel and the object model put it between their own quotes.
std::string n(const std::string& v) {
    // c() returns at least its two outer quotes, so the length cannot go below zero. O'B becomes
    // O''B, ready for a template that has its own quotes around %s.
    return c(v).substr(1, c(v).size() - 2);
}

// Substitutes the %s of a template in order.
std::string fill(std::string t, const std::vector<std::string>& values) {
    // The search resumes behind the inserted value, so a %s within a value is left alone. A
    // template needs at least as many %s as there are values: with too few, find gives npos and
    // replace throws std::out_of_range. Values go in as they are, so callers escape them with n()
    // first where that matters.
    std::size_t pos = 0;
    for (const std::string& v : values) {
        pos = t.find("%s", pos);
        t.replace(pos, 2, v);
        pos += v.size();
    }
    return t;
}

// One catalog query and where to run it. The entries in corpus() are brace-initialised in this
// member order, so a new member belongs at the end, with a default. schemaColumn counts from 0,
// and -1 turns the filter off.
struct Text {
    std::string title;
    std::string dsn;
    std::string sql;
    int schemaColumn = -1; // keep only rows whose value there is a fixture schema
};

// S and T are a plain schema and table; Q and QT carry a single and a double quote, so the same
// texts also run over names that need escaping. S and Q are also the two schemas that main lets
// through its filter.
const std::string S = "ZYRCAT";
const std::string T = "FX";
const std::string Q = "O'B";
const std::string QT = "A\"B";

// Builds the list in the order main runs and prints it, so moving or inserting an entry moves its
// block in the output that is compared.
std::vector<Text> corpus() {
    std::vector<Text> v;
    // Kernel table descriptions: release 02.01.0000 on, and before it.
    const std::string addColumnLong =
        " SELECT COLTYPE        ,NULLS        ,LENGTH        ,SCALE        ,TYPENAME        "
        ",TYPESCHEMA  FROM SYSKOV.SYSCOLUMNS  WHERE TBCREATOR = '%s'  AND   TBNAME    = '%s'  AND  "
        " NAME      = '%s'  AND   COLTYPE  <> 'DISTINCT'  UNION       SELECT T.SOURCETYPE        "
        ",C.NULLS        ,T.LENGTH        ,T.SCALE        ,T.NAME        ,T.SCHEMA  FROM  "
        "SYSKOV.SYSCOLUMNS C       ,SYSKOV.SYSDATATYPES T  WHERE T.NAME   = C.TYPENAME  AND   "
        "T.SCHEMA = C.TYPESCHEMA  AND   C.TBCREATOR = '%s'  AND   C.TBNAME    = '%s'  AND   C.NAME "
        "     = '%s'  AND   C.COLTYPE   = 'DISTINCT' FOR FETCH ONLY ";
    // Takes three values where the long form takes six, because there is no second branch that
    // looks up a distinct type's source.
    const std::string addColumnShort =
        " SELECT COLTYPE        ,NULLS        ,LENGTH        ,SCALE  FROM SYSKOV.SYSCOLUMNS  WHERE "
        "TBCREATOR = '%s'  AND   TBNAME    = '%s'  AND   NAME      = '%s' FOR FETCH ONLY ";
    // Runs once with ZYRCAT and FX and once with O'B and A"B. These templates name the table
    // before the schema, so the values go in that order; the second pass gives NAME = 'A"B' and
    // CREATOR = 'O''B'.
    for (const auto& [schema, table] : {std::pair{S, T}, std::pair{Q, QT}}) {
        v.push_back({"kernel table info " + table, "ZYRDB",
                     fill(" SELECT TYPE, TBSPACE    FROM SYSKOV.SYSTABLES   WHERE NAME    = '%s'   "
                          " AND   CREATOR = '%s' FOR FETCH ONLY  ",
                          {n(table), n(schema)})});
        v.push_back({"kernel table info, release 1 " + table, "ZYRDBS1",
                     fill(" SELECT  TYPE    FROM SYSKOV.SYSTABLES   WHERE NAME    = '%s'    AND   "
                          "CREATOR = '%s' FOR FETCH ONLY  ",
                          {n(table), n(schema)})});
        // A count without GROUP BY returns one row even when nothing matches, so an absent table
        // would show as 0 and not as an empty block.
        v.push_back({"kernel column count " + table, "ZYRDB",
                     fill(" SELECT COUNT(*)  FROM SYSKOV.SYSCOLUMNS  WHERE TBNAME = '%s'  AND   "
                          "TBCREATOR = '%s' ",
                          {n(table), n(schema)})});
        v.push_back({"kernel column names " + table, "ZYRDB",
                     fill(" SELECT NAME,COLNO  FROM SYSKOV.SYSCOLUMNS  WHERE TBNAME = '%s'  AND   "
                          "TBCREATOR = '%s'  ORDER BY COLNO FOR FETCH ONLY",
                          {n(table), n(schema)})});
    }
    // The two branches of the long text exclude each other on COLTYPE, so a column comes from one
    // of them: an ordinary column with its own type and length, a distinct one with those of its
    // source type. Both branches need schema, table and column, hence the repeated values. The
    // column names contain no quote and go in without n().
    for (const std::string col : {"S", "D", "N", "DC", "C", "TX", "TS", "M", "B"}) {
        v.push_back({"kernel column " + col, "ZYRDB",
                     fill(addColumnLong, {n(S), n(T), col, n(S), n(T), col})});
        v.push_back({"kernel column, release 1 " + col, "ZYRDBS1",
                     fill(addColumnShort, {n(S), n(T), col})});
    }

    // Workstation managers, the Tessel line's base texts.
    const std::string sys = "SYSKOV";
    // From here on the texts are concatenated, and c() brings the quotes along; using n() here
    // would leave the values bare.
    v.push_back({"tessel table, release 1", "ZYRDBS1",
                 "SELECT TYPE FROM " + sys + ".SYSTABLES WHERE NAME = " + c(T) +
                     " AND CREATOR = " + c(S) + " FOR FETCH ONLY"});
    v.push_back({"tessel table, release 2", "ZYRDBS2",
                 "SELECT TYPE, TBSPACE FROM " + sys + ".SYSTABLES WHERE NAME = " + c(T) +
                     " AND CREATOR = " + c(S) + " FOR FETCH ONLY"});
    // Asks about the view FXV, and for NGNAME in the place where the release 2 text has TBSPACE.
    v.push_back({"tessel table of a view, PX", "ZYRDBPX11",
                 "SELECT TYPE, NGNAME FROM " + sys + ".SYSTABLES WHERE NAME = " + c("FXV") +
                     " AND CREATOR = " + c(S) + " FOR FETCH ONLY"});
    for (const auto& [schema, table] : {std::pair{S, T}, std::pair{Q, QT}}) {
        // The column definition texts of the various editions keep the same nine leading
        // positions, with constants where a catalog column is not used. Positions six to eight are
        // 0, CODEPAGE, 'X' here, 0, 0, FOREIGNKEY for the mainframe and CCSID, 0, 'X' for the
        // midrange edition.
        v.push_back({"tessel column defs " + table, "ZYRDBPX12",
                     " SELECT NAME, COLTYPE, LENGTH, SCALE, NULLS , 0, CODEPAGE, 'X', COLNO FROM " +
                         sys + ".SYSCOLUMNS  WHERE TBCREATOR = " + c(schema) +
                         " AND TBNAME = " + c(table) + " ORDER BY COLNO FOR FETCH ONLY"});
        // There is no ORDER BY in this text, so main sorts the rows, by index name first.
        v.push_back({"tessel indexes " + table, "ZYRDBS1",
                     "SELECT NAME, CREATOR, COLCOUNT, UNIQUERULE, COLNAMES FROM " + sys +
                         ".SYSINDEXES WHERE TBNAME = " + c(table) +
                         " AND TBCREATOR = " + c(schema)});
        v.push_back({"column names " + table, "ZYRDBPX12",
                     "SELECT NAME, COLNO FROM " + sys + ".SYSCOLUMNS WHERE TBNAME = " + c(table) +
                         " AND TBCREATOR = " + c(schema) + " ORDER BY COLNO FOR FETCH ONLY"});
    }
    v.push_back({"tessel column def", "ZYRDBS1",
                 " SELECT NAME, COLTYPE, LENGTH, SCALE, NULLS , 0, CODEPAGE, 'X', COLNO FROM " +
                     sys + ".SYSCOLUMNS  WHERE TBCREATOR = " + c(S) + " AND TBNAME = " + c(T) +
                     " AND NAME = " + c("V") + " ORDER BY COLNO FOR FETCH ONLY"});
    // An existence test: a table space that is there gives a row holding 0, a missing one gives no
    // row. The presence of the row is the answer, not its value.
    v.push_back({"tessel table space", "ZYRDBS2",
                 "SELECT 0  FROM " + sys + ".SYSTABLESPACES WHERE TBSPACE = " + c("ZYRTS")});
    // Selects by the creator of the table, not of the index, and so covers the indexes of all
    // tables in that schema.
    v.push_back(
        {"index names", "ZYRDBS2",
         "SELECT NAME FROM " + sys + ".SYSINDEXES WHERE TBCREATOR = " + c(S) + " FOR FETCH ONLY"});

    // Release 2: the column union over SYSCAT.
    auto v2 = [](const std::string& schema, const std::string& table, const std::string& column) {
        // First branch: columns whose type has METATYPE 'S' report the length and scale stored
        // with the column, and their own type name as the type they rest on.
        std::string a = " SELECT C.COLNAME, C.TYPENAME, C.LENGTH, C.SCALE, C.NULLS, 0, C.CODEPAGE, "
                        "'X', C.COLNO, C.TYPESCHEMA, T.TYPENAME, T.METATYPE FROM SYSCAT.COLUMNS C, "
                        "SYSCAT.DATATYPES T WHERE T.METATYPE = 'S' AND C.TYPESCHEMA = T.TYPESCHEMA "
                        "AND C.TYPENAME = T.TYPENAME AND C.TABSCHEMA = " +
                        c(schema) + " AND C.TABNAME = " + c(table);
        // Second branch: for METATYPE 'T' the length, scale and base type name come from the
        // DATATYPES row instead. Both branches must keep twelve values in the same order for the
        // UNION to line up.
        std::string b =
            " UNION SELECT C.COLNAME, C.TYPENAME, T.LENGTH, T.SCALE, C.NULLS, 0, "
            "C.CODEPAGE, 'X', C.COLNO, C.TYPESCHEMA, T.SOURCENAME, T.METATYPE FROM "
            "SYSCAT.COLUMNS C, SYSCAT.DATATYPES T WHERE T.METATYPE = 'T' AND "
            "C.TYPESCHEMA = T.TYPESCHEMA AND C.TYPENAME = T.TYPENAME AND C.TABSCHEMA = " +
            c(schema) + " AND C.TABNAME = " + c(table);
        // The column condition has to be added to each branch, since a WHERE covers only its own
        // SELECT. For M both get AND C.COLNAME = 'M'; without a column nothing is added and all
        // columns of the table are listed.
        std::string col = column.empty() ? "" : " AND C.COLNAME = " + c(column);
        // A UNION takes a single ORDER BY, after the last branch, and it orders the combined rows.
        return a + col + b + col + " ORDER BY COLNO FOR FETCH ONLY";
    };
    v.push_back({"release 2 column defs", "ZYRDBS2", v2(S, T, "")});
    v.push_back({"release 2 column def", "ZYRDBS2", v2(S, T, "M")});
    v.push_back({"release 2 column defs " + QT, "ZYRDBS2", v2(Q, QT, "")});

    // Release 5 and later: SYSCAT.
    const std::string cat = "SYSCAT";
    // The join with TABLESPACES would lose a row that has no table space, so it serves only type
    // 'T'. Other types, such as the view FXV, come through the second branch, where two constants
    // stand in for the table space and node group. The explicit std::string is needed because the
    // braced list must have one element type.
    for (const std::string& table : {T, std::string("FXV")}) {
        v.push_back({"release 5 table " + table, "ZYRDBF5",
                     "SELECT T.TYPE, T.TBSPACE, S.NGNAME FROM " + cat + ".TABLES T, " + cat +
                         ".TABLESPACES S WHERE T.TABNAME = " + c(table) +
                         " AND T.TABSCHEMA = " + c(S) +
                         " AND T.TBSPACE = S.TBSPACE AND T.TYPE = 'T' UNION SELECT T.TYPE, "
                         "'', '' FROM " +
                         cat + ".TABLES T WHERE T.TABNAME = " + c(table) +
                         " AND T.TABSCHEMA = " + c(S) + " AND T.TYPE <> 'T' FOR FETCH ONLY"});
    }
    v.push_back({"release 5 column names", "ZYRDBF5",
                 "SELECT COLNAME, COLNO FROM " + cat + ".COLUMNS WHERE TABNAME = " + c(QT) +
                     " AND TABSCHEMA = " + c(Q) + " ORDER BY COLNO FOR FETCH ONLY"});
    v.push_back(
        {"release 5 index names", "ZYRDBF5",
         "SELECT INDNAME FROM " + cat + ".INDEXES WHERE TABSCHEMA = " + c(S) + " FOR FETCH ONLY"});
    v.push_back({"release 5 indexes", "ZYRDBF5",
                 "SELECT INDNAME, INDSCHEMA, COLCOUNT, UNIQUERULE, COLNAMES FROM " + cat +
                     ".INDEXES WHERE TABNAME = " + c(T) + " AND TABSCHEMA = " + c(S)});
    // The inner query counts the node entries of the table space's node group, while the outer one
    // decides whether there is a row at all. A table space with three nodes gives 3, one without
    // nodes gives 0, and an unknown table space gives no row.
    v.push_back({"release 5 table space", "ZYRDBF5",
                 "SELECT (SELECT COUNT(*) FROM " + cat + ".TABLESPACES S, " + cat +
                     ".NODEGROUPDEF N WHERE S.TBSPACE = " + c("ZYRTS") +
                     " AND S.NGNAME = N.NGNAME ) FROM " + cat +
                     ".TABLESPACES S2 WHERE S2.TBSPACE = " + c("ZYRTS")});
    // Reaches the node group through the table space of the table, so a table without a matching
    // table space gives no row.
    v.push_back({"release 5 node group", "ZYRDBF5",
                 "SELECT NGNAME FROM " + cat + ".TABLESPACES S, " + cat +
                     ".TABLES T WHERE T.TABNAME=" + c(T) + " AND T.TABSCHEMA=" + c(S) +
                     " AND T.TBSPACE=S.TBSPACE FOR FETCH ONLY"});
    v.push_back({"release 5 nodes", "ZYRDBF5",
                 "SELECT NODENUM FROM " + cat + ".NODEGROUPDEF WHERE NGNAME=" + c("ZYRNG") +
                     " AND IN_USE='Y' ORDER BY NODENUM FOR FETCH ONLY"});
    for (const auto& [schema, table] : {std::pair{S, T}, std::pair{Q, QT}}) {
        // Columns outside the partitioning key have 0 or null in PARTKEYSEQ and drop out; the rest
        // come in key order, not in column order.
        v.push_back({"release 5 partitioning key " + table, "ZYRDBF5",
                     "SELECT COLNAME, PARTKEYSEQ FROM " + cat +
                         ".COLUMNS WHERE TABNAME=" + c(table) + " AND TABSCHEMA=" + c(schema) +
                         " AND PARTKEYSEQ <> 0 AND PARTKEYSEQ IS NOT NULL ORDER BY PARTKEYSEQ FOR "
                         "FETCH ONLY"});
    }
    // The end of this text reads TABNAME  = 'FX'FOR FETCH ONLY, with no blank after the literal.
    // That is one of the glued literals the corpus is meant to run, so a blank added here would
    // change what is tested.
    v.push_back({"release 5.2 indexes", "ZYRDBF52",
                 "SELECT INDNAME, INDSCHEMA, COLCOUNT, UNIQUERULE, COLNAMES, UNIQUE_COLCOUNT, "
                 "INDEXTYPE, PCTFREE FROM " +
                     cat + ".INDEXES WHERE TABSCHEMA = " + c(S) + " AND  TABNAME  = " + c(T) +
                     "FOR FETCH ONLY"});
    // Glued in the same way as the 5.2 text, with MINPCTUSED and REVERSE_SCANS added behind the
    // eight columns of that release.
    v.push_back({"release 6 indexes", "ZYRDB",
                 "SELECT INDNAME, INDSCHEMA, COLCOUNT, UNIQUERULE, COLNAMES, UNIQUE_COLCOUNT, "
                 "INDEXTYPE, PCTFREE, MINPCTUSED, REVERSE_SCANS FROM " +
                     cat + ".INDEXES WHERE TABSCHEMA = " + c(S) + " AND  TABNAME  = " + c(T) +
                     "FOR FETCH ONLY"});

    // The parallel edition.
    v.push_back({"PX node group", "ZYRDBPX11",
                 "SELECT NGNAME FROM " + sys + ".SYSTABLES WHERE NAME=" + c(QT) +
                     " AND CREATOR=" + c(Q) + " FOR FETCH ONLY"});
    v.push_back({"PX nodes", "ZYRDBPX12",
                 "SELECT NODENUM, NODENAME FROM " + sys + ".SYSNODEGROUPDEF WHERE NGNAME=" +
                     c("ZYRNG") + " AND IN_USE='Y' ORDER BY NODENUM FOR FETCH ONLY"});
    v.push_back({"PX partitioning key", "ZYRDBPX12",
                 "SELECT NAME, PARTKEYSEQ FROM " + sys + ".SYSCOLUMNS WHERE TBNAME=" + c(T) +
                     " AND TBCREATOR=" + c(S) +
                     " AND PARTKEYSEQ <> 0 AND PARTKEYSEQ IS NOT NULL ORDER BY PARTKEYSEQ FOR "
                     "FETCH ONLY"});

    // The mainframe edition, over the tables no table space was named for.
    v.push_back({"mainframe table", "ZYRDBORV",
                 "SELECT T.TYPE, T.TSNAME, T.DBNAME, S.PARTITIONS FROM " + sys + ".SYSTABLES T, " +
                     sys + ".SYSTABLESPACE S WHERE T.NAME = " + c("FXV") + " AND T.CREATOR = " +
                     c(S) + " AND T.DBNAME = S.DBNAME AND T.TSNAME = S.NAME FOR FETCH ONLY"});
    v.push_back({"mainframe column defs", "ZYRDBORV",
                 " SELECT NAME, COLTYPE, LENGTH, SCALE, NULLS , 0, 0, FOREIGNKEY, COLNO FROM " +
                     sys + ".SYSCOLUMNS  WHERE TBCREATOR = " + c(Q) + " AND TBNAME = " + c(QT) +
                     " ORDER BY COLNO FOR FETCH ONLY"});
    // The join with SYSKEYS gives a row for each key column, where the other editions' index texts
    // without that join return the key as one COLNAMES string. The condition on IP.PARTITION keeps
    // the join with SYSINDEXPART from repeating those rows: an index with two key columns and
    // partitions 1 to 4 gives 2 rows, not 8. The ORDER BY keeps the rows of an index together, in
    // key order.
    v.push_back({"mainframe indexes", "ZYRDBORV",
                 "SELECT I.NAME, I.CREATOR, I.COLCOUNT, I.UNIQUERULE, K.COLNAME, K.COLSEQ, "
                 "K.ORDERING, I.BPOOL, IP.PARTITION, I.CLOSERULE FROM " +
                     sys + ".SYSINDEXES I, " + sys + ".SYSKEYS K, " + sys +
                     ".SYSINDEXPART IP WHERE I.TBCREATOR = " + c(S) +
                     " AND  I.TBNAME    = " + c(T) +
                     " AND  I.CREATOR   = K.IXCREATOR AND  I.NAME      = K.IXNAME  AND  I.CREATOR "
                     "  = IP.IXCREATOR AND  I.NAME      = IP.IXNAME  AND (IP.PARTITION = 0 OR "
                     "IP.PARTITION = 1) ORDER BY I.CREATOR, I.NAME, K.COLSEQ FOR FETCH ONLY"});

    // The midrange edition's catalog.
    const std::string x = "XCAT2";
    // In this catalog the schema is matched through SYS_DNAME, not CREATOR. The texts run on the
    // same data source as the kernel's, and only the qualifier XCAT2 selects the other set of
    // tables.
    v.push_back({"midrange table", "ZYRDB",
                 "SELECT TYPE FROM " + x + ".SYSTABLES WHERE NAME = " + c(QT) +
                     " AND SYS_DNAME = " + c(Q) + " FOR FETCH ONLY"});
    v.push_back({"midrange column names", "ZYRDB",
                 "SELECT NAME, COLNO FROM " + x + ".SYSCOLUMNS WHERE TBNAME = " + c(QT) +
                     " AND SYS_DNAME = " + c(Q) + " ORDER BY COLNO FOR FETCH ONLY"});
    v.push_back({"midrange column defs", "ZYRDB",
                 " SELECT NAME, COLTYPE, LENGTH, SCALE, NULLS , CCSID, 0, 'X', COLNO FROM " + x +
                     ".SYSCOLUMNS  WHERE SYS_DNAME = " + c(S) + " AND TBNAME = " + c(T) +
                     " ORDER BY COLNO FOR FETCH ONLY"});
    v.push_back(
        {"midrange index names", "ZYRDB",
         "SELECT NAME FROM " + x + ".SYSINDEXES WHERE SYS_DNAME = " + c(S) + " FOR FETCH ONLY"});
    // Again a row for each key column, but the index schema is SYS_IDNAME on both sides of the
    // join and no partitions are involved.
    v.push_back({"midrange indexes", "ZYRDB",
                 "SELECT I.NAME, I.SYS_IDNAME, I.COLCOUNT, I.UNIQUERULE, K.COLNAME, K.COLSEQ, "
                 "K.ORDERING FROM " +
                     x + ".SYSINDEXES I, " + x + ".SYSKEYS K WHERE I.SYS_DNAME = " + c(S) +
                     " AND  I.TBNAME    = " + c(T) +
                     " AND  I.SYS_IDNAME   = K.SYS_IDNAME AND  I.NAME      = K.IXNAME ORDER BY "
                     "I.SYS_IDNAME, I.NAME, K.COLSEQ FOR FETCH ONLY"});

    // The object model's relational tables.
    v.push_back({"object model columns as fields", "ZYRDB",
                 fill(" SELECT NAME, COLTYPE  FROM %s.SYSCOLUMNS  WHERE TBNAME = '%s'  AND   "
                      "TBCREATOR = '%s'  AND   COLTYPE <> 'DISTINCT'  UNION SELECT C.NAME, "
                      "T.SOURCETYPE  FROM %s.SYSCOLUMNS C,       %s.SYSDATATYPES T  WHERE T.NAME = "
                      "C.TYPENAME  AND   T.SCHEMA = C.TYPESCHEMA  AND   C.TBNAME    = '%s'  AND   "
                      "C.TBCREATOR = '%s'  AND   C.COLTYPE   = 'DISTINCT'  FOR FETCH ONLY",
                      {sys, n(T), n(S), sys, sys, n(T), n(S)})});
    v.push_back({"object model columns, mainframe", "ZYRDBORV",
                 fill(" SELECT NAME, COLTYPE  FROM %s.SYSCOLUMNS  WHERE TBNAME = '%s'  AND   "
                      "TBCREATOR = '%s' FOR FETCH ONLY",
                      {sys, n(QT), n(Q)})});
    // Matches the schema through DBNAME, where the midrange texts above use SYS_DNAME.
    v.push_back(
        {"object model columns, midrange", "ZYRDB",
         fill(" SELECT NAME, COLTYPE  FROM %s.SYSCOLUMNS  WHERE TBNAME = '%s'  AND   DBNAME "
              "= '%s' FOR FETCH ONLY",
              {x, n(QT), n(Q)})});
    // Without an ORDER BY the names are printed in text order, not in the order of the table's
    // columns.
    v.push_back(
        {"object model column names", "ZYRDB",
         fill(" SELECT NAME  FROM %s.SYSCOLUMNS  WHERE TBNAME = '%s'  AND   TBCREATOR = '%s' "
              "FOR FETCH ONLY",
              {sys, n(QT), n(Q)})});
    // The final 0 turns on main's schema filter for the first value of the row, here CREATOR. A
    // text that lists several schemas needs it, or tables created by other tests would appear in
    // the output.
    v.push_back({"object model schemas", "ZYRDB",
                 " SELECT DISTINCT CREATOR FROM SYSKOV.SYSTABLES   WHERE CREATOR  NOT IN   "
                 "('SYSSTAT', 'SYSCAT', 'SYSKOV') FOR FETCH ONLY",
                 0});
    // The system schema is excluded by CREATOR, but the value returned, and so the one filtered
    // on, is DBNAME.
    v.push_back({"object model schemas, midrange", "ZYRDB",
                 " SELECT DISTINCT DBNAME  FROM XCAT2.SYSTABLES  WHERE CREATOR  <> 'XCAT2' FOR "
                 "FETCH ONLY",
                 0});
    // No filter column is needed, since the WHERE already limits the rows to one fixture schema.
    v.push_back({"object model tables of a schema", "ZYRDB",
                 fill(" SELECT  NAME            FROM SYSKOV.SYSTABLES   WHERE CREATOR = '%s' FOR "
                      "FETCH ONLY",
                      {n(S)})});
    v.push_back({"object model all tables", "ZYRDB",
                 " SELECT CREATOR, NAME    FROM SYSKOV.SYSTABLES   WHERE CREATOR  NOT IN   "
                 "('SYSSTAT', 'SYSCAT', 'SYSKOV') FOR FETCH ONLY ",
                 0});
    v.push_back({"object model all tables, midrange", "ZYRDB",
                 " SELECT DISTINCT DBNAME, NAME  FROM XCAT2.SYSTABLES  WHERE CREATOR  <> 'XCAT2' "
                 "FOR FETCH ONLY",
                 0});

    // The daemon's schema list.
    v.push_back({"daemon schemas", "ZYRDBF5",
                 " SELECT DISTINCT CREATOR  FROM SYSKOV.SYSTABLES    WHERE CREATOR NOT IN  ( "
                 "'SYSKOV', 'SYSCAT', 'SYSSTAT')  FOR FETCH ONLY ",
                 0});
    return v;
}

} // namespace

int main() {
    if (!loadEnvironment()) {
        std::cerr << "vantra_catalog_corpus: the cluster is not running\n";
        return 1;
    }
    // Holds one connection for each data source, opened at first use and kept until main returns,
    // when the destructors close them. A connection cannot be copied, so operator[] creates it in
    // place in the map.
    std::map<std::string, VantraTestConnection> connections;
    int failures = 0;
    for (const Text& t : corpus()) {
        VantraTestConnection& db = connections[t.dsn];
        // The handle is null only before the first use of a data source, because a failed connect
        // ends the program at once.
        if (db.dbc() == SQL_NULL_HDBC) {
            VantraResult r = db.connect(t.dsn);
            if (!r.ok()) {
                std::cerr << "connect " << t.dsn << ": " << r.state << " " << r.message << "\n";
                return 1;
            }
        }
        VantraResult r = db.exec(t.sql);
        std::cout << "== " << t.title << " [" << t.dsn << "]\n";
        // A warning counts as a failure as well, and exec has stored its state and message. The
        // loop goes on, so one run shows all the texts that fail.
        if (!r.ok() || r.rc == SQL_SUCCESS_WITH_INFO) {
            std::cout << "!! " << r.state << " " << r.message << "\n";
            ++failures;
        }
        // Rows of a text without ORDER BY come in no fixed order.
        if (t.sql.find("ORDER BY") == std::string::npos) {
            // Values compare as text, column by column, so 10 sorts before 9. That is enough to
            // make the output repeatable, which is all it is for.
            std::sort(r.rows.begin(), r.rows.end());
        }
        for (const auto& row : r.rows) {
            // The test for -1 must come first, as it guards the index into the row. The comparison
            // is exact, so a schema value padded with blanks would not pass.
            if (t.schemaColumn >= 0 && row[t.schemaColumn] != S && row[t.schemaColumn] != Q) {
                continue;
            }
            for (const std::string& value : row) {
                // The bar follows the last value too, so empty values and trailing blanks stay
                // visible in the comparison.
                std::cout << value << "|";
            }
            std::cout << "\n";
        }
        // With autocommit off even a query opens a transaction. Ending it after each text keeps
        // this connection from holding catalog locks while other tests create tables.
        db.commit();
    }
    // The status covers only statements that failed or warned; rows that differ from the expected
    // ones show up only when the output is compared.
    return failures == 0 ? 0 : 1;
}
