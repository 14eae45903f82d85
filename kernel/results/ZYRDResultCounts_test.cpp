// Damaged counts and codes in stored results: each is refused before
// anything is made for it, with the message that names the file and the
// line it stands on; sums of counts that would overflow are refused too,
// and a damaged header offset reads without undefined arithmetic.
#include "kernel/results/ZYRDBasicDescrStatsResult.h"
#include "kernel/results/ZYRDClassificationResult.h"
#include "kernel/results/ZYRDClusteringResult.h"
#include "kernel/results/ZYRDPredictionResult.h"
#include "tests/results/models_support.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

using zyrtest::MessageLog;
using zyrtest::modelsFixture;
using zyrtest::readFile;
using zyrtest::ScratchDir;
using zyrtest::writeFile;

namespace {

const char* const Billion = "1000000000";
const char* const Largest = "9223372036854775807";

// The fixture with word `word` (from 1) of line `line` (from 1) replaced.
std::string damaged(const std::string& fixture, int line, int word, const char* value) {
    std::istringstream in(readFile(modelsFixture(fixture)));
    std::string out;
    std::string text;
    for (int n = 1; std::getline(in, text); ++n) {
        if (n == line) {
            std::size_t start = 0;
            for (int w = 1;; ++w) {
                start = text.find_first_not_of(' ', start);
                std::size_t end = text.find(' ', start);
                if (w == word) {
                    text.replace(start, (end == std::string::npos ? text.size() : end) - start,
                                 value);
                    break;
                }
                start = end;
            }
        }
        out += text + "\n";
    }
    return out;
}

struct Case {
    const char* fixture;
    int line;
    int word;
    const char* value;
    long message;
};

// The file of each class is read by the class the header names.
const Case Cases[] = {
    // Partitions and fields of the statistics body, the indicator counts.
    {"models_prediction_61.golden", 6, 1, Largest, 2054},
    {"models_prediction_61.golden", 6, 2, Billion, 2054},
    {"models_prediction_61.golden", 8, 1, Largest, 2054},
    // Values of a categorical field and the frequencies of a record.
    {"models_prediction_61.golden", 14, 1, Billion, 2054},
    {"models_prediction_61.golden", 18, 3, Largest, 2056},
    // Buckets, width unit and bucket frequencies of a continuous field.
    {"models_prediction_61.golden", 22, 1, Largest, 2054},
    {"models_prediction_61.golden", 22, 4, Billion, 2055},
    {"models_prediction_61.golden", 24, 4, Largest, 2056},
    // The use mode and an array of the prediction part.
    {"models_prediction_61.golden", 29, 1, Billion, 2055},
    {"models_prediction_61.golden", 32, 1, Billion, 2054},
    // The similarity matrix and a cluster's use mode.
    {"models_clustering_61.golden", 34, 1, Billion, 2054},
    {"models_clustering_61.golden", 36, 1, Largest, 2054},
    // Labels, a row of predictions and the sensitivity fields.
    {"models_classification.golden", 25, 1, Largest, 2054},
    {"models_classification.golden", 28, 1, Billion, 2054},
    {"models_classification.golden", 30, 1, Billion, 2054},
    // The result type that selects the reader.
    {"models_prediction_61.golden", 1, 2, Billion, 2055},
};

ZYRDBasicDescrStatsResult* readAs(const std::string& fixture, const std::string& path, short& rc) {
    if (fixture.find("prediction") != std::string::npos) {
        return new ZYRDPredictionResult(rc, path.c_str());
    }
    if (fixture.find("clustering") != std::string::npos) {
        return new ZYRDClusteringResult(rc, path.c_str());
    }
    return new ZYRDClassificationResult(rc, path.c_str());
}

} // namespace

TEST(results_counts, DamagedCountsAndCodesAreRefusedNamingFileAndLine) {
    ScratchDir dir;
    for (const Case& c : Cases) {
        SCOPED_TRACE(std::string(c.fixture) + " line " + std::to_string(c.line) + " word " +
                     std::to_string(c.word) + " = " + c.value);
        MessageLog log;
        std::string path = dir.file("damaged.res");
        writeFile(path, damaged(c.fixture, c.line, c.word, c.value));
        short rc = 0;
        std::unique_ptr<ZYRDBasicDescrStatsResult> result(readAs(c.fixture, path, rc));
        EXPECT_LT(rc, 0);
        std::string message = log.lineOf(c.message);
        ASSERT_FALSE(message.empty()) << log.text();
        EXPECT_NE(message.find(path), std::string::npos) << message;
        // "Line n of" or "on line n of".
        EXPECT_NE(message.find("ine " + std::to_string(c.line) + " of "), std::string::npos)
            << message;
    }
}

TEST(results_counts, UndamagedFixturesStillRead) {
    for (const char* fixture : {"models_prediction_61.golden", "models_clustering_61.golden",
                                "models_classification.golden"}) {
        MessageLog log;
        short rc = -1;
        std::unique_ptr<ZYRDBasicDescrStatsResult> result(
            readAs(fixture, modelsFixture(fixture), rc));
        EXPECT_EQ(rc, 0) << fixture << log.text();
    }
}

TEST(results_counts, LargestOffsetBaseReadsWithoutEmbeddedData) {
    ScratchDir dir;
    MessageLog log;
    std::string text = readFile(modelsFixture("models_prediction_61.golden"));
    std::string base = "ZYR-DATA-SAMPLE-OFFSET-BASE 0";
    text.replace(text.find(base), base.size(),
                 std::string("ZYR-DATA-SAMPLE-OFFSET-BASE ") + Largest);
    std::string offsets = "ZYR-DATA-SAMPLE-OFFSETS 0";
    text.replace(text.find(offsets), offsets.size(), "ZYR-DATA-SAMPLE-OFFSETS 5 0");
    std::string path = dir.file("offsets.res");
    writeFile(path, text);
    short rc = -1;
    ZYRDPredictionResult result(rc, path.c_str());
    EXPECT_EQ(rc, 0) << log.text();
    EXPECT_EQ(result.firstSampleLine(), -1);
    EXPECT_EQ(result.getEmbeddedData(), nullptr);
}

TEST(results_counts, ExchangeBufferCountIsRefusedToo) {
    MessageLog log;
    std::string body = damaged("basic_body_seg.golden", 2, 2, Billion);
    ZYRDBasicDescrStatsResult result;
    EXPECT_LT(result.loadFromBuffer(("\n" + body).c_str()), 0);
    EXPECT_NE(log.lineOf(2054).find("field statistics buffer"), std::string::npos) << log.text();
}

TEST(results_counts, AFileWithoutTypeLeavesNoWordForTheNextLoad) {
    MessageLog log;
    ZYRDBasicDescrStatsResult* result = nullptr;
    ZYR_ResultType type{};
    EXPECT_EQ(ZYRDBasicDescrStatsResult::load(modelsFixture("models_clustering_v10.txt").c_str(),
                                              result, type),
              0);
    EXPECT_EQ(type, ZYR_NO_RESULT_TYPE);
    delete result;
    result = nullptr;
    EXPECT_EQ(ZYRDBasicDescrStatsResult::load(modelsFixture("models_prediction_61.golden").c_str(),
                                              result, type),
              0)
        << log.text();
    EXPECT_EQ(type, ZYR_PRE_RESULT);
    EXPECT_NE(dynamic_cast<ZYRDPredictionResult*>(result), nullptr);
    delete result;
}
