// The six golden files: each kind writes its figures byte for byte as the
// hand-written file, loads it back with every value equal and saves it again
// to the same bytes; the same holds with a decimal-comma locale in force,
// and the save and load trace their steps.
#include "tests/results/results_support.h"
#include "tests/statres/StatFigures.h"
#include "tests/statres/StatListing.h"

#include <clocale>
#include <cstdlib>
#include <gtest/gtest.h>
#include <string>

using zyrtest::readFile;
using zyrtest::ScratchDir;
using zyrtest::writeFile;

namespace {

std::string goldenPath(const char* name) {
    const char* source = std::getenv("ZYR_SOURCE_DIR");
    return std::string(source != nullptr ? source : ".") + "/tests/statres/golden/" + name;
}

// Saves the figures, loads the golden file and saves what was loaded; each
// step's bytes and values are compared.
void roundTrip(const StatFigures::Kind& kind, const ScratchDir& dir) {
    SCOPED_TRACE(kind.golden);
    const std::string locale = std::setlocale(LC_NUMERIC, nullptr);
    std::string golden = readFile(goldenPath(kind.golden));
    ASSERT_FALSE(golden.empty());
    std::string file = dir.file(kind.golden);
    auto figures = StatFigures::filled(kind.type, file.c_str());
    ASSERT_EQ(figures->save(), 0);
    EXPECT_EQ(std::setlocale(LC_NUMERIC, nullptr), locale);
    EXPECT_EQ(readFile(file), golden);

    std::string copy = dir.file(std::string("loaded-") + kind.golden);
    writeFile(copy, golden);
    auto loaded = StatFigures::empty(kind.type, copy.c_str());
    ASSERT_EQ(loaded->load(), 0);
    EXPECT_EQ(std::setlocale(LC_NUMERIC, nullptr), locale);
    EXPECT_EQ(StatListing::listing(*loaded), StatListing::listing(*figures));
    ASSERT_EQ(loaded->updateResultFile(dir.file("again.cf").c_str()), 0);
    ASSERT_EQ(loaded->save(), 0);
    EXPECT_EQ(readFile(dir.file("again.cf")), golden);
}

} // namespace

TEST(StatResGolden, EachKindWritesAndReadsItsGoldenFile) {
    ScratchDir dir;
    zyrtest::MessageLog log;
    for (const StatFigures::Kind& kind : StatFigures::kinds()) {
        roundTrip(kind, dir);
        EXPECT_EQ(ZYRStatisticsResult::getResultType(goldenPath(kind.golden).c_str()), kind.type);
    }
    EXPECT_TRUE(log.numbers().empty());
}

// Numbers in the file never take the process locale's decimal comma, and
// the caller's locale is what it was after every save and load.
TEST(StatResGolden, DecimalCommaLocaleChangesNothing) {
    ASSERT_NE(std::setlocale(LC_NUMERIC, "de_DE.UTF-8"), nullptr)
        << "locale de_DE.UTF-8 missing (scripts/install-deps generates it)";
    ScratchDir dir;
    zyrtest::MessageLog log;
    for (const StatFigures::Kind& kind : StatFigures::kinds()) {
        roundTrip(kind, dir);
        EXPECT_STREQ(std::setlocale(LC_NUMERIC, nullptr), "de_DE.UTF-8");
    }
    auto failing = StatFigures::empty(ZYR_SR_FACTOR_ANALYSIS, dir.file("none.cf").c_str());
    EXPECT_EQ(failing->load(), -2);
    EXPECT_STREQ(std::setlocale(LC_NUMERIC, nullptr), "de_DE.UTF-8");
    auto unwritable = StatFigures::filled(ZYR_SR_FACTOR_ANALYSIS, dir.file("no/dir.cf").c_str());
    EXPECT_EQ(unwritable->save(), -2);
    EXPECT_STREQ(std::setlocale(LC_NUMERIC, nullptr), "de_DE.UTF-8");
    std::setlocale(LC_NUMERIC, "C");
}

// A file with the groups of a factor analysis in another order loads the
// same, since items are recognised by name.
TEST(StatResGolden, FactorGroupsInAnotherOrder) {
    ScratchDir dir;
    std::string golden = readFile(goldenPath("factor_analysis.cf"));
    std::string::size_type fr = golden.find("FAC_FR rotation type");
    std::string::size_type fs = golden.find("FAC_FS sorted names");
    std::string::size_type end = golden.find("End of factor analysis result");
    ASSERT_TRUE(fr != std::string::npos && fs != std::string::npos && end != std::string::npos);
    std::string first = golden.substr(0, golden.find('\n') + 1);
    std::string body = golden.substr(first.size(), fr - first.size());
    std::string shuffled = first + golden.substr(fs, end - fs) + golden.substr(fr, fs - fr) + body +
                           golden.substr(end);
    std::string path = dir.file("shuffled.cf");
    writeFile(path, shuffled);
    auto loaded = StatFigures::empty(ZYR_SR_FACTOR_ANALYSIS, path.c_str());
    ASSERT_EQ(loaded->load(), 0);
    auto figures = StatFigures::filled(ZYR_SR_FACTOR_ANALYSIS, path.c_str());
    EXPECT_EQ(StatListing::listing(*loaded), StatListing::listing(*figures));
}

TEST(StatResGolden, SaveAndLoadAreTraced) {
    ScratchDir dir;
    struct Level {
        long level;
        bool traced;
    } levels[] = {{1, true}, {0, false}};
    const char* modules[] = {"zyrsrcma", "zyrsrcro", "zyrsruni",
                             "zyrsrpri", "zyrsrfac", "zyrsrlin"};
    for (const Level& l : levels) {
        std::string trace = dir.file("trace" + std::to_string(l.level));
        ASSERT_EQ(ZYRMsg::init(nullptr, dir.file("msg").c_str(), dir.file("last").c_str(), l.level,
                               trace.c_str()),
                  0);
        std::string expected;
        for (std::size_t k = 0; k < StatFigures::kinds().size(); ++k) {
            const StatFigures::Kind& kind = StatFigures::kinds()[k];
            std::string file = dir.file(kind.golden);
            ASSERT_EQ(StatFigures::filled(kind.type, file.c_str())->save(), 0);
            ASSERT_EQ(StatFigures::empty(kind.type, file.c_str())->load(), 0);
            std::string prefix = std::string("2099 (T) Statistics: ") + modules[k] + ": ";
            for (const char* step : {"Save: ", "End saving: ", "Load: ", "End loading: "}) {
                expected += prefix + step + file + "\n";
            }
        }
        ZYRMsg::init(nullptr, nullptr, nullptr, 0, nullptr);
        EXPECT_EQ(readFile(trace), l.traced ? expected : std::string()) << "level " << l.level;
    }
}
