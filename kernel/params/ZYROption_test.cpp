// Tests of the option file: look-ups before and after reading, repeated and
// long keys, values with blanks, a missing file.
#include "kernel/base/ZYRMsg.h"
#include "kernel/params/ZYROption.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

// Checks the option class in one process whose state carries over from test to test, so their
// order matters: a look-up before any init, a failed init, then a real file. Failures are checked
// by the return code and by the number of the last message, which this helper fetches while
// dropping the component.
long lastNumber() {
    ZYR_Component component = 0;
    long number = 0;
    ZYRMsg::getLastException(component, number);
    return number;
}

// Turns a null result into a marker text, so that a missing key and a key with an empty value
// compare differently.
std::string value(const char* key) {
    char* v = nullptr;
    EXPECT_EQ(ZYROption::get(key, v), 0);
    std::string text = v != nullptr ? v : "<none>";
    delete[] v;
    return text;
}

} // namespace

// Runs first: nothing has been read in this process yet.
TEST(ZYROption, GetBeforeInitReports2008) {
    // Starting from a pointer that is not null shows that get clears its output even when it
    // fails.
    char* v = reinterpret_cast<char*>(1);
    EXPECT_EQ(ZYROption::get("any", v), -2);
    EXPECT_EQ(v, nullptr);
    EXPECT_EQ(lastNumber(), 2008);
}

TEST(ZYROption, MissingFileReports2007) {
    EXPECT_EQ(ZYROption::init("no-such-option-file.opt"), -2);
    EXPECT_EQ(lastNumber(), 2007);
}

TEST(ZYROption, ReadsKeysAndValues) {
    std::string longKey(250, 'k');
    const char* name = "zyroption_test.opt";
    {
        // The enclosing block closes the stream, so the whole text is written before init opens
        // the file.
        std::ofstream out(name);
        out << "colour   dark red  \n"
            << "\n"
            << "size 10\n"
            << longKey << " long value\n"
            << "colour blue\n"
            << "empty\n"
            << "last final";
    }
    ASSERT_EQ(ZYROption::init(name), 0);
    EXPECT_EQ(value("colour"), "blue");
    EXPECT_EQ(value("size"), "10");
    EXPECT_EQ(value(longKey.c_str()), "long value");
    EXPECT_EQ(value("empty"), "");
    EXPECT_EQ(value("last"), "final");
    EXPECT_EQ(value("missing"), "<none>");

    testing::internal::CaptureStdout();
    ZYROption::show();
    std::string shown = testing::internal::GetCapturedStdout();
    // Keys appear in the order of their first reading: colour stays ahead of size although its
    // final value came later.
    EXPECT_EQ(shown,
              "colour: blue\nsize: 10\n" + longKey + ": long value\nempty: \nlast: final\n\n");
    std::remove(name);
}
