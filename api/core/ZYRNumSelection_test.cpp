// Numeric record selections: what each kind keeps of its arguments and the
// one line it writes, also under a numeric locale with digit grouping.
#include "api/core/ZYRNumSelection.h"

#include "api/core/ZYRBase.h"
#include "api/core/ZYRException.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <fstream>
#include <locale>
#include <memory>
#include <sstream>
#include <unistd.h>

namespace {

class NumSelections : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/zyrnumsel.XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        ivDir = pattern;
    }
    // The file goes first, since rmdir removes only empty directories.
    void TearDown() override {
        ::unlink(path().c_str());
        ::rmdir(ivDir.c_str());
        ZYRException::clear(ZYRBase::pcvException);
    }
    std::string path() const { return ivDir + "/selection.par"; }

    // The text that writeParameters leaves in a fresh file, and its result.
    std::string written(const ZYRNumSelection& selection, short& rc,
                        const std::locale& locale = std::locale::classic()) {
        {
            // The inner block closes the stream before the file is read back. Truncating keeps the
            // line of an earlier call out of the result, which matters for the base class, as it
            // writes nothing.
            std::ofstream out(path(), std::ios::trunc);
            out.imbue(locale);
            rc = selection.writeParameters(out);
        }
        std::ifstream in(path());
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    std::string ivDir;
};

// A locale that groups digits in threes, as a client's own may.
struct Grouping : std::numpunct<char> {
    // With this facet, inserting a long directly would print 1234567 as 1,234,567. The "\3" below
    // is the character of value 3, a group size, not the digit.
    char do_thousands_sep() const override { return ','; }
    std::string do_grouping() const override { return "\3"; }
};

// The second number is negative, the first is the largest long and the high end is empty, so
// narrowing, a sign loss or swapped arguments would show.
TEST_F(NumSelections, KeepTheirArgumentsInOrder) {
    ZYREqualSelection equal(3, -7, "red wine");
    EXPECT_EQ(equal.getFirst(), 3);
    EXPECT_EQ(equal.getSecond(), -7);
    EXPECT_EQ(equal.getValue(), "red wine");

    ZYRRangeSelection range(LONG_MAX, 0, "10", "");
    EXPECT_EQ(range.getFirst(), LONG_MAX);
    EXPECT_EQ(range.getSecond(), 0);
    EXPECT_EQ(range.getLow(), "10");
    EXPECT_EQ(range.getHigh(), "");
}

TEST_F(NumSelections, WriteOneLineEach) {
    // The locale takes ownership of the facet and deletes it with its last copy.
    const std::locale grouped(std::locale::classic(), new Grouping);
    struct Case {
        std::unique_ptr<ZYRNumSelection> selection;
        const char* line;
    };
    // 4294967296 is 2 to the power 32 and would be lost in a 32-bit integer. An empty value still
    // leaves the blank that comes before it, so that line ends in a space.
    Case cases[] = {
        {std::make_unique<ZYREqualSelection>(1, 2, "A"), " Equal 1 2 A\n"},
        {std::make_unique<ZYREqualSelection>(-1, 4294967296L, ""), " Equal -1 4294967296 \n"},
        {std::make_unique<ZYREqualSelection>(1234567, 0, "x y"), " Equal 1234567 0 x y\n"},
        {std::make_unique<ZYRRangeSelection>(5, 6, "0.5", "2.5"), " Range 5 6 0.5 2.5\n"},
        {std::make_unique<ZYRRangeSelection>(1000000, -1000, "lo", "hi"),
         " Range 1000000 -1000 lo hi\n"},
        {std::make_unique<ZYRNumSelection>(1, 2, "base"), ""},
    };
    for (const Case& c : cases) {
        for (const std::locale& locale : {std::locale::classic(), grouped}) {
            // No path returns -9, so a result that was never set cannot pass for success.
            short rc = -9;
            EXPECT_EQ(written(*c.selection, rc, locale), c.line) << c.line;
            EXPECT_EQ(rc, 0) << c.line;
        }
    }
}

// Covers a break in the middle, at the end and at the start of a text, a lone carriage return, and
// both ends of a range.
TEST_F(NumSelections, RefuseATextThatWouldSplitTheLine) {
    ZYREqualSelection equal(1, 2, "a\nb");
    ZYRRangeSelection low(1, 2, "a\r", "b");
    ZYRRangeSelection high(1, 2, "a", "\nb");
    for (const ZYRNumSelection* selection :
         std::initializer_list<const ZYRNumSelection*>{&equal, &low, &high}) {
        short rc = 0;
        // The file exists but is empty: the refusal comes before anything is written, not after
        // part of the line.
        EXPECT_EQ(written(*selection, rc), "");
        EXPECT_EQ(rc, -1);
        // Stops the case here, as the lines below dereference the pointer.
        ASSERT_NE(ZYRBase::pcvException, nullptr);
        ZYR_ExceptionType type;
        long number = 0;
        ZYRBase::pcvException->get(type, number);
        EXPECT_EQ(number, 1017);
    }
}

} // namespace
