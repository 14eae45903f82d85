// The partition count's choice of manager and its report of a failed call.
#include "tools/zyrdbparts/ZYRDbParts.h"

#include <gtest/gtest.h>

#include <string>

// The product name is compared exactly before the release counts, so the lower-case name in the
// last row gets ZYRDBPARTS_ONE although its version is 05.00.0000.
TEST(ZYRDbParts, ChoiceByProductAndRelease) {
    struct Case {
        const char* product;
        const char* version;
        ZYRDbPartsChoice choice;
    };
    // The editions fall back differently: an empty version leaves Vantra/Unix unpartitioned
    // because its major is not 5, while the parallel edition takes ZYRDBPARTS_PX11 for everything
    // but 1.2.
    const Case cases[] = {
        {"Vantra/Unix", "05.00.0000", ZYRDBPARTS_FERRON5},
        {"Vantra/Unix", "05.02.0000", ZYRDBPARTS_FERRON5},
        {"Vantra/Unix", "04.01.0000", ZYRDBPARTS_ONE},
        {"Vantra/Unix", "06.01.0000", ZYRDBPARTS_ONE},
        {"Vantra/Unix", "", ZYRDBPARTS_ONE},
        {"Vantra/Unix", "5", ZYRDBPARTS_FERRON5},
        {"Vantra/Unix", " 5.00", ZYRDBPARTS_FERRON5},
        {"Vantra/Unix PX", "01.02.0000", ZYRDBPARTS_PX12},
        {"Vantra/Unix PX", "01.01.0000", ZYRDBPARTS_PX11},
        {"Vantra/Unix PX", "02.01.0000", ZYRDBPARTS_PX11},
        {"Vantra/Unix PX", "", ZYRDBPARTS_PX11},
        {"Vantra", "07.01.0000", ZYRDBPARTS_ONE},
        {"PostgreSQL", "15.10.0", ZYRDBPARTS_ONE},
        {"vantra/unix", "05.00.0000", ZYRDBPARTS_ONE},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(zyrDbPartsChoose(c.product, c.version), c.choice)
            << c.product << " " << c.version;
    }
}

TEST(ZYRDbParts, ErrorReportByTheDiagnosticRequest) {
    struct Case {
        short rc;
        const char* state;
        long number;
        short severity;
    };
    // The codes are the CLI's return values: -2 invalid handle, -1 error, 100 no data, 0 success.
    // The state matters only with 0, where four states give severity 1 and others -2; 1 and 99
    // reach the default and keep number 0.
    const Case cases[] = {
        {-2, "", 1281, -2},    {-1, "", 1283, -2},     {100, "", 1282, -2},
        {0, "01004", 2303, 1}, {0, "22003", 2303, 1},  {0, "22005", 2303, 1},
        {0, "01S01", 2303, 1}, {0, "08001", 2303, -2}, {0, "IM002", 2303, -2},
        {1, "01004", 0, 0},    {99, "", 0, 0},
    };
    for (const Case& c : cases) {
        ZYRDbPartsReport r = zyrDbPartsErrorReport(c.rc, c.state);
        EXPECT_EQ(r.number, c.number) << c.rc << " " << c.state;
        EXPECT_EQ(r.severity, c.severity) << c.rc << " " << c.state;
    }
}
