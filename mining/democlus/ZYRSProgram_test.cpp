// Tests of the clustering program's parts that need no input: the best
// records, the assignment of one record on ties and without room, the
// parallel settings and their file, and the diagnostic reports.
#include "mining/democlus/ZYRSBestRecords.h"
#include "mining/democlus/ZYRSParallelSettings.h"
#include "mining/democlus/ZYRSReports.h"
#include "mining/democlus/ZYRSSegment.h"
#include "mining/democlus/ZYRSSegmentationModel.h"

#include "kernel/base/ZYRMsg.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// Checks the clustering parts on small data built in memory. Each test owns a temporary directory
// to which the message log is redirected, so the numbers read back from the log belong to that
// test or case alone. A helper model over a single categorical field supplies segments whose
// scores are easy to predict. The parallel settings are static, so their test depends on the order
// of its steps: each step starts from the values the one before it left.
class TempDir {
public:
    TempDir() {
        char dir[] = "/tmp/zyrdclusprogXXXXXX";
        // mkdtemp writes the generated name over the X characters, which is why the template is a
        // local array and not a string literal.
        ivDir = mkdtemp(dir);
        ZYRMsg::init(nullptr, (ivDir + "/msg").c_str(), (ivDir + "/last").c_str(), 0,
                     (ivDir + "/trc").c_str());
    }
    ~TempDir() {
        // The error_code form reports a failed removal without throwing a filesystem_error out of
        // the destructor.
        std::error_code ec;
        std::filesystem::remove_all(ivDir, ec);
    }
    std::string path(const char* name) const { return ivDir + "/" + name; }
    // Returns the message numbers in log order, taking the leading digits of each line that starts
    // with a digit. Other lines are skipped, and a log file that does not exist gives an empty
    // list.
    std::vector<long> numbers() const {
        std::vector<long> out;
        std::ifstream in(path("msg"));
        std::string line;
        while (std::getline(in, line)) {
            if (!line.empty() && line[0] >= '0' && line[0] <= '9') {
                out.push_back(std::strtol(line.c_str(), nullptr, 10));
            }
        }
        return out;
    }

private:
    std::string ivDir;
};

// Stores the given pointers themselves, so the fields must outlive the use of the list.
template <class T> ZYRArray<T*> listOf(std::initializer_list<T*> items) {
    ZYRArray<T*> out(nullptr, 2);
    for (T* t : items) {
        out.addAsLast(t);
    }
    return out;
}

TEST(ZYRSBestRecords, KeepsTheFiveBestInDescendingOrder) {
    struct Case {
        std::vector<double> offered;
        std::vector<double> kept;
    };
    // The third case mixes the order: the 4 offered last still has to push out the 2, and the 0
    // before it must not enter.
    const Case cases[] = {
        {{5, 4, 3, 2, 1, 0}, {5, 4, 3, 2, 1}},
        {{1, 2, 3}, {3, 2, 1}},
        {{1, 7, 3, 9, 2, 8, 0, 4}, {9, 8, 7, 4, 3}},
    };
    for (const Case& c : cases) {
        TempDir dir;
        ZYRCategoricalField tag("T", 8, ZYR_FT_CATEGORICAL);
        ZYRNumericField num("N", 8, ZYR_FT_DISCRETE_NUMERIC);
        ZYRNumericField cont("X", 8, ZYR_FT_CONTINUOUS);
        // Scores up to 2 offer this field as missing, and the presence check below needs that to
        // be visible in the kept record.
        cont.setAlwaysValid(0);
        auto cats = listOf<ZYRCategoricalField>({&tag});
        auto nums = listOf<ZYRNumericField>({&num});
        auto conts = listOf<ZYRNumericField>({&cont});
        ZYRSBestRecords best;
        // The same three field objects carry every record in turn, so the checks after the loop
        // hold only if each kept record has its own values and not those of the last one offered.
        for (double s : c.offered) {
            tag.setValue(std::to_string(static_cast<int>(s)).c_str());
            num.setValue(s, 1);
            cont.setValue(0.0, s > 2);
            best.addRecord(s, cats, nums, conts);
        }
        std::vector<double> kept;
        for (const ZYRSRecordBuffer* b : best.inOrder()) {
            kept.push_back(b->ivScore);
            // The values are those of the record that scored.
            EXPECT_EQ(*b->ivCategorical[0], std::to_string(static_cast<int>(b->ivScore)));
            EXPECT_EQ(b->ivDiscNum[0], b->ivScore);
            EXPECT_EQ(b->ivContPresent[0], b->ivScore > 2 ? 1 : 0);
        }
        EXPECT_EQ(kept, c.kept);
        // The count is that of the records kept, not offered: six offers give 5, three give 3.
        EXPECT_EQ(best.getCount(), static_cast<long>(c.kept.size()));
        // The chain is never out of order.
        EXPECT_EQ(dir.numbers(), std::vector<long>());
    }
}

// A training model over one categorical field, score mode 1.
struct OneFieldModel {
    ZYRCategoricalField field{"C", 8, ZYR_FT_CATEGORICAL};
    ZYRArray<ZYRNumericField*> noNum{nullptr, 2};
    ZYRArray<ZYRCategoricalField*> cats = listOf<ZYRCategoricalField>({&field});
    ZYRArray<ZYRCategoricalField*> noCat{nullptr, 2};
    // Declared last and therefore destroyed first, while the field and the lists handed to it
    // still exist.
    ZYRSSegmentationModel model;

    explicit OneFieldModel(long maxSegments) {
        model.setFieldLists(noNum, noNum, cats, noNum, noNum, noCat);
        model.setMaxNumberOfSegments(maxSegments);
        model.calculateScoreBuckets();
    }
    // Adds one segment with one member per given value. The values pass through the shared field,
    // so a test must set the field again before it offers its own record.
    void segmentOf(const std::vector<const char*>& members) {
        short rc = 0;
        auto s = std::make_unique<ZYRSSegment>(rc, noNum, noNum, cats, noNum, noNum, noCat, nullptr,
                                               nullptr, &model);
        for (const char* m : members) {
            field.setValue(m);
            s->addMember(noNum, noNum, cats, noNum, noNum, noCat);
        }
        model.addSegment(std::move(s));
    }
};

TEST(ZYRSSegmentationModel, OneRecordJoinsItsBestSegment) {
    TempDir dir;
    {
        // Equal best scores: the later segment wins, the earlier is second.
        OneFieldModel m(10);
        m.segmentOf({"a"});
        m.segmentOf({"a"});
        m.field.setValue("a");
        int noRoom = 0;
        EXPECT_GE(m.model.processOneRecord(nullptr, 1, noRoom), 0);
        EXPECT_EQ(m.model.getBestIndex(), 1);
        EXPECT_EQ(m.model.getSecondIndex(), 0);
        // One member from segmentOf plus the record just processed; the earlier segment stays at
        // 1, so the record was counted once.
        EXPECT_EQ(m.model.getSegment(1)->getPopulation(), 2);
        EXPECT_EQ(m.model.getSegment(0)->getPopulation(), 1);
    }
    {
        // No positive score and room: a new segment with half the fields as
        // its score.
        OneFieldModel m(10);
        m.segmentOf({"a"});
        m.field.setValue("b");
        int noRoom = 0;
        m.model.processOneRecord(nullptr, 1, noRoom);
        EXPECT_EQ(m.model.getNumberOfSegments(), 2);
        EXPECT_EQ(m.model.getBestIndex(), 1);
        // Half of one field is 0.5.
        EXPECT_EQ(m.model.getBestScore(), 0.5);
    }
    {
        // No room: the best segment takes the record whatever its score.
        OneFieldModel m(1);
        // This segment uses up the limit of 1, so the b offered next has to go in with the a.
        m.segmentOf({"a"});
        m.field.setValue("b");
        int noRoom = 0;
        m.model.processOneRecord(nullptr, 1, noRoom);
        EXPECT_EQ(m.model.getNumberOfSegments(), 1);
        EXPECT_EQ(m.model.getBestIndex(), 0);
        EXPECT_EQ(m.model.getSegment(0)->getPopulation(), 2);
    }
    {
        // A record without a value is invalid and joins nothing.
        OneFieldModel m(10);
        m.segmentOf({"a"});
        m.field.setValue(nullptr);
        m.field.setValid(0);
        int noRoom = 0;
        // The result 1 marks a record that was left out; it is not negative, so it is distinct
        // from the failure that the first block tests for.
        EXPECT_EQ(m.model.processOneRecord(nullptr, 1, noRoom), 1);
        EXPECT_EQ(m.model.getBestIndex(), -1);
        EXPECT_EQ(m.model.getSegment(0)->getPopulation(), 1);
    }
}

TEST(ZYRSParallelSettings, FileAndShow) {
    TempDir dir;
    struct Case {
        const char* text;
        short rc;
        int32_t nspan;
    };
    // The rows build on each other. The first expects the initial 37, so nothing earlier in the
    // process may have changed Nspan; the last two expect the 12 of the second row, because a
    // rejected value is not stored.
    const Case cases[] = {
        {"", 0, 37}, {"Nspan 12\n", 0, 12}, {"Nspan 0\n", -2, 12}, {"Nspan -4", -2, 12}};
    for (const Case& c : cases) {
        std::string file = dir.path("par.set");
        // The temporary stream is closed at the end of this statement, so the text is in the file
        // before it is read.
        std::ofstream(file) << c.text;
        testing::internal::CaptureStdout();
        EXPECT_EQ(ZYRSParallelSettings::readParallelSettingsFile(file.c_str()), c.rc) << c.text;
        std::string out = testing::internal::GetCapturedStdout();
        EXPECT_EQ(ZYRSParallelSettings::Nspan, c.nspan) << c.text;
        // Holds for the rejected rows too, since both values are set before the file is parsed.
        EXPECT_EQ(ZYRSParallelSettings::Npara, 1000);
        EXPECT_EQ(ZYRSParallelSettings::Nstripe, 1);
        EXPECT_EQ(out.find("ParallelSettings - invalid value in file") != std::string::npos,
                  c.rc < 0)
            << c.text;
    }
    testing::internal::CaptureStdout();
    // No such file was written. The open fails before any setting is touched, so the report below
    // still shows 12, 1000 and 1.
    EXPECT_EQ(ZYRSParallelSettings::readParallelSettingsFile(dir.path("none").c_str()), -2);
    EXPECT_NE(testing::internal::GetCapturedStdout().find("cannot open Parallel Settings File"),
              std::string::npos);

    testing::internal::CaptureStdout();
    ZYRSParallelSettings::show();
    // The exact text has no task lines, which requires the partition table to be still empty at
    // this point.
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "Parallel Settings: \n\tNspan = 12\n\tNpara = 1000\n\tNstripe = 1\n"
              "\tLocal data partition exists\n");
    const int64_t counts[] = {3, 5};
    ZYRSParallelSettings::setPartitions(counts, 2);
    // A second table replaces the first.
    ZYRSParallelSettings::setPartitions(counts, 1);
    testing::internal::CaptureStdout();
    ZYRSParallelSettings::show();
    std::string shown = testing::internal::GetCapturedStdout();
    EXPECT_NE(shown.find("\tTask 0 has 3 records\n"), std::string::npos);
    EXPECT_EQ(shown.find("Task 1"), std::string::npos);
}

TEST(ZYRSReports, PrintersAndParameterMessages) {
    TempDir dir;
    const double d[3] = {1.5, 2.5, 3.5};
    const int i[3] = {10, 11, 255};
    testing::internal::CaptureStdout();
    // Both printers write into one capture, so the searches below run over the two outputs
    // together.
    showDoubleArray(d, 3);
    showIntArray(i, 3);
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("    3.500000"), std::string::npos);
    // The integer 255 has to appear in hexadecimal as well.
    EXPECT_NE(out.find("        0xff"), std::string::npos);
    EXPECT_EQ(out.find("           3"), std::string::npos);

    OneFieldModel m(4);
    // The statistics are started before the first value, and each value is set in the field before
    // it is counted.
    m.field.initStatistics();
    for (const char* v : {"a", "b"}) {
        m.field.setValue(v);
        m.field.updateStatistics();
    }
    m.model.writeParToExc();
    // Compares the whole log, so a missing, additional or reordered message fails. The order is
    // not ascending: 3170 comes twice and 3159 closes the list.
    EXPECT_EQ(dir.numbers(), std::vector<long>({3151, 3152, 3153, 3154, 3155, 3156, 3157, 3158,
                                                3161, 3165, 3169, 3170, 3170, 3159}));
}

} // namespace
