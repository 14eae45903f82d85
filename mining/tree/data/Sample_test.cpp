// The bounded reservoir sample.
#include "mining/parallel/RandSeed.h"
#include "mining/tree/data/Sample.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <sstream>
#include <vector>

using namespace zyr::tree;

// Feeds streams of known values to Sample and checks what stays in its slots: a short stream
// whole, a long one as a sample of full size. The seed is set before each sample is built, because
// the constructor draws its own seed from the program's generator; setting it later would not
// affect that sample. The last tests pin exact slot contents, repeatability and the handover of
// the storage.
TEST(Sample, KeepsAllUntilFullThenABoundedSample) {
    zyr::RandSeed::set_seed(-1);
    Sample<float> few(10);
    for (int i = 0; i < 5; ++i) {
        few.consider(static_cast<float>(i) * 2.0f);
    }
    float out[10] = {};
    ASSERT_EQ(few.dump(out), 5);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(out[i], static_cast<float>(i) * 2.0f);
    }

    Sample<float> many(10);
    for (int i = 0; i < 1000; ++i) {
        many.consider(static_cast<float>(i));
    }
    EXPECT_EQ(many.seen(), 1000);
    ASSERT_EQ(many.dump(out), 10);
    std::vector<float> kept(out, out + 10);
    std::sort(kept.begin(), kept.end());
    // The stream has no repeated value and each value is offered once, so a repeat would mean that
    // one was stored twice.
    EXPECT_EQ(std::adjacent_find(kept.begin(), kept.end()), kept.end()) << "ten distinct values";
    EXPECT_GE(kept.front(), 0.0f);
    EXPECT_LE(kept.back(), 999.0f);
    // Value 10 arrives with s = 10, and a draw below 1 gives a slot of at most 9, so it is stored;
    // only larger values can replace it.
    EXPECT_GT(kept.back(), 9.0f) << "later values do replace earlier ones";
    std::ostringstream text;
    many.display(text);
    EXPECT_EQ(text.str(), "Sample[nsamples:10, nseen:1000]\n");

    Sample<float> none(0);
    // With capacity 0 no slot number is below the capacity, so the null storage is not touched.
    none.consider(1.0f);
    EXPECT_EQ(none.dump(out), 0);
    EXPECT_EQ(none.capacity(), 0);
}

// The reservoir of 4 over 0 .. 99 from a fresh program generator, as
// mining/parallel/uniformdist_reference.py computes it: slot j = floor(r * s).
TEST(Sample, ReplacesTheSlotOfTheScaledDraw) {
    zyr::RandSeed::set_seed(-1);
    Sample<float> s(4);
    for (int i = 0; i < 100; ++i) {
        s.consider(static_cast<float>(i));
    }
    float out[4] = {};
    ASSERT_EQ(s.dump(out), 4);
    // The largest value held is 30, so the draws for 31 to 99 all gave slots of 4 or more.
    EXPECT_EQ(std::vector<float>(out, out + 4), (std::vector<float>{30, 10, 8, 25}));
}

TEST(Sample, SameSeedSameSampleAndSteal) {
    auto draw = [] {
        // Seeding inside the lambda gives both calls the same start.
        zyr::RandSeed::set_seed(-7);
        Sample<float> s(3);
        for (int i = 0; i < 100; ++i) {
            s.consider(static_cast<float>(i));
        }
        std::vector<float> v(3);
        s.dump(v.data());
        return v;
    };
    EXPECT_EQ(draw(), draw());
    zyr::RandSeed::set_seed(-1);
    Sample<float> s(2);
    s.consider(4.0f);
    float* taken = s.steal();
    EXPECT_EQ(taken[0], 4.0f);
    // The storage was allocated as an array and now belongs to the caller, hence delete[].
    delete[] taken;
    EXPECT_EQ(s.capacity(), 0);
    EXPECT_EQ(s.seen(), 0);
}
