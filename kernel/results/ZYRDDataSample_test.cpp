// Data samples in result files: the block and header of the first sample,
// further samples, the room of the offsets line, files without a final line
// end, reading back as matrices, refusals that leave the file as it was, and
// the temporary record files.
#include "kernel/results/ZYRDDataSample.h"

#include "kernel/base/ZYRUFile.h"
#include "kernel/fields/ZYRCategoricalField.h"
#include "kernel/fields/ZYRNumericField.h"
#include "tests/results/results_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <clocale>
#include <memory>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

using zyrtest::MessageLog;
using zyrtest::readFile;
using zyrtest::ScratchDir;
using zyrtest::writeFile;

namespace {

// The line is not padded, so its length follows the digits of the type; headerSize therefore
// measures it instead of using a fixed number.
std::string typeLine(int type) {
    return "ZYR-RESULT-TYPE       " + std::to_string(type);
}

// The number is filled up with blanks to 31 characters, which with the 28 of the keyword and its
// blank makes the 59 that headerSize counts. A long never has more than 20 characters, so the
// subtraction cannot wrap.
std::string baseLine(long base) {
    std::string field = std::to_string(base);
    field.append(31 - field.size(), ' ');
    return "ZYR-DATA-SAMPLE-OFFSET-BASE " + field;
}

// The list ends with a 0 and is then blank-filled to 225 characters, so a new offset changes the
// line but not its length. The offsets must fit: with more than 225 characters the unsigned
// subtraction would wrap and append would throw. For {3} the text before the blanks is the keyword
// followed by " 3 0".
std::string offsetsLine(const std::vector<long>& offsets) {
    std::string line = "ZYR-DATA-SAMPLE-OFFSETS";
    for (long o : offsets) {
        line += " " + std::to_string(o);
    }
    line += " 0";
    line.append(225 - line.size(), ' ');
    return line;
}

// Bytes of the three header lines with their line ends.
std::size_t headerSize(int type) {
    // 59 and 225 are the fixed widths that baseLine and offsetsLine produce, and each 1 is a line
    // end.
    return typeLine(type).size() + 1 + 59 + 1 + 225 + 1;
}

// Lines count from 0, as the stored offsets do, so lineAt(text, 2) is the offsets line. A number
// past the end is not reported: the result is then empty, or the last line again if the text has
// no final line end.
std::string lineAt(const std::string& text, long n) {
    std::istringstream in(text);
    std::string line;
    for (long k = 0; k <= n && std::getline(in, line); ++k) {
    }
    return line;
}

// A categorical and a numeric output field.
struct SampleFields {
    ZYRCategoricalField color{"Color", 6, ZYR_FT_CATEGORICAL};
    ZYRNumericField age{"Age", 8, ZYR_FT_NUMERIC};
    // The list points at the two members above, so an object of this struct must not be copied,
    // and it has to outlive the sample's use of the fields.
    ZYRArray<ZYRField*> list{nullptr, 2};
    explicit SampleFields(bool withColor = true) {
        color.setAlwaysValid(0);
        age.setAlwaysValid(0);
        if (withColor) {
            list.addAsLast(&color);
        }
        list.addAsLast(&age);
    }
    // Both fields are set even when color was left out of the list; its value then reaches no
    // record.
    void set(const char* c, double a) {
        color.setValue(c);
        age.setValue(a);
    }
};

// Writes a sample of the given records into file; the close code.
short writeSample(const std::string& file, const char* name,
                  const std::vector<std::pair<const char*, double>>& records,
                  bool withColor = true) {
    // Starting from -1 makes the check below fail if the constructor leaves rc untouched.
    short rc = -1;
    ZYRDDataSample sample(rc, name, file.c_str());
    EXPECT_EQ(rc, 0);
    SampleFields f(withColor);
    EXPECT_EQ(sample.initialize(&f.list), 0);
    for (const auto& r : records) {
        f.set(r.first, r.second);
        EXPECT_EQ(sample.putRecord(), 1);
    }
    // The code is returned unchecked because the refusal tests expect -2 here, while every step
    // before it has to succeed in those tests too.
    return sample.close();
}

// Deletes the samples that loadDataSamples hands over. As this happens in the destructor, it also
// happens when an ASSERT leaves the test early.
struct Samples {
    ZYRArray<ZYRDDataSample*> list{nullptr, 2};
    ~Samples() {
        for (long k = 0; k < list.numberOfElements(); ++k) {
            delete list.get(k);
        }
    }
};

// The records of sample k as "color|age" texts.
std::vector<std::string> recordsOf(ZYRDDataSample& sample) {
    ZYRMatrix0<char*>* cats = nullptr;
    ZYRMatrix0<double>* nums = nullptr;
    EXPECT_EQ(sample.getTableAsMatrix(cats, nums), 0);
    std::vector<std::string> out;
    // The rows are counted on the numeric matrix, so a sample without a numeric field would give
    // an empty result. Only column 0 of each matrix is looked at.
    long rows = nums != nullptr ? nums->getNbRows() : 0;
    for (long r = 0; r < rows; ++r) {
        std::ostringstream s;
        if (cats != nullptr) {
            char* c = cats->getValue(r, 0);
            s << (c != nullptr ? c : "(null)") << "|";
            // Each text taken from the string matrix belongs to the caller; deleting the matrix
            // further down does not replace this.
            delete[] c;
        }
        // The stream formats with the C++ global locale, which setlocale does not change. The
        // expected texts thus keep their decimal point in the locale test as well.
        s << nums->getValue(r, 0);
        out.push_back(s.str());
    }
    delete cats;
    delete nums;
    return out;
}

} // namespace

TEST(results_sample, FirstSampleMakesAFileOfSamples) {
    MessageLog log;
    ScratchDir dir;
    std::string path = dir.file("samples.res");
    // The file must exist, even if empty, because close does not create it and would answer 2023.
    // The three header lines expected below are written by close.
    writeFile(path, "");
    {
        short rc = -1;
        ZYRDDataSample sample(rc, "Gain", path.c_str());
        ASSERT_EQ(rc, 0);
        std::vector<const char*> inserts = {"first", "second"};
        ZYRArray<const char*> ins(nullptr, 2);
        for (const char* i : inserts) {
            ins.addAsLast(i);
        }
        sample.setTitle(2024, &ins);
        ZYRArray<const char*> info(nullptr, 2);
        info.addAsLast("Age");
        sample.setChartingInfo(ZYR_GAIN_CHART, &info);
        SampleFields f;
        ASSERT_EQ(sample.initialize(&f.list), 0);
        f.set("red", 1.5);
        EXPECT_EQ(sample.putRecord(), 1);
        f.set("blue", -20);
        EXPECT_EQ(sample.putRecord(), 1);
        f.set("green", 300.25);
        EXPECT_EQ(sample.putRecord(), 1);
        ASSERT_EQ(sample.close(), 0);
        // The sample is in the file: closing again has nothing to append.
        EXPECT_EQ(sample.close(), -2);
        EXPECT_EQ(log.numbers(), std::vector<long>{2180});
    }
    std::string text = readFile(path);
    EXPECT_EQ(lineAt(text, 0), typeLine(27));
    EXPECT_EQ(lineAt(text, 1), baseLine(0));
    EXPECT_EQ(lineAt(text, 2), offsetsLine({3}));
    // The searched text begins with the line end of the offsets line, hence headerSize minus 1.
    // After the name come title message 2024, two inserts, charting type 1 and one charting text;
    // the record description follows directly.
    EXPECT_EQ(text.find("\nZYR-DATA-SAMPLE-RESULT 2.0\nGain\n2024\n2\nfirst\nsecond\n"
                        "1\n1\nAge\ndatatype UVXFILE\n"),
              headerSize(27) - 1)
        << text;

    Samples s;
    ASSERT_EQ(ZYRDDataSample::loadDataSamples(path.c_str(), s.list), 0);
    ASSERT_EQ(s.list.numberOfElements(), 1);
    ZYRDDataSample& back = *s.list.get(0);
    EXPECT_STREQ(back.getSampleName(), "Gain");
    EXPECT_EQ(back.getTitleMessage(), 2024);
    ASSERT_NE(back.getTitleInserts(), nullptr);
    EXPECT_STREQ(back.getTitleInserts()->get(1), "second");
    ZYR_ChartingType type = ZYR_NO_CHART;
    const ZYRArray<char*>* texts = nullptr;
    back.getChartingInfo(type, texts);
    EXPECT_EQ(type, ZYR_GAIN_CHART);
    ASSERT_NE(texts, nullptr);
    EXPECT_STREQ(texts->get(0), "Age");
    EXPECT_EQ(recordsOf(back), (std::vector<std::string>{"red|1.5", "blue|-20", "green|300.25"}));
    // Only the lists are owned here; the fields belong to the input cursor of the sample. The
    // pointers are declared after s and so go before the samples do.
    std::unique_ptr<ZYRArray<ZYRNumericField*>> nums(back.getNumericFields());
    std::unique_ptr<ZYRArray<ZYRCategoricalField*>> cats(back.getCategoricalFields());
    ASSERT_TRUE(nums && cats);
    EXPECT_STREQ(nums->get(0)->getName(), "Age");
    EXPECT_STREQ(cats->get(0)->getName(), "Color");
    // The title comes from the catalogue with its inserts.
    char* title = back.getTitle();
    // The wording depends on the message catalogue, so only a text that is not empty is required.
    EXPECT_NE(std::string(title), "");
    delete[] title;
}

TEST(results_sample, FurtherSamplesAndSamplesBehindABody) {
    MessageLog log;
    ScratchDir dir;
    std::string path = dir.file("clusters.res");
    // A result of another type with a body and no samples yet.
    std::string body = typeLine(10) + "\n" + baseLine(0) + "\n" + offsetsLine({}) + "\nb1\nb2\n";
    writeFile(path, body);
    ASSERT_EQ(writeSample(path, "one", {{"a", 1}, {"b", 2}}), 0);
    std::string once = readFile(path);
    EXPECT_EQ(lineAt(once, 2), offsetsLine({5}));
    EXPECT_EQ(lineAt(once, 5), "ZYR-DATA-SAMPLE-RESULT 2.0");
    // The file ends with a line end, so the count of line ends is also the zero-based number of
    // the line that the next block will begin on.
    long second = static_cast<long>(std::count(once.begin(), once.end(), '\n'));
    ASSERT_EQ(writeSample(path, "two", {{"c", 3}}), 0);
    std::string twice = readFile(path);
    EXPECT_EQ(lineAt(twice, 0), typeLine(10)) << "the type stays";
    EXPECT_EQ(lineAt(twice, 2), offsetsLine({5, second}));
    // The offsets line is rewritten in place, so the comparison starts behind the header. From
    // there the old content must be the unchanged beginning of the new content.
    EXPECT_EQ(twice.substr(headerSize(10), once.size() - headerSize(10)),
              once.substr(headerSize(10)))
        << "appended only";

    Samples s;
    ASSERT_EQ(ZYRDDataSample::loadDataSamples(path.c_str(), s.list), 0);
    ASSERT_EQ(s.list.numberOfElements(), 2);
    EXPECT_EQ(recordsOf(*s.list.get(0)), (std::vector<std::string>{"a|1", "b|2"}));
    EXPECT_EQ(recordsOf(*s.list.get(1)), (std::vector<std::string>{"c|3"}));
    EXPECT_TRUE(log.numbers().empty());
}

TEST(results_sample, SampleBehindAShiftedBase) {
    MessageLog log;
    ScratchDir dir;
    std::string path = dir.file("moved.res");
    // A result saved again with a shorter body: base -50, so stored offsets
    // count 50 lines more than the lines they mean.
    std::string text = typeLine(10) + "\n" + baseLine(-50) + "\n" + offsetsLine({}) + "\nb\n";
    writeFile(path, text);
    ASSERT_EQ(writeSample(path, "s", {{"x", 7}}), 0);
    std::string saved = readFile(path);
    EXPECT_EQ(lineAt(saved, 2), offsetsLine({54}));
    EXPECT_EQ(lineAt(saved, 4), "ZYR-DATA-SAMPLE-RESULT 2.0");
    Samples s;
    ASSERT_EQ(ZYRDDataSample::loadDataSamples(path.c_str(), s.list), 0);
    ASSERT_EQ(s.list.numberOfElements(), 1);
    EXPECT_EQ(recordsOf(*s.list.get(0)), (std::vector<std::string>{"x|7"}));
}

TEST(results_sample, OffsetsLineRunsOutOfRoom) {
    MessageLog log;
    ScratchDir dir;
    std::string path = dir.file("full.res");
    std::vector<long> offsets;
    // 49 offsets of three digits take 23 + 49 * 4 + 2 = 221 of the 225 characters, which leaves
    // room for exactly one more of that width. They point at filler lines, so this file is never
    // given to loadDataSamples.
    for (long k = 0; k < 49; ++k) {
        offsets.push_back(100 + k);
    }
    std::string text = typeLine(27) + "\n" + baseLine(0) + "\n" + offsetsLine(offsets) + "\n";
    for (int k = 0; k < 200; ++k) {
        text += "filler\n";
    }
    writeFile(path, text);
    ASSERT_EQ(writeSample(path, "fiftieth", {{"a", 1}}), 0);
    std::string fifty = readFile(path);
    offsets.push_back(203);
    EXPECT_EQ(lineAt(fifty, 2), offsetsLine(offsets));
    EXPECT_EQ(lineAt(fifty, 2).size(), 225u);

    EXPECT_EQ(writeSample(path, "one too many", {{"b", 2}}), -2);
    EXPECT_EQ(log.numbers(), std::vector<long>{2181});
    // The whole file is compared, which shows that the missing room was noticed without leaving a
    // block at the end.
    EXPECT_EQ(readFile(path), fifty);
}

TEST(results_sample, FileWithoutFinalLineEnd) {
    MessageLog log;
    ScratchDir dir;
    std::string path = dir.file("open.res");
    writeFile(path, typeLine(27) + "\n" + baseLine(0) + "\n" + offsetsLine({}) + "\nlast words");
    ASSERT_EQ(writeSample(path, "s", {{"a", 1}, {"b", 2}}), 0);
    std::string text = readFile(path);
    EXPECT_EQ(lineAt(text, 3), "last words");
    EXPECT_EQ(lineAt(text, 2), offsetsLine({4}));
    Samples s;
    ASSERT_EQ(ZYRDDataSample::loadDataSamples(path.c_str(), s.list), 0);
    ASSERT_EQ(s.list.numberOfElements(), 1);
    EXPECT_EQ(recordsOf(*s.list.get(0)), (std::vector<std::string>{"a|1", "b|2"}));
}

TEST(results_sample, NumbersInTheCFormWhateverTheLocale) {
    MessageLog log;
    ScratchDir dir;
    std::string path = dir.file("locale.res");
    writeFile(path, "");
    const char* current = std::setlocale(LC_NUMERIC, nullptr);
    // A copy is needed because a later setlocale call may overwrite the text that the pointer
    // refers to.
    std::string saved = current != nullptr ? current : "C";
    ASSERT_NE(std::setlocale(LC_NUMERIC, "de_DE.UTF-8"), nullptr);
    short rc = writeSample(path, "s", {{"a", 2.5}, {"b", -0.125}});
    // Set once more so that reading also runs under the decimal comma, whatever the writing did to
    // the locale.
    std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
    ASSERT_EQ(rc, 0);
    Samples s;
    ASSERT_EQ(ZYRDDataSample::loadDataSamples(path.c_str(), s.list), 0);
    std::setlocale(LC_NUMERIC, saved.c_str());
    ASSERT_EQ(s.list.numberOfElements(), 1);
    EXPECT_EQ(recordsOf(*s.list.get(0)), (std::vector<std::string>{"a|2.5", "b|-0.125"}));
    // With the comma of the locale the first value would stand in the file as 2,5.
    EXPECT_EQ(readFile(path).find("2,5"), std::string::npos);
}

TEST(results_sample, EdgeCasesAndRefusals) {
    ScratchDir dir;
    {
        // A null name writes an empty name line and reads back empty; an
        // all-numeric sample has no string matrix.
        MessageLog log;
        std::string path = dir.file("noname.res");
        writeFile(path, "");
        ASSERT_EQ(writeSample(path, nullptr, {{"", 4}}, false), 0);
        EXPECT_EQ(lineAt(readFile(path), 4), "");
        Samples s;
        ASSERT_EQ(ZYRDDataSample::loadDataSamples(path.c_str(), s.list), 0);
        ASSERT_EQ(s.list.numberOfElements(), 1);
        EXPECT_STREQ(s.list.get(0)->getSampleName(), "");
        // A pointer that is not null shows that the call itself sets the missing matrix to null.
        // It must never be followed or deleted.
        ZYRMatrix0<char*>* cats = reinterpret_cast<ZYRMatrix0<char*>*>(1);
        ZYRMatrix0<double>* nums = nullptr;
        ASSERT_EQ(s.list.get(0)->getTableAsMatrix(cats, nums), 0);
        EXPECT_EQ(cats, nullptr);
        ASSERT_NE(nums, nullptr);
        EXPECT_EQ(nums->getValue(0, 0), 4.0);
        delete nums;
        // A sample read from a file is not written.
        EXPECT_EQ(s.list.get(0)->close(), -2);
        EXPECT_EQ(log.numbers(), std::vector<long>{2180});
    }
    struct Case {
        const char* what;
        std::string file;
        const char* name;
        long message;
    };
    std::string missing = dir.file("missing.res");
    std::string existing = dir.file("existing.res");
    std::string before = typeLine(10) + "\n" + baseLine(0) + "\n" + offsetsLine({}) + "\nbody\n";
    writeFile(existing, before);
    // In both cases the sample takes its fields and record without complaint, and only close
    // refuses, with one message.
    for (const Case& c : {Case{"no such file", missing, "s", 2023},
                          Case{"a name with a line break", existing, "two\nlines", 2213}}) {
        MessageLog log;
        EXPECT_EQ(writeSample(c.file, c.name, {{"a", 1}}), -2) << c.what;
        EXPECT_EQ(log.numbers(), std::vector<long>{c.message}) << c.what;
    }
    // A refused close neither creates the missing file nor touches the existing one.
    EXPECT_FALSE(ZYRUFile::exists(missing.c_str()));
    EXPECT_EQ(readFile(existing), before);
    {
        MessageLog log;
        short rc = 0;
        ZYRDDataSample none(rc, "s", "");
        EXPECT_EQ(rc, -2);
        ZYRDDataSample unopened(rc, "s", existing.c_str());
        // This sample was never initialized, so it has no output cursor. The 0 comes without a
        // message, as the list of numbers at the end of the block shows.
        EXPECT_EQ(unopened.putRecord(), 0);
        ZYRMatrix0<char*>* cats = nullptr;
        ZYRMatrix0<double>* nums = nullptr;
        EXPECT_EQ(unopened.getTableAsMatrix(cats, nums), -2);
        EXPECT_EQ(unopened.getNumericFields(), nullptr);
        Samples s;
        EXPECT_EQ(ZYRDDataSample::loadDataSamples(missing.c_str(), s.list), -2);
        // In call order: 2024 for the empty file name, 2123 for the table without input cursor,
        // 2038 for the file that cannot be read. getNumericFields only returns null and reports
        // nothing.
        EXPECT_EQ(log.numbers(), (std::vector<long>{2024, 2123, 2038}));
    }
}

TEST(results_sample, RecordFilesGoWhenTheProcessEnds) {
    ScratchDir dir;
    ScratchDir tmp;
    std::string path = dir.file("s.res");
    writeFile(path, "");
    // The temporary files are removed at process exit, so a child process has to end before the
    // removal can be observed.
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Set in the child only, so the parent's own temporary files stay where they were.
        setenv("TMPDIR", tmp.path().c_str(), 1);
        int code = 1;
        {
            // The log's directory goes before the child ends.
            MessageLog log;
            short rc = writeSample(path, "s", {{"a", 1}});
            // The records went to one file of the kernel's own, no per-task name.
            bool one = tmp.entries().size() == 1;
            code = rc == 0 && one ? 0 : 1;
        }
        // exit runs the registered exit handlers but does not destroy the locals of this function.
        // The child's copies of dir and tmp are therefore not destructed, and the parent can still
        // look into both directories.
        std::exit(code);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // WEXITSTATUS has a meaning only if the child ended by itself and not through a signal.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_TRUE(tmp.entries().empty());
    // The result file holds its own copy of the records, so it can be read after the temporary
    // file has gone.
    Samples s;
    ASSERT_EQ(ZYRDDataSample::loadDataSamples(path.c_str(), s.list), 0);
    EXPECT_EQ(s.list.numberOfElements(), 1);
}

TEST(results_sample, FailureAfterTheAppendLeavesTheFileAsItWas) {
    MessageLog log;
    ScratchDir dir;
    std::string path = dir.file("r.res");
    // The body has no final line end on purpose: taking the file back must also remove a line end
    // that was added in front of the block.
    std::string before = typeLine(10) + "\n" + baseLine(0) + "\n" + offsetsLine({}) + "\nbody";
    writeFile(path, before);
    short rc = -1;
    ZYRDDataSample sample(rc, "s", path.c_str());
    SampleFields f;
    ASSERT_EQ(sample.initialize(&f.list), 0);
    f.set("a", 1);
    ASSERT_EQ(sample.putRecord(), 1);
    // The records cannot be read back once the block is being written.
    const char* records = ZYRUFile::registeredName(ZYRUFile::registeredCount() - 1);
    ASSERT_NE(records, nullptr);
    ASSERT_EQ(unlink(records), 0);
    EXPECT_EQ(sample.close(), -2);
    EXPECT_EQ(log.numbers(), std::vector<long>{2000});
    EXPECT_EQ(readFile(path), before);
}
