// Timers: carry and borrow, the printed forms and the stream state they
// leave behind.
#include "mining/parallel/ZYRKTimer.h"

#include <gtest/gtest.h>
#include <sstream>

// Checks the carry arithmetic of the time types, the printed form of stopped timers and the state
// that sync takes over. The expected pairs keep microseconds from 0 to 999999, as in 0.6 s plus
// 0.7 s giving 1 s and 300000.
TEST(Timers, CarryAndBorrowOfTimePairs) {
    RealTime a(0, 600000);
    a += RealTime(0, 700000);
    EXPECT_EQ(a.tv_sec, 1);
    EXPECT_EQ(a.tv_usec, 300000);
    RealTime b(1, 200000);
    b -= RealTime(0, 700000);
    EXPECT_EQ(b.tv_sec, 0);
    EXPECT_EQ(b.tv_usec, 500000);

    SystemTime s;
    s.clear();
    s.ru_utime = {0, 600000};
    s.ru_nvcsw = 2;
    SystemTime t;
    t.clear();
    t.ru_utime = {0, 700000};
    t.ru_nvcsw = 3;
    s += t;
    EXPECT_EQ(s.ru_utime.tv_sec, 1);
    EXPECT_EQ(s.ru_utime.tv_usec, 300000);
    EXPECT_EQ(s.ru_nvcsw, 5);
    // From 1 s 300000 the first subtraction gives 0 s 600000; the second falls 100000 short of
    // zero and borrows a second, giving -1 s and 900000.
    s -= t;
    s -= t;
    EXPECT_EQ(s.ru_utime.tv_sec, -1);
    EXPECT_EQ(s.ru_utime.tv_usec, 900000);
}

TEST(Timers, StoppedTimerPrintsZeroTotalsAndResetsTheStream) {
    std::ostringstream out;
    ZYRKTimer named("Rule generation", 0);
    out << named;
    EXPECT_EQ(out.str(), "  Timer Name: Rule generation\n"
                         "  Real: 0.00 sec.   CPU: 0.00 user, 0.00 sys.   "
                         "System: 0pr 0pf 0swp 0vcs 0ics\n");
    // Printing leaves precision 0 and no fixed flag behind, so a caller that prints reals
    // afterwards sets its own format.
    EXPECT_EQ(out.precision(), 0);
    EXPECT_FALSE(out.flags() & std::ios::fixed);

    std::ostringstream bare;
    ZYRKTimer unnamed(nullptr, 0);
    bare << unnamed;
    EXPECT_EQ(bare.str().rfind("  Real: ", 0), 0u);
    EXPECT_EQ(bare.str().find("Timer Name"), std::string::npos);
}

TEST(Timers, SynchronisedTimerRunsFromProgramStart) {
    ZYRKTimer t("Total execution time", 0);
    EXPECT_FALSE(t.running());
    t.sync();
    EXPECT_TRUE(t.running());
    EXPECT_GE(t.realValue().tv_sec, 0);
    t.stop();
    EXPECT_FALSE(t.running());
    RealTime stopped = t.realValue();
    EXPECT_EQ(t.realValue().tv_usec, stopped.tv_usec);
}
