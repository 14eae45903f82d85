// Damaged copies of a status file that a run of the test kernel wrote, as
// the settings read it back: every number of the file at the edges of its
// range, text after digits, the file cut half-way and by its last line. A
// read either gives the figures or refuses the file with the damaged-status
// message that names it and its line; none may ask for more than 256 MiB
// beyond what the process holds already.
#include "tests/api/runctl/ZYRRunControlFixture.h"
#include "tests/numbers2/SmallAddressSpace.h"

namespace {

struct Status {
    short rc = 0;
    std::vector<std::string> stack;
    ZYR_MiningClass cls = 0;
    std::string phase, quality, info;
    long iteration = 0;
    double progress = 0, value = 0;
};

class StatusCounts : public RunControl {
protected:
    Status readStatus() {
        Status s;
        ZYRException::clear(ZYRBase::pcvException);
        s.rc = settings_->getStatusInfo(s.stack, s.cls, s.phase, s.iteration, s.progress, s.quality,
                                        s.value, s.info);
        return s;
    }
    static void write(const std::string& path, const std::string& text) {
        std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
    }
    static std::string join(const std::vector<std::string>& lines, size_t count) {
        std::string text;
        for (size_t i = 0; i < count && i < lines.size(); ++i)
            text += lines[i] + '\n';
        return text;
    }
};

TEST_F(StatusCounts, DamagedCopiesOfARunsStatusFile) {
    ASSERT_EQ(settings_->set("", "-exit 0", "", 0, 0, 0), 0);
    ASSERT_EQ(settings_->start(1, 0, 0), 0);
    const std::string path = settings_->getStatusFileName();
    const std::string good = read(path);
    ASSERT_FALSE(good.empty());
    const Status first = readStatus();
    ASSERT_EQ(first.rc, 0) << number();
    EXPECT_EQ(first.cls, 34);
    EXPECT_EQ(first.iteration, 1);
    EXPECT_DOUBLE_EQ(first.progress, 0.5);
    const std::vector<std::string> all = lines(good);
    const long depth = std::stol(all.at(0));
    ASSERT_EQ(all.size(), static_cast<size_t>(1 + depth + 7 + 9));

    struct Case {
        std::string what;
        std::string text;
        long line; // 0: the figures may be read; else the line of the refusal
    };
    std::vector<Case> cases;
    const std::vector<std::string> values = {
        "1000000000", "2147483648", "4294967296", "9223372036854775807", "-1", "nan", "1x"};
    // The call-stack depth and the seven figures after the stack.
    for (const std::string& v : values) {
        std::vector<std::string> copy = all;
        copy[0] = v;
        const bool refused = v != "1000000000" && v != "2147483648" && v != "4294967296" &&
                             v != "9223372036854775807";
        // A large depth runs out of lines: the first missing one is named.
        cases.push_back({"depth " + v, join(copy, copy.size()),
                         refused ? 1 : static_cast<long>(all.size()) + 1});
        for (long k = 1; k <= 7; ++k) {
            copy = all;
            copy[static_cast<size_t>(depth + k)] = v;
            cases.push_back({"figure " + std::to_string(k) + " " + v, join(copy, copy.size()), 0});
        }
    }
    cases.push_back({"empty", "", 1});
    cases.push_back({"cut half-way", good.substr(0, good.size() / 2), -1});
    cases.push_back(
        {"without its last line", join(all, all.size() - 1), static_cast<long>(all.size())});
    cases.push_back({"without its figures", join(all, static_cast<size_t>(1 + depth)), depth + 2});

    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        write(path, c.text);
        Status s;
        {
            SmallAddressSpace limit;
            ASSERT_TRUE(limit.active());
            s = readStatus();
        }
        if (c.line == 0) {
            if (s.rc != 0) {
                EXPECT_EQ(s.rc, -2);
                EXPECT_EQ(number(), 1566);
            }
            continue;
        }
        EXPECT_EQ(s.rc, -2);
        EXPECT_EQ(number(), 1566);
        EXPECT_EQ(insert(1), "Settings A");
        EXPECT_EQ(insert(2), path);
        if (c.line > 0)
            EXPECT_EQ(insert(3), std::to_string(c.line));
        else
            EXPECT_FALSE(insert(3).empty());
        EXPECT_TRUE(s.stack.empty());
    }

    write(path, good);
    const Status again = readStatus();
    EXPECT_EQ(again.rc, 0);
    EXPECT_EQ(again.stack, first.stack);
    EXPECT_EQ(again.cls, first.cls);
    EXPECT_EQ(again.phase, first.phase);
    EXPECT_EQ(again.iteration, first.iteration);
    EXPECT_EQ(again.info, first.info);
}

} // namespace
