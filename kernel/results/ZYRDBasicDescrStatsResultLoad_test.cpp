// Loading a statistics result by the type in its header: the class chosen
// for every loadable type, the types that give no result, missing files.
#include "kernel/results/ZYRDBasicDescrStatsResult.h"
#include "kernel/results/ZYRDClassificationResult.h"
#include "kernel/results/ZYRDClusteringResult.h"
#include "kernel/results/ZYRDDescrStatsQuantResult.h"
#include "kernel/results/ZYRDPredictionResult.h"

#include "tests/results/models_support.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using zyrtest::headerOf;
using zyrtest::MessageLog;
using zyrtest::modelsFixture;
using zyrtest::readFile;
using zyrtest::ScratchDir;
using zyrtest::writeFile;

namespace {

// The golden file of a kind with the type of its first header line replaced.
std::string withType(const std::string& golden, int fromType, int toType) {
    std::string text = readFile(modelsFixture(golden));
    std::string from = headerOf(fromType);
    // The header text of fromType must really open the golden file, because the next line cuts off
    // exactly that many characters. Only the header changes; the body stays the golden's own,
    // whatever type is written in front of it.
    EXPECT_EQ(text.compare(0, from.size(), from), 0);
    return headerOf(toType) + text.substr(from.size());
}

} // namespace

// Two types are tried for each class. The pairs 9 and 10, 15 and 16, and 19 and 20 lie on either
// side of a change of class, so a range in load that is off by one gives the wrong class here.
TEST(results_load, EachLoadableTypeGivesItsClass) {
    struct Case {
        const char* golden;
        int written;
        int type;
    };
    const std::vector<Case> cases = {
        {"models_classification.golden", 4, 4},  {"models_classification.golden", 4, 9},
        {"models_clustering_61.golden", 10, 10}, {"models_clustering_61.golden", 10, 15},
        {"models_prediction_61.golden", 16, 16}, {"models_prediction_61.golden", 16, 19},
        {"models_descrstats.golden", 20, 20},    {"models_descrstats.golden", 20, 29},
    };
    MessageLog log;
    ScratchDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        std::string file = dir.file("t" + std::to_string(c.type));
        writeFile(file, withType(c.golden, c.written, c.type));
        ZYRDBasicDescrStatsResult* loaded = nullptr;
        ZYR_ResultType type = ZYR_NO_RESULT_TYPE;
        EXPECT_EQ(ZYRDBasicDescrStatsResult::load(file.c_str(), loaded, type), 0) << log.text();
        // The caller owns the object that load creates. It is taken over before ASSERT_NE, which
        // can leave the test early.
        std::unique_ptr<ZYRDBasicDescrStatsResult> owned(loaded);
        EXPECT_EQ(type, c.type);
        ASSERT_NE(loaded, nullptr);
        EXPECT_STREQ(loaded->getName(), "Seg");
        EXPECT_EQ(loaded->resultType(), c.type);
        // The bounds repeat the case table: 4 and 9 are below 10, 10 and 15 below 16, 16 and 19
        // below 20, and 20 and 29 fall through to the last branch.
        if (c.type < 10) {
            EXPECT_NE(dynamic_cast<ZYRDClassificationResult*>(loaded), nullptr);
        } else if (c.type < 16) {
            EXPECT_NE(dynamic_cast<ZYRDClusteringResult*>(loaded), nullptr);
        } else if (c.type < 20) {
            EXPECT_NE(dynamic_cast<ZYRDPredictionResult*>(loaded), nullptr);
        } else {
            EXPECT_NE(dynamic_cast<ZYRDDescrStatsQuantResult*>(loaded), nullptr);
        }
    }
    // No load may report a message, even where the body was written under another type.
    EXPECT_TRUE(log.numbers().empty()) << log.text();
}

// A type without a reader is no error: load returns 0, passes the type on and leaves the result
// null. An unreadable name returns -2.
TEST(results_load, OtherTypesAndMissingFiles) {
    MessageLog log;
    ScratchDir dir;
    std::string sample = dir.file("sample");
    // Type 27 is a valid number that no branch of load handles, so it is reported as 27 with no
    // object.
    writeFile(sample, headerOf(27) + "ZYR-DATA-SAMPLE-RESULT 2.0\n");
    std::string bare = dir.file("bare");
    writeFile(bare, readFile(modelsFixture("models_clustering_v10.txt")));
    for (const auto& [file, expected] :
         std::vector<std::pair<std::string, int>>{{sample, 27}, {bare, 0}}) {
        // Both outputs start with wrong values, a non-null pointer and a real type, to show that
        // load overwrites them. The pointer is compared but not followed.
        ZYRDBasicDescrStatsResult* loaded = reinterpret_cast<ZYRDBasicDescrStatsResult*>(&log);
        ZYR_ResultType type = ZYR_CLF_TREE_RESULT;
        EXPECT_EQ(ZYRDBasicDescrStatsResult::load(file.c_str(), loaded, type), 0);
        EXPECT_EQ(loaded, nullptr);
        EXPECT_EQ(type, expected);
    }
    EXPECT_TRUE(log.numbers().empty()) << log.text();

    ZYRDBasicDescrStatsResult* loaded = nullptr;
    ZYR_ResultType type = ZYR_NO_RESULT_TYPE;
    EXPECT_EQ(ZYRDBasicDescrStatsResult::load(dir.file("missing").c_str(), loaded, type), -2);
    EXPECT_EQ(loaded, nullptr);
    EXPECT_EQ(ZYRDBasicDescrStatsResult::load("", loaded, type), -2);
    // The numbers stand in call order: 2038 for the file that can't be opened, then 2024 for the
    // empty name, which is refused before any file is opened.
    EXPECT_EQ(log.numbers(), (std::vector<long>{2038, 2024}));
}
