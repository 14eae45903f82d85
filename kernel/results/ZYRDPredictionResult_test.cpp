// The prediction result: its file in both written versions byte for byte,
// the first format, short count lines, the predicted field, quantiles and
// regions, the numeric locale of the reader and saves that are refused.
#include "kernel/results/ZYRDPredictionResult.h"

#include "tests/results/models_support.h"

#include <gtest/gtest.h>

#include <clocale>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

using zyrtest::arrayOf;
using zyrtest::MessageLog;
using zyrtest::ModelFields;
using zyrtest::modelsFixture;
using zyrtest::readFile;
using zyrtest::ScratchDir;
using zyrtest::writeFile;

namespace {

// Checks prediction results by building them in memory, saving them, comparing the files as bytes
// and reading them back; the reader also gets first-format, shortened and damaged input.
// GoldenPrediction is the filled result shared by the round trip and the refused saves, and its
// values must match the golden files. Its member order matters: rc gets its -1 before the result's
// constructor writes the real code, and the fields outlive the result bound to them. A MessageLog
// in each test shows that good input raises no message and that the refused save reports 2213.
struct GoldenPrediction {
    ModelFields fields;
    short rc = -1;
    ZYRDPredictionResult result;
    ZYRDRegion* region = nullptr;

    explicit GoldenPrediction(const std::string& file)
        : result(rc, "Seg", file.c_str(), ZYR_USE_TRAINING) {
        EXPECT_EQ(rc, 0);
        result.setResultType(ZYR_PRE_RESULT);
        fields.bind(result);
        // The fields have to be bound before this call, because the name also marks its field as
        // the predicted one and the code of that marking is what comes back.
        EXPECT_EQ(result.setPredictedFieldName("Age"), 0);
        ZYRArray<double> center = arrayOf<double>({1, 2});
        short rrc = -1;
        // The region joins the result, which owns it, so nothing here deletes it. It copies the
        // centre, so the local array may end with the constructor, while the two null arrays stay
        // missing.
        region = new ZYRDRegion(rrc, "Region 1", &result, &fields.cs, &fields.ds, &center, nullptr,
                                nullptr, "r1", 2.0, ZYR_REGION_QUANTILE);
        EXPECT_EQ(rrc, 0);
        region->setRegionValue(0.5);
        region->setRegionMeasure(0, 0.25);
        region->setRegionMeasure(1, 0.5);
        result.ivBodyValue = 3.5;
        double errors[4] = {1.5, 0.25, 2, 0.125};
        for (int k = 0; k < 4; ++k) {
            result.ivErrorStatistics[k] = errors[k];
        }
        result.ivPredictionCount1 = 7;
        result.ivPredictionCounts[0] = 4;
        result.ivPredictionCounts[1] = 5;
        result.ivPredictionValue = 42;
        ZYRArray<long> ints = arrayOf<long>({1, 2});
        // Only the first of the two slots is filled, so the golden files also cover a missing
        // array.
        result.pivPredictionIntArrays[0] = new ZYRArray<long>(ints);
        result.pivPredictionRealArray = new ZYRArray<double>(arrayOf<double>({0.5}));
        ZYRArray<double> labels = arrayOf<double>({0.5});
        result.setQuantileLabels(&labels);
        ZYRArray<double> quantiles = arrayOf<double>({50});
        result.setQuantiles(&quantiles);
    }
};

} // namespace

TEST(results_io, PredictionBothVersionsByteForByteAndBack) {
    MessageLog log;
    ScratchDir dir;
    for (const char* version : {"61", "20"}) {
        SCOPED_TRACE(version);
        bool current = std::string(version) == "61";
        std::string file = dir.file(std::string("p") + version);
        std::string golden =
            readFile(modelsFixture(std::string("models_prediction_") + version + ".golden"));
        {
            // The inner block ends the source result before its file is read, so the checks below
            // see only what the file holds.
            GoldenPrediction g(file);
            if (!current) {
                // A new result already writes the current version, 6.1; only the older file needs
                // the version set.
                g.result.setVersion(2.0);
            }
            ASSERT_EQ(g.result.save(), 0);
        }
        EXPECT_EQ(readFile(file), golden);

        short rc = -1;
        ZYRDPredictionResult back(rc, file.c_str());
        ASSERT_EQ(rc, 0) << log.text();
        EXPECT_DOUBLE_EQ(back.getVersion(), current ? 6.1 : 2.0);
        EXPECT_STREQ(back.getPredictedFieldName(), "Age");
        EXPECT_DOUBLE_EQ(back.ivBodyValue, 3.5);
        EXPECT_DOUBLE_EQ(back.ivErrorStatistics[3], 0.125);
        EXPECT_EQ(back.ivPredictionCount1, 7);
        EXPECT_EQ(back.ivPredictionCount2, 1);
        EXPECT_EQ(back.ivPredictionCounts[1], 5);
        // A 2.0 file carries neither the prediction value nor the quantiles, so the reader leaves
        // the defaults: 0.0 here and null for the quantiles below.
        EXPECT_DOUBLE_EQ(back.ivPredictionValue, current ? 42.0 : 0.0);
        ASSERT_NE(back.pivPredictionIntArrays[0], nullptr);
        EXPECT_EQ(back.pivPredictionIntArrays[0]->get(1), 2);
        EXPECT_EQ(back.pivPredictionIntArrays[1], nullptr);
        if (current) {
            ASSERT_NE(back.getQuantiles(), nullptr);
            EXPECT_DOUBLE_EQ(back.getQuantiles()->get(0), 50.0);
        } else {
            EXPECT_EQ(back.getQuantiles(), nullptr);
        }
        // The cast gives null unless the reader built real regions and not plain partitions.
        auto* r = dynamic_cast<ZYRDRegion*>(back.getPartition(0));
        ASSERT_NE(r, nullptr);
        EXPECT_STREQ(r->getName(), "Region 1");
        EXPECT_STREQ(r->getRegionText(), "r1");
        EXPECT_EQ(r->getRegionType(), ZYR_REGION_QUANTILE);
        EXPECT_DOUBLE_EQ(r->getRegionWeight(), 2.0);
        EXPECT_DOUBLE_EQ(r->getRegionMeasure(1), 0.5);
        EXPECT_DOUBLE_EQ(r->getCenterCoordinates()->get(1), 2.0);
        // getRegionArray only looks. getCoVariances would create the missing array, and the save
        // below would then no longer start from what was loaded.
        EXPECT_EQ(r->getRegionArray(1), nullptr);
        std::string again = dir.file(std::string("again") + version);
        // Pointing the loaded result at another file and saving it proves that reading lost
        // nothing: the version is kept as well, so the bytes must equal the same golden file.
        ASSERT_EQ(back.updateResultFile(again.c_str()), 0);
        ASSERT_EQ(back.save(), 0);
        EXPECT_EQ(readFile(again), golden);
    }
    EXPECT_TRUE(log.numbers().empty()) << log.text();
}

TEST(results_io, PredictionFirstFormat) {
    MessageLog log;
    short rc = -1;
    ZYRDPredictionResult r(rc, modelsFixture("models_prediction_v1.txt").c_str());
    ASSERT_EQ(rc, 0) << log.text();
    EXPECT_STREQ(r.getName(), "Old");
    ASSERT_EQ(r.numberOfPartitions(), 1);
    auto* region = dynamic_cast<ZYRDRegion*>(r.getPartition(0));
    ASSERT_NE(region, nullptr);
    EXPECT_STREQ(region->getName(), "Region A");
    EXPECT_DOUBLE_EQ(region->getRegionValue(), 2.5);
    EXPECT_DOUBLE_EQ(region->getRegionWeight(), 1.5);
    EXPECT_STREQ(region->getRegionText(), "first");
    ASSERT_NE(region->getRegionArray(0), nullptr);
    EXPECT_EQ(region->getRegionArray(0)->numberOfElements(), 2);
    EXPECT_DOUBLE_EQ(region->getRegionArray(0)->get(1), 2.0);
    // The third array is present with no elements, which differs from a missing one, for which
    // getRegionArray gives null.
    EXPECT_EQ(region->getRegionArray(2)->numberOfElements(), 0);
    EXPECT_TRUE(log.numbers().empty()) << log.text();
}

TEST(results_prediction, ShortLinesAndTheFieldMarkedPredicted) {
    MessageLog log;
    ScratchDir dir;
    std::string golden = readFile(modelsFixture("models_prediction_61.golden"));
    // Line 3 ends after the fourth error statistic: no counts, no name, no
    // value, no arrays.
    std::string text = golden;
    // The values come from GoldenPrediction: 7 and the default 1 are the two single counts, 4 and
    // 5 the pair, 42 the prediction value. "2 0 1 2" is the array of the two elements 1 and 2, and
    // -1 stands for the empty second slot.
    std::string from = "0 1.5 0.25 2 0.125 7 1\n4 5 Age\n42\n2 0 1 2\n-1\n1 0 0.5\n";
    std::string::size_type at = text.find(from);
    // Stops the test when the golden file no longer has this text, as replace would throw on npos.
    ASSERT_NE(at, std::string::npos);
    text.replace(at, from.size(), "0 1.5 0.25 2 0.125\n");
    std::string file = dir.file("short");
    writeFile(file, text);
    short rc = -1;
    ZYRDPredictionResult r(rc, file.c_str());
    ASSERT_EQ(rc, 0) << log.text();
    EXPECT_EQ(r.ivPredictionCount1, 0);
    EXPECT_EQ(r.ivPredictionCount2, 1);
    EXPECT_EQ(r.pivPredictionRealArray, nullptr);
    EXPECT_DOUBLE_EQ(r.ivPredictionValue, 0.0);
    // No name stored: the field with indicator -2 gives it.
    EXPECT_STREQ(r.getPredictedFieldName(), "Age");
    // Labels and regions stand behind the shortened line, so finding them intact shows that the
    // reader did not lose its place.
    ASSERT_NE(r.getQuantileLabels(), nullptr);
    EXPECT_EQ(dynamic_cast<ZYRDRegion*>(r.getPartition(0))->getRegionType(), ZYR_REGION_QUANTILE);

    ZYRArray<double> q = arrayOf<double>({1});
    r.setOriginalQuantiles(&q);
    // Null clears this one array; the quantiles loaded from the file must stay.
    r.setOriginalQuantiles(nullptr);
    EXPECT_EQ(r.getOriginalQuantiles(), nullptr);
    EXPECT_NE(r.getQuantiles(), nullptr);
}

TEST(results_prediction, QuantileRegionsAndRegionArrays) {
    MessageLog log;
    ScratchDir dir;
    ModelFields fields;
    short rc = -1;
    ZYRDPredictionResult r(rc, "P", dir.file("q").c_str(), ZYR_USE_TEST);
    fields.bind(r);
    std::vector<ZYRDRegion*> made;
    // The cast value 4 equals ZYR_REGION_QUANTILE, so two of the three regions count as quantile
    // regions, and they must come back in the order they were made.
    for (ZYR_RegionType type :
         {ZYR_REGION_GLOBAL, ZYR_REGION_QUANTILE, static_cast<ZYR_RegionType>(4)}) {
        short rrc = -1;
        made.push_back(new ZYRDRegion(rrc, "r", &r, type));
        EXPECT_EQ(rrc, 0);
    }
    // The array is the caller's to free, but the regions it points to stay with the result.
    std::unique_ptr<ZYRArray<ZYRDRegion*>> quantiles(r.getQuantileRegions());
    ASSERT_EQ(quantiles->numberOfElements(), 2);
    EXPECT_EQ(quantiles->get(0), made[1]);
    EXPECT_EQ(quantiles->get(1), made[2]);
    ZYRArray<double>* v = made[0]->getVariances();
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->numberOfElements(), 0);
    // The first call created the array and kept it, so the second call and getRegionArray must
    // give the same pointer.
    EXPECT_EQ(made[0]->getVariances(), v);
    EXPECT_EQ(made[0]->getRegionArray(2), v);
    EXPECT_DOUBLE_EQ(made[0]->getRegionWeight(), 1.0);
    EXPECT_DOUBLE_EQ(made[0]->getRegionMeasure(3), 0.0);

    // Region texts read back without their outer blanks.
    made[0]->setRegionText("  padded  ");
    ASSERT_EQ(r.save(), 0);
    ZYRDPredictionResult back(rc, dir.file("q").c_str());
    ASSERT_EQ(rc, 0);
    EXPECT_EQ(back.getUseMode(), ZYR_USE_TEST);
    EXPECT_STREQ(dynamic_cast<ZYRDRegion*>(back.getPartition(0))->getRegionText(), "padded");
    // No name was set and no field was marked as predicted, so neither source gives a name.
    EXPECT_EQ(back.getPredictedFieldName(), nullptr);
}

TEST(results_safety, PredictionReaderKeepsTheLocaleAndRefusedSavesKeepTheFile) {
    MessageLog log;
    ScratchDir dir;
    std::string good = readFile(modelsFixture("models_prediction_61.golden"));
    std::string damaged = dir.file("damaged");
    // Without its last 20 bytes the file ends too early, and loading must fail with -2.
    writeFile(damaged, good.substr(0, good.size() - 20));
    // German numbers use a decimal comma, so a reader that followed this locale would misread
    // 0.25. Where the locale is not installed, setlocale gives null and the block is skipped.
    if (std::setlocale(LC_NUMERIC, "de_DE.UTF-8") != nullptr) {
        for (const std::string& file : {modelsFixture("models_prediction_61.golden"),
                                        modelsFixture("models_prediction_v1.txt"), damaged}) {
            short rc = 0;
            ZYRDPredictionResult r(rc, file.c_str());
            EXPECT_EQ(rc, file == damaged ? -2 : 0) << file;
            // With null, setlocale only asks for the current setting; it must be unchanged after
            // the failed load too.
            EXPECT_STREQ(std::setlocale(LC_NUMERIC, nullptr), "de_DE.UTF-8") << file;
        }
        // The locale belongs to the whole process, so later tests need it put back.
        std::setlocale(LC_NUMERIC, "C");
    }

    std::string file = dir.file("kept");
    writeFile(file, good);
    // Making a result does no file access, so the good content is still there when the saves are
    // refused.
    GoldenPrediction g(file);
    g.region->setRegionText("one\ntwo");
    EXPECT_EQ(g.result.save(), -2);
    EXPECT_EQ(readFile(file), good);
    std::fstream fs;
    // This save empties the file when it opens it, so the text check has to come first for the
    // content to survive.
    EXPECT_EQ(g.result.save(fs), -2);
    EXPECT_EQ(readFile(file), good);
    std::vector<long> numbers = log.numbers();
    ASSERT_FALSE(numbers.empty());
    EXPECT_EQ(numbers.back(), 2213);
}
