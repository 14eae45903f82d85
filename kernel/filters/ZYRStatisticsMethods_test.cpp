// Statistics collected pass by pass while records pass (values set on the
// fields directly), and the copy of merged statistics back into the fields.
#include "kernel/filters/ZYRStatisticsMethods.h"

#include "kernel/base/ZYRBuffer.h"
#include "kernel/fields/ZYRCategoricalField.h"
#include "kernel/fields/ZYRNumericField.h"
#include "tests/results/results_support.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

using zyrtest::MessageLog;

namespace {

// A numeric field read from its parameter block.
std::unique_ptr<ZYRNumericField> numeric(const char* name, ZYR_FieldType type,
                                         const std::string& block) {
    // The flag is static, so it outlives any one stream. Clearing it before and after the read
    // keeps a token left over from one block out of the next.
    ZYRBuffer::cvTokenInAuxBuffer = 0;
    // The extra line gives the reader a token beyond the block, so even an empty block is followed
    // by something that is not one of its parameters.
    std::istringstream in(block + "\nnext-field\n");
    // Starts as a failure, so the check below passes only if the constructor really set it to 0.
    short rc = -1;
    auto f = std::make_unique<ZYRNumericField>(rc, in, name, type, nullptr);
    EXPECT_EQ(rc, 0) << block;
    ZYRBuffer::cvTokenInAuxBuffer = 0;
    return f;
}

std::unique_ptr<ZYRCategoricalField> categorical(const char* name) {
    return std::make_unique<ZYRCategoricalField>(name, ZYR_FT_CATEGORICAL, nullptr, nullptr);
}

// The list is allocated here because defineStatsFields takes it over. The fields in it stay with
// the unique_ptrs of the test, which must outlive the methods object.
template <class T> ZYRArray<T*>* listOf(std::initializer_list<T*> fields) {
    auto* list = new ZYRArray<T*>(nullptr, 2);
    for (T* f : fields) {
        list->addAsLast(f);
    }
    return list;
}

} // namespace

// With neither list given, initStatistics turns statistics off. The record and the end of pass
// that follow must then do nothing, which the pass counter still at 0 shows.
TEST(stats_methods, NoFieldsSwitchStatisticsOff) {
    ZYRStatisticsMethods methods;
    methods.defineStatsFields(nullptr, nullptr);
    methods.initStatistics();
    EXPECT_EQ(methods.isWithStatistics(), 0);
    methods.updateStatistics();
    methods.gatherStats();
    EXPECT_EQ(methods.getPassCounter(), 0);
}

TEST(stats_methods, DiscreteFieldsAreCompleteAfterOnePass) {
    MessageLog log;
    auto color = categorical("Color");
    auto count = numeric("N", ZYR_FT_NUMERIC, "");
    // Both rounds use the same color field. The counts below hold in the second round only because
    // initStatistics gives the field fresh statistics; otherwise "red" would reach 4.
    for (bool withNum : {false, true}) {
        ZYRStatisticsMethods methods;
        if (withNum) {
            methods.defineStatsFields(nullptr, listOf<ZYRField>({color.get(), count.get()}));
        } else {
            methods.defineStatsFields(nullptr, listOf<ZYRField>({color.get()}));
        }
        methods.initStatistics();
        // A field of type "num" may still turn continuous while records pass, so completion cannot
        // be announced beforehand, although this pass does end complete.
        EXPECT_EQ(methods.completeStatsInNextPass(), withNum ? 0 : 1);
        for (const char* c : {"red", "blue", "red"}) {
            color->setCurrentText(c);
            count->setValue(3.0);
            methods.updateStatistics();
        }
        methods.gatherStats();
        EXPECT_EQ(methods.isComplete(), 1);
        // Index 0 is "red", which came twice in the three records.
        EXPECT_EQ(color->getDiscreteStatistics()->getFrequency(0), 2);
        EXPECT_EQ(color->getDiscreteStatistics()->isComplete(), 1);
        // Complete: further records leave the statistics alone.
        methods.updateStatistics();
        // Still 3 for red, blue, red; a record counted after completion would make it 4.
        EXPECT_EQ(color->getDiscreteStatistics()->getTotalFrequency(), 3);
    }
    // The field saw a single distinct value, 3.0, far from too many, so it ends the pass settled
    // as discrete numeric.
    EXPECT_EQ(count->getFieldType(), ZYR_FT_DISCRETE_NUMERIC);
}

TEST(stats_methods, RelativeBucketsNeedASecondPass) {
    MessageLog log;
    auto width = numeric("W", ZYR_FT_CONTINUOUS, "bucket-width 10");
    // This width is half a standard deviation, which is known only after all values were seen
    // once. The plain width of 10 above needs no such result.
    auto sd = numeric("S", ZYR_FT_CONTINUOUS, "bucket-width 0.5 width-unit stand-dev");
    // A continuous field always takes a second pass; only buckets that
    // depend on the data are collected in it.
    struct Case {
        ZYRNumericField* field;
        int firstPassBuckets;
    };
    for (const Case& c : {Case{width.get(), 1}, Case{sd.get(), 0}}) {
        ZYRStatisticsMethods methods;
        methods.defineStatsFields(listOf<ZYRNumericField>({c.field}), nullptr);
        methods.initStatistics();
        EXPECT_EQ(methods.completeStatsInNextPass(), c.firstPassBuckets);
        int passes = 0;
        // The cap ends the loop should the statistics never complete; the check on two passes then
        // fails instead of the test hanging.
        while (!methods.isComplete() && passes < 5) {
            for (double x : {1.0, 4.0, 9.0, 16.0, 25.0}) {
                c.field->setValue(x);
                methods.updateStatistics();
            }
            methods.gatherStats();
            ++passes;
            if (passes == 1) {
                // With the plain width the field's own statistics are complete here, while the
                // methods object still asks for another pass. With the standard deviation neither
                // is complete yet.
                EXPECT_EQ(c.field->getContinuousStatistics()->isComplete(), c.firstPassBuckets);
            }
        }
        EXPECT_EQ(passes, 2) << c.field->getName();
        const ZYRContinuousStatistics* s = c.field->getContinuousStatistics();
        EXPECT_EQ(s->isComplete(), 1);
        // Five values passed twice, yet both counts are 5 and not 10: the second pass must not
        // count records again.
        EXPECT_EQ(s->getSumOfFrequencies(1), 5);
        EXPECT_EQ(s->getValidValues(), 5);
    }
}

TEST(stats_methods, NumFieldTurnsContinuousMidPass) {
    MessageLog log;
    // With a limit of 3, the fourth distinct value, 4.0, makes the field continuous. The limit is
    // static and so applies to all numeric fields.
    ZYRField::cvMaxNbOfNumericValues = 3;
    auto n = numeric("N", ZYR_FT_NUMERIC, "");
    auto behind = categorical("Behind");
    ZYRStatisticsMethods methods;
    // The order matters: when N leaves index 0, the field behind it moves from index 1 to 0 while
    // the record is still being processed.
    methods.defineStatsFields(nullptr, listOf<ZYRField>({n.get(), behind.get()}));
    methods.initStatistics();
    const std::vector<double> values = {1, 2, 3, 4, 5, 6};
    for (double x : values) {
        n->setValue(x);
        behind->setCurrentText("b");
        methods.updateStatistics();
        if (x == 4.0) {
            // The record that made it continuous still reached the field
            // that moved into its place.
            EXPECT_EQ(n->getFieldType(), ZYR_FT_CONTINUOUS);
            EXPECT_EQ(methods.continuousStatisticsFields()->numberOfElements(), 1);
            EXPECT_EQ(methods.discreteStatisticsFields()->get(0), behind.get());
            // A loop that simply stepped on to index 1 after the move would miss this field for
            // the fourth record and leave the total at 3.
            EXPECT_EQ(behind->getDiscreteStatistics()->getTotalFrequency(), 4);
            // The values 1, 2 and 3, collected while the field was discrete, are carried over, so
            // the count is 4 and not 1.
            EXPECT_EQ(n->getContinuousStatistics()->getValidValues(), 4);
        }
    }
    methods.gatherStats();
    EXPECT_EQ(n->getContinuousStatistics()->getValidValues(), 6);
    // 1+2+3+4+5+6 = 21, so values from before and after the switch both enter the sum.
    EXPECT_EQ(n->getContinuousStatistics()->getValuesSum(), 21.0);
    EXPECT_EQ(behind->getDiscreteStatistics()->getTotalFrequency(), 6);
    // The switch is reported once; the records 5 and 6 add no further message.
    EXPECT_EQ(log.numbers(), std::vector<long>{2089});
    // Sets the shared limit for the tests that follow in this process. The EXPECT checks above do
    // not end the test, so this line is reached even when one fails.
    ZYRField::cvMaxNbOfNumericValues = 50;
}

TEST(stats_methods, MergedStatisticsReachTheFields) {
    MessageLog log;
    // One task's fields after its first pass; X is still discrete here and
    // continuous in the merged statistics.
    auto color = categorical("Color");
    auto x = numeric("X", ZYR_FT_DISCRETE_NUMERIC, "");
    ZYRStatisticsMethods methods;
    methods.defineStatsFields(nullptr, listOf<ZYRField>({color.get(), x.get()}));
    methods.initStatistics();
    for (double v : {1.0, 2.0}) {
        color->setCurrentText("red");
        x->setValue(v);
        methods.updateStatistics();
    }
    methods.gatherStats();
    ASSERT_EQ(methods.isComplete(), 1);

    // These fields play the part of another task. No methods object drives them, so the test
    // itself updates and completes their statistics before the merged object is built from them.
    auto otherColor = categorical("Color");
    // Both limits and the number of buckets are given, so the buckets do not depend on the data
    // and one pass over the three values is enough.
    auto otherX = numeric("X", ZYR_FT_CONTINUOUS, "nb-buckets 2 lowest-highest-limits 0 10");
    otherX->initStatistics();
    for (double v : {3.0, 7.0, 8.0}) {
        otherColor->setCurrentText("blue");
        otherColor->updateStatistics();
        otherX->setValue(v);
        otherX->updateContStatistics();
    }
    otherColor->completeDiscrStatistics();
    otherX->completeContStatistics();
    ZYRArray<ZYRNumericField*> otherCont(nullptr, 1);
    otherCont.addAsLast(otherX.get());
    ZYRArray<ZYRField*> otherDiscr(nullptr, 1);
    otherDiscr.addAsLast(otherColor.get());
    short rc = -1;
    ZYRFieldsStatistics merged(rc, &otherCont, &otherDiscr);
    ASSERT_EQ(rc, 0);

    ASSERT_EQ(methods.updateStatsFields(&merged), 0);
    EXPECT_EQ(x->getFieldType(), ZYR_FT_CONTINUOUS);
    // The copy replaces and does not add: 3 values, not 5 with the two seen locally.
    EXPECT_EQ(x->getContinuousStatistics()->getValidValues(), 3);
    // X has moved, so the lists go from 0 continuous and 2 discrete fields to 1 and 1.
    EXPECT_EQ(methods.continuousStatisticsFields()->numberOfElements(), 1);
    EXPECT_EQ(methods.discreteStatisticsFields()->numberOfElements(), 1);
    EXPECT_EQ(color->getDiscreteStatistics()->getFrequency(0), 3);
    // The value table is replaced together with the frequencies, so index 0 names "blue" with its
    // 3 records, although this field itself saw only "red".
    EXPECT_STREQ(color->getHashTable()->original(0), "blue");
}
