// Asking finished settings for their result file changes nothing: the data
// file stays, the result is not bound to the settings again, and after a
// save a new process exports the result and the runner runs the settings
// again.
#include "api/models/ZYRClassifySettings.h"
#include "api/models/ZYRModelSettingsTestSupport.h"

namespace {

class ResultFileAsked : public ZYRModelSettingsTest {};

TEST_F(ResultFileAsked, AfterARunTheNamedFileStaysAndTheSavedBaseRunsAgain) {
    ZYRData* train = trainingData("Train", "train.dat");
    ASSERT_NE(train, nullptr);
    std::vector<std::string> inputs{"A", "B"}, none;
    ZYRClassifySettings* s = nullptr;
    ASSERT_EQ(ZYRClassifySettings::createObject(ZYR_TREE_CLASSIFICATION, "S", base_, train, {},
                                                inputs, none, "K", ZYR_USE_TRAINING, "", nullptr,
                                                "", s),
              0)
        << number();
    ASSERT_EQ(s->set("", "", "R", 1, 0, 0), 0) << number();
    ASSERT_GE(s->start(1, -2, 0), 0) << number() << " " << insert(1) << " " << insert(2);
    ZYRResult* result = nullptr;
    ASSERT_EQ(ZYRGetElement(base_, "R", result), 0);
    ASSERT_NE(result, nullptr);
    const std::string produced = result->getFileName();
    ASSERT_TRUE(std::filesystem::exists(produced)) << produced;

    // Asked twice: the same name, the file in place, no producer.
    for (int i = 0; i < 2; ++i) {
        std::string file;
        ASSERT_EQ(s->getResultFile(file), 0) << number();
        EXPECT_EQ(file, produced);
        EXPECT_TRUE(std::filesystem::exists(produced));
        EXPECT_EQ(result->getUsingSettings(), nullptr);
        EXPECT_EQ(s->getOutputResult(), nullptr);
    }
    ASSERT_GE(base_->save(), 0) << number();

    const std::string bin = std::getenv("ZYR_BIN_DIR");
    EXPECT_EQ(run({ZYRT_RESULTEXPORT, "M", "R", root_ + "/exported.exp"}), 0)
        << read(root_ + "/out.txt");
    EXPECT_NE(read(root_ + "/exported.exp").find("ZYRSLIQLABEL___"), std::string::npos);
    EXPECT_EQ(run({bin + "/zyrrunner", "-result", root_ + "/again.exp", "M", "S"}), 0)
        << read(root_ + "/out.txt");
    EXPECT_NE(read(root_ + "/again.exp").find("ZYRSLIQLABEL___"), std::string::npos);
    EXPECT_TRUE(std::filesystem::exists(produced)) << produced;
}

} // namespace
