// The pass-statistics table of the trace file, with the clocks fixed.
#include "mining/assoc/AssocTestSupport.h"
#include "mining/assoc/passes/AprioriStat.h"

#include <gtest/gtest.h>

using namespace assoctest;

namespace {

// fixedCpu and fixedWall return these variables, so a test moves time by assignment and the
// printed times are exact. The second argument of RealTime is in microseconds: (1001, 250000) lies
// 1.25 s after (1000, 0).
double cpuNow = 0.0;
RealTime wallNow(1000, 0);
double fixedCpu() {
    return cpuNow;
}
RealTime fixedWall() {
    return wallNow;
}

std::string sp(std::size_t n) {
    return std::string(n, ' ');
}

class PassTable : public testing::Test {
protected:
    // Runs before the test body, so a table built there starts at 10.0 s CPU and 1000 s wall time.
    void SetUp() override {
        AlgStat::cpuClock = fixedCpu;
        AlgStat::wallClock = fixedWall;
        cpuNow = 10.0;
        wallNow = RealTime(1000, 0);
        traceInto(dir);
    }
    // Fills the first row, closes it, fills the second.
    void twoRows(AprioriStat& s) {
        s.memory[0] = 1048576;
        s.nfreq[0] = 12;
        s.freq_sup[0] = 340;
        s.cand_sup[0] = 500;
        s.trans_len[0] = 2.5;
        cpuNow = 10.5;
        wallNow = RealTime(1001, 250000);
        // Closes row 0 with 10.5 - 10.0 = 0.50 CPU and 1.25 real seconds, and opens row 1, which
        // the following lines fill.
        s.inc_npasses(1);
        s.nfreq[1] = 3;
        s.nneg[1] = 1;
        s.ncand[1] = 10;
        s.npruned[1] = 4;
        s.freq_sup[1] = 20;
        s.neg_sup[1] = 6;
        s.cand_sup[1] = 55;
        s.hits[1] = 110;
        s.trans_len[1] = 3.25;
        cpuNow = 11.0;
        wallNow = RealTime(1002, 0);
        s.inc_npasses(1);
    }
    TempDir dir;
};

} // namespace

TEST_F(PassTable, PlainColumns) {
    AprioriStat s(0);
    twoRows(s);
    // 1048576 bytes print as 1.00, the unset memory of row 1 as blanks, and 110 hits over 55 as
    // the ratio 2.00. The transaction lengths and negative counts are filled too but have no
    // column here.
    EXPECT_EQ(
        traceTexts(dir),
        (std::vector<std::string>{
            "Pass  CPU    Real   Memory        #Freq   #Cand    #Cand     Freq      Cand  "
            "    Hit  ",
            "Num.  Time   Time    Used   Len  Itemset  Itemset   Pruned   Support   Support"
            "   Ratio ",
            " 1    0.50   1.25    1.00    1       12" + sp(19) + "     340       500" + sp(15),
            " 2    0.50   0.75" + sp(9) +
                "   2        3       10        4       20        55"
                "      2.00 " +
                sp(7),
        }));
}

TEST_F(PassTable, NegativeAndTransactionColumns) {
    AprioriStat s(1);
    // Has to precede twoRows, because the headers are written along with the first row.
    s.neg = 1;
    twoRows(s);
    EXPECT_EQ(traceTexts(dir),
              (std::vector<std::string>{
                  "Pass  CPU    Real   Memory        #Freq #Negative  #Cand    #Cand     Freq     "
                  "Negative   Cand      Hit    Trans ",
                  "Num.  Time   Time    Used   Len  Itemset  Itemset  Itemset   Pruned   Support  "
                  " Support   Support   Ratio    Len ",
                  " 1    0.50   1.25    1.00    1       12" + sp(10) + sp(19) + "     340  " +
                      sp(10) + "     500" + sp(11) + "   2.50",
                  " 2    0.50   0.75" + sp(9) +
                      "   2        3        1      10        4       20"
                      "         6        55      2.00    3.25",
              }));
}

TEST_F(PassTable, ContinuationRowsAndEmptyColumns) {
    AprioriStat s(0);
    s.inc_npasses(0);
    // Undoes the step to a new pass, which makes row 1 a continuation. The next increment counts
    // on from this value, so row 2 shows pass 2, not 3.
    s.passno[1] = s.passno[0];
    s.len[1] = s.len[0];
    s.inc_npasses(0);
    s.len[2] = 0;
    s.inc_npasses(0);
    s.display();
    auto lines = traceTexts(dir);
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[3], " .    0.00   0.00" + sp(9) + "   .        0        0  " + sp(8) + sp(20) +
                            sp(9) + sp(7));
    EXPECT_EQ(lines[4], " 2    0.00   0.00" + sp(9) + "  *        0        0  " + sp(8) + sp(20) +
                            sp(9) + sp(7));
    // Rows already written are not repeated: the file keeps its two headers and three rows.
    s.display();
    EXPECT_EQ(traceTexts(dir).size(), 5u);
}

TEST_F(PassTable, SilentRowsAreNeverWrittenAndArraysGrow) {
    AprioriStat s(0);
    s.silent = 1;
    for (int i = 0; i < 100; ++i) {
        s.nfreq[static_cast<std::size_t>(i)] = i;
        s.inc_npasses(i % 2);
    }
    s.display();
    EXPECT_TRUE(traceTexts(dir).empty());
    // The hundredth increment opens row 100, which needs 101 entries. The size of hits shows that
    // growth reaches the override in AprioriStat as well.
    EXPECT_EQ(s.arr_size, 200);
    EXPECT_EQ(s.nfreq.size(), 200u);
    EXPECT_EQ(s.hits.size(), 200u);
    EXPECT_EQ(s.nfreq[99], 99);
    EXPECT_EQ(s.nfreq[100], 0);
    EXPECT_EQ(s.passno[100], 101);
    // Length and pass number both rise by one per call, whether the argument is 0 or 1.
    EXPECT_EQ(s.len[100], 101);
}

TEST_F(PassTable, FractionsTotalsAndClockWrap) {
    AprioriStat s(0);
    s.ncand[0] = 10;
    s.nfreq[0] = 4;
    s.inc_npasses(0);
    s.len[1] = 1;
    s.ncand[1] = 10;
    s.nfreq[1] = 1;
    // Adds up both rows of length 1: (4 + 1) / (10 + 10) = 0.25. Length 7 has no rows and yields 0
    // instead of a division by zero.
    EXPECT_DOUBLE_EQ(s.cand_frac_large(1), 0.25);
    EXPECT_DOUBLE_EQ(s.cand_frac_large(7), 0.0);

    long nfreqBy[] = {5, 6};
    long freqSupBy[] = {50, 60};
    long ncandBy[] = {7, 8};
    long candSupBy[] = {70, 80};
    s.set_prev(1, 2, nfreqBy, freqSupBy, ncandBy, candSupBy, nullptr, nullptr);
    EXPECT_EQ(s.nfreq[1], 6);
    EXPECT_EQ(s.cand_sup[1], 80);
    EXPECT_EQ(s.nfreq[0], 5);

    // The clock now reads less than at the start. The difference of -5 is lifted by one wrap span
    // to 4289.967295, so the times still rise from row to row.
    cpuNow = 5.0;
    s.inc_npasses(0);
    EXPECT_GE(s.cpu[1], s.cpu[0]);
    EXPECT_DOUBLE_EQ(s.cpu[1], 5.0 - 10.0 + 4294.967295);
}
