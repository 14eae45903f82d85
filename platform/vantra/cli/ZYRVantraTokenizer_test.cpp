// Tests of the statement-break check of the call-level layer's tokenizer.
#include "platform/vantra/cli/ZYRVantraTokenizer.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Checks the tokenizer through its public functions: whether a text holds more than one statement,
// whether it ends in an open line comment, and whether the tokens cover it byte for byte. Two
// tests run over tables of texts with expected answers and print the text on a failure; the third
// walks the tokens of one mixed text. This helper picks the overload that tries both readings of
// backslashes.
bool several(const std::string& text) {
    return ZYRVantraTokenizer::holdsSeveralStatements(text);
}

TEST(ZYRVantraTokenizer, StatementBreaks) {
    // Semicolons in literals, identifiers, comments and dollar-quoted bodies must not count. The
    // row with 'x\' ' is true only because of the second reading, in which the backslash escapes
    // the quote.
    struct Case {
        const char* text;
        bool several;
    } cases[] = {
        {"SELECT 1; DROP TABLE \"ZYRTEST\".\"KEEP\"", true},
        {"SELECT 1;", false},
        {"SELECT 1 ;  \n", false},
        {"SELECT 1; -- done", false},
        {"SELECT 1; /* done */", false},
        {"SELECT 1;;", true},
        {"SELECT ';' FROM T", false},
        {"SELECT 'a'';b' FROM T", false},
        {"SELECT E'a\\';b' FROM T", false},
        {"SELECT 1 /* ; */", false},
        {"SELECT 1 /* /* ; */ ; */", false},
        {"SELECT \"a;b\" FROM T", false},
        {"CREATE FUNCTION f() RETURNS int AS $$ SELECT 1; SELECT 2 $$ LANGUAGE sql", false},
        {"CREATE FUNCTION f() RETURNS int AS $b$ SELECT 1; $b$ LANGUAGE sql; SELECT 2", true},
        {"SELECT 1 -- ; DROP\n", false},
        {"SELECT 'unterminated; DROP", false},
        {"SELECT 42 --x\r; DROP TABLE T", true},
        {"SELECT 'x\\' ' ; DROP TABLE T; -- '", true},
        {"SELECT 'a\\b', ';' FROM T", false},
        {"SELECT 'x\r\n; y' FROM T", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(several(c.text), c.several) << c.text;
    }
}

TEST(ZYRVantraTokenizer, TrailingLineComments) {
    struct Case {
        const char* text;
        bool open;
    } cases[] = {
        {"SELECT 1 -- end", true},     {"SELECT 1 -- end\n", false}, {"SELECT 1 -- end\r", false},
        {"SELECT 1 /* end */", false}, {"SELECT '--'", false},       {"SELECT 1", false},
    };
    for (const Case& c : cases) {
        std::string text = c.text;
        EXPECT_EQ(ZYRVantraTokenizer::endsInLineComment(ZYRVantraTokenizer::tokenize(text), text),
                  c.open)
            << text;
    }
}

TEST(ZYRVantraTokenizer, TokensCoverTheText) {
    const std::string text = "SELECT E'x\\'y', $1::int, U&\"d\" FROM \"T\" WHERE a<>?--c\n";
    auto tokens = ZYRVantraTokenizer::tokenize(text);
    std::size_t pos = 0;
    for (const ZYRVantraToken& t : tokens) {
        // Each token must start where the one before it ended, so a gap or an overlap fails here,
        // and an empty token fails the next check.
        EXPECT_EQ(t.begin, pos);
        EXPECT_GT(t.end, t.begin);
        pos = t.end;
    }
    EXPECT_EQ(pos, text.size());
    int strings = 0, params = 0, idents = 0;
    for (const ZYRVantraToken& t : tokens) {
        strings += t.kind == ZYRVantraTokenKind::String;
        params += t.kind == ZYRVantraTokenKind::Param;
        idents += t.kind == ZYRVantraTokenKind::QuotedIdent;
    }
    // E'x\'y' is the one string, $1 and ? are the parameters, U&"d" and "T" the identifiers.
    EXPECT_EQ(strings, 1);
    EXPECT_EQ(params, 2);
    EXPECT_EQ(idents, 2);
}

} // namespace
