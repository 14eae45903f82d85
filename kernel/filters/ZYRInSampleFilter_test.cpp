// Sampling filters: the rules over a small input, pass after pass; the
// expected sizes; the random rules against their distributions; the split
// readers; and a buffer that cannot be opened.
#include "kernel/filters/ZYRInSampleFilter.h"

#include "tests/kernel/fields_messages.h"
#include "tests/kernel/filters_test_input.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// Checks the sampling filter against a numbered test input, where the value in the first field
// tells which record was delivered. The helper run builds input and filter, applies a rule, reads
// one or more passes and demands that they agree; pass collects the record numbers and marks of a
// single pass. The later tests drive the filter by hand, because they ask for sizes alone, mix the
// split readers or change the rule in the middle of a pass.
struct Delivered {
    std::vector<long> records;
    std::vector<int> marks;
    bool operator==(const Delivered&) const = default;
};

// Reads one pass; records by the number the input put into its field.
Delivered pass(ZYRInSampleFilter& f, ZYRTestInput& in) {
    Delivered d;
    // For held records the lower input has already ended, so the right number here also shows that
    // the buffer put the value back into the field.
    while (f.getNextRecord()) {
        d.records.push_back(static_cast<long>(in.numeric(0)->getRealValue()));
        d.marks.push_back(f.recordIsInSample());
    }
    return d;
}

std::vector<long> range(long from, long to) {
    std::vector<long> out;
    for (long k = from; k <= to; ++k) {
        out.push_back(k);
    }
    return out;
}

std::vector<long> join(std::vector<long> a, const std::vector<long>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Runs the rule over records 1 .. n for two passes, which must agree.
Delivered run(long n, const std::function<void(ZYRInSampleFilter&)>& rule, long passes = 2) {
    ZYRTestInput in({"N:k", "C:c"});
    in.generateNumbered(n);
    ZYRInSampleFilter f(&in);
    rule(f);
    EXPECT_EQ(f.open(), 0);
    Delivered first = pass(f, in);
    EXPECT_EQ(f.getState(), 1);
    for (long p = 1; p < passes; ++p) {
        EXPECT_EQ(f.rewind(), 0);
        // Compares marks as well as records; for a random rule this holds only if rewinding starts
        // the same random sequence again.
        EXPECT_EQ(pass(f, in), first) << "pass " << p + 1;
    }
    f.close();
    EXPECT_EQ(f.getState(), 3);
    return first;
}

} // namespace

// Each row runs over two passes. The rows whose setter returns -2 expect all ten records, as a
// refused setter leaves the filter as it was without a rule.
TEST(ZYRInSampleFilter, RulesDeliverTheSameSampleInEveryPass) {
    struct Case {
        const char* name;
        long n;
        std::function<void(ZYRInSampleFilter&)> rule;
        std::vector<long> records;
        std::vector<int> marks; // empty: all 1
    };
    const std::vector<Case> cases = {
        {"no setter", 10, [](ZYRInSampleFilter&) {}, range(1, 10), {}},
        {"range", 10, [](ZYRInSampleFilter& f) { f.setSampleRange(3, 5); }, {3, 4, 5}, {}},
        {"range complement",
         10,
         [](ZYRInSampleFilter& f) {
             f.setSampleRange(3, 5);
             f.setComplementBehavior(1);
         },
         join({1, 2}, range(6, 10)),
         {}},
        {"alternate",
         7,
         [](ZYRInSampleFilter& f) { f.setSampleAlternate(2, 1); },
         {1, 2, 4, 5, 7},
         {}},
        {"alternate complement",
         7,
         [](ZYRInSampleFilter& f) {
             // Blocks of two in and one out over 7 records leave 3 and 6 out; record 7 begins a
             // third block and counts as in.
             f.setSampleAlternate(2, 1);
             f.complementBehavior();
         },
         {3, 6},
         {}},
        {"first N", 10, [](ZYRInSampleFilter& f) { f.setSampleFirstN(4); }, range(1, 4), {}},
        {"every n-th", 10, [](ZYRInSampleFilter& f) { f.setSampleEveryNth(3); }, {3, 6, 9}, {}},
        {"last N", 10, [](ZYRInSampleFilter& f) { f.setSampleLastN(3); }, {8, 9, 10}, {}},
        {"last N complement",
         10,
         [](ZYRInSampleFilter& f) {
             // Which records are the last three is known only at the end, so 1 to 7 come out while
             // streaming and 8 to 10 stay held.
             f.setSampleLastN(3);
             f.setComplementBehavior(1);
         },
         range(1, 7),
         {}},
        {"last N deliver-all",
         10,
         [](ZYRInSampleFilter& f) {
             // Deliver-all keeps the input order: 1 to 7 come with mark 0, then the held 8 to 10
             // with mark 1.
             f.setSampleLastN(3);
             f.getAll(1);
         },
         range(1, 10),
         {0, 0, 0, 0, 0, 0, 0, 1, 1, 1}},
        {"last N complement deliver-all",
         10,
         [](ZYRInSampleFilter& f) {
             f.setSampleLastN(3);
             f.setComplementBehavior(1);
             f.getAll(1);
         },
         range(1, 10),
         {1, 1, 1, 1, 1, 1, 1, 0, 0, 0}},
        {"last N beyond the input",
         10,
         [](ZYRInSampleFilter& f) { f.setSampleLastN(20); },
         range(1, 10),
         {}},
        {"first M and last N",
         10,
         [](ZYRInSampleFilter& f) { f.setSampleFirstMLastN(2, 3); },
         {1, 2, 8, 9, 10},
         {}},
        {"every n-th of 0",
         10,
         [](ZYRInSampleFilter& f) { EXPECT_EQ(f.setSampleEveryNth(0), -2); },
         range(1, 10),
         {}},
        {"alternate of 0",
         10,
         [](ZYRInSampleFilter& f) { EXPECT_EQ(f.setSampleAlternate(0, 0), -2); },
         range(1, 10),
         {}},
        {"random every n-th of 0",
         10,
         [](ZYRInSampleFilter& f) { EXPECT_EQ(f.setSampleRandomNth(0), -2); },
         range(1, 10),
         {}},
        {"random size of all",
         10,
         [](ZYRInSampleFilter& f) {
             // A sample as large as the input has to keep every record, and as no slot is
             // replaced, slot order equals input order.
             f.setSampleRandomSize(10);
             f.setRandomReproducible(5);
         },
         range(1, 10),
         {}},
        {"random size beyond the input",
         10,
         [](ZYRInSampleFilter& f) {
             f.setSampleRandomSize(25);
             f.setRandomReproducible(5);
         },
         range(1, 10),
         {}},
        {"a later rule replaces a buffered one",
         10,
         [](ZYRInSampleFilter& f) {
             f.setSampleLastN(3);
             f.setSampleFirstN(2);
         },
         {1, 2},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Delivered d = run(c.n, c.rule);
        EXPECT_EQ(d.records, c.records);
        std::vector<int> marks = c.marks;
        if (marks.empty()) {
            marks.assign(c.records.size(), 1);
        }
        EXPECT_EQ(d.marks, marks);
    }
}

// Sizes are asked for without opening the filter, as they follow from the rule and the size of the
// lower input alone.
TEST(ZYRInSampleFilter, ExpectedSizesFollowTheRule) {
    struct Case {
        std::function<void(ZYRInSampleFilter&)> rule;
        long plain;
        long complement;
    };
    // In the 12.9 percent row, 10 records give 1 for the sample and 8 for the complement: the
    // first is rounded, and the second takes away the rounded-up part, 2. The two estimates need
    // not add up to the input size.
    const std::vector<Case> cases = {
        {[](ZYRInSampleFilter& f) { f.setSampleFirstN(3); }, 3, 7},
        {[](ZYRInSampleFilter& f) { f.setSampleLastN(12); }, 10, 0},
        {[](ZYRInSampleFilter& f) { f.setSampleRange(3, 5); }, 3, 7},
        {[](ZYRInSampleFilter& f) { f.setSampleRandomSize(4); }, 4, 6},
        {[](ZYRInSampleFilter& f) { f.setSampleFirstMLastN(2, 3); }, 5, 5},
        {[](ZYRInSampleFilter& f) { f.setSampleFirstMLastN(6, 6); }, 10, 0},
        {[](ZYRInSampleFilter& f) { f.setSampleAlternate(2, 1); }, 7, 3},
        {[](ZYRInSampleFilter& f) { f.setSampleEveryNth(3); }, 3, 7},
        {[](ZYRInSampleFilter& f) { f.setSampleRandomNth(4); }, 2, 8},
        {[](ZYRInSampleFilter& f) { f.setSamplePercent(12.9f); }, 1, 8},
        {[](ZYRInSampleFilter& f) { f.setSamplePercent(25.0f); }, 3, 7},
        {[](ZYRInSampleFilter& f) { f.setSamplePercent(100.0f); }, 10, 0},
    };
    ZYRTestInput in({"N:k"});
    in.addNumbered(10);
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(i);
        ZYRInSampleFilter f(&in);
        cases[i].rule(f);
        EXPECT_EQ(f.getInputSize(), cases[i].plain);
        f.setComplementBehavior(1);
        EXPECT_EQ(f.getInputSize(), cases[i].complement);
        f.getAll(1);
        EXPECT_EQ(f.getInputSize(), 10);
    }
    ZYRTestInput seven({"N:k"});
    seven.addNumbered(7);
    ZYRInSampleFilter overSeven(&seven);
    overSeven.setSampleAlternate(2, 1);
    // Two full periods of 3 give 4, and the one record left over is in the sample, so the size is
    // 5.
    EXPECT_EQ(overSeven.getInputSize(), 5);

    ZYRTestInput unknown({"N:k"});
    unknown.reportSize(-1);
    ZYRInSampleFilter u(&unknown);
    u.setSampleFirstN(3);
    EXPECT_EQ(u.getInputSize(), -1);
    u.setSampleEveryNth(2);
    EXPECT_EQ(u.getInputSize(), -1);
}

TEST(ZYRInSampleFilter, RandomRulesMeetTheirDistributions) {
    // Percent 12.9 keeps 12 percent: 12,000 of 100,000 within 4 sigma.
    Delivered percent = run(100000, [](ZYRInSampleFilter& f) {
        // With a probability of 0.12 the standard deviation is about 103, so four of them give
        // 12,000 plus or minus 411.
        f.setSamplePercent(12.9f);
        f.setRandomReproducible(20240611);
    });
    EXPECT_GE(percent.records.size(), 11589u);
    EXPECT_LE(percent.records.size(), 12411u);

    // A reservoir of 40,000: exactly that many, and records past slot 32768
    // survive like all others (with probability 0.4).
    Delivered reservoir = run(100000, [](ZYRInSampleFilter& f) {
        f.setSampleRandomSize(40000);
        f.setRandomReproducible(77);
    });
    EXPECT_EQ(reservoir.records.size(), 40000u);
    long late = 0;
    for (long k : reservoir.records) {
        if (k >= 32769 && k <= 40000) {
            ++late;
        }
    }
    // Of the 7,232 records numbered 32769 to 40000 about 2,893 should survive; a count outside the
    // bounds would mean that later draws do not reach all slots alike.
    EXPECT_GE(late, 2675); // 37 % of 7,232
    EXPECT_LE(late, 3109); // 43 %

    // Picks 1 to 99,999 records apart, 50,000 on average.
    Delivered picks = run(
        1000000,
        [](ZYRInSampleFilter& f) {
            // A million records at 50,000 apart make 20 picks on average; even with each gap at
            // its longest, 99,999, ten picks fit, which gives the lower bound.
            f.setSampleRandomNth(50000);
            f.setRandomReproducible(3);
        },
        1);
    EXPECT_GE(picks.records.size(), 10u);
    EXPECT_LE(picks.records.size(), 31u);

    // The same seed gives the same records in another run; another seed
    // gives another sample.
    auto seeded = [](long seed) {
        return [seed](ZYRInSampleFilter& f) {
            f.setSamplePercent(30.0f);
            f.setRandomReproducible(seed);
        };
    };
    EXPECT_EQ(run(500, seeded(9)), run(500, seeded(9)));
    EXPECT_NE(run(500, seeded(9)).records, run(500, seeded(10)).records);
    auto sized = [](ZYRInSampleFilter& f) {
        f.setSampleRandomSize(50);
        f.setRandomReproducible(4);
    };
    EXPECT_EQ(run(500, sized), run(500, sized));
}

TEST(ZYRInSampleFilter, SplitReadersTakeTheirOwnBlocks) {
    ZYRTestMessages messages;
    ZYRTestInput in({"N:k"});
    in.addNumbered(10);
    ZYRInSampleFilter f(&in);
    EXPECT_EQ(f.setSampleSplit(0, 1), -2);
    EXPECT_EQ(f.setSampleSplit(2, 0), -2);
    EXPECT_EQ(messages.numbers(), (std::vector<long>{2043, 2043}));
    ASSERT_EQ(f.setSampleSplit(2, 1), 0);

    auto read = [&](bool inSample) {
        std::vector<long> out;
        short rc = 0;
        // A reader returns 0 at the end as well as after an error, so rc has to be checked
        // afterwards.
        while (inSample ? f.getNextInSampleRecord(rc) : f.getNextOutSampleRecord(rc)) {
            out.push_back(static_cast<long>(in.numeric(0)->getRealValue()));
        }
        EXPECT_EQ(rc, 0);
        return out;
    };
    ASSERT_EQ(f.open(), 0);
    // Record 10 begins a block that the input cuts short and still belongs to the in-sample part.
    EXPECT_EQ(read(true), (std::vector<long>{1, 2, 4, 5, 7, 8, 10}));
    f.rewind();
    // After 9 the reader must skip two in-sample records, but only record 10 is left, so it stops.
    EXPECT_EQ(read(false), (std::vector<long>{3, 6, 9}));
    f.rewind();
    std::vector<int> marks;
    // Plain getNextRecord still delivers all ten records under a split; recordIsInSample tells the
    // parts apart by position.
    while (f.getNextRecord()) {
        marks.push_back(f.recordIsInSample());
    }
    EXPECT_EQ(marks, (std::vector<int>{1, 1, 0, 1, 1, 0, 1, 1, 0, 1}));

    // Mixing the readers in one pass.
    short rc = 0;
    f.rewind();
    ASSERT_EQ(f.getNextInSampleRecord(rc), 1);
    EXPECT_EQ(f.getNextOutSampleRecord(rc), 0);
    EXPECT_EQ(rc, -2);
    EXPECT_EQ(messages.lastNumber(), 2044);
    // The rewind resets both counters, so the other reader may now go first.
    f.rewind();
    ASSERT_EQ(f.getNextOutSampleRecord(rc), 1);
    EXPECT_EQ(f.getNextInSampleRecord(rc), 0);
    EXPECT_EQ(rc, -2);
    EXPECT_EQ(messages.lastNumber(), 2045);
    f.close();
}

// The first read buffers records 6 to 10 and delivers 6. Replacing the rule then ends the pass as
// a normal end, state 1, not as an error, and the new rule takes effect after the rewind.
TEST(ZYRInSampleFilter, ARuleReplacedDuringAPassEndsTheHeldRecords) {
    ZYRTestInput in({"N:k"});
    in.addNumbered(10);
    ZYRInSampleFilter f(&in);
    f.setSampleLastN(5);
    ASSERT_EQ(f.open(), 0);
    ASSERT_EQ(f.getNextRecord(), 1);
    f.setSampleFirstN(2); // frees the buffer the pass delivers from
    EXPECT_EQ(f.getNextRecord(), 0);
    EXPECT_EQ(f.getState(), 1);
    ASSERT_EQ(f.rewind(), 0);
    EXPECT_EQ(pass(f, in).records, (std::vector<long>{1, 2}));
}

// An input without fields makes the buffer fail to open. The filter's open still returns 0, as the
// buffer is only needed at the first read; the error then stays, and further reads return 0 with
// state 2.
TEST(ZYRInSampleFilter, ABufferThatCannotBeOpenedIsAnError) {
    ZYRTestMessages messages;
    ZYRTestInput in({});
    in.addNumbered(5);
    ZYRInSampleFilter f(&in);
    f.setSampleLastN(3);
    ASSERT_EQ(f.open(), 0);
    EXPECT_EQ(f.getState(), 0);
    EXPECT_EQ(f.getNextRecord(), 0);
    EXPECT_EQ(messages.lastNumber(), 2201);
    EXPECT_EQ(messages.lastInserts().at(0), "0");
    EXPECT_EQ(f.getState(), 2);
    EXPECT_EQ(f.getNextRecord(), 0);
    EXPECT_EQ(f.getState(), 2);
}
