// Identifiers, literals and comment texts made from model texts.
#include "kernel/codegen/ZYRDGenIdent.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "kernel/codegen/ZYRDGenStringExpr.h"
#include "kernel/codegen/ZYRDGenUtil.h"

// Checks how free model text becomes identifiers, string literals, comments and derived names.
// Most cases are tables of input and exact result, with the input added to the failure message.
// Null input is tested apart from empty input, because the conversions differ there: an identifier
// stays null, while literal and comment texts become empty strings.
TEST(codegen_names, MakeId) {
    struct Case {
        const char* text;
        const char* id;
    };
    // In "a-b" the minus is byte 2D, which gives ax2Db. "$" is no letter and lies below 0x80, so
    // "_" comes before its x24, while E4 starts with its own x. The literal "\xE4" "a" is split
    // because the a would otherwise be read as another hex digit.
    const Case cases[] = {
        {"", "_"},
        {"1st value", "_1st_value"},
        {"a-b", "ax2Db"},
        {"_x", "__x"},
        {"price in $", "price_in_x24"},
        {"\xE4", "xE4"},
        {"\xE4"
         "a",
         "xE4a"},
        {"$", "_x24"},
        {"age", "age"},
        {"Income_Level2", "Income_Level2"},
        {"a\tb\nc\rd\ve\ff", "a_b_c_d_e_f"},
        {"a\"b?\?/", "ax22bx3Fx3Fx2F"},
        // A keyword would break the generated file.
        {"default", "default_"},
        {"case", "case_"},
        {"long", "long_"},
        {"short", "short_"},
        {"int", "int_"},
        {"restrict", "restrict_"},
        {"defaults", "defaults"},
        {"Default", "Default"},
    };
    for (const Case& c : cases) {
        // The keyword match is exact and heeds case, so "defaults" and "Default" get no trailing
        // "_".
        EXPECT_STREQ(ZYRDGenIdent::makeId(c.text).c_str(), c.id) << "text: " << c.text;
    }
    EXPECT_EQ(ZYRDGenIdent::makeId(nullptr).c_str(), nullptr);
}

TEST(codegen_names, IdentKeepsOriginalNameAndScope) {
    ZYRDGenIdent id("zyrModel", "income level");
    EXPECT_STREQ(id.originalName(), "income level");
    EXPECT_STREQ(id.ident(), "income_level");
    EXPECT_STREQ(id.scope(), "zyrModel");
    ZYRDGenIdent copy(id);
    // EXPECT_EQ on two char pointers compares addresses, unlike EXPECT_STREQ above.
    EXPECT_EQ(copy.ident(), id.ident()); // shares the made text
    EXPECT_EQ(copy.scope(), id.scope());
    ZYRDGenIdent none;
    EXPECT_EQ(none.ident(), nullptr);
    EXPECT_EQ(none.originalName(), nullptr);
}

TEST(codegen_names, StringLiteralText) {
    struct Case {
        const char* text;
        const char* literal;
    };
    // A lone question mark stays as it is, but in a run each one is escaped: "?a?" is unchanged
    // and three in a row give three escapes.
    const Case cases[] = {
        {"plain", "plain"},
        {"say \"hi\"", "say \\\"hi\\\""},
        {"back\\slash", "back\\\\slash"},
        {"tab\tnl\ncr\r", "tab\\tnl\\ncr\\r"},
        {"\a\b\f\v", "\\a\\b\\f\\v"},
        // Octal, always three digits, so that a digit after it stays a digit.
        {"\x01"
         "7",
         "\\0017"},
        {"\x1b[0m", "\\033[0m"},
        {"\x7f", "\\177"},
        // No two question marks side by side: no trigraph survives.
        {"a\"b?\?/", "a\\\"b\\?\\?/"},
        {"what?", "what?"},
        {"?\?\?=", "\\?\\?\\?="},
        {"?a?", "?a?"},
        {"{braces}", "{braces}"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ZYRDGenStringExpr::escapedText(c.text), c.literal) << "text: " << c.text;
    }
    EXPECT_EQ(ZYRDGenStringExpr::escapedText(nullptr), "");
}

TEST(codegen_names, CommentText) {
    struct Case {
        const char* text;
        const char* comment;
    };
    const Case cases[] = {
        {"x */ y", "x * / y"},     {"a*/b*/", "a* /b* /"},
        {"a/*b", "a/ *b"},         {"a\"b?\?/", "a\"b? ?/"},
        {"?\?\?", "? ? ?"},        {"line\nbreak\\", "line break\\"},
        {"tab\there", "tab here"}, {"income level", "income level"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ZYRDGenUtil::commentText(c.text), c.comment) << "text: " << c.text;
    }
    EXPECT_EQ(ZYRDGenUtil::commentText(nullptr), "");
}

TEST(codegen_names, UtilNameConversions) {
    EXPECT_STREQ(ZYRDGenUtil::mprefix(nullptr), "zyrModel");
    EXPECT_STREQ(ZYRDGenUtil::mprefix("p"), "p");

    // The conversion works in place and so needs a writable array, not a literal. Byte E4 must
    // come through unchanged: only ASCII letters are raised.
    char macro[] = "zyrModel_nb\xE4x";
    ZYRDGenUtil::strtoupper(macro);
    EXPECT_STREQ(macro, "ZYRMODEL_NB\xE4X");
    ZYRDGenUtil::strtoupper(nullptr);

    char type[] = "zyrModel";
    ZYRDGenUtil::cvtTypeName(type);
    EXPECT_STREQ(type, "ZYRModel");
    // Shorter than the three letters raised in "zyrModel", so the conversion has to stop at the
    // end of the text.
    char shortType[] = "ab";
    ZYRDGenUtil::cvtTypeName(shortType);
    EXPECT_STREQ(shortType, "AB");

    // The caller owns the returned array, hence the array form of unique_ptr, which frees it with
    // delete[]. The null prefix is replaced by "zyrModel" before the case change.
    std::unique_ptr<char[]> m(ZYRDGenUtil::newMacroName(nullptr, "_nb_input_fields"));
    EXPECT_STREQ(m.get(), "ZYRMODEL_NB_INPUT_FIELDS");
    std::unique_ptr<char[]> t(ZYRDGenUtil::newTypeName(nullptr, "Input"));
    EXPECT_STREQ(t.get(), "ZYRModelInput");
    std::unique_ptr<char[]> t2(ZYRDGenUtil::newTypeName("my", "input"));
    EXPECT_STREQ(t2.get(), "MYInput");
}
