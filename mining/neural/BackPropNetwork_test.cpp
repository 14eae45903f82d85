// The back-propagation network: architecture rules and limits, the
// logistic's saturation, the pinned initial weights, the derivatives of one
// record against central differences of the forward pass, and the learning
// rules of an epoch (tolerance, confidence, counts, adaptive rate, class
// factors, momentum).
#include "mining/neural/BackPropNetwork.h"
#include "mining/neural/ZYRRAgent.h"
#include "tests/neural/core/neural_test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using zyrtest::MessageLog;

namespace {

// Sets the record's inputs and targets in the network's link buffer.
void feed(BackPropNetwork& net, const std::vector<double>& inputs,
          const std::vector<double>& targets) {
    // The index runs on across both loops, so the targets lie directly behind the inputs. A list
    // of the wrong length would shift the targets into the wrong places.
    std::size_t k = 0;
    for (double v : inputs) {
        net.InputBufferLink.values[k++] = v;
    }
    for (double v : targets) {
        net.InputBufferLink.values[k++] = v;
    }
}

// Runs the forward pass alone, on the inputs and the targets in Teach that an earlier process()
// left behind, so it neither learns nor accumulates. The half cancels the 2 from differentiating
// the square, which makes the derivative plain target minus output times the output's slope.
double halfSquaredError(BackPropNetwork& net) {
    net.calcOutputs();
    double e = 0;
    for (long k = 0; k < net.NumOutputs.value; ++k) {
        const double d = net.Teach.values[k] - net.Activations.values[net.ivFirstOutput + k];
        e += d * d / 2;
    }
    return e;
}

// Evaluates a record without learning: activations of the outputs are set
// directly and judged.
void judge(BackPropNetwork& net, const std::vector<double>& outputs,
           const std::vector<double>& targets) {
    // The mode stays 1 after the call, so a network judged here does not learn again until a
    // caller sets it back.
    net.Mode.value = 1;
    for (std::size_t k = 0; k < outputs.size(); ++k) {
        net.Activations.values[net.ivFirstOutput + k] = outputs[k];
        net.Teach.values[k] = targets[k];
    }
    net.calcError();
}

} // namespace

TEST(neural_architecture, LayerRules) {
    // Units are inputs, context units, hidden units and outputs together: "3 4 0 0 2 1" gives 3 +
    // 4 + 4 + 2 = 13, its context copying the 4 hidden units, while type 2 copies the 2 outputs
    // and gives 11. Context units count as sources of the first matrix, hence (3 + 4) * 4 = 28
    // weights. The first empty hidden layer cancels those above it, yet the text keeps the sizes
    // as they were passed.
    struct Case {
        int in, h1, h2, h3, out, fb;
        long layers, units, w1, w4, hidden3;
        const char* text;
    } cases[] = {
        {2, 0, 5, 7, 1, 0, 0, 3, 0, 2, 0, "2 0 5 7 1 0"},
        {3, 4, 0, 6, 2, 0, 1, 9, 12, 8, 0, "3 4 0 6 2 0"},
        {3, 4, 0, 0, 2, 1, 1, 13, 28, 8, 0, "3 4 0 0 2 1"},
        {3, 4, 0, 0, 2, 2, 1, 11, 20, 8, 0, "3 4 0 0 2 2"},
    };
    for (const Case& c : cases) {
        BackPropNetwork net("N");
        ASSERT_EQ(net.setNetArchitecture(c.in, c.h1, c.h2, c.h3, c.out, c.fb), 0) << c.text;
        EXPECT_EQ(net.NumHidLayers.value, c.layers) << c.text;
        EXPECT_EQ(net.NumUnits.value, c.units) << c.text;
        EXPECT_EQ(net.NumWeights1.value, c.w1) << c.text;
        EXPECT_EQ(net.NumWeights4.value, c.w4) << c.text;
        EXPECT_EQ(net.NumHidden3.value, c.hidden3) << c.text;
        EXPECT_EQ(net.Architecture.value, c.text);
        EXPECT_EQ(net.InputSensitivity.size, c.in + net.ivNumFeedback);
        EXPECT_EQ(net.ErrorFactors.size(), static_cast<std::size_t>(c.out * c.out));
    }
    // The table checks only the third layer's size; the second must be cleared as well when the
    // first is empty.
    BackPropNetwork n2("N");
    n2.setNetArchitecture(2, 0, 5, 7, 1, 0);
    EXPECT_EQ(n2.NumHidden2.value, 0);
}

TEST(neural_architecture, LimitsReportTheirMessages) {
    MessageLog log;
    ZYRRAgent agent("A"); // installs the framework's error handler
    // 1000 inputs by 5000 hidden units need 5000000 weights, more than the 4194304 allowed for one
    // matrix. The inserts are pieces of text that the logged message must contain.
    struct Case {
        int in, h1, out;
        long rc;
        const char* inserts[3];
    } cases[] = {
        {0, 4, 2, 4201, {"0 4 0 0 2 0", "Bad", "BackPropNetwork"}},
        {3, 4, 0, 4201, {"3 4 0 0 0 0", "Bad", "BackPropNetwork"}},
        {1000, 5000, 1, 4451, {"4194304", "Weights", "Bad"}},
    };
    for (const Case& c : cases) {
        BackPropNetwork net("Bad");
        EXPECT_EQ(net.setNetArchitecture(c.in, c.h1, 0, 0, c.out, 0), c.rc);
        const std::string line = log.lineOf(c.rc);
        for (const char* insert : c.inserts) {
            EXPECT_NE(line.find(insert), std::string::npos) << line << " / " << insert;
        }
        // A refused architecture must leave the network without units, not half set up.
        EXPECT_EQ(net.NumUnits.value, 0);
    }
    // 2048 * 2048 is exactly 4194304: the limit itself is still accepted.
    BackPropNetwork big("Big");
    EXPECT_EQ(big.setNetArchitecture(2048, 2048, 0, 0, 1, 0), 0);
    EXPECT_EQ(big.NumWeights1.value, 4194304);
}

// The two ends differ: 23 itself is still computed, about 1e-10 below 1, and only larger values
// give exactly 1, whereas -23 already gives exactly 0.
TEST(neural_architecture, LogisticSaturation) {
    EXPECT_LT(Logistic(23), 1.0);
    EXPECT_DOUBLE_EQ(Logistic(23), 1 / (std::exp(-23.0) + 1));
    EXPECT_EQ(Logistic(23.0001), 1.0);
    EXPECT_EQ(Logistic(-23), 0.0);
    EXPECT_GT(Logistic(-22.9999), 0.0);
}

TEST(neural_architecture, SameSeedSameWeights) {
    // The C standard's sample generator seeded with 2 + 0 + 1 + 1 + 0 gives
    // 817, -834 and -509 for the three weights.
    BackPropNetwork a("A"), b("B");
    a.setNetArchitecture(2, 1, 0, 0, 1, 0);
    b.setNetArchitecture(2, 1, 0, 0, 1, 0);
    const double root2 = std::sqrt(2.0);
    // The draw is divided by 1000 and by the root of 2, matching the two units that feed the
    // hidden unit: 817 / 1414.2 is about 0.578. The output weight has a single source, so -509
    // becomes -0.509 with no further scaling.
    EXPECT_DOUBLE_EQ(a.Weights1.values[0], 817 / (1000 * root2));
    EXPECT_DOUBLE_EQ(a.Weights1.values[1], -834 / (1000 * root2));
    EXPECT_DOUBLE_EQ(a.Weights4.values[0], -0.509);
    // The second network was set up after the first and still gets the same values, so each set-up
    // has to restart the generator instead of drawing on.
    for (long i = 0; i < a.Weights1.size; ++i) {
        EXPECT_EQ(a.Weights1.values[i], b.Weights1.values[i]);
    }
    for (long i = 0; i < a.NumUnits.value; ++i) {
        EXPECT_EQ(a.Threshold.values[i], 0.0);
    }
}

TEST(neural_backprop, DerivativesAgainstCentralDifferences) {
    struct Shape {
        int h1, h2, h3;
    } shapes[] = {{0, 0, 0}, {5, 0, 0}, {5, 4, 0}, {5, 4, 3}};
    const std::vector<double> inputs = {0.2, 0.9, 0.4, 0.7};
    const std::vector<double> targets = {0.1, 0.9, 0.1};
    for (const Shape& s : shapes) {
        BackPropNetwork net("N");
        ASSERT_EQ(net.setNetArchitecture(4, s.h1, s.h2, s.h3, 3, 0), 0);
        // Thresholds away from zero, so their derivatives are checked too.
        for (long n = 0; n < net.NumUnits.value; ++n) {
            net.Threshold.values[n] = 0.05 * static_cast<double>(n % 7) - 0.15;
        }
        // Within the tolerance an output's error is taken as zero, and the accumulated derivatives
        // would then no longer be those of the squared error.
        net.Tolerance.value = 0;
        // Holds the update back until the end of the epoch. Otherwise process() would move the
        // weights, and the differences below would be taken at another point than the derivatives.
        net.EpochUpdates.value = 1;
        feed(net, inputs, targets);
        net.beginEpoch();
        net.process();

        const double h = 1e-6;
        // Takes the parameter by reference, moves it by h either way and puts it back, so that
        // every check starts from the same network.
        auto check = [&](double& parameter, double accumulated, const char* what, long i) {
            const double keep = parameter;
            parameter = keep + h;
            const double up = halfSquaredError(net);
            parameter = keep - h;
            const double down = halfSquaredError(net);
            parameter = keep;
            // The minus sign is needed because the network accumulates the downhill direction,
            // which the update adds to the weights.
            const double expected = -(up - down) / (2 * h);
            // The bound is relative, with a floor for tiny derivatives: an expected 0.05 allows
            // 5e-8, but anything below 1e-3 allows 1e-9, where rounding in the differences would
            // otherwise dominate.
            EXPECT_NEAR(accumulated, expected, 1e-6 * std::max(1e-3, std::fabs(expected)))
                << s.h1 << "," << s.h2 << "," << s.h3 << " " << what << " " << i;
        };
        std::pair<KQRFloatBuffer*, std::vector<double>*> matrices[] = {
            {&net.Weights1, &net.WgtDeriv1},
            {&net.Weights2, &net.WgtDeriv2},
            {&net.Weights3, &net.WgtDeriv3},
            {&net.Weights4, &net.WgtDeriv4}};
        for (auto& [weights, deriv] : matrices) {
            // Matrices of absent layers must be empty on both sides; equal lengths also keep the
            // indexing below in range.
            ASSERT_EQ(static_cast<long>(deriv->size()), weights->size);
            for (long w = 0; w < weights->size; ++w) {
                check(weights->values[w], (*deriv)[static_cast<std::size_t>(w)],
                      weights->getName().c_str(), w);
            }
        }
        // Input units are left out, as their activations come from the record and not from a
        // threshold.
        for (long n = net.ivFirstHidden1; n < net.NumUnits.value; ++n) {
            check(net.Threshold.values[n], net.ThrDeriv1[static_cast<std::size_t>(n)], "Threshold",
                  n);
        }
    }
}

TEST(neural_learning, RecordJudgement) {
    BackPropNetwork one("N");
    one.setNetArchitecture(2, 0, 0, 0, 1, 0);
    one.beginEpoch();
    judge(one, {0.95}, {1});
    // The RMS error ignores the tolerance: the distance of 0.05 is reported in full, although
    // Error is zero and the record counts as correct.
    EXPECT_NEAR(one.LastRMSError.value, 0.05, 1e-12);
    EXPECT_EQ(one.Error.values[one.ivFirstOutput], 0.0);
    EXPECT_EQ(one.ivNumCorrect, 1);
    EXPECT_EQ(one.Confidence.value, 0);

    BackPropNetwork three("N");
    three.setNetArchitecture(2, 0, 0, 0, 3, 0);
    three.beginEpoch();
    judge(three, {0.95, 0.7, 0.1}, {0, 1, 0});
    EXPECT_EQ(three.ivBestOutput, 0);
    // Confidence is the highest output less two thirds of the second highest: 0.95 - 0.467 =
    // 0.483, enough for a definite, here wrong, answer. With 0.8 below it falls to 0.333 and the
    // record counts as unknown instead.
    EXPECT_DOUBLE_EQ(three.Confidence.value, 0.95 - 2 * 0.7 / 3);
    EXPECT_EQ(three.ivNumIncorrect, 1);
    EXPECT_EQ(three.Unknown.value, 0);
    judge(three, {0.8, 0.7, 0.1}, {0, 1, 0});
    EXPECT_EQ(three.ivNumUnknown, 1);
    EXPECT_EQ(three.Unknown.value, 1);

    // Two equal largest targets: the first is the target class.
    three.Mode.value = 1;
    feed(three, {0.1, 0.2}, {0.9, 0.9, 0.1});
    three.process();
    EXPECT_EQ(three.ivBestTarget, 0);
}

TEST(neural_learning, EmptyEpochAndAdaptiveRate) {
    BackPropNetwork net("N");
    net.setNetArchitecture(2, 0, 0, 0, 1, 0);
    net.beginEpoch();
    net.endEpoch();
    // With no records there is nothing to average, so the epoch reports the worst result instead
    // of dividing by zero.
    EXPECT_EQ(net.AveRMSError.value, 1);
    EXPECT_EQ(net.PercentIncorrect.value, 100);
    EXPECT_EQ(net.PercentCorrect.value, 0);
    EXPECT_EQ(net.PercentUnknown.value, 0);

    // The flag is static, so earlier epochs of any network may have left it true; it is set here
    // to make the first step independent of them.
    BackPropNetwork::cvLastEpochNotWorse = false;
    net.setNetArchitecture(2, 0, 0, 0, 1, 0);
    net.AdaptLearnRate.value = 1;
    net.EpochUpdates.value = 1;
    auto epoch = [&](double meanRms) {
        net.beginEpoch();
        // Stands in for processing one record: the sum over a count of 1 gives exactly the wanted
        // mean. Both are set after beginEpoch() so that starting the epoch cannot undo them.
        net.RecordIndex.value = 1;
        net.ivSumRMSError = meanRms;
        net.endEpoch();
        return net.LearnRate.value;
    };
    struct Step {
        double rms, rate;
    } steps[] = {
        {0.5, 0.2},        // a large gain: unchanged
        {0.49999, 0.24},   // slow progress after a steady epoch: x 1.2
        {0.6, 0.24},       // a first rise: unchanged
        {0.7, 0.24 * 0.9}, // a second rise in a row: x 0.9
    };
    // The rows depend on their order, since each mean is compared with that of the epoch before.
    for (const Step& s : steps) {
        EXPECT_DOUBLE_EQ(epoch(s.rms), s.rate) << s.rms;
    }
    net.LearnRate.value = 0.0005;
    // Another rise would lower the rate to 0.00045, but it is not allowed below 0.001.
    EXPECT_DOUBLE_EQ(epoch(0.8), 0.001);
    EXPECT_EQ(net.EpochCount.value, 6); // the empty epoch too: a new architecture keeps the count
}

TEST(neural_learning, ErrorFactorMatrix) {
    BackPropNetwork net("N");
    net.setNetArchitecture(2, 0, 0, 0, 3, 0);
    // Rows are target classes and columns predicted ones, so (1, 2) is element 5.
    auto at = [&](int target, int predicted) { return net.ErrorFactors[target * 3 + predicted]; };
    // Sets the class's row to the factor and its column to the reciprocal, leaving the diagonal at
    // 1.
    net.setErrorFactor(1, 2);
    EXPECT_EQ(at(1, 0), 2);
    EXPECT_EQ(at(1, 2), 2);
    EXPECT_EQ(at(0, 1), 0.5);
    EXPECT_EQ(at(2, 1), 0.5);
    EXPECT_EQ(at(1, 1), 1);
    EXPECT_EQ(at(0, 2), 1);
    net.resetErrorFactors(3);
    // Zero has no reciprocal, so the column keeps its 1.
    net.setErrorFactor(1, 0);
    EXPECT_EQ(at(1, 0), 0);
    EXPECT_EQ(at(1, 2), 0);
    EXPECT_EQ(at(0, 1), 1);
    std::vector<double> before = net.ErrorFactors;
    // Classes run from 0 to 2 here; an index outside them must change nothing.
    net.setErrorFactor(3, 5);
    EXPECT_EQ(net.ErrorFactors, before);
}

TEST(neural_learning, MomentumFloorAndEmptyUpdate) {
    BackPropNetwork net("N");
    net.setNetArchitecture(2, 0, 0, 0, 1, 0);
    net.Momentum.value = 0.5;
    net.Weights4.values[0] = 1;
    net.Weights4.values[1] = 1;
    // The floor of 0.00001 applies to the last change itself, not to its product with the
    // momentum: the first value is dropped and forgotten, while the second still moves its weight
    // by 0.000005.
    net.WgtDeltas4[0] = 0.0000099999;
    net.WgtDeltas4[1] = 0.00001;
    net.adjustWeights();
    EXPECT_EQ(net.Weights4.values[0], 1.0);
    EXPECT_EQ(net.Weights4.values[1], 1 + 0.5 * 0.00001);
    EXPECT_EQ(net.WgtDeltas4[0], 0.0);

    // An update with nothing accumulated still moves by the momentum.
    net.WgtDeltas4[1] = 0.01;
    net.adjustWeights();
    net.adjustWeights();
    EXPECT_DOUBLE_EQ(net.Weights4.values[1], 1 + 0.5 * 0.00001 + 0.005 + 0.0025);
}

TEST(neural_learning, BatchFactorsPerRecord) {
    // Two inputs, two outputs, no hidden layer: output 0 follows input 0
    // and output 1 input 1, so each record is taken for the other class.
    auto makeNet = [](BackPropNetwork& net) {
        net.setNetArchitecture(2, 0, 0, 0, 2, 0);
        // The matrix is symmetric, so it reads the same whichever index runs first. Input {0, 1}
        // gives outputs of about 0.007 and 0.993.
        const double w[] = {5, -5, -5, 5};
        for (int k = 0; k < 4; ++k) {
            net.Weights4.values[k] = w[k];
        }
        net.EpochUpdates.value = 1;
    };
    const std::vector<double> inA = {0, 1}, teachA = {1, 0}; // class 0 taken for 1
    const std::vector<double> inB = {1, 0}, teachB = {0, 1}; // class 1 taken for 0
    // Gives one record's derivatives from a fresh network whose factors are all 1, as the unit for
    // the weighted sum below.
    auto alone = [&](const std::vector<double>& in, const std::vector<double>& teach) {
        BackPropNetwork net("N");
        makeNet(net);
        feed(net, in, teach);
        net.beginEpoch();
        net.process();
        return std::make_pair(net.WgtDeriv4, net.ThrDeriv1);
    };
    auto [dA, tA] = alone(inA, teachA);
    auto [dB, tB] = alone(inB, teachB);

    BackPropNetwork net("N");
    makeNet(net);
    net.setErrorFactor(0, 2); // (0 taken for 1) 2, (1 taken for 0) 0.5
    net.beginEpoch();
    feed(net, inA, teachA);
    net.process();
    EXPECT_EQ(net.ivBestTarget, 0);
    EXPECT_EQ(net.ivBestOutput, 1);
    feed(net, inB, teachB);
    net.process();
    EXPECT_EQ(net.ivBestOutput, 0);
    // Each record must be scaled by its own factor while accumulating; one factor applied to the
    // whole batch at the update could not give 2 and 0.5 side by side.
    for (std::size_t w = 0; w < dA.size(); ++w) {
        EXPECT_DOUBLE_EQ(net.WgtDeriv4[w], 2 * dA[w] + 0.5 * dB[w]) << w;
    }
    for (std::size_t n = 0; n < tA.size(); ++n) {
        EXPECT_DOUBLE_EQ(net.ThrDeriv1[n], 2 * tA[n] + 0.5 * tB[n]) << n;
    }
    // The update applies the learning rate alone.
    const double before = net.Weights4.values[0];
    const double g = net.WgtDeriv4[0];
    net.endEpoch();
    EXPECT_DOUBLE_EQ(net.Weights4.values[0], before + net.LearnRate.value * g);
}
