// Multi-line texts and their stored form.
#include "api/core/ZYRText.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

// Compares the stored form of several texts character by character, loads each one back, and then
// loads a text whose count is larger than the lines that follow.
TEST(ZYRText, SavesTheCountAndTheLinesAndLoadsThemBack) {
    const std::pair<const char*, const char*> cases[] = {
        {"l1\nl2\nl3", "2\nl1\nl2\nl3\n"}, {"", "0\n\n"}, {"one", "0\none\n"}, {"\n", "1\n\n\n"}};
    for (const auto& [text, stored] : cases) {
        ZYRText original{std::string(text)};
        std::ostringstream out;
        original.save(out);
        EXPECT_EQ(out.str(), stored);

        // The extra line proves that load consumes exactly the stored lines, even for an empty
        // text or a lone line break.
        std::istringstream in(out.str() + "after\n");
        ZYRText back(in);
        EXPECT_EQ(back, original);
        EXPECT_EQ(back.getText(), text);
        std::string rest;
        std::getline(in, rest);
        EXPECT_EQ(rest, "after");
    }
    EXPECT_EQ(ZYRText(std::string("l1\nl2\nl3")).getNumberOfLineBreaks(), 2);
}

TEST(ZYRText, ACountBeyondTheEndReadsWhatIsThere) {
    // After a and b the next read fails, which ends the loop long before the fifth round.
    std::istringstream in("5\na\nb\n");
    ZYRText text(in);
    EXPECT_EQ(text.getText(), "a\nb");
    EXPECT_EQ(text.getNumberOfLineBreaks(), 1);
}

} // namespace
