// zyrprepfn end to end on the Vantra stand-in: the common part of the
// parameter file, and Run SQL with the user's statement.
#include "tests/prep/PrepParamFile.h"
#include "tests/vantra/VantraTestDb.h"

#include <gtest/gtest.h>

#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Each test owns a scratch directory and a database session. The program under test runs as a
// separate process, so a test learns of its work just through its exit status, the files it leaves
// in the directory and what it committed.
class PrepRunSql : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(loadEnvironment()) << "the cluster is not running";
        // A writable array, since mkdtemp fills in the X characters in place.
        char d[] = "/tmp/zyrprunXXXXXX";
        dir = mkdtemp(d);
        ASSERT_TRUE(SQL_SUCCEEDED(db.connect("ZYRDB").rc));
    }
    void TearDown() override {
        db.close();
        std::filesystem::remove_all(dir);
    }
    // Runs the program once and returns its exit status, which the system limits to 0 to 255.
    // Refusals reported as -1 and failures reported as -2 both arrive here as 254, so a test tells
    // them apart with last().
    int run(const ParamFile& p, const std::string& code = "SQL", const std::string& raw = "") {
        std::string file = dir + "/params";
        p.write(file, raw);
        // Several runs share the directory; without this a run that writes nothing would be judged
        // by the files of the one before.
        for (const char* f : {"/msg", "/last", "/trc", "/status"}) {
            std::filesystem::remove(dir + f);
        }
        std::string cmd = std::string(std::getenv("ZYR_BIN_DIR")) + "/zyrprepfn -f " + code +
                          " -p " + file + " >" + dir + "/out 2>&1";
        int status = std::system(cmd.c_str());
        // A process that a signal ended has no exit status; -1 cannot be confused with a real one.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    // The first line of the last-message file without its padding blanks. It begins with the
    // message number, then the return code: "2303 -2 1" is message 2303 with -2. Tests look for
    // inserts and SQLSTATEs in the whole file instead.
    std::string last() {
        std::istringstream in(readFile(dir + "/last"));
        std::string line;
        std::getline(in, line);
        while (!line.empty() && line.back() == ' ') {
            line.pop_back();
        }
        return line;
    }
    // The text of the four report files together, so that one search proves a string is in none of
    // them.
    std::string all() {
        std::string s;
        for (const char* f : {"/msg", "/last", "/trc", "/status"}) {
            s += readFile(dir + f);
        }
        return s;
    }
    std::string dir;
    VantraTestConnection db;
};

TEST_F(PrepRunSql, RunsTheStatementAndReportsIt) {
    db.exec("DROP TABLE IF EXISTS \"ZYRTEST\".\"RS1\"");
    // The program works in another session: until this commit it would not see the drop and would
    // wait for the lock on the table.
    db.commit();
    ParamFile p(dir, "CREATE TABLE \"ZYRTEST\".\"RS1\" (\n\"A\" INTEGER)");
    // The function code is given in lower case here and in upper case elsewhere; both must be
    // accepted. The statement spans two lines.
    EXPECT_EQ(run(p, "sql"), 0) << readFile(dir + "/out") << readFile(dir + "/msg");
    EXPECT_EQ(db.exec("SELECT COUNT(*) FROM SYSKOV.SYSTABLES WHERE NAME = 'RS1'").text(), "1\n");
    std::string status = readFile(dir + "/status");
    EXPECT_NE(status.find("4872"), std::string::npos) << status;
    EXPECT_NE(status.find("4883"), std::string::npos) << status;
    std::string trace = readFile(dir + "/trc");
    EXPECT_NE(trace.find("ZYRPRunSQL::execute: Input parameters:\n  Connection = "
                         "ZYRPSqlConnection:  Server name = ZYRDB"),
              std::string::npos)
        << trace;
    // The trace prints the connection, so the password is searched for after a good run and again
    // after a failed one.
    EXPECT_EQ(all().find(vantraPassword()), std::string::npos);

    ParamFile missing(dir, "INSERT INTO \"ZYRTEST\".\"NOSUCH\" VALUES (1)");
    EXPECT_EQ(run(missing), 254);
    EXPECT_EQ(last(), "2303 -2 1");
    // 42P01 is the SQLSTATE for an undefined table.
    EXPECT_NE(readFile(dir + "/last").find("42P01"), std::string::npos);
    EXPECT_EQ(all().find(vantraPassword()), std::string::npos);

    // KEEP must exist beforehand, or the count after the run would prove nothing. It may be there
    // from an earlier run.
    db.exec("CREATE TABLE IF NOT EXISTS \"ZYRTEST\".\"KEEP\" (\"A\" INTEGER)");
    db.commit();
    ParamFile two(dir, "SELECT 1; DROP TABLE \"ZYRTEST\".\"KEEP\"");
    EXPECT_EQ(run(two), 254);
    // 42601 is a syntax error: the two statements are refused as a whole, so the DROP behind the
    // semicolon never takes effect.
    EXPECT_NE(readFile(dir + "/last").find("42601"), std::string::npos);
    EXPECT_EQ(db.exec("SELECT COUNT(*) FROM SYSKOV.SYSTABLES WHERE NAME = 'KEEP'").text(), "1\n");
}

TEST_F(PrepRunSql, StatementLines) {
    ParamFile none(dir, "");
    none.tail = "0\n\n";
    EXPECT_EQ(run(none), 254);
    EXPECT_EQ(last(), "4611 -1 1");
    ParamFile shortFile(dir, "");
    // The count promises 20 bytes and the file ends after 5; both numbers must appear as inserts
    // of the message.
    shortFile.tail = "20\nSELEC";
    EXPECT_EQ(run(shortFile), 254);
    EXPECT_EQ(last(), "4766 -1 1");
    std::string l = readFile(dir + "/last");
    EXPECT_NE(l.find("\n5"), std::string::npos) << l;
    EXPECT_NE(l.find("\n20"), std::string::npos) << l;
}

TEST_F(PrepRunSql, CommonPartErrors) {
    // One wrong value for one line of the common part, the expected last() and a text the message
    // must contain; an empty insert skips that check.
    struct Case {
        int line;
        std::string value;
        std::string last;
        std::string insert;
    };
    // The unknown input table expects -2 and the other rows -1, though the exit status is 254 for
    // all of them.
    const std::vector<Case> cases = {
        {1, "XBB2ABB4AFAFB3", "4750 -1 1", ""},
        {2, "Version 0.2", "4751 -1 1", "Version 0.2"},
        {4, "   ", "4711 -1 1", ""},
        {7, "2", "4708 -1 1", "2"},
        {7, "a", "4753 -1 1", "ZYR_OutputType"},
        {6, "NOSUCH", "4792 -2 1", "NOSUCH"},
    };
    for (const Case& c : cases) {
        // A fresh file for each case, so that a wrong value does not carry over into the next.
        ParamFile p(dir, "SELECT 1");
        p.line(c.line) = c.value;
        EXPECT_EQ(run(p), 254) << c.value;
        EXPECT_EQ(last(), c.last) << c.value;
        if (!c.insert.empty()) {
            EXPECT_NE(readFile(dir + "/last").find(c.insert), std::string::npos) << c.value;
        }
        if (c.line == 1) {
            EXPECT_NE(readFile(dir + "/msg").find("2001"), std::string::npos);
        }
    }
    // The remark: a wrong end character, a file ending inside it.
    ParamFile bad(dir, "SELECT 1");
    // Count 4 takes "abcd", which leaves the x where the line should end.
    bad.line(12) = "4\nabcdx";
    EXPECT_EQ(run(bad), 254);
    EXPECT_EQ(last(), "4756 -1 1");
    ParamFile cut(dir, "SELECT 1");
    std::ostringstream raw;
    // The first 14 entries end just before the remark, whose count of 300 is then followed by only
    // 3 bytes.
    for (size_t i = 0; i < 14; ++i) {
        raw << cut.common[i] << "\n";
    }
    raw << "300\nabc";
    EXPECT_EQ(run(cut, "SQL", raw.str()), 254);
    EXPECT_EQ(last(), "4755 -1 1");
}

TEST_F(PrepRunSql, Remarks) {
    // 254 bytes with two apostrophes: cut to 252, the run still ends 0.
    ParamFile p(dir, "SELECT 1");
    // 4 + 246 + 4 bytes. Two bytes fewer are kept than in the next case, which has no apostrophes.
    // The first 252 bytes end in "it", so the second apostrophe is cut off.
    std::string remark = "it's" + std::string(246, 'r') + "it's";
    ASSERT_EQ(remark.size(), 254u);
    p.line(12) = "254\n" + remark;
    EXPECT_EQ(run(p), 0) << readFile(dir + "/msg");
    std::string msg = readFile(dir + "/msg");
    EXPECT_NE(msg.find("4694"), std::string::npos) << msg;
    EXPECT_NE(msg.find("252"), std::string::npos) << msg;
    EXPECT_NE(readFile(dir + "/trc")
                  .find("Output info remark text             : '" + remark.substr(0, 252) + "'"),
              std::string::npos);

    // 300 bytes of two-byte characters: kept on a character boundary.
    std::string utf;
    // 150 characters of two bytes; the 254 bytes kept are 127 whole ones.
    while (utf.size() < 300) {
        utf += "\xC3\xA9";
    }
    ParamFile u(dir, "SELECT 1");
    u.line(12) = "300\n" + utf;
    EXPECT_EQ(run(u), 0) << readFile(dir + "/msg");
    EXPECT_NE(readFile(dir + "/msg").find("254"), std::string::npos);
    std::string trace = readFile(dir + "/trc");
    std::string label = "Output info remark text             : '";
    size_t at = trace.find(label);
    ASSERT_NE(at, std::string::npos);
    // The value runs from the end of the label to the next apostrophe, which works because this
    // remark contains none.
    std::string kept =
        trace.substr(at + label.size(), trace.find('\'', at + label.size()) - at - label.size());
    EXPECT_EQ(kept.size(), 254u);
    EXPECT_EQ(kept, utf.substr(0, 254));

    // Count 0 reads none of the block; count 6 reads and traces #5 and #6.
    ParamFile zero(dir, "SELECT 1");
    // The erase must come first: the count sits at index 12 and goes with three entries of the
    // block. The block's last entry moves up to index 12, and line(10) then turns it into the
    // count.
    zero.common.erase(zero.common.begin() + 12, zero.common.begin() + 16);
    zero.line(10) = "0";
    EXPECT_EQ(run(zero), 0) << readFile(dir + "/msg");
    EXPECT_EQ(readFile(dir + "/trc").find("Output info overwrite"), std::string::npos);
    ParamFile six(dir, "SELECT 1");
    six.line(10) = "6";
    // Index 17 is just behind the block's four entries, so "five" becomes #5 and "six" #6.
    six.common.insert(six.common.begin() + 17, {"five", "six"});
    EXPECT_EQ(run(six), 0) << readFile(dir + "/msg");
    EXPECT_NE(readFile(dir + "/trc").find("Output info parameter #  5          : 'five'"),
              std::string::npos);
    EXPECT_NE(readFile(dir + "/trc").find("#  6"), std::string::npos);
}

// Count 1: the process's own login, whose schema (its name in upper case)
// receives an unqualified name.
TEST_F(PrepRunSql, ImplicitConnectionUsesTheOwnSchema) {
    VantraTestConnection own;
    ASSERT_TRUE(SQL_SUCCEEDED(own.connectImplicit("ZYRDB").rc));
    std::string schema = own.exec("SELECT CURRENT_SCHEMA").text();
    ASSERT_FALSE(schema.empty());
    // text() ends a row with a newline; the check above keeps pop_back off an empty string.
    schema.pop_back();
    const passwd* me = getpwuid(getuid());
    ASSERT_NE(me, nullptr);
    std::string upper = me->pw_name;
    for (char& c : upper) {
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    EXPECT_EQ(schema, upper);
    // Dropped through this session because the unqualified name must resolve to the same schema as
    // in the run.
    own.exec("DROP TABLE IF EXISTS \"RS2\"");
    own.commit();
    ParamFile p(dir, "CREATE TABLE \"RS2\" (\"A\" INTEGER)", 1);
    EXPECT_EQ(run(p), 0) << readFile(dir + "/msg");
    EXPECT_EQ(db.exec("SELECT CREATOR FROM SYSKOV.SYSTABLES WHERE NAME = 'RS2'").text(),
              schema + "\n");
    own.exec("DROP TABLE IF EXISTS \"RS2\"");
    own.commit();
}

TEST_F(PrepRunSql, CleanUpDataSources) {
    // Views go before the tables, as W4 depends on T4. T2 is dropped and not created again, to
    // serve as the missing object. A failed ASSERT leaves only this lambda, not the test.
    auto reset = [&] {
        for (const char* sql :
             {"DROP VIEW IF EXISTS \"ZYRTEST\".\"W4\"", "DROP VIEW IF EXISTS \"ZYRTEST\".\"V1\"",
              "DROP TABLE IF EXISTS \"ZYRTEST\".\"T1\"", "DROP TABLE IF EXISTS \"ZYRTEST\".\"T4\"",
              "DROP TABLE IF EXISTS \"ZYRTEST\".\"T2\"",
              "CREATE TABLE \"ZYRTEST\".\"T1\" (\"A\" INTEGER)",
              "CREATE TABLE \"ZYRTEST\".\"T4\" (\"A\" INTEGER)",
              "CREATE VIEW \"ZYRTEST\".\"V1\" AS SELECT 1 AS \"A\"",
              "CREATE VIEW \"ZYRTEST\".\"W4\" AS SELECT * FROM \"ZYRTEST\".\"T4\""}) {
            ASSERT_TRUE(db.exec(sql).ok()) << sql;
        }
        db.commit();
    };
    auto exists = [&](const char* name) {
        return db.exec(std::string("SELECT COUNT(*) FROM SYSKOV.SYSTABLES WHERE CREATOR = "
                                   "'ZYRTEST' AND NAME = '") +
                       name + "'")
                   .text() == "1\n";
    };
    reset();
    ParamFile p(dir, "");
    // Three objects, each as type, schema and name; type 0 also covers the view V1. The missing T2
    // is a warning, return code 1, and does not stop V1 behind it from being dropped.
    p.useFunction("CleanUpDataSources", "3\n0\nZYRTEST\nT1\n0\nZYRTEST\nT2\n0\nZYRTEST\nV1\n");
    EXPECT_EQ(run(p, "CDS"), 1) << readFile(dir + "/msg");
    EXPECT_EQ(last(), "4792 1 1");
    EXPECT_NE(readFile(dir + "/last").find("T2"), std::string::npos);
    EXPECT_FALSE(exists("T1"));
    EXPECT_FALSE(exists("V1"));

    reset();
    // T1 can be dropped, but T4 fails with 2BP01 because W4 still depends on it. The rollback must
    // bring T1 back.
    p.useFunction("CleanUpDataSources", "2\n0\nZYRTEST\nT1\n0\nZYRTEST\nT4\n");
    EXPECT_EQ(run(p, "CDS"), 254);
    EXPECT_NE(readFile(dir + "/msg").find("2BP01"), std::string::npos) << readFile(dir + "/msg");
    EXPECT_NE(readFile(dir + "/trc").find("ROLLBACK"), std::string::npos);
    EXPECT_TRUE(exists("T1"));
    EXPECT_TRUE(exists("T4"));

    // Type 2 is refused with -1, and T1, still there from the last reset, must survive.
    p.useFunction("CleanUpDataSources", "1\n2\nZYRTEST\nT1\n");
    EXPECT_EQ(run(p, "CDS"), 254);
    EXPECT_EQ(last(), "4708 -1 1");
    EXPECT_TRUE(exists("T1"));
}

} // namespace
