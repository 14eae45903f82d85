// The runner's command line: which argument becomes what, the values of the
// session with their environment defaults, and passwords kept off the
// argument vector.
#include "runner/ZYRRunnerOptions.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Feeds made-up command lines to zyrRunnerParse and checks the filled options, the error text and
// the argument vector afterwards. Args builds a writable argc/argv from a word list, and parse()
// runs the parser on it and hands back the messages on request. The password test also changes the
// process environment, which is why the fixture clears the variables before each test.
struct Args {
    explicit Args(std::vector<std::string> words) : ivWords(std::move(words)) {
        // The parser starts at index 1, so a program name must fill index 0. It goes in before the
        // pointers are taken, because inserting moves the strings and would leave earlier pointers
        // dangling.
        ivWords.insert(ivWords.begin(), "zyrrunner");
        for (std::string& word : ivWords)
            ivPointers.push_back(word.data());
        // Ends the vector as a real argv does; argc() does not count it.
        ivPointers.push_back(nullptr);
    }
    int argc() const { return static_cast<int>(ivWords.size()); }
    char** argv() { return ivPointers.data(); }
    // Reads through the pointer the parser was given, so it shows overwritten characters. Index 0
    // is the program name.
    std::string at(size_t i) const { return ivPointers[i]; }

    std::vector<std::string> ivWords;
    std::vector<char*> ivPointers;
};

int parse(Args& args, ZYRRunnerOptions& o, std::string* err = nullptr) {
    std::ostringstream out;
    const int rc = zyrRunnerParse(args.argc(), args.argv(), o, out);
    if (err != nullptr)
        *err = out.str();
    return rc;
}

class RunnerOptions : public ::testing::Test {
protected:
    void SetUp() override {
        // A ZYR_PASSWORD inherited from the calling shell would make the check for no password
        // fail.
        for (const char* v : {"ZYR_PASSWORD", "ZYR_SERVER", "ZYR_USERID"})
            ::unsetenv(v);
    }
};

TEST_F(RunnerOptions, NamesOptionsAndTheirPlaces) {
    Args args({"-v", "MB", "-s", "host", "S", "-cd", "-sync", "-result"});
    ZYRRunnerOptions o;
    ASSERT_EQ(parse(args, o), 0);
    EXPECT_EQ(o.miningBase, "MB");
    EXPECT_EQ(o.settings, "S");
    // Options after the names count; a value is taken whatever it looks
    // like; a value option as the last argument counts as not given.
    EXPECT_EQ(o.host.value_or("?"), "host");
    // "-sync" was consumed as the directory, so the mode keeps its default.
    EXPECT_EQ(o.checkDirectory, "-sync");
    EXPECT_EQ(o.mode, ZYRRunOnly);
    EXPECT_FALSE(o.resultFile.has_value());
    EXPECT_TRUE(o.verbose);

    const std::vector<std::pair<std::string, ZYRRunCheckMode>> modes = {
        {"-sync", ZYRTestSync},
        {"-async", ZYRTestAsync},
        {"-checkonly", ZYRCheckOnly},
        {"-norun", ZYRNoRun}};
    for (const auto& [option, mode] : modes) {
        Args a({"A", option, "B"});
        ZYRRunnerOptions m;
        ASSERT_EQ(parse(a, m), 0);
        EXPECT_EQ(m.mode, mode) << option;
    }
}

TEST_F(RunnerOptions, RefusedCommandLines) {
    struct Case {
        std::vector<std::string> args;
        std::string first;
        bool viewLines;
    };
    // "-bogus" and "SHOP" fill the two names, which makes "x" the refused third. In the last case
    // "-v" comes after "x" and is never reached, so no view lines appear.
    const std::vector<Case> cases = {
        {{"SHOP"}, "MiningBase or SettingsName missing\n", false},
        {{"-v", "SHOP"}, "MiningBase or SettingsName missing\n", true},
        {{"-bogus", "SHOP", "x"}, "invalid option:x\n", false},
        {{"-v", "-bogus", "SHOP", "x"}, "invalid option:x\n", true},
        {{"-bogus", "SHOP", "x", "-v"}, "invalid option:x\n", false},
    };
    for (const Case& c : cases) {
        Args args(c.args);
        ZYRRunnerOptions o;
        std::string err;
        EXPECT_EQ(parse(args, o, &err), 2);
        EXPECT_EQ(err.substr(0, c.first.size()), c.first);
        EXPECT_EQ(err.find("   -view\n") != std::string::npos, c.viewLines) << c.args[0];
        // These lines close the usage text, so finding them shows it was written to its end.
        EXPECT_NE(err.find("   1 : settings not found\n   2 : failed with error\n\n"),
                  std::string::npos);
    }
}

TEST_F(RunnerOptions, PasswordPrecedenceAndTheArgumentVector) {
    // Fails the test if the password is read without "-p-".
    const auto never = []() -> std::string {
        ADD_FAILURE() << "read";
        return "";
    };
    {
        Args args({"A", "B"});
        ZYRRunnerOptions o;
        ASSERT_EQ(parse(args, o), 0);
        EXPECT_FALSE(zyrRunnerPassword(o, never).has_value());
        ::setenv("ZYR_PASSWORD", "fromenv", 1);
        // The same options object now gives a value, since the variable is looked up at each call.
        EXPECT_EQ(zyrRunnerPassword(o, never).value_or("?"), "fromenv");
    }
    ::setenv("ZYR_PASSWORD", "fromenv", 1);
    // Indexes with the program name: secret1 is 2, A is 3, secret2 is 5.
    Args args({"-p", "secret1", "A", "-dbp", "secret2", "B"});
    ZYRRunnerOptions o;
    ASSERT_EQ(parse(args, o), 0);
    EXPECT_EQ(zyrRunnerPassword(o, never).value_or("?"), "secret1");
    EXPECT_EQ(o.dbPassword.value_or("?"), "secret2");
    // The process list shows only the overwritten arguments.
    EXPECT_EQ(args.at(2), "xxxxxxx");
    EXPECT_EQ(args.at(5), "xxxxxxx");
    EXPECT_EQ(args.at(3), "A");

    Args read({"-p", "secret1", "-p-", "A", "B"});
    ZYRRunnerOptions r;
    ASSERT_EQ(parse(read, r), 0);
    // The typed password beats both "-p" and the variable, which is still set here.
    EXPECT_EQ(zyrRunnerPassword(r, [] { return std::string("typed"); }).value_or("?"), "typed");
    // Empty input still sets a password: the empty one.
    const auto empty = zyrRunnerPassword(r, [] { return std::string(); });
    ASSERT_TRUE(empty.has_value());
    EXPECT_EQ(*empty, "");
    ::unsetenv("ZYR_PASSWORD");
}

// Parsing stops at the log file. Had it gone on, "-bogus" and "A" would be the names and "B" would
// add an invalid option message.
TEST_F(RunnerOptions, AnErrorLogThatCannotBeWritten) {
    Args args({"-errorlog", "/nonexistent/x", "-bogus", "A", "B"});
    ZYRRunnerOptions o;
    std::string err;
    EXPECT_EQ(parse(args, o, &err), 2);
    EXPECT_EQ(err, "cannot write to error log file /nonexistent/x");
}

} // namespace
