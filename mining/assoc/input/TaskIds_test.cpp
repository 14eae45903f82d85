#include "mining/assoc/input/TaskIds.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

std::set<std::string> texts(const std::vector<std::pair<uint64_t, std::string>>& ids) {
    std::set<std::string> out;
    for (const auto& id : ids) {
        EXPECT_EQ(id.first, TaskIds::hash(id.second));
        out.insert(id.second);
    }
    return out;
}

TEST(TaskIds, TheUnitOfTheRun) {
    const std::string c1 = "c1", c2 = "c2";
    struct Case {
        bool byCustomer;
        std::set<std::string> want;
    } cases[] = {
        {false, {"t1", "t2 of customer c1", "t2 of customer c2", "at time 3 of customer 5"}},
        {true, {"t1", "c1", "c2", "5"}},
    };
    for (const Case& c : cases) {
        TaskIds::open(c.byCustomer);
        TaskIds::see(nullptr, "t1");
        TaskIds::see(nullptr, "t1");
        TaskIds::see(&c1, "t2");
        TaskIds::see(&c2, "t2");
        TaskIds::see(5, 3);
        // A second pass meets the same ids again.
        TaskIds::see(nullptr, "t1");
        TaskIds::see(5, 3);
        auto ids = TaskIds::close();
        EXPECT_EQ(ids.size(), c.want.size());
        EXPECT_EQ(texts(ids), c.want);
        EXPECT_FALSE(TaskIds::collecting());
        TaskIds::see(nullptr, "later");
        EXPECT_TRUE(TaskIds::close().empty());
    }
}

} // namespace
