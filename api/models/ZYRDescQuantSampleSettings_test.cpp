// Descriptive-statistics, quantile and sample settings: the function part
// and call line as the kernel's reader takes them, result types, the sort
// step, quantile texts that read back exactly, and the refusals of the
// checks and of the run preparation.
#include "api/models/ZYRDescQuantSampleSettings.h"

#include "api/models/ZYRClusteringSettings.h"
#include "api/results/ZYRResult.h"
#include "tests/support/api/ZYRClusSettingsTestFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using Strings = std::vector<std::string>;

// Supplies the tests with the input data "Num" and with helpers that create settings, prepare a
// run and read the settings back. Names used here without a declaration, such as t_, base_,
// output_, number() and insert(), are inherited.
class DescStat : public ZYRClusSettingsTest {
protected:
    void SetUp() override {
        // Must come first: the table below is written under t_ and registered in base_, and
        // neither is declared in this class.
        ZYRClusSettingsTest::SetUp();
        // The last two numbers of a field are its first and last column in the record: in "a1
        // 1.5", A takes columns 1 to 2 and N columns 5 to 7.
        ZYRDataTable num = zyrTestFlatTable(t_ + "/num.dat", "a1  1.5\na2  2.5\na1  3.5\n",
                                            {{"A", 0, 1, 2}, {"N", 1, 5, 7}});
        ASSERT_EQ(ZYRData::createObject("Num", base_, num, 0, num_), 0);
    }
    // Everything get() gives back; name keeps its value where get() refuses.
    struct Got {
        // Starts name with a value of the caller's choice, so a test can tell whether a refusing
        // get() used or changed it.
        explicit Got(std::string given = "") : name(std::move(given)) {}
        std::string name;
        ZYRMiningBase* base = nullptr;
        ZYRData *in = nullptr, *out = nullptr;
        ZYRSettings::Selections filter;
        Strings stats, quantileFields, outputFields, sampleFields;
        std::string bivar;
        int ftest = 0;
        std::vector<double> quantiles;
        long extremes = 0, size = 0;
        ZYR_SampleType type = 0;
        // Passes every member as an output argument of get() and hands back its return code, so a
        // test checks the code first and the members after.
        short of(ZYRDescQuantSampleSettings& s) {
            return s.get(name, base, in, filter, stats, bivar, ftest, quantileFields, quantiles,
                         extremes, out, outputFields, sampleFields, size, type);
        }
    };
    // Derives the dependent arguments: field N is passed only with quantiles, and sample size 10
    // only with sample fields; the number of extremes is 2 throughout. A warning is accepted, and
    // after a refusal the pointer may be null, so callers test it before use.
    ZYRDescQuantSampleSettings* make(const Strings& stats, const std::vector<double>& quantiles,
                                     const Strings& samples = {}, ZYR_SampleType type = 0,
                                     const std::string& name = "Stats") {
        ZYRDescQuantSampleSettings* s = nullptr;
        const short rc = ZYRDescQuantSampleSettings::createObject(
            name, base_, num_, {}, stats, "", 0, quantiles.empty() ? Strings{} : Strings{"N"},
            quantiles, 2, nullptr, {}, samples, samples.empty() ? 0 : 10, type, s);
        EXPECT_GE(rc, 0) << number();
        return s;
    }
    // Clears the exception slot before the run, so that a message left by an earlier step can't be
    // taken for one of this preparation. Callers that expect a refusal rely on this when they
    // compare number().
    short prepare(ZYRDescQuantSampleSettings& s, std::string& call, long processes = 0) {
        std::string copy = "x";
        ZYROutputInfoSet info;
        ZYRException::clear(ZYRBase::pcvException);
        return s.prepareRun(call, copy, info, processes, 0, {}, "", "", "", 0);
    }
    ZYRData* num_ = nullptr;
};

TEST_F(DescStat, QuantilesReachTheReader) {
    // Z is no column of Num. It is accepted here but drops out of the function part, which is why
    // the text below counts 2 statistics fields, A and N, and not 3.
    ZYRDescQuantSampleSettings* s = make({"A", "N", "Z"}, {10, 50, 90});
    ASSERT_NE(s, nullptr);
    std::string call;
    ASSERT_EQ(prepare(*s, call), 0) << number();
    const std::string par = parameterFileOf(call);
    EXPECT_EQ(call, "zyrdesc " + par);
    // Only the owner may read and write the parameter file.
    EXPECT_EQ(mode(par), 0600);
    const std::string text = read(par);
    std::string result;
    // The expected text ends with the name of the result file, so the name is asked back from the
    // settings rather than spelled out in the test.
    ASSERT_EQ(s->getResultFile(result), 0);
    EXPECT_EQ(from(text, "statistics-fields"),
              "statistics-fields 2\nA\nN\ncompute-ftest 0\nquantile-fields 1\nN\nquantiles 3 10 "
              "50 90\nnb-extreme-values 2\noutput-fields 0\nsample-fields 0\nsample-size "
              "0\nsample-type no-sampling\nresult-file " +
                  result + "\n");
    std::string listing;
    EXPECT_EQ(readBack("desc-quant-sample", par, listing), 0) << listing;
    EXPECT_NE(listing.find("QuantileLimits:  10 50 90"), std::string::npos) << listing;
}

TEST_F(DescStat, ResultTypesOptionsAndTheSortStep) {
    struct Case {
        Strings stats;
        Strings samples;
        ZYR_SampleType type;
        const char* options;
        ZYR_ResultType result;
    };
    // Sample type 12 gives the combined result even without statistics, while type 4 with the same
    // sample field gives a plain data sample. The last row shows that an option counts only as a
    // whole word: "-exploreMore" doesn't act as "-explore".
    const Case cases[] = {{{"A"}, {}, 0, "", ZYR_DESC_STAT_QUANT_RESULT},
                          {{"A"}, {}, 0, "-explore", ZYR_DESC_STAT_QUANT_SAMPLE_RESULT},
                          {{}, {"A"}, 12, "", ZYR_DESC_STAT_QUANT_SAMPLE_RESULT},
                          {{}, {"A"}, 4, "", ZYR_DATA_SAMPLE_RESULT},
                          {{"A"}, {}, 0, "-exploreMore", ZYR_DESC_STAT_QUANT_RESULT}};
    int n = 0;
    for (const Case& c : cases) {
        // The counter gives the names S0 to S4, so the settings of the five rows don't meet under
        // one name in base_.
        ZYRDescQuantSampleSettings* s =
            make(c.stats, {}, c.samples, c.type, "S" + std::to_string(n++));
        ASSERT_NE(s, nullptr);
        ASSERT_EQ(s->setOptions(c.options), 0);
        std::string call;
        ASSERT_EQ(prepare(*s, call), 0) << number();
        EXPECT_EQ(s->getResultPointer()->getResultType(), c.result) << c.options << c.type;
    }

    // With sample type 12 the option must add the line "sample-complement 1" right after the line
    // of the sample type, and the reader must still accept the file.
    ZYRDescQuantSampleSettings* s = make({}, {}, {"A", "N"}, 12, "Sample");
    ASSERT_EQ(s->setOptions("-complementOfSample"), 0);
    std::string call;
    ASSERT_EQ(prepare(*s, call), 0) << number();
    std::string text = read(parameterFileOf(call));
    EXPECT_NE(text.find("sample-type explore-sample\nsample-complement 1\n"), std::string::npos)
        << text;
    std::string listing;
    EXPECT_EQ(readBack("desc-quant-sample", parameterFileOf(call), listing), 0) << listing;

    // The copy-records-to-file form: all columns, sorted input.
    ZYRDescQuantSampleSettings* copy = nullptr;
    ASSERT_EQ(ZYRDescQuantSampleSettings::createObject("Copy", base_, num_, {}, {}, "", 0, {}, {},
                                                       0, output_, {"A"}, {}, 0, 0, copy),
              0)
        << number();
    // All columns take the place of the output field list: A was given above, yet the text below
    // shows "output-fields 0" followed by "allcolumns".
    copy->setAllColumns(1);
    // The sort specification puts a sort step before the kernel, so the call grows from two words
    // to four: the sort program, its file, the kernel and its parameter file.
    ASSERT_EQ(copy->setSortSpec({ZYRSortSpec("A", 1)}), 0);
    ASSERT_EQ(prepare(*copy, call), 0) << number();
    const std::string par = t_ + "/zyrres/" + std::filesystem::path(call).filename().string();
    std::istringstream words(call);
    std::string w1, sortFile, w3, parFile;
    words >> w1 >> sortFile >> w3 >> parFile;
    EXPECT_EQ(call, "zyrsort " + sortFile + " zyrdesc " + parFile);
    // Both files share one path up to the last three characters, which are "srt" for the sort
    // file.
    EXPECT_EQ(sortFile, parFile.substr(0, parFile.size() - 3) + "srt");
    text = read(parFile);
    EXPECT_NE(text.find("\noutput-fields 0\nallcolumns\n"), std::string::npos) << text;
    // The same settings that ran serially are refused when two processes are requested.
    EXPECT_EQ(prepare(*copy, call, 2), -2);
    EXPECT_EQ(number(), 1513);
}

TEST_F(DescStat, QuantilesKeepTheirValueThroughFileAndText) {
    // The two values differ only in the ninth significant digit. With the six digits a stream
    // prints by default both would become 50, and equal quantiles are refused, so the text has to
    // carry more digits.
    ZYRDescQuantSampleSettings* s = make({"A"}, {50.0000001, 50.0000002});
    ASSERT_NE(s, nullptr);
    std::string call;
    ASSERT_EQ(prepare(*s, call), 0) << number();
    EXPECT_NE(read(parameterFileOf(call)).find("quantiles 2 50.0000001 50.0000002\n"),
              std::string::npos);
    std::ostringstream text;
    ASSERT_EQ(s->save(text), 0);
    EXPECT_NE(text.str().find("\n2 50.0000001 50.0000002\n"), std::string::npos);
    // Set before saving, so that the empty list at the end shows that the sort specification
    // doesn't come back from the mining-base file.
    ASSERT_EQ(s->setSortSpec({ZYRSortSpec("A", 1)}), 0);
    s->setAllColumns(1);
    ASSERT_EQ(base_->save(), 0) << number();
    delete base_;
    // From here on base_ is the loaded base. The input is therefore compared by its name and not
    // with num_, which points to an object of the deleted base.
    base_ = nullptr;
    ASSERT_EQ(ZYRMiningBase::load("B", base_), 0) << number();
    ZYRDescQuantSampleSettings* back = nullptr;
    ASSERT_EQ(ZYRGetElement(base_, "Stats", back), 0);
    ASSERT_NE(back, nullptr);
    Got got("ignored");
    ASSERT_EQ(got.of(*back), 0);
    EXPECT_EQ(got.quantiles, (std::vector<double>{50.0000001, 50.0000002}));
    EXPECT_EQ(got.in->getName(), "Num");
    std::vector<ZYRSortSpec> sorts;
    back->getSortSpec(sorts);
    EXPECT_TRUE(sorts.empty());
}

// One expected refusal: what picks the deviation from a valid set of arguments, the rest are the
// return code, the message number and the first two message inserts.
struct Refusal {
    const char* what;
    short rc;
    long message;
    const char* insert1;
    const char* insert2;
};

TEST_F(DescStat, RefusalsOfTheChecks) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // The inserts quote the offending values: quantiles 50 and 25 come back as "50" and "25", and
    // a sample size of 0 as "0". Equal quantiles are refused like descending ones, so the list
    // must rise strictly.
    const Refusal cases[] = {
        {"extremes", -1, 1851, "-1", "X"},  {"size", -1, 1852, "0", "X"},
        {"sizeBrowse", -1, 1852, "0", "X"}, {"sizeExplore", -1, 1852, "0", "X"},
        {"range", -1, 1853, "101", "X"},    {"nan", -1, 1853, "nan", "X"},
        {"order", -1, 1863, "50", "25"},    {"same", -1, 1863, "25", "25"},
        {"noStats", -1, 1861, "", ""},      {"nothing", -1, 1862, "", ""},
        {"lineFeed", -1, 1017, "", ""},     {"noInput", -1, 1200, "", ""},
    };
    for (const Refusal& c : cases) {
        const std::string w = c.what;
        // "noStats" leaves out the statistics fields but keeps quantiles of N, while "nothing"
        // also drops the quantile field and the values; the two have different messages.
        Strings stats = w == "noStats" || w == "nothing" ? Strings{} : Strings{"A"};
        if (w == "lineFeed")
            stats = {"A\nB"};
        std::vector<double> q = w == "range"   ? std::vector<double>{101}
                                : w == "nan"   ? std::vector<double>{nan}
                                : w == "order" ? std::vector<double>{50, 25}
                                : w == "same"  ? std::vector<double>{25, 25}
                                               : std::vector<double>{0, 100};
        const Strings quantileFields = w == "nothing" ? Strings{} : Strings{"N"};
        if (w == "nothing")
            q.clear();
        // True for each name that starts with "size". Size 0 is passed in all cases, but only
        // these have sample fields, so the others reach their own refusal.
        const Strings samples = w.rfind("size", 0) == 0 ? Strings{"A"} : Strings{};
        const ZYR_SampleType type = w == "sizeBrowse" ? 11 : w == "sizeExplore" ? 12 : 1;
        ZYRDescQuantSampleSettings* s = nullptr;
        ZYRException::clear(ZYRBase::pcvException);
        const short rc = ZYRDescQuantSampleSettings::createObject(
            "X", base_, w == "noInput" ? nullptr : num_, {}, stats, "", 0, quantileFields, q,
            w == "extremes" ? -1 : 0, nullptr, {}, samples, 0, type, s);
        EXPECT_EQ(rc, c.rc) << w;
        EXPECT_EQ(number(), c.message) << w;
        if (c.message != 1017) {
            EXPECT_EQ(insert(1), c.insert1) << w;
            EXPECT_EQ(insert(2), c.insert2) << w;
        }
        // A refused creation must not hand out an object.
        EXPECT_EQ(s, nullptr) << w;
    }
    // Quantiles 0 and 100 pass; output fields without output data warn.
    ZYRDescQuantSampleSettings* s = nullptr;
    // The limits 0 and 100 belong to the valid range. Return code 1 is a warning: the object
    // exists and checkRc() gives 0.
    EXPECT_EQ(ZYRDescQuantSampleSettings::createObject("W", base_, num_, {}, {"A"}, "", 0, {"N"},
                                                       {0, 100}, 0, nullptr, {"A"}, {}, 0, 0, s),
              1);
    EXPECT_EQ(number(), 1568);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->checkRc(), 0);

    // An object made by the default constructor is invalid and has no name of its own, so the
    // message quotes the name the caller passed in.
    ZYRDescQuantSampleSettings invalid;
    Got got("asked");
    EXPECT_EQ(got.of(invalid), -2);
    EXPECT_EQ(number(), 1850);
    EXPECT_EQ(insert(1), "asked");
}

TEST_F(DescStat, RefusalsOfTheRun) {
    struct Case {
        const char* what;
        long message;
    };
    const Case cases[] = {{"stats", 1856},  {"bivar", 1857},  {"quantile", 1858},
                          {"sample", 1859}, {"output", 1860}, {"type", 1864}};
    for (const Case& c : cases) {
        const std::string w = c.what;
        ZYRDescQuantSampleSettings* s = nullptr;
        // Each row puts one wrong value, the field Z or sample type 13, into settings that
        // creation still accepts. The code may be a warning, since most rows name output fields
        // without output data.
        ASSERT_GE(ZYRDescQuantSampleSettings::createObject(
                      "R" + w, base_, num_, {}, {w == "stats" ? "Z" : "A"}, w == "bivar" ? "Z" : "",
                      0, {w == "quantile" ? "Z" : "N"}, {50}, 0, w == "output" ? output_ : nullptr,
                      {w == "output" ? "Z" : "A"}, {w == "sample" ? "Z" : "A"}, 5,
                      w == "type" ? 13 : 1, s),
                  0)
            << w << number();
        std::string call;
        EXPECT_EQ(prepare(*s, call), -2) << w;
        EXPECT_EQ(number(), c.message) << w;
        EXPECT_EQ(insert(1), "R" + w) << w;
        // After a refusal the caller must not be left with a call that could be started.
        EXPECT_TRUE(call.empty()) << w;
    }
}

TEST_F(DescStat, OlderClusteringOfUseModeTestBecomesDescriptiveStatistics) {
    // A saved clustering named OldStats with input Num and the two fields A and N, which must turn
    // up below as the statistics fields.
    const std::string text =
        "1\nOldStats\n1\nNum\n0\n0\n0\n0\n2\nA\nN\n0\n0\n\n\n0\n1\n5\n9\n\n0\n0\n0\n0\n0\n1\n1\n";
    std::ofstream(t_ + "/old.txt") << text;
    ZYRException* opened = nullptr;
    ZYRIFStream stream(t_ + "/old.txt", "", opened);
    ASSERT_EQ(opened, nullptr);
    ASSERT_GE(ZYRClusteringSettings::loadV1(stream, base_), 0) << number();
    ZYRClusteringSettings* clustering = nullptr;
    // Looks for the name under the clustering type first: the pointer must stay null, because the
    // object is registered as descriptive statistics only.
    ZYRGetElement(base_, "OldStats", clustering);
    EXPECT_EQ(clustering, nullptr);
    ZYRDescQuantSampleSettings* stats = nullptr;
    ASSERT_EQ(ZYRGetElement(base_, "OldStats", stats), 0);
    ASSERT_NE(stats, nullptr);
    Got got;
    ASSERT_EQ(got.of(*stats), 0);
    EXPECT_EQ(got.stats, (Strings{"A", "N"}));
    EXPECT_EQ(got.in, num_);
}

TEST_F(DescStat, DeletionOfUsedAndRunningSettings) {
    ZYRDescQuantSampleSettings* s = make({"A"}, {});
    ASSERT_NE(s, nullptr);
    {
        // The address is made up and stands for some user of the settings. While this relation
        // lives, deletion is refused and s stays usable; the end of the block removes the relation
        // and with it the obstacle.
        ZYRUseRel bySequence(ZYRTypedPointer(reinterpret_cast<void*>(0x10), 18), s);
        EXPECT_EQ(s->deleteObject(), -2);
        EXPECT_EQ(number(), 1556);
    }
    EXPECT_EQ(ZYRTypedPointer(s).getType(), 6);
    EXPECT_EQ(ZYRTypedPointer(s).isDeletable(), 1);
    EXPECT_EQ(s->deleteObject(), 0);
    // s is gone after the deletion, so the check asks the base by name and doesn't touch the old
    // pointer.
    ZYRDescQuantSampleSettings* none = nullptr;
    ZYRGetElement(base_, "Stats", none);
    EXPECT_EQ(none, nullptr);
}

} // namespace
