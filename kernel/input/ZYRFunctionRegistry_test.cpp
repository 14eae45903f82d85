// The function registries of computed fields: the built-ins' values,
// validity and widths, the moving average, registration rules.
#include "kernel/fields/ZYRExtendedFieldType.h"
#include "kernel/fields/ZYRFunction.h"
#include "kernel/fields/ZYRNumericField.h"
#include "tests/kernel/input_test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

// Numeric arguments: a value each, NaN for a missing one; width 5.
class Args {
public:
    // A NaN becomes the value 0 marked invalid, so a function has to look at the validity and not
    // at the number. The fields are held by pointer, which keeps the addresses in ivPointers good
    // while the vectors grow.
    explicit Args(const std::vector<double>& values) {
        for (double v : values) {
            auto f = std::make_unique<ZYRNumericField>("A", 5, ZYR_FT_NUMERIC);
            f->setAlwaysValid(0);
            f->setValue(std::isnan(v) ? 0.0 : v, std::isnan(v) ? 0 : 1);
            ivPointers.push_back(f.get());
            ivFields.push_back(std::move(f));
        }
    }
    // With an empty list the count is 0 and the pointer may be null, so it must not be followed;
    // the sum and product cases without arguments rely on this.
    ZYRField** get() { return ivPointers.data(); }
    long count() const { return static_cast<long>(ivPointers.size()); }

private:
    std::vector<std::unique_ptr<ZYRNumericField>> ivFields;
    std::vector<ZYRField*> ivPointers;
};

struct Result {
    int valid;
    double value;
    long width;
};

// Opens, computes one record and closes.
Result call(const char* name, const std::vector<double>& values) {
    ZYRFunction<double>* f = ZYRFunction<double>::get(name);
    EXPECT_NE(f, nullptr) << name;
    Args args(values);
    // A value that no case in the table expects, so a function that leaves its result unset is
    // noticed.
    double value = -99.0;
    long width = 0;
    // Carries a function's own state from the open call through the record to the close, so all
    // three calls must get the same variable.
    void* data = nullptr;
    f->getFunction()(args.get(), args.count(), ZYR_CS_OPEN, value, width, data);
    // The braces matter: their elements are evaluated from left to right, so value and width are
    // copied after the call has set them. Ordinary function arguments would not promise that
    // order.
    Result r{f->getFunction()(args.get(), args.count(), ZYR_CS_RECORD_READ, value, width, data),
             value, width};
    f->getFunction()(args.get(), args.count(), ZYR_CS_CLOSE, value, width, data);
    return r;
}

// NaN compares unequal even to itself, which is why Args tests for it with isnan.
const double kMissing = std::nan("");

} // namespace

TEST(Functions, RealBuiltinsTable) {
    struct Case {
        const char* name;
        std::vector<double> args;
        int valid;
        double value;
    };
    // Halves round toward zero: 2.5 gives 2 and -2.5 gives -2. A missing argument makes sum
    // invalid, while min, max and average pass over it, so 3 and 2 average to 2.5. ifr picks its
    // second argument when the first is not 0, otherwise the third; ifrValid decides by whether
    // the first is valid.
    const Case cases[] = {
        {"round", {2.5}, 1, 2},
        {"round", {2.6}, 1, 3},
        {"round", {-2.5}, 1, -2},
        {"round", {-2.6}, 1, -3},
        {"abs", {-4}, 1, 4},
        {"divide", {1, 0}, 0, 0},
        {"percent", {1, 0}, 0, 0},
        {"percent", {1, 4}, 1, 25},
        {"sqrt", {-1}, 0, -1},
        {"log", {0}, 0, 0},
        {"sum", {1, kMissing, 2}, 0, 0},
        {"sum", {}, 1, 0},
        {"product", {}, 1, 1},
        {"min", {3, kMissing, 2}, 1, 2},
        {"max", {3, kMissing, 2}, 1, 3},
        {"average", {3, kMissing, 2}, 1, 2.5},
        {"average", {kMissing}, 0, 0},
        {"equal", {2, 2}, 1, 1},
        {"lessThan", {2, kMissing}, 0, 0},
        {"ifr", {0, 7, 8}, 1, 8},
        {"ifr", {1, 7, 8}, 1, 7},
        {"ifr", {kMissing, 7, 8}, 0, 0},
        {"ifrValid", {kMissing, 7, 8}, 1, 8},
    };
    for (const Case& c : cases) {
        Result r = call(c.name, c.args);
        EXPECT_EQ(r.valid, c.valid) << c.name;
        // Compared exactly and for invalid results too, so the value left beside a validity of 0
        // is part of what is checked.
        EXPECT_EQ(r.value, c.value) << c.name;
    }
}

TEST(Functions, WidthsAtOpen) {
    // Twelve values of five digits add up to at most 12 * 99999 = 1199988, which has seven digits.
    EXPECT_EQ(call("sum", std::vector<double>(12, 1.0)).width, 7);
    // Three factors of width 5 give 3 * 5 = 15.
    EXPECT_EQ(call("product", {1, 1, 1}).width, 15);
    EXPECT_EQ(call("sin", {1}).width, 8);
    EXPECT_EQ(call("sqrt", {1}).width, 10);
    EXPECT_EQ(call("equal", {1, 1}).width, 3);
}

TEST(Functions, MovingAverageWindow) {
    ZYRFunction<double>* f = ZYRFunction<double>::get("movingAverage");
    ASSERT_NE(f, nullptr);
    // The moving average remembers earlier records between calls and so must not be reported as
    // stateless; abs depends on its argument alone.
    EXPECT_EQ(f->isStateless(), 0);
    EXPECT_EQ(ZYRFunction<double>::get("abs")->isStateless(), 1);
    // A window argument of 0.5 or a missing one gives the window 10.
    for (double window : {0.5, kMissing}) {
        // The first argument is the window, the second the value that changes from record to
        // record.
        Args args({window, 0});
        double value = 0.0;
        long width = 0;
        void* data = nullptr;
        f->getFunction()(args.get(), 2, ZYR_CS_OPEN, value, width, data);
        std::vector<double> averages;
        for (int x = 1; x <= 11; ++x) {
            // Changes the argument in place; the same fields and the same data pointer serve all
            // eleven records.
            static_cast<ZYRNumericField*>(args.get()[1])->setValue(x);
            f->getFunction()(args.get(), 2, ZYR_CS_RECORD_READ, value, width, data);
            averages.push_back(value);
        }
        // The tenth record fills the window: 1 to 10 add up to 55, divided by 10.
        EXPECT_EQ(averages[9], 5.5);
        // The eleventh pushes out the 1: 2 to 11 add up to 65, divided by 10. A longer window
        // would give 6 here.
        EXPECT_EQ(averages[10], 6.5);
        f->getFunction()(args.get(), 2, ZYR_CS_CLOSE, value, width, data);
        // The close call has to reset the state pointer, so that nothing is left for the caller to
        // release.
        EXPECT_EQ(data, nullptr);
    }
}

TEST(Functions, RegistrationRules) {
    zyrTestLastMessage();
    auto real = [] { return ZYRExtendedFieldType::signature(ZYR_SINGLE, ZYR_DT_REAL); };
    ZYRRealFunction abs = ZYRFunction<double>::get("abs")->getFunction();
    // A name already registered is refused, and the check below shows that the first function
    // stays in place.
    EXPECT_EQ(zyrAddRealFunction("abs", abs, real(), 1, 1, 0), -2);
    EXPECT_EQ(zyrTestLastMessage(), 2166);
    EXPECT_EQ(ZYRFunction<double>::get("abs")->getFunction(), abs);
    EXPECT_EQ(zyrAddRealFunction("", abs, real(), 1, 1, 0), -2);
    EXPECT_EQ(zyrTestLastMessage(), 2167);
    // The negative fourth argument alone causes the refusal; the other values match those of a
    // registration that succeeds.
    EXPECT_EQ(zyrAddRealFunction("testNegative", abs, real(), -1, 1, 0), -2);
    EXPECT_EQ(zyrTestLastMessage(), 2164);
    EXPECT_EQ(zyrAddRealFunction("testNoSignature", abs, nullptr, 1, 1, 0), -2);
    EXPECT_EQ(zyrTestLastMessage(), 2165);
    // A refused registration leaves no entry behind under its name.
    EXPECT_EQ(ZYRFunction<double>::get("testNegative"), nullptr);
    EXPECT_EQ(zyrAddRealFunction("testExtra", abs, real(), 1, 1, -5), 0);
    // A negative extra is not refused but stored as 0. The entry testExtra is not removed here, so
    // later tests in the same process can still find it.
    EXPECT_EQ(ZYRFunction<double>::get("testExtra")->getExtra(), 0);
}

TEST(Functions, BuiltinNamesInDeclarationOrder) {
    // The pointer frees the array object only, not the names it lists.
    std::unique_ptr<ZYRArray<char*>> real(ZYRFunction<double>::getFunctionNames());
    std::unique_ptr<ZYRArray<char*>> text(ZYRFunction<char*>::getFunctionNames());
    const char* const realNames[] = {
        "abs",          "round",      "sqrt",    "log",     "log10",    "exp",
        "sin",          "cos",        "tan",     "equal",   "notEqual", "lessOrEqual",
        "lessThan",     "subtract",   "divide",  "percent", "min",      "max",
        "sum",          "average",    "product", "ifr",     "ifrValid", "movingAverage",
        "stringToReal", "stringEqual"};
    const char* const textNames[] = {"stringToUpper", "stringToLower", "realToString", "ifs",
                                     "ifsValid",      "concat",        "subString"};
    // A lower bound, not an exact count, because RegistrationRules may have added testExtra to the
    // same registry.
    ASSERT_GE(real->numberOfElements(), 26);
    ASSERT_GE(text->numberOfElements(), 7);
    // Checks the first 26 places only: built-ins come first, and names registered later follow
    // them.
    for (int i = 0; i < 26; ++i) {
        EXPECT_STREQ(real->get(i), realNames[i]);
    }
    for (int i = 0; i < 7; ++i) {
        EXPECT_STREQ(text->get(i), textNames[i]);
    }
}

TEST(Functions, UserObjectsNeedANameAndObjects) {
    zyrTestLastMessage();
    // No executable name, no object list and a path that does not exist are told apart by their
    // message numbers, since all three calls return -2.
    EXPECT_EQ(zyrUserDefinedFunctionDeclarationsExe(nullptr, nullptr), -2);
    EXPECT_EQ(zyrTestLastMessage(), 2206);
    EXPECT_EQ(zyrUserDefinedFunctionDeclarationsObj(nullptr, nullptr), -2);
    EXPECT_EQ(zyrTestLastMessage(), 2205);
    EXPECT_EQ(zyrUserDefinedFunctionDeclarationsExe("/nonexistent/UserFunc.exe", nullptr), -2);
    EXPECT_EQ(zyrTestLastMessage(), 2208);
}
