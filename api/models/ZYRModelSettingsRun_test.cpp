// Classification and prediction settings started as real local runs of the
// tree, neural and radial-basis-function programs: the settings' start
// writes the parameter file, the program reads it and writes its result.
// Built with ZYR_MODEL_MPI_RUNS it holds the runs on MPI tasks instead.
#include "api/models/ZYRClassifySettings.h"
#include "api/models/ZYRModelSettingsTestSupport.h"
#include "api/models/ZYRPredictionSettings.h"

namespace {

using Strings = std::vector<std::string>;

class ModelSettingsRun : public ZYRModelSettingsTest {
protected:
    // The base fixture has to be set up before the training data is made in it. A fatal failure
    // here makes GoogleTest skip the test body, so the tests use train_ without checking it.
    void SetUp() override {
        ZYRModelSettingsTest::SetUp();
        train_ = trainingData("Train", "train.dat");
        ASSERT_NE(train_, nullptr);
    }

    // The result file of a finished run: present and not empty.
    void expectResult(ZYRSettings& s) {
        // Settings that name a result have their output looked up in the mining base under that
        // name; the file of their own result pointer counts only when the name is empty. A fatal
        // failure in here leaves just this helper, and the calling test goes on.
        std::string file = s.getResultPointer()->getFileName();
        if (!s.getResultName().empty()) {
            ZYRResult* named = nullptr;
            ASSERT_EQ(ZYRGetElement(base_, s.getResultName(), named), 0);
            ASSERT_NE(named, nullptr);
            file = named->getFileName();
        }
        EXPECT_GT(read(file).size(), 0u) << file << "\n" << runFiles();
    }
    // What the runs left in the result directory, for a failure's message.
    std::string runFiles() const {
        std::string all;
        // With the error code, a directory that cannot be opened gives an empty listing instead of
        // an exception that would hide the failure being reported.
        std::error_code ec;
        for (const auto& e : std::filesystem::directory_iterator(root_ + "/zyrres", ec)) {
            const std::string ext = e.path().extension();
            all += e.path().string() + "\n";
            // Only these three kinds are copied into the message in full; other files, results
            // among them, appear by path alone.
            if (ext == ".err" || ext == ".lst" || ext == ".par")
                all += read(e.path()) + "\n";
        }
        return all;
    }

    ZYRData* train_ = nullptr;
};

#ifndef ZYR_MODEL_MPI_RUNS
TEST_F(ModelSettingsRun, TreeTrainingAndTestRunThroughTheSettingsStart) {
    Strings inputs{"A", "B"}, none;
    ZYRClassifySettings* s = nullptr;
    ASSERT_EQ(ZYRClassifySettings::createObject(ZYR_TREE_CLASSIFICATION, "Tree", base_, train_, {},
                                                inputs, none, "K", ZYR_USE_TRAINING, "", nullptr,
                                                "", s),
              0)
        << number();
    // Names the result "TreeModel", which expectResult looks up and the test run further down
    // reads as its input.
    ASSERT_EQ(s->set("", "", "TreeModel", 1, 0, 0), 0);
    // The first argument 1 makes the start wait for the program, so the result file can be checked
    // right after it.
    ASSERT_EQ(s->start(1, 0, 0), 0) << number() << " " << insert(1) << " " << insert(2) << "\n"
                                    << runFiles();
    expectResult(*s);
    ZYRResult* model = nullptr;
    ASSERT_EQ(ZYRGetElement(base_, "TreeModel", model), 0);
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(model->getResultType(), ZYR_CLF_TREE_RESULT);

    // The trained tree tested on the same records.
    ZYRClassifySettings* t = nullptr;
    // This has to follow the training run, since a run in test mode names an existing result as
    // its model.
    ASSERT_EQ(ZYRClassifySettings::createObject(ZYR_TREE_CLASSIFICATION, "TreeTest", base_, train_,
                                                {}, inputs, none, "K", ZYR_USE_TEST, "TreeModel",
                                                nullptr, "", t),
              0)
        << number();
    ASSERT_EQ(t->start(1, 0, 0), 0) << number() << " " << insert(1) << " " << insert(2) << "\n"
                                    << runFiles();
    expectResult(*t);

    // While an unwatched run holds its job the settings cannot be deleted.
    ASSERT_EQ(s->start(0, 0, 0), 0) << number();
    // The start above passed 0 as its first argument and did not wait, so the settings still hold
    // a job here.
    EXPECT_EQ(s->deleteObject(), -2);
    EXPECT_EQ(number(), 1574);
    ZYR_JobState state = ZYR_JobUndefined;
    long exitCode = 0;
    ZYRException* holder = nullptr;
    // Ends the background run before the fixture is torn down. The state is then fetched without
    // being checked, and an exception handed back in holder is the caller's to clear.
    s->stop();
    s->getState(state, exitCode, holder);
    ZYRException::clear(holder);
}

TEST_F(ModelSettingsRun, NeuralClassificationTrainsThroughTheSettingsStart) {
    Strings inputs{"A", "B"}, none;
    ZYRClassifySettings* s = nullptr;
    ASSERT_EQ(ZYRClassifySettings::createObject(ZYR_NEURAL_CLASSIFICATION, "Net", base_, train_, {},
                                                inputs, none, "K", ZYR_USE_TRAINING, "", nullptr,
                                                "", s),
              0)
        << number();
    // Set between creation and start, because the start writes the parameter file from what the
    // settings hold at that moment.
    ASSERT_EQ(s->setNeuralClfParameters(ZYR_BACK_PROPAGATION, 0, 0, 0, 1, 70, 30, 5, 0, 0, 2, 0, 0),
              0);
    ASSERT_EQ(s->start(1, 0, 0), 0) << number() << " " << insert(1) << " " << insert(2) << "\n"
                                    << runFiles();
    expectResult(*s);
}

TEST_F(ModelSettingsRun, ValueAndNeuralPredictionTrainThroughTheSettingsStart) {
    Strings active{"A", "B"}, none;
    for (ZYR_PredictionType type : {ZYR_VALUE_PREDICTION, ZYR_NEURAL_PREDICTION}) {
        ZYRPredictionSettings* s = nullptr;
        // Both settings live in the same mining base during the loop, so each needs a name of its
        // own.
        const std::string name = type == ZYR_VALUE_PREDICTION ? "Rbf" : "NetPred";
        ASSERT_EQ(ZYRPredictionSettings::createObject(type, name, base_, train_, {},
                                                      ZYR_USE_TRAINING, active, none, "C", nullptr,
                                                      none, "", 5, 70, 30, "", 0, 0, "", "", s),
                  0)
            << number();
        // These parameters belong to value prediction alone; the neural settings run with what
        // createObject was given.
        if (type == ZYR_VALUE_PREDICTION) {
            ASSERT_EQ(s->setValuePredParameters("", 2, 10, 5, 0.01, {}), 0);
        }
        // Value prediction trains serially whatever is asked for.
        ASSERT_EQ(s->start(1, type == ZYR_VALUE_PREDICTION ? 4 : 0, 0), 0)
            << name << " " << number() << " " << insert(1) << " " << insert(2) << "\n"
            << runFiles();
        expectResult(*s);
    }
}

#else

TEST_F(ModelSettingsRun, TreeTrainingOnTwoTasksGivesTheSerialTree) {
    Strings inputs{"A", "B"}, none;
    // Each task reads its own partition file.
    const std::string all = read(root_ + "/train.dat");
    // Rounds the middle down to a multiple of 17, the length of a record, so that no record is cut
    // in two. Three records are 51 bytes: half is 25, 25 % 17 is 8, and the split falls at 17,
    // giving one record to the first task and two to the second.
    const size_t half = all.size() / 2 - (all.size() / 2) % 17;
    write(root_ + "/train.dat.I0", all.substr(0, half));
    write(root_ + "/train.dat.I1", all.substr(half));
    std::string trees[2];
    // 0 asks for the serial program, which reads train.dat whole; 2 starts two tasks, which read
    // the .I0 and .I1 files written above.
    for (long processes : {0, 2}) {
        const std::string name = processes == 0 ? "Serial" : "Parallel";
        ZYRClassifySettings* s = nullptr;
        ASSERT_EQ(ZYRClassifySettings::createObject(ZYR_TREE_CLASSIFICATION, name, base_, train_,
                                                    {}, inputs, none, "K", ZYR_USE_TRAINING, "",
                                                    nullptr, "", s),
                  0)
            << number();
        ASSERT_EQ(s->start(1, processes, 0), 0)
            << name << " " << number() << " " << insert(1) << "\n"
            << runFiles();
        const std::string text = read(s->getResultPointer()->getFileName());
        // The pruned tree after its command line.
        const size_t at = text.find("Program Version", text.find("ZYRSLIQLABEL___  pruned.tree"));
        // A missing "pruned.tree" label is caught here too: the inner search then gives npos, and
        // a search starting at npos finds nothing.
        ASSERT_NE(at, std::string::npos) << text;
        // Cuts the text at the next label. If none follows, the length becomes very large and
        // substr stops at the end of the text.
        trees[processes == 0 ? 0 : 1] = text.substr(at, text.find("ZYRSLIQLABEL___", at + 1) - at);
    }
    // Equality alone would also hold for two trees that are wrong in the same way; the count shows
    // that the serial tree was grown from all 200 records.
    EXPECT_NE(trees[0].find("points 200"), std::string::npos) << trees[0];
    EXPECT_EQ(trees[1], trees[0]);
}

#endif

} // namespace
