// The one-statement rule reads literals as the session does: with
// standard-conforming strings a backslash is an ordinary character, so a
// literal that ends in one is whole; E'...' keeps its escapes; a session
// that turned the setting off has its literals read its way. A second
// statement is refused in every reading the session may have.
#include "tests/vantra/VantraTestDb.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class VantraStatements : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(loadEnvironment()) << "the cluster is not running";
        ASSERT_TRUE(db.connect("ZYRDB").ok());
        db.exec("DROP TABLE \"ZYRTEST\".\"STMTKEEP\"");
        db.commit();
        ASSERT_TRUE(db.exec("CREATE TABLE \"ZYRTEST\".\"STMTKEEP\" (\"A\" INTEGER)").ok());
        ASSERT_TRUE(db.commit().ok());
    }
    void TearDown() override {
        db.rollback();
        db.exec("DROP TABLE \"ZYRTEST\".\"STMTKEEP\"");
        db.commit();
    }
    bool kept() {
        db.rollback();
        return db.exec("SELECT COUNT(*) FROM SYSKOV.SYSTABLES WHERE NAME = 'STMTKEEP' AND CREATOR "
                       "= 'ZYRTEST'")
                   .text() == "1\n";
    }
    VantraTestConnection db;
};

TEST_F(VantraStatements, LiteralsAreReadAsTheSessionReadsThem) {
    const std::string drop = "DROP TABLE \"ZYRTEST\".\"STMTKEEP\"";
    struct Case {
        std::string text;
        bool refusedStandard; // 42601 with standard-conforming strings
        bool refusedEscaping; // 42601 with standard_conforming_strings off
    };
    const Case cases[] = {
        // A backslash at the end of a plain literal.
        {"SELECT 'a\\', ';'", false, true},
        {"SELECT 'a\\'; " + drop, true, false},
        {"SELECT 'a\\\\', ';'", false, false},
        // E'' strings escape in every session.
        {"SELECT E'a\\'', ';'", false, false},
        {"SELECT E'a\\''; " + drop, true, true},
        {"SELECT e'\\\\'; " + drop, true, true},
        // Dollar quoting and comments.
        {"SELECT $$a\\$$, ';'", false, false},
        {"SELECT $t$ ; $t$; " + drop, true, true},
        {"SELECT $t$\\$t$; " + drop, true, true},
        {"SELECT 1 /* ' ; */", false, false},
        {"SELECT 1 -- '\\\n; " + drop, true, true},
        {"SELECT '--'; " + drop, true, true},
        {"SELECT 1; -- end", false, false},
        {"SELECT 1; /* ; */ " + drop, true, true},
    };
    for (bool escaping : {false, true}) {
        for (const Case& c : cases) {
            VantraTestConnection session;
            ASSERT_TRUE(session.connect("ZYRDB").ok());
            if (escaping) {
                ASSERT_TRUE(session.exec("SET standard_conforming_strings = off").ok());
            }
            const VantraResult r = session.exec(c.text);
            const bool refused = escaping ? c.refusedEscaping : c.refusedStandard;
            // The server's own syntax errors share the state: the rule's
            // refusal is told by its text.
            const bool byRule = r.state == "42601" &&
                                r.message.find("more than one statement") != std::string::npos;
            EXPECT_EQ(byRule, refused)
                << (escaping ? "escaping: " : "standard: ") << c.text << ": " << r.message;
            session.rollback();
            EXPECT_TRUE(kept()) << c.text;
        }
    }
    // The value of a literal that ends in a backslash is the server's.
    const VantraResult r = db.exec("SELECT 'a\\', ';'");
    ASSERT_TRUE(r.ok()) << r.message;
    EXPECT_NE(r.text().find("a\\"), std::string::npos) << r.text();
}

} // namespace
