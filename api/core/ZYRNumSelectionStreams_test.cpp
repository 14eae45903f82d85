// Numeric record selections on a stream that fails: not open, or a device
// that takes no byte (/dev/full). Every kind answers with a negative code
// and a numbered message with the system's reason, never 0.
#include "api/core/ZYRNumSelection.h"

#include "api/core/ZYRBase.h"
#include "api/core/ZYRException.h"
#include "tests/support/api/ZYRFilesTestHelpers.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

TEST(NumSelectionStreams, AFailedStreamIsAFailureWithItsReason) {
    std::vector<std::unique_ptr<ZYRNumSelection>> selections;
    selections.push_back(std::make_unique<ZYREqualSelection>(1, 2, "A"));
    selections.push_back(std::make_unique<ZYRRangeSelection>(5, 6, "0.5", "2.5"));
    selections.push_back(std::make_unique<ZYRNumSelection>(1, 2, "base"));
    struct Stream {
        const char* what;
        const char* path; // null: never opened
        bool baseWrites;  // whether the base class has anything to lose
    };
    const Stream streams[] = {{"not open", nullptr, true}, {"/dev/full", "/dev/full", false}};
    for (const Stream& s : streams) {
        for (size_t i = 0; i < selections.size(); ++i) {
            const bool base = i + 1 == selections.size();
            std::ofstream out;
            if (s.path != nullptr) {
                out.open(s.path);
                ASSERT_TRUE(out.is_open()) << s.path;
            }
            ZYRException::clear(ZYRBase::pcvException);
            const short rc = selections[i]->writeParameters(out);
            const long number = zyrtest::numberOf(ZYRBase::pcvException);
            const std::string reason = zyrtest::insertOf(ZYRBase::pcvException);
            if (base && !s.baseWrites) {
                EXPECT_EQ(rc, 0) << s.what << " (nothing to write)";
                continue;
            }
            EXPECT_LT(rc, 0) << s.what << " " << i;
            EXPECT_EQ(number, 1603) << s.what << " " << i;
            EXPECT_FALSE(reason.empty()) << s.what << " " << i;
            if (s.path != nullptr) {
                EXPECT_NE(reason.find("space"), std::string::npos) << reason;
            }
        }
    }
    ZYRException::clear(ZYRBase::pcvException);
}

} // namespace
