// The clustering model on the iris data against pandas: without given units
// each continuous field's distance unit is half its standard deviation, and
// its integral table carries that unit (tests/democlus/peer/iris_model.expected).
#include "mining/democlus/ZYRSSegmentationModel.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Without ZYR_SOURCE_DIR the path is relative to the current directory, so the test must then be
// started from the source root.
std::string sourcePath(const std::string& rel) {
    const char* src = std::getenv("ZYR_SOURCE_DIR");
    return std::string(src ? src : ".") + "/" + rel;
}

// The classic locale keeps the point as decimal separator whatever the global locale is. Leading
// blanks are skipped, and text without a number gives 0.
double num(const std::string& s) {
    std::istringstream ls(s);
    ls.imbue(std::locale::classic());
    double d = 0;
    ls >> d;
    return d;
}

TEST(DemoClusIris, DistanceUnitsAndIntegralTablesMatchPandas) {
    const std::vector<std::string> names = {"sepallength", "sepalwidth", "petallength",
                                            "petalwidth"};
    // The fields are owned here and declared before the model, so they outlive it; conts holds
    // only plain pointers to them.
    std::vector<std::unique_ptr<ZYRNumericField>> fields;
    std::vector<ZYRContinuousStatistics> stats(
        4, ZYRContinuousStatistics(10, 0.0, 0.0, 8.0, ZYR_WU_ABSOLUTE));
    ZYRCategoricalField species("class", 15, ZYR_FT_CATEGORICAL);
    species.initStatistics();
    std::ifstream in(sourcePath("tests/democlus/iris.dat"));
    std::string line;
    long records = 0;
    while (std::getline(in, line)) {
        for (int k = 0; k < 4; ++k) {
            // Each measurement takes three columns and a separator, so k = 2 reads columns 8 to 10
            // and the class text starts at column 16.
            stats[k].update(num(line.substr(4 * k, 3)), 1, 1);
        }
        std::string c = line.substr(16);
        c.erase(c.find_last_not_of(' ') + 1);
        species.setValue(c.c_str());
        species.updateStatistics();
        ++records;
    }
    ZYRArray<ZYRNumericField*> conts(nullptr, 4), none(nullptr, 2);
    for (int k = 0; k < 4; ++k) {
        // The statistics are completed only after the last record has been added, and before the
        // field receives them.
        stats[k].complete();
        fields.push_back(std::make_unique<ZYRNumericField>(names[k].c_str(), 8, ZYR_FT_CONTINUOUS));
        fields.back()->setStatistics(stats[k]);
        conts.addAsLast(fields.back().get());
    }
    ZYRArray<ZYRCategoricalField*> noCat(nullptr, 2), suppl(nullptr, 2);
    suppl.addAsLast(&species);
    ZYRSSegmentationModel model;
    model.setFieldLists(conts, none, noCat, none, none, suppl);
    // The three null arguments leave the distance units ungiven, so buildDistanceUnitArrays has to
    // derive them from the fields' statistics.
    model.setFieldParameters(names, nullptr, nullptr, nullptr);
    EXPECT_EQ(model.buildDistanceUnitArrays(), 0);
    model.calculateScoreBuckets();
    model.calculateSimilarityMatrices();

    std::ifstream ex(sourcePath("tests/democlus/peer/iris_model.expected"));
    int checked = 0;
    while (std::getline(ex, line)) {
        std::istringstream ls(line);
        std::string kind, name, value;
        ls >> kind >> name >> value;
        if (kind == "records") {
            EXPECT_EQ(records, std::stol(name));
            ++checked;
        } else if (kind == "unit") {
            long k = 0;
            // An unknown name leaves k at 4, and the assertion then stops the test before k is
            // used as an index.
            while (k < 4 && names[static_cast<size_t>(k)] != name) {
                ++k;
            }
            ASSERT_LT(k, 4);
            double u = model.getDistUnit(1, k);
            EXPECT_NEAR(u, num(value), 1e-12) << name;
            const float* table = model.getIntegralTable(k);
            ASSERT_NE(table, nullptr);
            // The unit is compared with a tolerance, but the table must hold exactly the rounded
            // float of the model's own unit. A unit of 0.5 gives 1.06446701943 in entry 701 and
            // 2.354820045 in entry 702, before rounding.
            EXPECT_EQ(table[701], static_cast<float>(u * 2.12893403886)) << name;
            EXPECT_EQ(table[702], static_cast<float>(1.1774100225 / u)) << name;
            ++checked;
        }
    }
    // One records line and four unit lines. A missing expected file yields no lines and fails here
    // instead of passing unnoticed.
    EXPECT_EQ(checked, 5);
}

} // namespace
