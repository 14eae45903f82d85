// Attribute descriptions: codes, kinds, statistics, validity and the list
// made from the run's kernel fields.
#include "kernel/fields/ZYRCategoricalField.h"
#include "kernel/fields/ZYRNumericField.h"
#include "mining/tree/data/CategFtr.h"
#include "mining/tree/data/FieldInfo.h"
#include "mining/tree/program/TreeRun.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <sstream>

using namespace zyr::tree;

// Exercises single Feature and CategFtr objects, then the list that getFieldInfo builds from
// kernel fields. Values pass through valid() as text and validNumber() as doubles, and the two
// answers are compared wherever they should agree. The last test uses the run's global
// FeatureNames, FeatureWeights, Classification and Regression, so its steps depend on order: the
// weight is registered before the list is made, and the flags are read straight after each call.
TEST(Feature, CategoriesGetCodesInOrderOfFirstAppearance) {
    CategFtr f("color", FtrCategorical);
    EXPECT_EQ(f.values.convert("red", 0), 0);
    EXPECT_EQ(f.values.convert("blue", 0), 1);
    EXPECT_EQ(f.values.convert("red", 0), 0);
    EXPECT_EQ(f.size(), 2);
    std::ostringstream out;
    f.print(out);
    // A search backwards from position 0 can match only at the start, so this checks the head
    // alone: type 1, then two values. The order of the pairs that follow is left open.
    EXPECT_EQ(out.str().rfind("color\n1 2 items. \n", 0), 0u) << out.str();
}

TEST(Feature, TypeStrings) {
    const char* expected[] = {"Continuous", "Categorical", "Classification",
                              "Regression", "0",           "0"};
    // 7 and -1 are no FtrType values and reach the default branch.
    int types[] = {0, 1, 2, 3, 7, -1};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(Feature::typeString(types[i]), expected[i]);
    }
}

TEST(Feature, UpdateStats) {
    Feature f("age", FtrContinuous);
    // The first value must replace both starting limits, so 3.5 is the maximum and the minimum
    // until -1 arrives. All the numbers are exact in binary, which allows plain equality.
    f.updateStats(3.5f);
    f.updateStats(-1.0f);
    EXPECT_EQ(f.maxValue, 3.5);
    EXPECT_EQ(f.minValue, -1.0);
    EXPECT_EQ(f.sum, 2.5);
    EXPECT_EQ(f.count, 2);
}

TEST(Feature, Validity) {
    Feature number("age", FtrContinuous);
    struct Case {
        const char* text;
        int valid;
    };
    // Values are held in single precision: one beyond it is invalid.
    for (Case c : {Case{"3.5", 1}, Case{"1e999", 0}, Case{"-1e999", 0}, Case{"abc", 1}, Case{"", 1},
                   Case{"1e308", 0}, Case{"-3.5e38", 0}, Case{"3.4e38", 1}}) {
        // "abc" and "" convert to 0 with no character read, which counts as valid. 1e999 is out of
        // range for a double, while 1e308 is a finite double and fails only the single-precision
        // bound.
        EXPECT_EQ(number.valid(c.text), c.valid) << c.text;
    }
    // A numeric field's value is judged as its "%g" text would be, but for
    // the single precision it is kept in: one that rounds to an infinite
    // float is invalid though its six-digit text is not.
    for (double v : {0.0, -0.0, 1.5, -2.25e-7, 1e-300, 9e-301, 5e-324, -1e-310, 3.3999e38, -3.4e38,
                     3.402823e38, 3.5e38, 1e39, 1e308, HUGE_VAL, -HUGE_VAL, std::nan("")}) {
        char text[64];
        std::snprintf(text, sizeof text, "%g", v);
        // The list reaches each path of validNumber: 1.5 is accepted at once, 9e-301 lies under
        // the 1e-300 limit and goes through the text, and 1e39, the infinities and NaN are refused
        // before a text is made.
        EXPECT_EQ(number.validNumber(v), number.valid(text)) << text;
    }
    struct Edge {
        double value;
        int valid;
    };
    for (Edge e : {Edge{3.4028235e38, 1}, Edge{-3.4028235e38, 1}, Edge{3.4028236e38, 0},
                   Edge{-3.4028236e38, 0}, Edge{3.402824e38, 0}, Edge{3.402825e38, 0}}) {
        // Here text and value part: 3.402824e38 prints as 3.40282e+38, which valid() accepts, yet
        // the value itself rounds to an infinite float.
        EXPECT_EQ(number.validNumber(e.value), e.valid) << e.value;
    }
    // Given all eight digits, valid() draws the same line between the two neighbours.
    EXPECT_EQ(number.valid("3.4028236e38"), 0);
    EXPECT_EQ(number.valid("3.4028235e38"), 1);
    CategFtr category("answer", FtrCategorical);
    category.readInvalidValues("n/a ?");
    EXPECT_EQ(category.numInvalid, 2);
    for (Case c : {Case{"n/a", 0}, Case{" n/a ", 0}, Case{"xn/ay", 0}, Case{"na", 1}, Case{"", 0},
                   Case{"yes", 1}, Case{"why?", 0}}) {
        // An invalid word counts anywhere inside the value, so "xn/ay" and "why?" are refused.
        // "na" lacks the slash and passes; the empty text is refused before any word is compared.
        EXPECT_EQ(category.valid(c.text), c.valid) << "'" << c.text << "'";
    }
}

TEST(Feature, InvalidValuesKeepAtMost256) {
    std::string words;
    for (int i = 0; i < 300; ++i) {
        words += "w" + std::to_string(i) + " ";
    }
    Feature f("x", FtrCategorical);
    f.readInvalidValues(words);
    // Words w0 to w255 fill the list; the rest of the 300 are dropped without an error.
    EXPECT_EQ(f.numInvalid, 256);
    EXPECT_EQ(f.invalidValues.back(), "w255");
}

TEST(FieldInfo, DescriptionsWeightsAndClassKind) {
    ZYRCategoricalField color("color", 10, ZYR_FT_CATEGORICAL);
    ZYRNumericField age("age", 10, ZYR_FT_CONTINUOUS);
    ZYRCategoricalField flag("flag", 10, ZYR_FT_BINARY);
    ZYRNumericField count("count", 10, ZYR_FT_NUMERIC);
    ZYRCategoricalField risk("risk", 10, ZYR_FT_CATEGORICAL);
    ZYRNumericField amount("amount", 10, ZYR_FT_CONTINUOUS);

    // The weight is stored under the code of the name, and getFieldInfo finds it by that name, so
    // both lines must come before the call.
    int index = FeatureNames.convert("age", 0);
    FeatureWeights[index] = 2.5f;

    Array<Feature*> features(nullptr, 0);
    getFieldInfo({&color, &age, &flag, &count}, &risk, features);
    ASSERT_EQ(features.count(), 5);
    const int kinds[] = {FtrCategorical, FtrContinuous, FtrCategorical, FtrContinuous,
                         FtrClassification};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(features[i]->type, kinds[i]) << i;
        // Only categorical kinds carry a value dictionary, and a categorical class attribute is
        // one of them.
        EXPECT_EQ(dynamic_cast<CategFtr*>(features[i]) != nullptr,
                  kinds[i] == FtrCategorical || kinds[i] == FtrClassification)
            << i;
    }
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(features[i]->fieldIndex, i);
        EXPECT_EQ(features[i]->attIndex, i);
        EXPECT_EQ(features[i]->weight, i == 1 ? 2.5f : 1.0f) << features[i]->name;
    }
    EXPECT_EQ(features[4]->name, "risk");
    // The class attribute keeps the default -1 for both indexes, which tells it from an input
    // field.
    EXPECT_EQ(features[4]->fieldIndex, -1);
    EXPECT_EQ(features[4]->attIndex, -1);
    EXPECT_EQ(Classification, 1);
    EXPECT_EQ(Regression, 0);

    Array<Feature*> regression(nullptr, 0);
    getFieldInfo({&age}, &amount, regression);
    ASSERT_EQ(regression.count(), 2);
    EXPECT_EQ(regression[1]->type, FtrRegression);
    // A numeric class field turns both flags round, undoing what the first call set.
    EXPECT_EQ(Regression, 1);
    EXPECT_EQ(Classification, 0);

    Array<Feature*> apply(nullptr, 0);
    getFieldInfo({&age}, nullptr, apply);
    EXPECT_EQ(apply.count(), 1) << "without a class field no class attribute";
    // getFieldInfo creates the descriptions with new, and the test frees them here; the virtual
    // destructor makes deletion through Feature* right for CategFtr too.
    for (Array<Feature*>* list : {&features, &regression, &apply}) {
        for (long i = 0; i < list->count(); ++i) {
            delete (*list)[i];
        }
    }
    // The flags are global and outlive the test, so they are put back to the classification
    // setting.
    Classification = 1;
    Regression = 0;
}
