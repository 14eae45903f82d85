/*
 * Drives the static TaskIds collector through open, see and close, and compares what close hands
 * back with hashes computed apart from it. The first test covers the naming of ids by transaction
 * or by customer, with a few ids. The second feeds enough ids to pass the block and run limits.
 * The collector's state is shared by the whole process, so each open is paired with a close before
 * the next begins.
 */
#include "mining/assoc/input/TaskIds.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

namespace {

// The set orders by hash value and not by text, which is the order Hashes gives.
std::set<uint64_t> hashes(const std::set<std::string>& texts) {
    std::set<uint64_t> out;
    for (const std::string& t : texts) {
        out.insert(TaskIds::hash(t));
    }
    return out;
}

TEST(TaskIds, TheUnitOfTheRun) {
    const std::string c1 = "c1", c2 = "c2";
    struct Case {
        bool byCustomer;
        std::set<std::string> want;
    } cases[] = {
        {false,
         {"t1", "t2 of customer c1", "t2 of customer c2", "with customer number 5 and time 3"}},
        {true, {"t1", "c1", "c2", "5"}},
    };
    for (const Case& c : cases) {
        TaskIds::open(c.byCustomer);
        // Without a customer the transaction's own id stands in, so t1 is expected in both cases.
        TaskIds::see(nullptr, "t1");
        TaskIds::see(nullptr, "t1");
        TaskIds::see(&c1, "t2");
        TaskIds::see(&c2, "t2");
        TaskIds::see(5, 3);
        // A second pass meets the same ids again.
        TaskIds::see(nullptr, "t1");
        TaskIds::see(5, 3);
        std::vector<uint64_t> ids = TaskIds::close().all();
        const std::set<uint64_t> want = hashes(c.want);
        EXPECT_EQ(ids, std::vector<uint64_t>(want.begin(), want.end()));
        EXPECT_EQ(TaskIds::idText(&c1, "t2"), c.byCustomer ? "c1" : "t2 of customer c1");
        EXPECT_EQ(TaskIds::idText(5, 3), c.byCustomer ? "5" : "with customer number 5 and time 3");
        EXPECT_FALSE(TaskIds::collecting());
        // Collecting is off by now, so this id must leave no trace in the second close.
        TaskIds::see(nullptr, "later");
        EXPECT_TRUE(TaskIds::close().all().empty());
    }
}

// More ids than the block and the runs hold: every one comes back once,
// ascending, through runs that were written and merged.
TEST(TaskIds, ManyIdsComeBackSortedAndOnce) {
    const long n = static_cast<long>(TaskIds::kBlock * (TaskIds::kMaxRuns + 3));
    TaskIds::open(false);
    std::vector<uint64_t> want;
    want.reserve(static_cast<std::size_t>(n));
    for (long i = 0; i < n; ++i) {
        // Out of order, and each met twice.
        const std::string id = std::to_string((i * 7919) % n);
        TaskIds::see(nullptr, id);
        // These ids also lie in 0..n-1, which the first calls cover, so want needs no entry for
        // them.
        if (i % 3 == 0) {
            TaskIds::see(nullptr, std::to_string((i * 104729) % n));
        }
        want.push_back(TaskIds::hash(id));
    }
    std::sort(want.begin(), want.end());
    want.erase(std::unique(want.begin(), want.end()), want.end());
    TaskIds::Hashes got = TaskIds::close();
    uint64_t h = 0;
    std::size_t k = 0;
    bool same = true;
    while (got.next(h)) {
        // The size test comes before the look-up, so surplus hashes fail the test without reading
        // past want.
        same = same && k < want.size() && want[k] == h;
        ++k;
    }
    EXPECT_FALSE(got.failed());
    EXPECT_TRUE(same);
    EXPECT_EQ(k, want.size());
}

} // namespace
