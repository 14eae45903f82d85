// The global record numbering of a parallel run: the tabled layouts, the
// counts the striped rule must refuse, every small layout numbered without
// gaps or overlaps, the record counts on the wire, and the records of one
// parallel read.
#include "mining/democlus/ZYRSRecordLayout.h"

#include "mining/democlus/ZYRSParallelSettings.h"

#include "kernel/base/ZYRMsg.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <set>
#include <vector>

namespace {

std::vector<long> holdings(const ZYRSRecordLayout& l, int task, long count) {
    std::vector<long> g;
    for (long i = 1; i <= count; ++i) {
        g.push_back(l.globalNumber(task, i));
    }
    return g;
}

} // namespace

TEST(ZYRSRecordLayout, TabledLayouts) {
    ZYRSRecordLayout l;
    l.set({10, 10, 10}, 5, 1);
    EXPECT_EQ(l.stripe(), 5);
    EXPECT_EQ(l.firstRecords(), (std::vector<long>{1, 6, 11}));
    EXPECT_EQ(l.numRecsInBand(), 15);
    EXPECT_EQ(l.bandToBandSkip(), 10);
    EXPECT_EQ(holdings(l, 1, 10), (std::vector<long>{6, 7, 8, 9, 10, 21, 22, 23, 24, 25}));
    EXPECT_EQ(l.firstLocalRecord(), 6);
    EXPECT_EQ(l.absLastRecord(), 25);

    l.set({7, 5, 5}, 5, 0);
    EXPECT_EQ(l.stripe(), 5);
    EXPECT_EQ(holdings(l, 0, 7), (std::vector<long>{1, 2, 3, 4, 5, 16, 17}));
    EXPECT_EQ(l.absLastRecord(), 17);

    struct Contiguous {
        std::vector<int64_t> counts;
        long stripe;
    };
    // 10, 5, 10 fits the pattern but is no deal of 25 records in fives.
    for (const Contiguous& c : {Contiguous{{10, 10, 10, 7}, 5}, Contiguous{{10, 5, 10}, 5},
                                Contiguous{{10, 10, 10}, 0}, Contiguous{{10, 10, 10}, -5}}) {
        l.set(c.counts, c.stripe, 2);
        EXPECT_EQ(l.stripe(), 0) << c.counts.size() << " " << c.stripe;
        EXPECT_EQ(l.firstLocalRecord(), 1 + c.counts[0] + c.counts[1]);
        EXPECT_EQ(l.absLastRecord(), c.counts[0] + c.counts[1] + c.counts[2]);
    }
    EXPECT_EQ(l.nodeHoldingRecord(0), -1);
    EXPECT_EQ(l.nodeHoldingRecord(31), -1);
}

// Every layout of up to 4 tasks and 12 records, stripes 0 to 3: the local
// numberings of the tasks give every global number once, and
// nodeHoldingRecord names the task whose numbering yields it.
TEST(ZYRSRecordLayout, EverySmallLayoutIsOneNumbering) {
    long layouts = 0;
    for (int n = 1; n <= 4; ++n) {
        std::vector<int64_t> counts(static_cast<std::size_t>(n), 0);
        for (;;) {
            int64_t total = 0;
            for (int64_t c : counts) {
                total += c;
            }
            if (total <= 12) {
                for (long stripe = 0; stripe <= 3; ++stripe) {
                    ZYRSRecordLayout l;
                    l.set(counts, stripe, 0);
                    std::set<long> seen;
                    for (int t = 0; t < n; ++t) {
                        for (long i = 1; i <= counts[static_cast<std::size_t>(t)]; ++i) {
                            long g = l.globalNumber(t, i);
                            ASSERT_TRUE(g >= 1 && g <= total) << layouts;
                            ASSERT_TRUE(seen.insert(g).second) << layouts;
                            ASSERT_EQ(l.nodeHoldingRecord(g), t) << layouts << " g=" << g;
                        }
                    }
                    ASSERT_EQ(static_cast<long>(seen.size()), total);
                    ++layouts;
                }
            }
            std::size_t k = 0;
            while (k < counts.size() && ++counts[k] > 12) {
                counts[k++] = 0;
            }
            if (k == counts.size()) {
                break;
            }
        }
    }
    EXPECT_GT(layouts, 1000);
}

// Counts travel as big-endian int32: one that does not fit is refused before
// anything is written, and a payload of the wrong length or with a negative
// count is refused on reading.
TEST(ZYRSRecordLayout, CountsOnTheWire) {
    char dir[] = "/tmp/zyrlayoutXXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    std::string msg = std::string(dir) + "/msg";
    ZYRMsg::init(nullptr, msg.c_str(), (std::string(dir) + "/last").c_str(), 0,
                 (std::string(dir) + "/trc").c_str());
    auto last = [&]() {
        std::ifstream in(msg);
        std::string line, number;
        while (std::getline(in, line)) {
            if (!line.empty() && line[0] >= '0' && line[0] <= '9') {
                number = line.substr(0, line.find(' '));
            }
        }
        return number;
    };

    std::vector<char> wire;
    ASSERT_EQ(ZYRSRecordLayout::packCounts({145, 0, 2147483647}, 0, wire), 0);
    EXPECT_EQ(wire, (std::vector<char>{0, 0, 0, static_cast<char>(145), 0, 0, 0, 0, 0x7f,
                                       static_cast<char>(0xff), static_cast<char>(0xff),
                                       static_cast<char>(0xff)}));
    std::vector<int64_t> back;
    ASSERT_EQ(ZYRSRecordLayout::readCounts(wire.data(), 12, 3, 1, back), 0);
    EXPECT_EQ(back, (std::vector<int64_t>{145, 0, 2147483647}));

    std::vector<char> none;
    EXPECT_EQ(ZYRSRecordLayout::packCounts({int64_t{1} << 31}, 2, none), -2);
    EXPECT_EQ(last(), "3149");
    EXPECT_TRUE(none.empty());
    for (long cut = 0; cut < 12; ++cut) {
        EXPECT_EQ(ZYRSRecordLayout::readCounts(wire.data(), cut, 3, 1, back), -2) << cut;
        EXPECT_EQ(last(), "3139");
    }
    const char negative[4] = {static_cast<char>(0xff), 0, 0, 0};
    EXPECT_EQ(ZYRSRecordLayout::readCounts(negative, 4, 1, 2, back), -2);
    EXPECT_EQ(last(), "3139");
    EXPECT_EQ(back, (std::vector<int64_t>{145, 0, 2147483647}));
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}

TEST(ZYRSParallelSettings, OneChunkSizeThatEndsEveryPass) {
    struct Row {
        long parameter;
        int64_t largest;
        int tasks;
        int32_t npara;
    };
    const Row rows[] = {
        {0, 435, 1, 1},         // one task reads one record per read
        {50, 435, 1, 1},        // whatever the parameter
        {0, 435, 4, 43},        // a tenth of the largest task
        {0, 5, 4, 2},           // never 0: a read that reads nothing never ends
        {0, 0, 2, 2},           // every task empty
        {1, 435, 3, 2},         // never 1 with several tasks
        {7, 435, 3, 7},         // the parameter when given
        {0, 1000000, 2, 10000}, // at most 10000 from the counts
        {20000, 1000000, 2, 20000},
        {-3, 100, 2, 10}, // a negative parameter counts as none
        {5000000000L, 10, 2, INT32_MAX},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(ZYRSParallelSettings::chooseNpara(r.parameter, r.largest, r.tasks), r.npara)
            << r.parameter << " " << r.largest << " " << r.tasks;
    }
}
