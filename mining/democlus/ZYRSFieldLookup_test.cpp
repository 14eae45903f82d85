// Tests of the field look-ups (first exact match, -1 or message 3113) and of
// the default histogram limits of a continuous field.
#include "mining/democlus/ZYRSFieldLookup.h"

#include "kernel/base/ZYRMsg.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

long lastMessage() {
    ZYR_Component component = 0;
    long number = 0;
    ZYRMsg::getLastException(component, number);
    return number;
}

TEST(ZYRSFieldLookup, FirstExactMatchOrNotFound) {
    ZYRNumericField a("Age", 8, ZYR_FT_CONTINUOUS);
    ZYRNumericField b("Income", 8, ZYR_FT_CONTINUOUS);
    ZYRNumericField a2("Age", 8, ZYR_FT_CONTINUOUS);
    ZYRArray<ZYRNumericField*> nums(nullptr, 4);
    nums.addAsLast(&b);
    nums.addAsLast(&a);
    nums.addAsLast(&a2);
    ZYRArray<ZYRNumericField*> none(nullptr, 2);

    long index = 99;
    findNumField("Age", &nums, index);
    EXPECT_EQ(index, 1);
    findNumField("age", &nums, index); // case counts
    EXPECT_EQ(index, -1);
    findNumField("Age", &none, index);
    EXPECT_EQ(index, -1);

    index = 99;
    EXPECT_EQ(findContField("Age", &nums, index), 0);
    EXPECT_EQ(index, 1);
    EXPECT_EQ(findNumField("Income", &nums), 0);

    index = 42;
    EXPECT_EQ(findContField("Ag", &nums, index), -2);
    EXPECT_EQ(lastMessage(), 3113);
    EXPECT_EQ(index, 42);
    EXPECT_EQ(findNumField("Age", &none), -2);

    ZYRCategoricalField c("Colour", 8, ZYR_FT_CATEGORICAL);
    ZYRArray<ZYRCategoricalField*> cats(nullptr, 2);
    cats.addAsLast(&c);
    findCatField("Colour", &cats, index);
    EXPECT_EQ(index, 0);
    EXPECT_EQ(findCatField("Color", &cats), -2);
    ZYRArray<ZYRField*> disc(nullptr, 2);
    disc.addAsLast(&c);
    index = 7;
    EXPECT_EQ(findDiscField("Colour", &disc, index), 0);
    EXPECT_EQ(index, 0);
    ZYRArray<ZYRField*> noDisc(nullptr, 2);
    EXPECT_EQ(findDiscField("Colour", &noDisc, index), -2);
}

TEST(ZYRSFieldLookup, ContinuousDefaults) {
    struct Case {
        double mean, sd, low, high;
        long n;
        double wantLow, wantHigh;
        long wantN;
    } cases[] = {
        // 2 sigma inside the limits: width 4 rounds up to 5, two buckets dropped
        {50, 10, 0, 100, 10, 30, 70, 8},
        // limits inside 2 sigma: raw width 1 stays 2 x 10^0 (r = 0 < log 2)
        {50, 100, 0, 10, 10, 0, 10, 5},
        // no spread: the limits stay, the buckets too
        {50, 0, 0, 100, 10, 0, 100, 10},
    };
    for (const Case& c : cases) {
        ZYRContinuousStatistics s(c.n, 0.0, c.low, c.high, ZYR_WU_ABSOLUTE);
        // two values mean +- sd/sqrt(2) give the sample variance sd^2
        double d = c.sd / std::sqrt(2.0);
        s.set(nullptr, 2, 2, c.mean - d, c.mean + d, 2 * c.mean,
              (c.mean - d) * (c.mean - d) + (c.mean + d) * (c.mean + d), nullptr, nullptr, nullptr);
        double lo = 0, hi = 0;
        computeContinuousDefaults(&s, &lo, &hi);
        EXPECT_NEAR(lo, c.wantLow, 1e-9) << c.mean << " " << c.sd;
        EXPECT_NEAR(hi, c.wantHigh, 1e-9) << c.mean << " " << c.sd;
        EXPECT_EQ(s.getNumberOfBuckets(), c.wantN) << c.mean << " " << c.sd;
        EXPECT_EQ(s.getLowestLimit(), c.low);
        EXPECT_EQ(s.getHighestLimit(), c.high);
    }
}

} // namespace
