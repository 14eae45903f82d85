// The output cursors' check of every record: a number that is not finite
// never reaches a table.
#include "kernel/fields/ZYRNumericField.h"
#include "kernel/input/ZYRFlatFileOutputCursor.h"
#include "tests/kernel/input_test_support.h"

#include <gtest/gtest.h>

#include <fstream>
#include <limits>
#include <memory>
#include <sstream>
#include <string>

// A record with a number that is not finite is refused (2263), and the
// close then keeps the earlier table and its description; the ends of the
// finite range are written.
TEST(FlatFileOutputCursor, NonFiniteNumbersKeepTheEarlierTable) {
    const double large = std::numeric_limits<double>::max();
    const double tiny = std::numeric_limits<double>::denorm_min();
    for (double bad :
         {std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
          std::numeric_limits<double>::quiet_NaN()}) {
        ZYRTestDir dir;
        {
            std::ofstream(dir.path("out.dat")) << "earlier\n";
            std::ofstream(dir.path("out.par")) << "earlier description\n";
        }
        std::istringstream none;
        short rc = 0;
        auto c = std::make_unique<ZYRFlatFileOutputCursor>(rc, dir.path("out.par").c_str(), none,
                                                           "OUT", dir.path("out.dat").c_str());
        ASSERT_EQ(rc, 0);
        ZYRNumericField number{"N", 24, ZYR_FT_NUMERIC};
        number.setAlwaysValid(0);
        ZYRArray<ZYRField*> list{nullptr, 1};
        list.addAsLast(&number);
        ASSERT_EQ(c->initRecord(&list), 0);
        ASSERT_EQ(c->open(3), 0);
        for (double good : {large, -large, tiny}) {
            number.setValue(good);
            EXPECT_GE(c->putRecord2(), 0) << good;
        }
        number.setValue(bad);
        zyrTestLastMessage();
        EXPECT_EQ(c->putRecord2(), -2) << bad;
        EXPECT_EQ(zyrTestLastMessage(), 2263) << bad;
        EXPECT_EQ(c->getState(), 2);
        EXPECT_EQ(c->close(), -2);
        EXPECT_EQ(zyrTestContents(dir.path("out.dat")), "earlier\n") << bad;
        EXPECT_EQ(zyrTestContents(dir.path("out.par")), "earlier description\n") << bad;
    }
}
