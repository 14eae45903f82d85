// The option-string tokenizer.
#include "stats/engine/ZYRStatCmdOptions.h"

#include <gtest/gtest.h>

#include <tuple>
#include <vector>

namespace {

using Option = std::tuple<std::string, int, std::string>;

// Each call to getNextOption overwrites name, hasValue and value, so every triple is copied out
// before the next one. The loop ends on the first return of 0.
std::vector<Option> options(const char* text) {
    ZYRStatCmdOptions tokenizer(text);
    std::vector<Option> found;
    std::string name;
    std::string value;
    int hasValue = 0;
    while (tokenizer.getNextOption(name, hasValue, value)) {
        found.emplace_back(name, hasValue, value);
    }
    // The call that ends the loop must also have cleared its outputs, even when the option before
    // it carried a value.
    EXPECT_TRUE(name.empty() && value.empty() && hasValue == 0);
    EXPECT_EQ(tokenizer.getNextOption(name, hasValue, value), 0) << "nothing left";
    return found;
}

} // namespace

TEST(StatCmdOptions, Cases) {
    struct Case {
        const char* text;
        std::vector<Option> expected;
    };
    // A word that starts with a dash begins a new option, so "-x -2" gives two options without
    // values rather than -x with -2.
    const std::vector<Case> cases = {
        {"", {}},
        {"no options here", {}},
        {nullptr, {}},
        {"-poly 3 -stepwise", {{"-poly", 1, "3"}, {"-stepwise", 0, ""}}},
        {"-alpha=0.05", {{"-alpha", 1, "0.05"}}},
        {"-alpha = =  0.05", {{"-alpha", 1, "0.05"}}},
        {"lead -a 1 ignored -b", {{"-a", 1, "1"}, {"-b", 0, ""}}},
        {"-x -2", {{"-x", 0, ""}, {"-2", 0, ""}}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(options(c.text), c.expected) << (c.text ? c.text : "(null)");
    }
}
