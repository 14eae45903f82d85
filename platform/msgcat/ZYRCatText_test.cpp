// Tests of the catalogue texts: insert rules, look-up by path and by name
// search, sets, defaults and the caller's errno.
#include "platform/msgcat/ZYRCatText.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

// POSIX leaves it to the program to declare this variable; it is handed to posix_spawnp so that
// gencat runs with the test's own environment.
extern char** environ;

namespace {

// Builds a real catalogue with gencat in a new temporary directory for each test, so the tests
// using this fixture need that tool on the PATH. Set 1 holds numbers 1 to 4 and set 2 only number
// 1, which lets a number exist in one set and be missing in the other.
class CatalogueDir : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the generated name over the six X characters, so this must be a writable
        // array and not a pointer to a literal.
        char pattern[] = "/tmp/zyrcattextXXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        ivDir = pattern;
        std::ofstream src(ivDir + "/t.msg");
        src << "$ test catalogue\n"
               "$set 1\n"
               "1 Plain text.\n"
               "2 File %1 line %2 of %9.\n"
               "3 %1\n"
               "4 100%% done, %3 left\n"
               "$set 2\n"
               "1 Second set.\n";
        // Closing flushes the stream; gencat reads the file from another process and could
        // otherwise find it incomplete.
        src.close();
        std::string out = ivDir + "/t.cat";
        std::string in = ivDir + "/t.msg";
        // gencat takes the output file first, then the source. The argument array wants non-const
        // pointers and a closing null, and both strings must outlive the spawn call.
        char* argv[] = {const_cast<char*>("gencat"), out.data(), in.data(), nullptr};
        pid_t pid = 0;
        // posix_spawnp reports failure through its return value, so 0 is the test for success
        // here.
        ASSERT_EQ(posix_spawnp(&pid, "gencat", nullptr, nullptr, argv, environ), 0);
        int status = 0;
        // Waiting makes sure the catalogue is fully written before a test opens it, and gives the
        // exit status checked next.
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        ivCatalogue = out;
    }
    void TearDown() override { std::filesystem::remove_all(ivDir); }

    std::string ivDir;
    std::string ivCatalogue;
};

} // namespace

TEST(ZYRCatTextFormat, InsertRules) {
    // Entry 0 belongs to %1 and entry 8 to %9. Entries 2 and 3 differ, null against empty, yet
    // both must put in nothing.
    const char* inserts[9] = {"a", "bb", nullptr, "", "e", "f", "g", "h", "i9"};
    struct Row {
        const char* pattern;
        const char* expected;
    } rows[] = {
        {"", ""},
        {"no inserts", "no inserts"},
        {"%1-%2", "a-bb"},
        {"[%3]", "[]"}, // absent insert
        {"[%4]", "[]"}, // empty insert
        {"%9%1", "i9a"},
        {"100%%", "100%"},
        {"%%1", "%1"}, // a percent sign, then a plain 1
        {"%0 %x % end%", "%0 %x % end%"},
        {"%10", "a0"}, // inserts are one digit
        {"%2%2", "bbbb"},
    };
    for (const Row& row : rows)
        EXPECT_EQ(ZYRCatText::format(row.pattern, inserts), row.expected) << row.pattern;
    // Without an insert array %1 is still consumed and yields nothing, while %% keeps its meaning:
    // x, nothing, y, one percent sign.
    EXPECT_EQ(ZYRCatText::format("x%1y%%", nullptr), "xy%");
}

TEST_F(CatalogueDir, TextsFromAPathCatalogue) {
    const char* inserts[9] = {"f.txt", "12",    nullptr, nullptr, nullptr,
                              nullptr, nullptr, nullptr, "nine"};
    // In the row for number 4 the absent third insert leaves the blanks on both sides of it, hence
    // two spaces in the expected text. Numbers 0 and -5 are refused by lookup before the catalogue
    // is opened and so end at the default text.
    struct Row {
        long number;
        int set;
        const char* defaultText;
        const char* expected;
    } rows[] = {
        {1, 1, "Default.", "Plain text."},
        {2, 1, "Default.", "File f.txt line 12 of nine."},
        {3, 1, "", "f.txt"},
        {4, 1, "", "100% done,  left"},
        {1, 2, "Default.", "Second set."},
        {2, 2, "Default %1.", "Default f.txt."}, // number missing in set 2
        {77, 1, "Default.", "Default."},         // number missing
        {1, 3, "Default.", "Default."},          // set missing
        {77, 1, "", ""},                         // no default text at all
        {0, 1, "Zero.", "Zero."},
        {-5, 1, "Negative.", "Negative."},
    };
    for (const Row& row : rows) {
        ZYRCatText text(row.number, ivCatalogue, row.set, inserts, row.defaultText);
        EXPECT_EQ(text.text(), row.expected) << row.number << " in set " << row.set;
    }
}

TEST_F(CatalogueDir, MissingCatalogueGivesDefaultAndKeepsErrno) {
    // Four ways to have no catalogue: a path that does not exist, a name the search does not find,
    // an empty name that is refused before catopen, and an existing file that is message source
    // and not a compiled catalogue.
    for (std::string name : {ivDir + "/none.cat", std::string("no-such-catalogue.cat"),
                             std::string(""), ivDir + "/t.msg"}) {
        // A missing catalogue sets ENOENT, so a different non-zero value shows both an overwritten
        // and a cleared errno.
        errno = EBADF;
        ZYRCatText text(1, name, 1, nullptr, "Default text.");
        EXPECT_EQ(text.text(), "Default text.") << name;
        EXPECT_EQ(errno, EBADF) << name;
    }
    // Found and missing numbers of an existing catalogue leave errno alone too.
    errno = 0;
    // A marker text, to show that a failed lookup does not touch its output.
    std::string out = "unchanged";
    EXPECT_FALSE(ZYRCatText::lookup(ivCatalogue.c_str(), 1, 77, out));
    EXPECT_EQ(out, "unchanged");
    EXPECT_EQ(errno, 0);
    // lookup returns the raw pattern, so %1 comes back as written; only format and text put
    // inserts in.
    EXPECT_TRUE(ZYRCatText::lookup(ivCatalogue.c_str(), 1, 3, out));
    EXPECT_EQ(out, "%1");
    EXPECT_EQ(errno, 0);
}

TEST_F(CatalogueDir, NameWithoutSlashIsSearchedAlongNlsPath) {
    std::string text;
    const char* old = std::getenv("NLSPATH");
    // Copied before setenv, which may invalidate the string that getenv returned. Afterwards old
    // serves only to tell whether the variable was set.
    std::string saved = old != nullptr ? old : "";
    EXPECT_FALSE(ZYRCatText::lookup("t.cat", 1, 1, text));
    // catopen replaces %N with the catalogue name, so "t.cat" resolves to the file built by the
    // fixture.
    setenv("NLSPATH", (ivDir + "/%N").c_str(), 1);
    EXPECT_TRUE(ZYRCatText::lookup("t.cat", 1, 1, text));
    EXPECT_EQ(text, "Plain text.");
    // The environment is shared by the whole process, so the earlier state is put back for later
    // tests; a variable that was unset is removed, not left empty.
    if (old != nullptr)
        setenv("NLSPATH", saved.c_str(), 1);
    else
        unsetenv("NLSPATH");
}

TEST(ZYRCatTextObject, HoldsItsParts) {
    const char* inserts[9] = {"one",   nullptr, "three", nullptr, nullptr,
                              nullptr, nullptr, nullptr, nullptr};
    // This catalogue path cannot be opened, so text() falls back to the default text and fills %1
    // and %3 from the inserts.
    ZYRCatText text(4711, "/nowhere/x.cat", 2, inserts, "Text %1 %3.");
    EXPECT_EQ(text.number(), 4711);
    EXPECT_EQ(text.catalogue(), "/nowhere/x.cat");
    EXPECT_EQ(text.set(), 2);
    EXPECT_EQ(text.defaultText(), "Text %1 %3.");
    EXPECT_EQ(text.insert(1), "one");
    EXPECT_EQ(text.insert(2), "");
    EXPECT_EQ(text.insert(0), "");
    EXPECT_EQ(text.insert(10), "");
    EXPECT_EQ(text.text(), "Text one three.");
    text.setInsert(3, "3");
    // Position 10 is outside 1 to 9 and is dropped silently, so only the change to insert 3 shows
    // in the next text.
    text.setInsert(10, "ignored");
    EXPECT_EQ(text.text(), "Text one 3.");
    // A default object has number 0 and no catalogue name; lookup refuses both, and the empty
    // default text is the result.
    ZYRCatText empty;
    EXPECT_EQ(empty.set(), ZYRCatText::cvMessageSet);
    EXPECT_EQ(empty.text(), "");
}
