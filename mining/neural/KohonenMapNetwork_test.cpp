// The feature map: architecture sizes and limits, the schedules, the winner
// scan with and without conscience, the batch and online learning steps,
// the stream and the checks of a restore, and the agent's confidence rule.
#include "mining/neural/KohonenMapNetwork.h"
#include "mining/neural/ZYRRAgent.h"
#include "mining/neural/ZYRRClusterAgent.h"
#include "tests/neural/core/neural_test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

using zyrtest::MessageLog;

namespace {

// Runs one record through the map.
void feed(KohonenMapNetwork& map, const std::vector<double>& x) {
    for (std::size_t i = 0; i < x.size(); ++i) {
        map.InputBufferLink.values[i] = x[i];
    }
    // With Mode at 0 this also learns: it adds to the accumulators, or moves the weights when
    // EpochUpdates is 0.
    map.process();
}

// Sets the squared distances directly and scans.
void scan(KohonenMapNetwork& map, const std::vector<double>& d) {
    // The distances go behind the inputs, where calcOutputs would have put them. Calling
    // selectWinner directly keeps weights and float rounding out of these tests.
    const long in = map.NumInputs.value;
    for (std::size_t k = 0; k < d.size(); ++k) {
        map.Activations.values[in + static_cast<long>(k)] = d[k];
    }
    map.selectWinner();
}

} // namespace

// The sizes follow from the text: 3 x 3 units, 4 + 9 slots for inputs and units, 4 x 9 weights and
// 9 x 9 distances.
TEST(neural_kohonen_architecture, SizesOfAThreeByThreeMap) {
    KohonenMapNetwork map("KMapNetwork");
    ASSERT_EQ(map.setNetArchitecture("4 3 3"), 0);
    EXPECT_EQ(map.NumOutputs.value, 9);
    EXPECT_EQ(map.NumUnits.value, 13);
    EXPECT_EQ(map.NumWeights.value, 36);
    EXPECT_EQ(map.Weights.size, 36);
    ASSERT_EQ(map.Distance.size, 81);
    // Units 0 and 8 are opposite corners, two rows and two columns apart: 4 + 4. Units 1 and 3 are
    // diagonal neighbours: 1 + 1.
    EXPECT_EQ(map.Distance.values[0 * 9 + 8], 8);
    EXPECT_EQ(map.Distance.values[1 * 9 + 3], 2);
    for (long k = 0; k < 36; ++k) {
        EXPECT_GE(map.Weights.values[k], 0.0);
        EXPECT_LE(map.Weights.values[k], 0.999);
    }
    // Seed 1: the same start every time.
    KohonenMapNetwork again("Other");
    again.setNetArchitecture("4 3 3");
    for (long k = 0; k < 36; ++k) {
        EXPECT_EQ(map.Weights.values[k], again.Weights.values[k]);
    }
}

TEST(neural_kohonen_architecture, RefusedArchitecturesLeaveTheSizes) {
    MessageLog log;
    ZYRRAgent agent("A"); // installs the framework's error handler
    struct Case {
        const char* text;
        long rc;
        std::vector<std::string> inserts;
    } cases[] = {
        {"4 3", 4201, {"4 3", "Bad", "KohonenMapNetwork"}},
        {"4 3 3 1", 4201, {"4 3 3 1", "Bad", "KohonenMapNetwork"}},
        {"0 3 3", 4201, {"0 3 3", "Bad"}},
        {"3 3 0", 4201, {"3 3 0", "Bad"}},
        {"4 3 x", 4201, {"4 3 x"}},
        {"2000 50 50", 4451, {"4194304", "Weights", "Bad"}},
        {"4 60 60", 4451, {"4194304", "Distance", "Bad"}},
        // Products beyond the limit are refused, never wrapped.
        {"4 4194304 4194304", 4201, {"4 4194304 4194304"}},
        {"99999999999999999999 1 1", 4201, {"99999999999999999999"}},
    };
    // Each case takes a new map, so sizes of 0 afterwards show that nothing was set. The text "4
    // 60 60" passes the weight check with 14400 but would need 12960000 distances, so it reaches
    // the second kind of 4451.
    for (const Case& c : cases) {
        KohonenMapNetwork map("Bad");
        EXPECT_EQ(map.setNetArchitecture(c.text), c.rc) << c.text;
        const std::string line = log.lineOf(c.rc);
        for (const std::string& insert : c.inserts) {
            EXPECT_NE(line.find(insert), std::string::npos) << line << " / " << insert;
        }
        EXPECT_EQ(map.NumOutputs.value, 0);
        EXPECT_EQ(map.Weights.size, 0);
    }
    // 32 x 64 is 2048 units, whose square equals the limit exactly: the bound itself is accepted.
    KohonenMapNetwork big("Big");
    EXPECT_EQ(big.setNetArchitecture("1 32 64"), 0);
    EXPECT_EQ(big.Distance.size, 4194304);
}

TEST(neural_kohonen_schedules, RateAndWidthShrinkGeometrically) {
    KohonenMapNetwork map("M");
    ASSERT_EQ(map.setNetArchitecture("2 1 5"), 0);
    EXPECT_DOUBLE_EQ(map.LearnRate.value, 0.1);
    EXPECT_DOUBLE_EQ(map.Sigma.value, 5.0);
    // Equal to the default MaxNumEpochs, so the ratio is 1 and both schedules stand at their end
    // values.
    map.EpochCount.value = 25;
    map.computeGaussianParms();
    EXPECT_NEAR(map.LearnRate.value, 0.05, 1e-15);
    EXPECT_NEAR(map.Sigma.value, 0.2, 1e-15);

    KohonenMapNetwork wide("W");
    // Set before the architecture, because the reset inside setNetArchitecture already computes
    // Sigma from it.
    wide.setInitialSigma(2.0);
    wide.setNetArchitecture("2 1 5");
    EXPECT_DOUBLE_EQ(wide.Sigma.value, 2.0);

    KohonenMapNetwork two("T");
    two.setInitialSigma(3.0);
    two.setNetArchitecture("1 1 3");
    two.MaxNumEpochs.value = 2;
    two.initialize();
    feed(two, {0.5});
    two.endEpoch();
    // One of two epochs is done, so the ratio is 0.5: 0.1 times the root of 0.5, and 3 times the
    // root of 0.2 / 3.
    EXPECT_NEAR(two.LearnRate.value, 0.0707107, 1e-7);
    EXPECT_NEAR(two.Sigma.value, 0.774597, 1e-6);
}

TEST(neural_kohonen_scan, TwoBestUnitsOfTheRecordOnly) {
    KohonenMapNetwork map("M");
    map.setNetArchitecture("1 1 3");
    // Whatever the previous record's winner was.
    for (long previous : {0L, 1L, 2L}) {
        map.Winner.value = previous;
        // Unit 1 is the runner-up at first and then gives way to unit 2, which is nearer but comes
        // later in the scan.
        scan(map, {0.1, 0.5, 0.3});
        EXPECT_EQ(map.Winner.value, 0);
        EXPECT_EQ(map.Winner2.value, 2);
        EXPECT_DOUBLE_EQ(map.WinnerActivation2.value, 0.3);
        EXPECT_TRUE(map.hasRunnerUp());
    }
    // Beyond the old start value of the lead: still the nearest unit.
    scan(map, {20000.0, 15000.0, 30000.0});
    EXPECT_EQ(map.Winner.value, 1);
    EXPECT_EQ(map.Winner2.value, 0);
    // Ties keep the earlier unit.
    scan(map, {0.4, 0.4, 0.4});
    EXPECT_EQ(map.Winner.value, 0);
    EXPECT_EQ(map.Winner2.value, 1);
    for (long k = 0; k < 3; ++k) {
        EXPECT_EQ(map.Bias.values[k], 0.0); // conscience off
    }

    KohonenMapNetwork one("One");
    one.setNetArchitecture("1 1 1");
    // A single unit leaves nothing for second place, so the flag is the only sign that Winner2
    // means nothing.
    scan(one, {0.25});
    EXPECT_EQ(one.Winner.value, 0);
    EXPECT_FALSE(one.hasRunnerUp());
}

// The first scan moves unit 0's win rate to 0.0001, so its bias is 0.25 - 0.0001 and the others
// get the full 0.25. In the second scan the biased values are 0.2501, 0.35, 0.65 and 0.55, while
// the reported distances stay the plain 0.5 and 0.6.
TEST(neural_kohonen_scan, ConscienceComparesBiasedWithBiased) {
    KohonenMapNetwork map("M");
    map.setNetArchitecture("1 2 2");
    map.Conscience.value = 1.0;
    scan(map, {0.1, 0.5, 0.5, 0.5});
    EXPECT_EQ(map.Winner.value, 0);
    EXPECT_NEAR(map.Bias.values[0], 0.2499, 1e-12);
    EXPECT_NEAR(map.Bias.values[1], 0.25, 1e-12);
    scan(map, {0.5, 0.6, 0.9, 0.8});
    EXPECT_EQ(map.Winner.value, 0);
    EXPECT_DOUBLE_EQ(map.WinnerActivation.value, 0.5);
    EXPECT_EQ(map.Winner2.value, 1);
    EXPECT_DOUBLE_EQ(map.WinnerActivation2.value, 0.6);
}

// Every record gets the same factor, 0.1 or 0.4 with the bonus, so it cancels in the division.
// What remains is the plain mean: 1.2 / 3 and 1.5 / 3.
TEST(neural_kohonen_batch, OneUnitEndsAtTheMeanWhateverTheBonus) {
    const std::vector<std::vector<double>> records = {{0.1, 0.9}, {0.4, 0.2}, {0.7, 0.4}};
    for (double bonus : {0.0, 0.3}) {
        KohonenMapNetwork map("M");
        map.setWinnerBonus(bonus);
        map.setNetArchitecture("2 1 1");
        map.MaxNumEpochs.value = 3;
        map.initialize();
        map.beginEpoch();
        for (const auto& r : records) {
            feed(map, r);
        }
        map.endEpoch();
        EXPECT_NEAR(map.Weights.values[0], 0.4, 1e-12);
        EXPECT_NEAR(map.Weights.values[1], 0.5, 1e-12);
        EXPECT_EQ(map.EpochCount.value, 1);
    }
}

TEST(neural_kohonen_batch, UnitWithoutContributionKeepsItsWeights) {
    KohonenMapNetwork map("M");
    map.setNetArchitecture("1 1 5");
    // At grid distance 1 the factor is 0.1 times exp(-12.5), about 4e-7 and far below the
    // threshold of 0.001. The width is set after the architecture here, so initialize has to
    // follow.
    map.setInitialSigma(0.2); // no neighbour passes the change threshold
    map.initialize();
    for (long k = 0; k < 5; ++k) {
        map.Weights.values[k] = 0.1 * static_cast<double>(k);
    }
    map.beginEpoch();
    feed(map, {0.01});
    feed(map, {0.03});
    map.endEpoch();
    // Both records are nearest to unit 0, whose weight is 0, and their mean is 0.02.
    EXPECT_NEAR(map.Weights.values[0], 0.02, 1e-12);
    for (long k = 1; k < 5; ++k) {
        EXPECT_DOUBLE_EQ(map.Weights.values[k], 0.1 * static_cast<double>(k));
    }
}

TEST(neural_kohonen_batch, EpochWithoutRecordsHasConfidenceZero) {
    KohonenMapNetwork map("M");
    map.setNetArchitecture("2 2 2");
    // A value other than 0, so the check shows that the empty epoch really writes the field.
    map.Confidence.value = 3.0;
    map.beginEpoch();
    map.endEpoch();
    EXPECT_EQ(map.Confidence.value, 0.0);
    // With records: mean winner distance over the root of the unit count.
    map.Mode.value = 1;
    // With zero weights each distance is the squared length of the record: 0.09 + 0.16 and 0.25.
    // The mean of 0.25 is divided by the root of 4 units. The tolerance allows for the float
    // squares.
    for (long k = 0; k < 8; ++k) {
        map.Weights.values[k] = 0.0;
    }
    map.beginEpoch();
    feed(map, {0.3, 0.4});
    feed(map, {0.0, 0.5});
    map.endEpoch();
    EXPECT_NEAR(map.Confidence.value, 0.25 / 2.0, 1e-7);
    EXPECT_EQ(map.EpochCount.value, 1); // only the training epoch counts
}

TEST(neural_kohonen_online, WeightsMovePerRecordWithoutBonus) {
    KohonenMapNetwork map("M");
    // A large bonus, so that it would show at once if online learning used it: the first step
    // would then end near 3.05 and not at 0.55.
    map.setWinnerBonus(5.0);
    map.setNetArchitecture("1 1 1");
    map.EpochUpdates.value = 0;
    map.Weights.values[0] = 0.5;
    map.beginEpoch();
    feed(map, {1.0});
    EXPECT_NEAR(map.Weights.values[0], 0.5 + 0.1 * 0.5, 1e-12);
    // Without that rule the step would be smaller by 1e-7, which the tolerance of 1e-12 would
    // notice.
    map.Weights.values[0] = 1e-6; // counts as 0 in the difference
    feed(map, {1.0});
    EXPECT_NEAR(map.Weights.values[0], 1e-6 + 0.1, 1e-12);
}

TEST(neural_kohonen_stream, SavedAndRestoredWithChecks) {
    KohonenMapNetwork map("KMapNetwork");
    map.setNetArchitecture("4 3 3");
    std::ostringstream os;
    map.save(os);
    const std::string text = os.str();
    EXPECT_EQ(text.substr(0, text.find('\n')), "1103 KMapNetwork KQRV4R0M00 30");
    // 1236 and 1240 are the numbers given to Weights and Distance in the constructor; their lines
    // carry the element counts 36 and 81.
    EXPECT_NE(text.find("\n1236 1 36 "), std::string::npos);
    EXPECT_NE(text.find("\n1240 1 81 "), std::string::npos);
    {
        // The leading class number is cut off and the name is read here, because restore takes the
        // stream from the version word on.
        std::istringstream is(text.substr(text.find(' ') + 1));
        std::string name;
        is >> name;
        KohonenMapNetwork back(name.c_str());
        ASSERT_EQ(back.restore(is), 1);
        EXPECT_EQ(back.NumOutputs.value, 9);
        EXPECT_EQ(back.InputBufferLink.size, 4);
        for (long k = 0; k < 36; ++k) {
            EXPECT_NEAR(back.Weights.values[k], map.Weights.values[k], 1e-6);
        }
    }
    // Sizes that do not fit together are refused.
    struct Case {
        std::string from, to;
    } cases[] = {
        {"\n1223 1 1 2147483647 9\n", "\n1223 1 1 2147483647 8\n"},
        {"\n1224 1 1 2147483647 13\n", "\n1224 1 1 2147483647 12\n"},
        {"\n1225 1 1 2147483647 36\n", "\n1225 1 1 2147483647 35\n"},
    };
    // Each case lowers one count by 1 and leaves the rest of the stream intact, so a single
    // mismatch must be enough: 8 units for a 3 x 3 grid, 12 slots for 4 + 9, or 35 weights for 4 x
    // 9.
    for (const Case& c : cases) {
        std::string damaged = text;
        const auto at = damaged.find(c.from);
        // Makes sure the line to be damaged is in the stream; otherwise nothing would be replaced
        // and the case would prove nothing.
        ASSERT_NE(at, std::string::npos) << c.from;
        damaged.replace(at, c.from.size(), c.to);
        std::istringstream is(damaged.substr(damaged.find("KQRV4R0M00")));
        KohonenMapNetwork back("KMapNetwork");
        EXPECT_EQ(back.restore(is), 0) << c.to;
        // restore sizes the input buffer only after its checks, so a refused stream leaves it
        // empty.
        EXPECT_EQ(back.InputBufferLink.size, 0);
    }
}

// With false as the last argument the third one does not count: the result is 0.75, as with a very
// large 10000.0. A first argument of 0 or a negative second one gives 0.
TEST(neural_kohonen_agent, ConfidenceOfAnAssignment) {
    EXPECT_DOUBLE_EQ(ZYRRClusterAgent::confidence(4, 0.25, 1.0, true), 0.625);
    EXPECT_DOUBLE_EQ(ZYRRClusterAgent::confidence(4, 0.25, 10000.0, true), 0.75);
    EXPECT_DOUBLE_EQ(ZYRRClusterAgent::confidence(4, 0.25, 0.0, false), 0.75);
    EXPECT_EQ(ZYRRClusterAgent::confidence(0, 0.25, 1.0, true), 0.0);
    EXPECT_EQ(ZYRRClusterAgent::confidence(4, -1.0, 1.0, true), 0.0);
}

// 4 is refused although it is a power of two like 64 and 128, so that property alone does not
// select the tree form.
TEST(neural_kohonen_agent, TreeFormOnlyForItsTaskCounts) {
    EXPECT_TRUE(ZYRRClusterAgent::useTreeForm(64));
    EXPECT_TRUE(ZYRRClusterAgent::useTreeForm(128));
    EXPECT_FALSE(ZYRRClusterAgent::useTreeForm(4));
    EXPECT_FALSE(ZYRRClusterAgent::useTreeForm(3));
}
