// The record import, the normalize filter and the time-series window: unit
// layouts and values for categorical, numeric, missing and class fields; the
// piecewise scaling with its outlier treatments and inverse; the sliding
// window with and without a horizon.
#include "mining/neural/ZYRRImport.h"
#include "mining/neural/ZYRRNormalizeDataFilter.h"
#include "mining/neural/ZYRRTimeSeriesFilter.h"
#include "tests/neural/core/neural_test_support.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using zyrtest::Cell;
using zyrtest::MemoryInput;

namespace {

// Copies the units out by value, so a result taken after one process() call is not changed by the
// next.
std::vector<double> units(const ZYRRImport& import) {
    return std::vector<double>(import.OutputBuffer.values,
                               import.OutputBuffer.values + import.OutputBuffer.size);
}

void setText(ZYRCategoricalField* f, const char* text) {
    // A null text stands for a missing cell. The presence flag is set explicitly on both paths,
    // after the text, so a field used by the preceding case carries no old flag over.
    if (text == nullptr) {
        f->setValue("");
        f->setValid(0);
    } else {
        f->setValue(text);
        f->setValid(1);
    }
}

} // namespace

TEST(neural_import, InputUnits) {
    std::unique_ptr<ZYRCategoricalField> three(zyrtest::categorical("three", {"a", "b", "c"}));
    std::unique_ptr<ZYRCategoricalField> two(zyrtest::categorical("two", {"n", "y"}));
    std::unique_ptr<ZYRCategoricalField> four(zyrtest::categorical("four", {"p", "q", "r", "s"}));
    std::unique_ptr<ZYRNumericField> x(zyrtest::numeric("x"));
    ZYRArray<ZYRField*> fields(nullptr, 2);
    for (ZYRField* f : std::initializer_list<ZYRField*>{three.get(), two.get(), x.get()}) {
        fields.addAsLast(f);
    }
    // With expansion on, the field with three values takes three units, while the one with two
    // values and the numeric one take one each: 3 + 1 + 1 = 5.
    ZYRRImport import("Import");
    import.setSourceFields(&fields, 1, nullptr);
    EXPECT_EQ(import.getInputSize(), 5);
    struct Case {
        const char* three;
        const char* two;
        double x;
        bool xPresent;
        std::vector<double> expected;
    } cases[] = {
        {"a", "n", 0.25, true, {0, 0, 1, 0, 0.25}},
        {"c", "y", 0.75, true, {1, 0, 0, 1, 0.75}},
        {nullptr, nullptr, 0.1, false, {0, 0, 0, 0.5, 0.5}},
    };
    // One import serves the cases in turn, so process() has to overwrite what the record before
    // left behind. The expanded units run backwards: index 0 ("a") lights the last of the three
    // and index 2 ("c") the first. A missing expanded field gives three zeros, a missing single
    // unit gives 0.5.
    for (const Case& c : cases) {
        setText(three.get(), c.three);
        setText(two.get(), c.two);
        // In the last case the value 0.1 is set but marked absent; the expected 0.5 shows that the
        // presence flag wins over the stored number.
        x->setValue(c.x, c.xPresent ? 1 : 0);
        import.process();
        EXPECT_EQ(units(import), c.expected);
    }

    // Without expansion a categorical input is one unit: its index when 0
    // or 1, else 0.5.
    ZYRArray<ZYRField*> one(nullptr, 2);
    one.addAsLast(four.get());
    ZYRRImport flat("Import");
    // With expansion off, "s" has index 3, which a single unit cannot tell apart from other high
    // indexes, so it reads 0.5, as a missing value would.
    flat.setSourceFields(&one, 0, nullptr);
    for (auto [text, value] :
         std::vector<std::pair<const char*, double>>{{"p", 0.0}, {"q", 1.0}, {"s", 0.5}}) {
        setText(four.get(), text);
        flat.process();
        EXPECT_EQ(units(flat), std::vector<double>{value}) << text;
    }
}

TEST(neural_import, ClassUnits) {
    std::unique_ptr<ZYRNumericField> x(zyrtest::numeric("x"));
    std::unique_ptr<ZYRCategoricalField> cls(zyrtest::categorical("cls", {"p", "q", "r", "s"}));
    ZYRArray<ZYRField*> fields(nullptr, 2);
    fields.addAsLast(x.get());
    // The classifier flag is set before the fields, so that it is in place when setSourceFields
    // lays out the buffer: four class units here instead of one teach unit.
    ZYRRImport import("Import");
    import.setInClassifier();
    import.setSourceFields(&fields, 1, cls.get());
    EXPECT_EQ(import.getOutputSize(), 4);
    x->setValue(0.5, 1);
    setText(cls.get(), "p");
    import.process();
    // The one input unit comes first, then the class units in reverse order: "p" with index 0 is
    // the last of them, "s" with index 3 the first.
    EXPECT_EQ(units(import), (std::vector<double>{0.5, 0, 0, 0, 1}));
    setText(cls.get(), "s");
    import.process();
    EXPECT_EQ(units(import), (std::vector<double>{0.5, 1, 0, 0, 0}));
    // A record without a class lights no class unit. This differs from the prediction case below,
    // where a missing target becomes 0.5.
    setText(cls.get(), nullptr);
    import.process();
    EXPECT_EQ(units(import), (std::vector<double>{0.5, 0, 0, 0, 0}));
    EXPECT_EQ(ZYRRImport::nbOfClasses(cls.get()), 4);
    // classValue counts in the order of the field's values, not of the units: "r" is class 2 but
    // sits in the second class unit, at 4 - 1 - 2 = 1 counted from 0.
    EXPECT_EQ(ZYRRImport::classValue(cls.get(), "r"), 2);

    // Prediction: one teach unit, 0.5 when missing.
    std::unique_ptr<ZYRNumericField> y(zyrtest::numeric("y"));
    ZYRRImport pred("Import");
    pred.setSourceFields(&fields, 1, y.get());
    y->setValue(0.3, 0);
    pred.process();
    EXPECT_EQ(units(pred), (std::vector<double>{0.5, 0.5}));
}

TEST(neural_import, ContinuousClassLabels) {
    std::unique_ptr<ZYRNumericField> f(zyrtest::numeric("v"));
    ZYRContinuousStatistics stats(5, 2.0, 0.0, 10.0, ZYR_WidthUnit(0));
    ASSERT_EQ(f->setStatistics(stats), 0);
    const long buckets = f->getContinuousStatistics()->getNumberOfBuckets();
    ZYRArray<char*>* labels = ZYRRImport::classLabels(f.get());
    ASSERT_NE(labels, nullptr);
    EXPECT_EQ(buckets, 5);
    // A continuous field has one class label more than it has buckets, here 6 for 5.
    EXPECT_EQ(labels->numberOfElements(), buckets + 1);
    for (long i = 0; i < labels->numberOfElements(); ++i) {
        delete[] labels->get(i);
    }
    delete labels;
}

// With anchors 10, 20 and 40 the lower half has slope 0.5 / 10 and the upper half 0.5 / 20, so 15
// becomes 0.25 and 30 becomes 0.75. An outlier such as 50 is held at 1 under treatments 0 and 3,
// and becomes a missing 0.5 under treatment 2.
TEST(neural_normalize, PiecewiseScaling) {
    struct Case {
        long treatment;
        double value;
        double expected;
        bool present;
    } cases[] = {
        {0, 10, 0, true},    {0, 15, 0.25, true}, {0, 20, 0.5, true}, {0, 30, 0.75, true},
        {0, 40, 1, true},    {0, 50, 1, true},    {3, 50, 1, true},   {3, 5, 0, true},
        {2, 50, 0.5, false}, {2, 30, 0.75, true},
    };
    for (const Case& c : cases) {
        MemoryInput input({zyrtest::numeric("x"), zyrtest::numeric("y")});
        input.addRow({c.value, c.value});
        ZYRArray<ZYRField*> inputs(nullptr, 2);
        inputs.addAsLast(input.findField("x"));
        ZYRRNormalizeDataFilter filter(&input);
        filter.treatOutliers(c.treatment);
        filter.setInputOutputFields(&inputs, 1, input.findField("y"), 1);
        // The anchors are overwritten after setInputOutputFields, because that call computes its
        // own from the fields. The cast is needed since the output parameters are handed out as
        // const.
        for (ZYRRNormalizedFieldParams* p :
             {filter.inputParameters()[0].get(),
              const_cast<ZYRRNormalizedFieldParams*>(filter.outputParameters())}) {
            p->minimum = 10;
            p->mean = 20;
            p->maximum = 40;
        }
        ASSERT_EQ(filter.open(), 0);
        ASSERT_EQ(filter.getNextRecord(), 1);
        double x = 0;
        const int present = input.findField("x")->getRealValue(x);
        EXPECT_DOUBLE_EQ(x, c.expected) << c.treatment << " " << c.value;
        EXPECT_EQ(present != 0, c.present) << c.treatment << " " << c.value;
        // Reverting has to bring back presence as well as value: under treatment 2 the scaled 50
        // was marked missing, yet the field must read as present with 50 again.
        filter.revertAllFieldValues();
        EXPECT_EQ(input.findField("x")->getRealValue(x), 1);
        EXPECT_EQ(x, c.value);
        EXPECT_EQ(filter.getNextRecord(), 0);
    }
}

TEST(neural_normalize, OutputRangeInverseAndEdges) {
    MemoryInput input(
        {zyrtest::numeric("x"), zyrtest::numeric("y"), zyrtest::categorical("c", {"a", "b"})});
    for (double v : {10.0, 20.0, 40.0}) {
        input.addRow({v, v, "a"});
    }
    input.addRow({Cell::missing(), Cell::missing(), "b"});
    ZYRArray<ZYRField*> inputs(nullptr, 2);
    inputs.addAsLast(input.findField("x"));
    inputs.addAsLast(input.findField("c"));
    ZYRRNormalizeDataFilter filter(&input);
    filter.setInputOutputFields(&inputs, 1, input.findField("y"), 1);
    ASSERT_EQ(filter.inputParameters().size(), 1u); // the categorical input passes unscaled
    ZYRRNormalizedFieldParams* in = filter.inputParameters()[0].get();
    auto* out = const_cast<ZYRRNormalizedFieldParams*>(filter.outputParameters());
    // With minimum equal to mean the lower half has no width. The value 10 then scales with the
    // substitute factor 1.0 to 0 + (10 - 10) * 1.0 = 0, with no division by zero.
    in->minimum = in->mean = 10; // minimum equal to mean
    in->maximum = 40;
    out->minimum = 10;
    out->mean = 20;
    out->maximum = 40;
    ASSERT_EQ(filter.open(), 0);
    const double expectedY[] = {0.1, 0.5, 0.9};
    for (double y : expectedY) {
        ASSERT_EQ(filter.getNextRecord(), 1);
        EXPECT_DOUBLE_EQ(input.findField("y")->getRealValue(), y);
    }
    // Opening a second time goes back to the first record, whose x is 10.
    filter.open();
    filter.getNextRecord();
    EXPECT_DOUBLE_EQ(input.findField("x")->getRealValue(), 0.0);
    // The inverse uses the output anchors 10, 20 and 40: 0.9 gives 20 + 0.4 / 0.4 * 20 = 40, and
    // 0.5 falls in the lower half, 10 + 0.4 / 0.4 * 10 = 20.
    EXPECT_DOUBLE_EQ(filter.invertOutNorm(0.9), 40);
    EXPECT_DOUBLE_EQ(filter.invertOutNorm(0.1), 10);
    EXPECT_DOUBLE_EQ(filter.invertOutNorm(0.5), 20);

    // A missing value stays missing and comes back as it was.
    filter.getNextRecord();
    // This read takes the third record, so the next one lands on the fourth, whose x and y cells
    // are missing.
    filter.getNextRecord();
    ASSERT_EQ(filter.getNextRecord(), 1);
    double v = 0;
    EXPECT_EQ(input.findField("x")->getRealValue(v), 0);
    filter.revertAllFieldValues();
    EXPECT_EQ(input.findField("x")->getRealValue(v), 0);

    ZYRRNormalizeDataFilter cat(&input);
    cat.setInputOutputFields(&inputs, 1, input.findField("c"), 1);
    // A categorical output gets no scaling parameters, and invertOutNorm would then hand an
    // activation back unchanged.
    EXPECT_EQ(cat.outputParameters(), nullptr);
}

TEST(neural_timeseries, Window) {
    // Record r carries two inputs, r and 10r, and one output, 100r, so that each number in a
    // window tells which record and which column it came from.
    auto record = [](ZYRRTimeSeriesFilter& f, double r) {
        f.InputBufferLink.values[0] = r;
        f.InputBufferLink.values[1] = 10 * r;
        f.InputBufferLink.values[2] = 100 * r;
        f.process();
    };
    auto window = [](const ZYRRTimeSeriesFilter& f) {
        return std::vector<double>(f.OutputBuffer.values,
                                   f.OutputBuffer.values + f.OutputBuffer.size);
    };
    ZYRRTimeSeriesFilter w3("T");
    w3.setTimeSeriesParams(3, 0, 2, 1);
    record(w3, 1);
    record(w3, 2);
    EXPECT_EQ(w3.isReady(), 0);
    record(w3, 3);
    EXPECT_EQ(w3.isReady(), 1);
    // The window lists the inputs oldest record first and ends with the output of the newest
    // record.
    EXPECT_EQ(window(w3), (std::vector<double>{1, 10, 2, 20, 3, 30, 300}));

    ZYRRTimeSeriesFilter w2("T");
    // A horizon of 1 pairs the inputs of records 1 and 2 with the output of record 3. The window
    // is ready after 2 + 1 = 3 records.
    w2.setTimeSeriesParams(2, 1, 2, 1);
    record(w2, 1);
    record(w2, 2);
    EXPECT_EQ(w2.isReady(), 0);
    record(w2, 3);
    EXPECT_EQ(w2.isReady(), 1);
    EXPECT_EQ(window(w2), (std::vector<double>{1, 10, 2, 20, 300}));
    // The history survives a reset: the first window after it takes its
    // delayed inputs from the records before.
    w2.beginEpoch();
    // Record 4 is the first of the new epoch. Its delayed input is record 3, the older place reads
    // 0, and the ready count has started again.
    record(w2, 4);
    EXPECT_EQ(w2.isReady(), 0);
    EXPECT_EQ(window(w2), (std::vector<double>{0, 0, 3, 30, 400}));
    std::ostringstream out;
    w2.save(out);
    EXPECT_EQ(out.str(), "1123 T KQRV4R0M00 0\n");
}
