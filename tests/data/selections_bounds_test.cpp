// Numeric selection bounds that are no finite number (inf, -inf, nan, a
// decimal beyond the double range) over a flat file and a table: refused
// with a numbered message when the selection is made or set; a base of an
// older release that holds one is refused by the kernel's filter before a
// record is listed, never read as 0. A finite bound selects what SQL does.
#include "tests/data/SelectionsFixture.h"

#include <cmath>
#include <limits>

namespace zyrtestselections {
namespace {

class Bounds : public SelectionRoad {};

TEST_F(Bounds, NonFiniteBoundsAreRefusedAndFiniteOnesSelectWhatSqlSelects) {
    const double inf = std::numeric_limits<double>::infinity();
    const std::vector<std::string> bounds{ZYRAtomicSelection::encode(inf),
                                          ZYRAtomicSelection::encode(-inf),
                                          ZYRAtomicSelection::encode(std::nan("")),
                                          " num 1e400",
                                          " num -1e400",
                                          " num 0x10",
                                          " num 2abc"};
    short rc = 0;
    for (Source source : {Flat, Table}) {
        for (const std::string& predicate : ZYRAtomicSelection::getPredicateNames()) {
            for (const std::string& bound : bounds) {
                const std::string what =
                    std::string(sourceName(source)) + ": X " + predicate + " [" + bound + "]";
                ZYRAtomicSelection made(rc, 1, predicate, "X", bound);
                EXPECT_LT(rc, 0) << what;
                EXPECT_EQ(number(), 1602) << what;
                EXPECT_LT(settings_[source]->setSelection({{made}}), 0) << what;

                // Stored by an older release: the kernel refuses the constant.
                std::istringstream older("1 " + predicate + " 2\nX\n" + bound + "\n");
                ZYRAtomicSelection* loaded = nullptr;
                ASSERT_EQ(ZYRAtomicSelection::load(older, loaded), 0) << what;
                const Selections stored{{*loaded}};
                delete loaded;
                std::ofstream out(t_ + "/source.src");
                std::set<std::string> fields;
                ASSERT_EQ(settings_[source]->getInputData()->writeParameterDataSource(
                              out, fields, stored, {}, "", nullptr, {}, "", 0),
                          0)
                    << what << number();
                out.close();
                int exit = 0;
                std::string messages;
                EXPECT_EQ(kernelRecords(exit, messages), "") << what;
                EXPECT_NE(exit, 0) << what;
                EXPECT_NE(messages.find("2009"), std::string::npos) << what << "\n" << messages;
            }
        }
    }

    // The largest finite bounds select as SQL does, through the saved base
    // (bounds that keep some rows: the table's reader refuses an empty
    // selection).
    const double max = std::numeric_limits<double>::max();
    const std::vector<std::pair<std::string, double>> finite{
        {"<=", max}, {"<", max}, {">=", -max}, {">", -max}, {"<>", max}};
    for (Source source : {Flat, Table}) {
        for (const auto& [predicate, bound] : finite) {
            const std::string text = ZYRAtomicSelection::encode(bound);
            const std::string what =
                std::string(sourceName(source)) + ": X " + predicate + " [" + text + "]";
            ZYRAtomicSelection made(rc, 1, predicate, "X", text);
            ASSERT_EQ(rc, 0) << what;
            ASSERT_EQ(settings_[source]->setSelection({{made}}), 0) << what << number();
            ASSERT_EQ(base_->save(), 0) << what << number();
            ASSERT_EQ(loadElsewhere(source), 0) << what;
            int exit = 0;
            std::string messages;
            EXPECT_EQ(kernelRecords(exit, messages),
                      sqlRecords("\"X\" " + predicate + " " + text.substr(5)))
                << what << messages;
            EXPECT_EQ(exit, 0) << what << messages;
        }
    }
}

// A decimal too small for a double: 0 to the kernel's filter, out of range
// to SQL, so refused when made; a zero written with an exponent is a zero.
TEST(BoundsUnderflow, ADecimalTooSmallForADoubleIsRefused) {
    for (const char* bound : {" num 1e-400", " num -2.5e-330", " num 0.0000001e-320"}) {
        short rc = 0;
        ZYRAtomicSelection made(rc, 1, "<", "X", bound);
        EXPECT_LT(rc, 0) << bound;
    }
    for (const char* bound : {" num 0e-400", " num -0.000e5", " num 4.9e-324", " num 1e-300"}) {
        short rc = 0;
        ZYRAtomicSelection made(rc, 1, "<", "X", bound);
        EXPECT_EQ(rc, 0) << bound;
    }
}

} // namespace
} // namespace zyrtestselections
