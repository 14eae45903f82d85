// Tests of the tokenizer: tokens and push-back, keyword checks and their
// messages, line reading with blanks and buffer growth, and text blocks.
#include "kernel/base/ZYRBuffer.h"

#include "kernel/base/ZYRMsg.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

std::vector<std::string> readLines(const std::string& path) {
    std::vector<std::string> lines;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        lines.push_back(line);
    }
    return lines;
}

// Messages go to files in a directory of the test's own, so that the
// inserts can be read back from the last-message file.
class ZYRBufferTest : public testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/zyrbuffer_test_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
        ASSERT_EQ(ZYRMsg::init(nullptr, (dir + "/msg").c_str(), (dir + "/last").c_str(), 1,
                               (dir + "/trc").c_str()),
                  0);
        ZYRBuffer::cvTokenInAuxBuffer = 0;
    }

    void TearDown() override {
        std::string command = "rm -rf '" + dir + "'";
        (void)!std::system(command.c_str());
    }

    // Line 1 and the inserts of the last message, after it was reported
    // with a clean last-message state.
    std::vector<std::string> last() { return readLines(dir + "/last"); }

    std::vector<std::string> traceLinesOf(const std::string& number) {
        std::vector<std::string> found;
        for (const std::string& line : readLines(dir + "/trc")) {
            if (line.rfind(number + " (T)", 0) == 0) {
                found.push_back(line);
            }
        }
        return found;
    }

    std::string dir;
};

std::string line(std::istream& is, int skipEmpty, int usePushed, short expectRc = 0) {
    char* out = nullptr;
    EXPECT_EQ(ZYRBuffer::getLine(is, out, skipEmpty, usePushed), expectRc);
    EXPECT_NE(out, nullptr);
    std::string text = out != nullptr ? out : "<null>";
    delete[] out;
    return text;
}

std::string token(std::istream& is) {
    char* out = nullptr;
    ZYRBuffer::readToken(is, out);
    std::string text = out;
    delete[] out;
    return text;
}

TEST_F(ZYRBufferTest, TokensOfAnyLengthAreReadWhole) {
    std::string longToken(150, 'x');
    std::istringstream is("  alpha\t beta\n\n" + longToken + " omega");
    EXPECT_EQ(token(is), "alpha");
    EXPECT_EQ(token(is), "beta");
    EXPECT_EQ(token(is), longToken);
    EXPECT_EQ(token(is), "omega");
    EXPECT_EQ(token(is), "");
}

TEST_F(ZYRBufferTest, CheckTokenConsumesAndReports2001) {
    std::istringstream is("key other");
    EXPECT_EQ(ZYRBuffer::checkToken(is, "key", -2), 1);
    ZYRMsg::cvSeverestReturnCode = 0;
    EXPECT_EQ(ZYRBuffer::checkToken(is, "key", -2), 0);
    std::vector<std::string> l = last();
    ASSERT_GE(l.size(), 3u);
    EXPECT_EQ(l[0], "2001 -2 0");
    EXPECT_EQ(l[1], "other");
    EXPECT_EQ(l[2], "key");
    EXPECT_EQ(ZYRBuffer::cvTokenInAuxBuffer, 0);
}

TEST_F(ZYRBufferTest, OptionalTokenIsPushedBackForTheNextRead) {
    std::istringstream is("foo bar\nfoo bar\n");
    EXPECT_EQ(ZYRBuffer::checkOptionalToken(is, "key"), 0);
    EXPECT_EQ(ZYRBuffer::cvTokenInAuxBuffer, 1);
    EXPECT_EQ(line(is, 0, 1), "foo bar");
    EXPECT_EQ(ZYRBuffer::cvTokenInAuxBuffer, 0);

    EXPECT_EQ(ZYRBuffer::checkOptionalToken(is, "key"), 0);
    EXPECT_EQ(line(is, 0, 0), "bar");
    EXPECT_EQ(ZYRBuffer::cvTokenInAuxBuffer, 1);
    EXPECT_EQ(token(is), "foo");
    EXPECT_EQ(ZYRBuffer::cvTokenInAuxBuffer, 0);

    std::istringstream match("key rest");
    EXPECT_EQ(ZYRBuffer::checkOptionalToken(match, "key"), 1);
    EXPECT_EQ(ZYRBuffer::cvTokenInAuxBuffer, 0);
    EXPECT_EQ(token(match), "rest");
}

TEST_F(ZYRBufferTest, OptionalTokenAtTheEndOfTheInput) {
    std::istringstream empty("  \n");
    EXPECT_EQ(ZYRBuffer::checkOptionalToken(empty, "key"), 0);
    EXPECT_EQ(ZYRBuffer::cvTokenInAuxBuffer, 0);
    ZYRMsg::cvSeverestReturnCode = 0;
    EXPECT_EQ(ZYRBuffer::checkToken(empty, "key", -2), 0);
    std::vector<std::string> l = last();
    ASSERT_GE(l.size(), 3u);
    EXPECT_EQ(l[0], "2001 -2 0");
    EXPECT_EQ(l[1], "");
    EXPECT_EQ(l[2], "key");

    // A last token without a line end behind it is not lost.
    std::istringstream lastWord("word");
    EXPECT_EQ(ZYRBuffer::checkOptionalToken(lastWord, "key"), 0);
    EXPECT_EQ(ZYRBuffer::cvTokenInAuxBuffer, 1);
    EXPECT_EQ(token(lastWord), "word");
}

TEST_F(ZYRBufferTest, CheckTokensChoosesAValueOrReports2002) {
    const char* words[] = {"a", "b"};
    const long values[] = {10, 20};
    long result = -1;
    std::istringstream is("b c");
    EXPECT_EQ(ZYRBuffer::checkTokens(is, 2, words, values, result, -2), 1);
    EXPECT_EQ(result, 20);
    ZYRMsg::cvSeverestReturnCode = 0;
    EXPECT_EQ(ZYRBuffer::checkTokens(is, 2, words, values, result, -2), 0);
    EXPECT_EQ(result, 20);
    std::vector<std::string> l = last();
    ASSERT_GE(l.size(), 3u);
    EXPECT_EQ(l[0], "2002 -2 0");
    EXPECT_EQ(l[1], "c");
    EXPECT_EQ(l[2], "a, b");

    std::istringstream opt("x b");
    EXPECT_EQ(ZYRBuffer::checkOptionalTokens(opt, 2, words), -1);
    EXPECT_EQ(ZYRBuffer::cvTokenInAuxBuffer, 1);
    EXPECT_EQ(token(opt), "x");
    EXPECT_EQ(ZYRBuffer::checkOptionalTokens(opt, 2, words), 1);
}

TEST_F(ZYRBufferTest, LinesLoseBlanksButKeepTabs) {
    struct Case {
        const char* input;
        const char* expected;
    };
    const Case cases[] = {
        {"   abc   \n", "abc"}, {"   \n", ""},    {"\tabc\t\n", "\tabc\t"},
        {"a  b\n", "a  b"},     {"last", "last"},
    };
    for (const Case& c : cases) {
        std::istringstream is(c.input);
        EXPECT_EQ(line(is, 0, 0), c.expected) << c.input;
    }
}

TEST_F(ZYRBufferTest, SkipEmptyPassesOverEmptyLines) {
    std::istringstream skip("key\n\n\nvalue\n");
    EXPECT_EQ(ZYRBuffer::checkToken(skip, "key", -2), 1);
    EXPECT_EQ(line(skip, 1, 1), "value");

    std::istringstream keep("key\n\n\nvalue\n");
    EXPECT_EQ(ZYRBuffer::checkToken(keep, "key", -2), 1);
    EXPECT_EQ(line(keep, 0, 1), "");

    // Only empty lines up to the end: the end of the input, not a hang.
    std::istringstream blanks("\n  \n\n");
    EXPECT_EQ(line(blanks, 1, 1, 1), "");
}

TEST_F(ZYRBufferTest, LineAtTheEndOfTheInputWarns2006) {
    std::istringstream is("one\n");
    EXPECT_EQ(line(is, 0, 0), "one");
    ZYRMsg::cvSeverestReturnCode = 0;
    EXPECT_EQ(line(is, 0, 0, 1), "");
    EXPECT_EQ(last()[0], "2006 1 0");
    EXPECT_EQ(line(is, 0, 0, 1), "");

    char* out = nullptr;
    EXPECT_EQ(ZYRBuffer::getWholeLine(is, out, 0), 1);
    EXPECT_STREQ(out, "");
    delete[] out;
}

TEST_F(ZYRBufferTest, LongLineGrowsTheBufferAndComesBackWhole) {
    std::string longLine;
    for (int k = 0; k < 2500; ++k) {
        longLine.push_back(static_cast<char>('a' + k % 26));
    }
    std::istringstream is(longLine + "\nnext\n");
    EXPECT_EQ(line(is, 0, 0), longLine);
    EXPECT_EQ(ZYRBuffer::cvSize, 4000);
    EXPECT_EQ(line(is, 0, 0), "next");
    std::vector<std::string> grown = traceLinesOf("2100");
    ASSERT_EQ(grown.size(), 2u);
    EXPECT_NE(grown[0].find("2000"), std::string::npos) << grown[0];
    EXPECT_NE(grown[1].find("4000"), std::string::npos) << grown[1];

    // A line that exactly fills the first buffer needs no growth.
    ZYRBuffer::extend(5000);
    std::string fill(4999, 'z');
    std::istringstream exact(fill + "\nnext\n");
    EXPECT_EQ(line(exact, 0, 0), fill);
    EXPECT_EQ(ZYRBuffer::cvSize, 5000);
    EXPECT_EQ(line(exact, 0, 0), "next");
}

TEST_F(ZYRBufferTest, LongPushedTokenStartsTheLine) {
    std::string longToken(1500, 't');
    std::istringstream is(longToken + " tail\n");
    EXPECT_EQ(ZYRBuffer::checkOptionalToken(is, "key"), 0);
    EXPECT_EQ(line(is, 0, 1), longToken + " tail");
}

TEST_F(ZYRBufferTest, ExtendGrowsOnlyAndTraces) {
    ZYRBuffer::extend(500);
    EXPECT_EQ(ZYRBuffer::cvSize, 1000);
    EXPECT_EQ(ZYRBuffer::pcvBuffer, ZYRBuffer::pcvInitBuffer);
    ZYRBuffer::extend(3000);
    EXPECT_EQ(ZYRBuffer::cvSize, 3000);
    EXPECT_NE(ZYRBuffer::pcvBuffer, ZYRBuffer::pcvInitBuffer);
    std::vector<std::string> grown = traceLinesOf("2100");
    ASSERT_EQ(grown.size(), 1u);
    EXPECT_NE(grown[0].find("3000"), std::string::npos);
}

TEST_F(ZYRBufferTest, WholeLinesKeepLeadingBlanks) {
    std::istringstream is("  a b  \n  a b  \n  abcdef\nxy\n");
    char* out = nullptr;
    EXPECT_EQ(ZYRBuffer::getWholeLine(is, out, 0), 0);
    EXPECT_STREQ(out, "  a b  ");
    delete[] out;
    EXPECT_EQ(ZYRBuffer::getWholeLine(is, out, 1), 0);
    EXPECT_STREQ(out, "  a b");
    delete[] out;
    EXPECT_EQ(ZYRBuffer::getWholeLineTail(is, out, 4, 0), 0);
    EXPECT_STREQ(out, "cdef");
    delete[] out;
    // A skip beyond the line gives an empty text, never a read past it.
    EXPECT_EQ(ZYRBuffer::getWholeLineTail(is, out, 10, 0), 0);
    EXPECT_STREQ(out, "");
    delete[] out;
}

TEST_F(ZYRBufferTest, WholeLineLeavesThePushedTokenPushed) {
    std::istringstream is("foo bar\nnext\n");
    EXPECT_EQ(ZYRBuffer::checkOptionalToken(is, "key"), 0);
    char* out = nullptr;
    EXPECT_EQ(ZYRBuffer::getWholeLine(is, out, 0), 0);
    EXPECT_STREQ(out, " bar");
    delete[] out;
    EXPECT_EQ(token(is), "foo");
}

TEST_F(ZYRBufferTest, TextBlocks) {
    struct Case {
        const char* input;
        short rc;
        const char* text; // null: no text
    };
    const Case cases[] = {
        {"2\n one\ntwo\nthree\nrest\n", 0, "one\ntwo\nthree"},
        {"key \n\n0\nsingle\n", 0, "single"},
        {"-1\nnext\n", 0, nullptr},
        {"", 1, ""},
        {"3\na\nb\n", 1, "a\nb\n"},
    };
    for (const Case& c : cases) {
        std::istringstream is(c.input);
        if (std::string(c.input).rfind("key", 0) == 0) {
            ASSERT_EQ(ZYRBuffer::checkToken(is, "key", -2), 1);
        }
        char* out = reinterpret_cast<char*>(1);
        EXPECT_EQ(ZYRBuffer::getText(is, out), c.rc) << c.input;
        if (c.text == nullptr) {
            EXPECT_EQ(out, nullptr) << c.input;
        } else {
            ASSERT_NE(out, nullptr);
            EXPECT_STREQ(out, c.text) << c.input;
        }
        delete[] out;
    }
}

} // namespace
