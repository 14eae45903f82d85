// The flat output cursor: open and close rules, values that do not fit,
// file splitting, and the embedded data-source section that a flat-file
// cursor of stored data reads back.
#include "kernel/input/ZYRFlatFileOutputCursor.h"

#include "kernel/fields/ZYRCategoricalField.h"
#include "kernel/fields/ZYRNumericField.h"
#include "kernel/input/ZYRFlatFileDataCursor.h"
#include "tests/kernel/input_test_support.h"

#include <gtest/gtest.h>

#include <clocale>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

namespace {

// Drives the cursor through real files in a test directory and compares their bytes, return codes
// and message numbers. The tests share one record layout, a number of width 5 and a text of width
// 3, so a line takes 9 bytes with its end. A test hands the list to initRecord, opens, then
// changes the fields through set before each record, as the cursor reads them in place. The list
// holds the addresses of this object's own members, so the object must not be copied and must live
// while records are put.
struct OutputFields {
    ZYRNumericField number{"N", 5, ZYR_FT_NUMERIC};
    ZYRCategoricalField text{"C", 3, ZYR_FT_CATEGORICAL};
    ZYRArray<ZYRField*> list{nullptr, 2};
    OutputFields() {
        number.setAlwaysValid(0);
        text.setAlwaysValid(0);
        // The order in the list is the column order: N takes columns 1 to 5, C takes 6 to 8.
        list.addAsLast(&number);
        list.addAsLast(&text);
    }
    void set(double n, const char* t) {
        number.setValue(n);
        text.setValue(t);
    }
};

// Binary mode keeps line ends as they are on disk. A file that cannot be opened gives an empty
// string.
std::string contents(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

std::unique_ptr<ZYRFlatFileOutputCursor> cursor(const ZYRTestDir& dir, const char* outPar) {
    // Stays empty: the data file name is passed in, so the constructor does not read from it.
    std::istringstream none;
    short rc = 0;
    auto c = std::make_unique<ZYRFlatFileOutputCursor>(
        rc, outPar != nullptr ? dir.path(outPar).c_str() : nullptr, none, "OUT",
        dir.path("out.dat").c_str());
    EXPECT_EQ(rc, 0);
    return c;
}

} // namespace

TEST(FlatFileOutputCursor, OpenAndCloseRules) {
    ZYRTestDir dir;
    auto c = cursor(dir, nullptr);
    ZYRArray<ZYRField*> empty(nullptr, 2);
    // Reading the last message also resets it, so this drops whatever was reported earlier.
    zyrTestLastMessage();
    EXPECT_EQ(c->initRecord(&empty), -2);
    EXPECT_EQ(zyrTestLastMessage(), 2037);
    EXPECT_EQ(c->open(1), -2);
    EXPECT_EQ(c->getState(), 3);
    OutputFields f;
    ASSERT_EQ(c->initRecord(&f.list), 0);
    ASSERT_EQ(c->open(1), 0);
    // Opening an open cursor gives 1 and a message, not a failure, and the cursor stays usable for
    // the record below.
    EXPECT_EQ(c->open(1), 1);
    EXPECT_EQ(zyrTestLastMessage(), 2105);
    f.set(1.5, "ab");
    EXPECT_EQ(c->putRecord2(), 0);
    EXPECT_EQ(c->close(), 0);
    EXPECT_EQ(c->close(), 1);
    EXPECT_EQ(zyrTestLastMessage(), 2106);
    // The close left state 3, and putRecord2 takes records only in state 0.
    EXPECT_EQ(c->putRecord2(), -2);
    EXPECT_EQ(contents(dir.path("out.dat")), "1.5  ab \n");
}

TEST(FlatFileOutputCursor, ValuesThatDoNotFitWarnOncePerCursor) {
    ZYRTestDir dir;
    auto c = cursor(dir, nullptr);
    OutputFields f;
    ASSERT_EQ(c->initRecord(&f.list), 0);
    ASSERT_EQ(c->open(3), 0);
    zyrTestLastMessage();
    // Far too large for 5 columns. The record is written all the same, with that field blank.
    f.set(1e300, "ab");
    EXPECT_EQ(c->putRecord2(), 1);
    EXPECT_EQ(zyrTestLastMessage(), 2223);
    f.set(1, "ab");
    EXPECT_EQ(c->putRecord2(), 0);
    // A text reaching the field without its width's limit.
    f.set(2, "");
    f.text.setCurrentText("abcd");
    EXPECT_EQ(c->putRecord2(), 1);
    // The second misfit still returns 1 but gives no message, as the cursor has already warned.
    EXPECT_EQ(zyrTestLastMessage(), -1);
    ASSERT_EQ(c->close(), 0);
    // What does not fit is blank; every field keeps its columns.
    EXPECT_EQ(contents(dir.path("out.dat")), "     ab \n1    ab \n2       \n");
}

TEST(FlatFileOutputCursor, LargeOutputContinuesInFurtherFiles) {
    ZYRTestDir dir;
    long saved = ZYRFlatFileOutputCursor::cvMaxFileBytes;
    // Room for two 9-byte records: after the second only 2 bytes remain, so the third goes to
    // out.dat.1. The limit is static and shared by all cursors, hence the saved value.
    ZYRFlatFileOutputCursor::cvMaxFileBytes = 20;
    auto c = cursor(dir, "out.par");
    OutputFields f;
    ASSERT_EQ(c->initRecord(&f.list), 0);
    ASSERT_EQ(c->open(3), 0);
    for (int i = 1; i <= 3; ++i) {
        f.set(i, "x");
        EXPECT_EQ(c->putRecord2(), 0);
    }
    ASSERT_EQ(c->close(), 0);
    ZYRFlatFileOutputCursor::cvMaxFileBytes = saved;
    EXPECT_EQ(contents(dir.path("out.dat")), "1    x  \n2    x  \n");
    EXPECT_EQ(contents(dir.path("out.dat.1")), "3    x  \n");
    std::string par = contents(dir.path("out.par"));
    std::string files = "2\n" + dir.path("out.dat") + "\n" + dir.path("out.dat.1") + "\n";
    // After the name and a 0 come the number of files, their names, the record length 9 and the
    // field count 2.
    EXPECT_NE(par.find("OUT\n0\n" + files + "9\n2\n"), std::string::npos) << par;
    // The first 39 columns hold the offset padded with blanks, where stol stops; it must lead to
    // the first byte of the section.
    long offset = std::stol(par.substr(0, 39));
    EXPECT_EQ(par.substr(static_cast<std::size_t>(offset), 17), "datatype UVXFILE\n");
}

TEST(FlatFileOutputCursor, EmbeddedSectionReadsBackAsStoredData) {
    ZYRTestDir dir;
    auto c = cursor(dir, nullptr);
    OutputFields f;
    ASSERT_EQ(c->initRecord(&f.list), 0);
    ASSERT_EQ(c->open(2), 0);
    f.set(2.5, "ab");
    c->putRecord2();
    f.set(-1, "xyz");
    c->putRecord2();
    ASSERT_EQ(c->close(), 0);
    std::string file = dir.file("result", "");
    {
        std::fstream out(file, std::ios::in | std::ios::out | std::ios::trunc);
        out << "RESULT-HEADER\nsample follows\n";
        ASSERT_EQ(c->writeOutParFile2(out, 1, 2, 1, 0), 0);
        // Follows the section directly, because writeOutParFile2 returns with the position at its
        // end.
        out << contents(dir.path("out.dat"));
    }
    std::string text = contents(file);
    // The records start on line 13 (from 0), 12 lines after the line base.
    EXPECT_NE(text.find("file-offset 12 "), std::string::npos) << text;
    EXPECT_NE(text.find("max-nb-records 2\ndatafiles 1\nthis file\nrecllen 9\n"), std::string::npos)
        << text;
    std::ifstream in(file);
    std::string line;
    // Skips both header lines and takes the datatype line, leaving the stream where the
    // stored-data cursor begins to read.
    std::getline(in, line);
    std::getline(in, line);
    std::getline(in, line);
    ASSERT_EQ(line, "datatype UVXFILE");
    short rc = 0;
    ZYRBuffer::cvTokenInAuxBuffer = 0;
    ZYRFlatFileDataCursor sample(rc, in, "SAMPLE", ZYR_CT_STORED, file.c_str(), 1);
    ASSERT_EQ(rc, 0);
    sample.allValuesAreValid(0);
    ASSERT_EQ(sample.open(), 0);
    std::vector<std::string> records;
    while (sample.getNextRecord()) {
        records.push_back(std::to_string(sample.findNumField("N")->getRealValue()) + "|" +
                          sample.findDiscrNonNumField("C")->getStringValue());
    }
    sample.close();
    // The blanks that filled the fields are gone again: the stored "ab " comes back as ab.
    EXPECT_EQ(records, (std::vector<std::string>{"2.500000|ab", "-1.000000|xyz"}));
}

TEST(FlatFileOutputCursor, SingleWriterWritesItsOwnFileInTheCForm) {
    ZYRTestDir dir;
    auto c = cursor(dir, nullptr);
    // Makes this cursor the lone writer, so the plain file name is expected in a parallel build
    // too.
    c->setNbTasks(1);
    c->setTaskNumber(0);
    c->setValueFlag(1);
    OutputFields f;
    ASSERT_EQ(c->initRecord(&f.list), 0);
    // Numbers of a locale with a decimal comma still come out in the C form.
    const char* saved = std::setlocale(LC_NUMERIC, nullptr);
    // Copied, because a later setlocale call may overwrite the text it returned.
    std::string before = saved != nullptr ? saved : "C";
    // Needs this locale on the machine; without it the test fails here instead of passing without
    // a decimal comma.
    ASSERT_NE(std::setlocale(LC_NUMERIC, "de_DE.UTF-8"), nullptr);
    ASSERT_EQ(c->open(1), 0);
    f.set(1.5, "ab");
    EXPECT_EQ(c->putRecord2(), 0);
    EXPECT_EQ(c->close(), 0);
    std::setlocale(LC_NUMERIC, before.c_str());
    char* first = c->getFirstDataFileName();
    EXPECT_EQ(std::string(first), dir.path("out.dat"));
    delete[] first;
    EXPECT_EQ(c->getNbTasks(), 1);
    EXPECT_EQ(c->getTaskNumber(), 0);
    EXPECT_EQ(contents(dir.path("out.dat")), "1.5  ab \n");
}
