// Settings that a client ran through the object model and saved run again:
// the runner loads the saved mining base in a new process and runs each of
// them a second time, to the same result.
#include "api/models/ZYRClassifySettings.h"
#include "api/models/ZYRClusteringSettings.h"
#include "api/models/ZYRDescQuantSampleSettings.h"
#include "api/models/ZYRModelSettingsTestSupport.h"
#include "api/models/ZYRPredictionSettings.h"
#include "api/statistics/ZYRStatLinearRegression.h"

#include <functional>
#include <regex>

namespace {

using Strings = std::vector<std::string>;

// Holds the one training data object that all the settings in a test use, and the helpers that
// reduce an exported result to text that two runs can be compared by.
class RunAgain : public ZYRModelSettingsTest {
protected:
    void SetUp() override {
        ZYRModelSettingsTest::SetUp();
        train_ = trainingData("Train", "train.dat");
        // A fatal failure in SetUp makes googletest skip the test body, so the tests use train_
        // without checking it.
        ASSERT_NE(train_, nullptr);
    }
    // The exported form of the base's result element of that name.
    std::string exported(const std::string& name, const std::string& file) {
        ZYRResult* result = nullptr;
        // EXPECT and not ASSERT, because the ASSERT macros return without a value and so do not
        // compile in a function that returns a string. A missing result therefore yields a
        // placeholder text, which then fails the comparison under the result's name.
        EXPECT_EQ(ZYRGetElement(base_, name, result), 0);
        if (result == nullptr)
            return "(no result " + name + ")";
        EXPECT_EQ(result->exportResult(file), 0) << number() << " " << insert(1);
        return comparable(read(file));
    }
    // An exported result without what differs from run to run: the run's
    // file numbers and time stamps.
    static std::string comparable(std::string text) {
        // The file number goes, the directory and the suffix stay: "/zyrres/res17.x" becomes
        // "/zyrres/res#.x".
        text = std::regex_replace(text, std::regex("/zyrres/res[0-9]+\\."), "/zyrres/res#.");
        // Only the first number of the block is masked. "\n17 0\n5\n\n0\n0\n" becomes "\n#
        // 0\n5\n\n0\n0\n", so a difference in the second number (5 here) still shows.
        text = std::regex_replace(text, std::regex("\n[0-9]+ 0\n([0-9]+\n\n0\n0\n)"), "\n# 0\n$1");
        // Matches a whole line of three numbers whose first has four digits and begins with 2:
        // "2031 45 7200" becomes "(time)".
        return std::regex_replace(text, std::regex("\n2[0-9]{3} [0-9]{1,3} [0-9]+\n"),
                                  "\n(time)\n");
    }
    ZYRData* train_ = nullptr;
};

// Pairs the text that names a case in failure messages with the function that builds its settings.
// Each such function calls its object "S", the name the runner is given.
struct Case {
    const char* name;
    std::function<ZYRSettings*(ZYRMiningBase*, ZYRData*)> make;
};

// The return code is not looked at here. The pointer starts as null, and the caller's check for
// null is what reports settings that were not made.
ZYRSettings* tree(ZYRMiningBase* base, ZYRData* data) {
    Strings inputs{"A", "B"}, none;
    ZYRClassifySettings* s = nullptr;
    ZYRClassifySettings::createObject(ZYR_TREE_CLASSIFICATION, "S", base, data, {}, inputs, none,
                                      "K", ZYR_USE_TRAINING, "", nullptr, "", s);
    return s;
}

ZYRSettings* neuralClassification(ZYRMiningBase* base, ZYRData* data) {
    Strings inputs{"A", "B"}, none;
    ZYRClassifySettings* s = nullptr;
    // The parameters are set only after a creation that returned 0, since s may still be null
    // otherwise.
    if (ZYRClassifySettings::createObject(ZYR_NEURAL_CLASSIFICATION, "S", base, data, {}, inputs,
                                          none, "K", ZYR_USE_TRAINING, "", nullptr, "", s) == 0)
        s->setNeuralClfParameters(ZYR_BACK_PROPAGATION, 0, 0, 0, 1, 70, 30, 5, 0, 0, 2, 0, 0);
    return s;
}

ZYRSettings* neuralPrediction(ZYRMiningBase* base, ZYRData* data) {
    Strings active{"A", "B"}, none;
    ZYRPredictionSettings* s = nullptr;
    ZYRPredictionSettings::createObject(ZYR_NEURAL_PREDICTION, "S", base, data, {},
                                        ZYR_USE_TRAINING, active, none, "C", nullptr, none, "", 5,
                                        70, 30, "", 0, 0, "", "", s);
    return s;
}

// Unlike the classification cases, K goes in with A and B as an ordinary input, and no field is
// named as the one to learn.
ZYRSettings* clustering(ZYRMiningBase* base, ZYRData* data) {
    ZYRClusteringSettings* s = nullptr;
    if (ZYRClusteringSettings::createObject(1, "S", base, data, {}, ZYR_USE_TRAINING,
                                            {"A", "B", "K"}, {}, nullptr, {}, "", "", "", "", "",
                                            {}, 0, 9, ZYR_AS_VALID_VALUES, "", s) == 0)
        s->setDemoClusParameters(0.5, 2);
    return s;
}

ZYRSettings* descriptive(ZYRMiningBase* base, ZYRData* data) {
    ZYRDescQuantSampleSettings* s = nullptr;
    ZYRDescQuantSampleSettings::createObject("S", base, data, {}, {"A", "B", "C", "K"}, "", 0, {},
                                             {}, 0, nullptr, {}, {}, 0, 0, s);
    return s;
}

ZYRSettings* regression(ZYRMiningBase* base, ZYRData* data) {
    ZYRStatLinearRegression* s = nullptr;
    ZYRStatLinearRegression::createObject("S", base, data, {}, {}, ZYR_USE_TRAINING, nullptr, {},
                                          "C", {"A"}, 0, 0.95, 1, "", s);
    return s;
}

// Every round uses the names "S" and "R" in the same base, so it must delete both and save before
// the next one starts. A failed ASSERT leaves the whole test, and the cases after it do not run.
TEST_F(RunAgain, EverySettingsClassRunsAgainAfterItsBaseWasSaved) {
    const Case cases[] = {
        {"tree classification", tree},           {"neural classification", neuralClassification},
        {"neural prediction", neuralPrediction}, {"demographic clustering", clustering},
        {"descriptive statistics", descriptive}, {"linear regression", regression},
    };
    const std::string bin = std::getenv("ZYR_BIN_DIR");
    for (const Case& c : cases) {
        // Adds the case's name to every failure message of this round; the messages would look
        // alike otherwise.
        SCOPED_TRACE(c.name);
        ZYRSettings* s = c.make(base_, train_);
        ASSERT_NE(s, nullptr) << number() << " " << insert(1);
        ASSERT_EQ(s->set("", "", "R", 1, 0, 0), 0) << number();
        // The exact value is kept, not just its sign: the runner's exit status and the second
        // start must both equal it.
        const short first = s->start(1, -2, 0);
        ASSERT_GE(first, 0) << number() << " " << insert(1) << " " << insert(2);
        // Taken before anything runs again, so that it can only hold the outcome of the first run.
        const std::string before = exported("R", root_ + "/first.exp");
        // The settings' own part holds no file: its export names the result.
        EXPECT_EQ(s->getResult()->exportResult(root_ + "/own.exp"), -2);
        EXPECT_EQ(number(), 1007);
        EXPECT_NE(insert(1).find("mining-base result \"R\""), std::string::npos) << insert(1);
        // The runner is a separate process and sees only what was saved, so the save has to come
        // before it.
        ASSERT_GE(base_->save(), 0) << number();

        // The saved base in a new process: the same settings run again.
        const int again = run({bin + "/zyrrunner", "-result", root_ + "/again.exp", "M", "S"});
        EXPECT_EQ(again, first) << read(root_ + "/out.txt");
        // Only the runner's file is reduced here, as exported() has already done the same to the
        // first one.
        EXPECT_EQ(comparable(read(root_ + "/again.exp")), before);

        // So do the settings in this process, and the result stays theirs.
        EXPECT_EQ(s->start(1, -2, 0), first) << number() << " " << insert(1) << " " << insert(2);
        // Frees the name "S" for the next case. The result is an element of its own in the base:
        // it is still found afterwards and is deleted separately.
        ASSERT_EQ(s->deleteObject(), 0) << number();
        ZYRResult* result = nullptr;
        ASSERT_EQ(ZYRGetElement(base_, "R", result), 0);
        ASSERT_NE(result, nullptr);
        ASSERT_EQ(result->deleteObject(), 0) << number();
        // Saves the base without the two elements, so the next round's runner cannot load those of
        // this case.
        ASSERT_GE(base_->save(), 0) << number();
    }
}

// A result that another settings object is producing stays refused.
TEST_F(RunAgain, AResultThatOtherSettingsProduceIsNotReplaced) {
    ZYRSettings* producer = tree(base_, train_);
    ASSERT_NE(producer, nullptr);
    ASSERT_EQ(producer->set("", "", "R", 1, 0, 0), 0);
    // The first argument is 0 where the runs above pass 1: this start does not wait for the run,
    // which leaves "R" in production while the other settings ask for it.
    ASSERT_GE(producer->start(0, 0, 0), 0) << number();
    ZYRSettings* other = descriptive(base_, train_);
    ASSERT_NE(other, nullptr);
    ASSERT_EQ(other->set("", "", "R", 1, 0, 0), 0);
    // This start must be refused with the error checked below, whose third insert names the
    // producing settings.
    EXPECT_EQ(other->start(1, 0, 0), -2);
    EXPECT_EQ(number(), 1571);
    EXPECT_EQ(insert(3), "S");
    // Ends the producer's run before the fixture is torn down.
    producer->stop();
}

} // namespace
