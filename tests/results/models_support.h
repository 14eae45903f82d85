// Test support of the model-result tests: the fields of the small result
// that every golden file of these tests holds (the categorical field Color
// and the continuous fields Age and, where asked, Income), bound to a
// result, with the statistics a partition copies.
#ifndef ZYR_TESTS_RESULTS_MODELS_SUPPORT_H
#define ZYR_TESTS_RESULTS_MODELS_SUPPORT_H

#include "kernel/fields/ZYRCategoricalField.h"
#include "kernel/fields/ZYRNumericField.h"
#include "kernel/results/ZYRDBasicDescrStatsResult.h"
#include "tests/results/results_support.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <initializer_list>
#include <memory>
#include <string>

namespace zyrtest {

// A file of tests/fixtures/results.
inline std::string modelsFixture(const std::string& name) {
    const char* dir = std::getenv("ZYR_SOURCE_DIR");
    std::string top = dir != nullptr && *dir != '\0' ? dir : "";
    if (top.empty()) {
        std::string here = __FILE__;
        top = here.substr(0, here.rfind("/tests/results/"));
    }
    return top + "/tests/fixtures/results/" + name;
}

template <class T> ZYRArray<T> arrayOf(std::initializer_list<T> values) {
    ZYRArray<T> a(T{}, static_cast<long>(values.size()) > 0 ? static_cast<long>(values.size()) : 2);
    for (const T& v : values) {
        a.addAsLast(v);
    }
    return a;
}

inline std::unique_ptr<ZYRNumericField> continuousField(const char* name, double lowest,
                                                        double highest,
                                                        std::initializer_list<long> frequencies,
                                                        double minimum, double maximum, double sum,
                                                        double squares) {
    auto f = std::make_unique<ZYRNumericField>(name, ZYR_FT_CONTINUOUS, nullptr);
    ZYRArray<long> counts = arrayOf<long>(frequencies);
    long total = 0;
    for (long c : frequencies) {
        total += c;
    }
    EXPECT_EQ(f->setStatistics(minimum, maximum, sum, nullptr, squares, nullptr, lowest, highest,
                               nullptr, &counts, total, 0, 1),
              0);
    return f;
}

// Color (red 3, blue 2), Age (3 to 97 in two buckets over 0 to 100) and,
// with income, Income (100 to 900 in two buckets over 0 to 1000).
struct ModelFields {
    std::unique_ptr<ZYRCategoricalField> color;
    std::unique_ptr<ZYRNumericField> age;
    std::unique_ptr<ZYRNumericField> income;
    ZYRArray<ZYRNumericField*> cont{nullptr, 2};
    ZYRArray<ZYRField*> discr{nullptr, 2};
    ZYRArray<ZYRContinuousStatistics*> cs{nullptr, 2};
    ZYRArray<ZYRDiscreteStatistics*> ds{nullptr, 2};

    explicit ModelFields(bool withIncome = false) {
        color =
            std::make_unique<ZYRCategoricalField>("Color", ZYR_FT_CATEGORICAL, nullptr, nullptr);
        ZYRArray<char*> texts(nullptr, 2);
        texts.addAsLast(const_cast<char*>("red"));
        texts.addAsLast(const_cast<char*>("blue"));
        color->setValueRange(&texts);
        ZYRArray<long> counts = arrayOf<long>({3, 2});
        EXPECT_EQ(color->setStatistics(&counts, 0, 5), 0);
        age = continuousField("Age", 0, 100, {0, 2, 3, 0}, 3, 97, 250, 20000);
        cont.addAsLast(age.get());
        cs.addAsLast(age->getContinuousStatistics());
        if (withIncome) {
            income = continuousField("Income", 0, 1000, {0, 4, 1, 0}, 100, 900, 2000, 1500000);
            cont.addAsLast(income.get());
            cs.addAsLast(income->getContinuousStatistics());
        }
        discr.addAsLast(color.get());
        ds.addAsLast(color->getDiscreteStatistics());
    }

    void bind(ZYRDBasicDescrStatsResult& result) {
        EXPECT_EQ(result.initialize(&cont, &discr, nullptr, nullptr), 0);
    }
};

// The three header lines of a new file of the given type.
inline std::string headerOf(int type) {
    std::string line2 = "ZYR-DATA-SAMPLE-OFFSET-BASE 0";
    line2.append(30, ' ');
    std::string line3 = "ZYR-DATA-SAMPLE-OFFSETS 0";
    line3.append(225 - line3.size(), ' ');
    return "ZYR-RESULT-TYPE       " + std::to_string(type) + "\n" + line2 + "\n" + line3 + "\n";
}

} // namespace zyrtest

#endif
