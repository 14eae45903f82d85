// Tests of the flat-file table: the record-length probe (local, through
// zyrreclen and through the scripted job), checks and name completion, the
// data-source and output sections, the sort control file, the process
// count, and the mining-base text with the run's output description.
#include "api/data/ZYRFlatFileTable.h"

#include "api/core/ZYRIFStream.h"
#include "api/core/ZYRRecordLength.h"
#include "api/core/ZYRRemoteRecordLength.h"
#include "api/minbase/ZYRMiningBase.h"
#include "tests/support/api/ZYRMiningBaseTestDir.h"
#include "tests/support/api/ZYRRemoteJobScript.h"
#include "tests/support/api/ZYRRulesTestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <vector>

// The library's old-format name-mapping reference never warns; this test
// program puts a wrapper in its place (the program's definition comes
// before the library's) that can turn a success into a warning.
namespace {
// Stands in for a successful result of the wrapper below; 0 leaves a success as it is. It is
// global to the program, so a test that sets it has to put 0 back, or later old-format loads in
// the same run would warn too.
short gvV1Result = 0;
void zyrTestNameMappingV1Result(short rc) {
    gvV1Result = rc;
}
} // namespace

// Has to stay outside the anonymous namespace and keep the library's exact signature, since the
// linker puts it in the library's place by name and parameter types.
short ZYRLoadNameMappingV1(ZYRIFStream& in, ZYRMiningBase* base, ZYRNameMapping*& mapping,
                           ZYRException*& exc, int flag) {
    const short rc = ZYRNameMapping::loadV1(in, base, mapping, flag);
    // Hands the pending exception to the caller before the result is replaced. A warning forced
    // through gvV1Result therefore comes without an exception behind it.
    if (rc != 0)
        ZYRException::move(ZYRBase::pcvException, exc);
    // A real warning or error wins; the forced value replaces 0 alone.
    return rc == 0 ? gvV1Result : rc;
}

namespace {

// Gives each test a server platform with pipes (6) and makes the test directory the mining-base
// directory, so that a relative name such as "data/in.txt" completes to a path under root_.
class FlatFileTable : public ZYRMiningBaseTest {
protected:
    void SetUp() override {
        ZYRMiningBaseTest::SetUp();
        unsetenv("ZYR_RECLEN_LOOKAHEAD");
        ZYRBase::cvPlatform = 6;
        setenv("ZYR_RES_DIR", root_.c_str(), 1);
        // cvResDir is static and outlives a test. Emptying it keeps a directory held from an
        // earlier test from being used in place of the ZYR_RES_DIR just set.
        ZYRBase::cvResDir.clear();
    }
    // The environment and the statics belong to the process, so they are put back here even when a
    // test stopped at a failed ASSERT or left cvPlatform at another value, as SectionsAndSortFile
    // does with 3.
    void TearDown() override {
        unsetenv("ZYR_RECLEN_LOOKAHEAD");
        unsetenv("ZYR_RES_DIR");
        ZYRBase::cvResDir.clear();
        ZYRBase::cvPlatform = 0;
        ZYRMiningBaseTest::TearDown();
    }
    // Returns the full path, ready for the table and for shell commands. A name with a directory
    // part, such as "d/a.dat", needs that directory first; the tests create it before the call.
    std::string file(const std::string& name, const std::string& text) const {
        const std::string p = root_ + "/" + name;
        write(p, text);
        return p;
    }
    // The length excludes the line feed, so lines(5, 100) gives five records of 101 bytes, 505 in
    // all. The fill character cycles through c, c+1 and c+2 (x, y, z, x, y), which makes
    // neighbouring records differ and lets a sample taken from the wrong place show up.
    static std::string lines(int count, int length, char c = 'x') {
        std::string text;
        for (int i = 0; i < count; ++i)
            text += std::string(static_cast<size_t>(length), static_cast<char>(c + i % 3)) + "\n";
        return text;
    }
    // The ranges are pairs of first and last column, counted from 1 and inclusive. The caller owns
    // the result; the tests pass it straight to Fields::add.
    static ZYRFlatFileField* field(const std::string& name, ZYR_FieldType type,
                                   std::vector<long> ranges) {
        short rc = 0;
        auto* f = new ZYRFlatFileField(rc, name, type, ranges, 0);
        EXPECT_EQ(rc, 0);
        return f;
    }
    // Without ZYR_BIN_DIR the path is relative, so the tests then have to run from the directory
    // that holds build/bin.
    static std::string bin(const std::string& program) {
        const char* dir = std::getenv("ZYR_BIN_DIR");
        return std::string(dir != nullptr ? dir : "build/bin") + "/" + program;
    }
    // Returns the exit code, or -1 when the command did not end normally, for example through a
    // signal. The command goes through the shell and the tests put paths in unquoted, so root_
    // must hold no blanks or shell characters.
    static int run(const std::string& command) {
        const int status = std::system(command.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    // Owns the fields added to it and deletes them at the end of the scope. The set holds plain
    // pointers, so a Fields must not be copied, and the names within one must differ: a second
    // field of the same name would push the first out of the set undeleted.
    struct Fields {
        ZYRFlatFileFieldSet set;
        ~Fields() { zyrDeleteFields(set); }
        void add(ZYRFlatFileField* f) { set[f->getName()] = f; }
    };
};

// Puts each case to the library and to the zyrreclen program and expects the same answer, because
// a server run gets its length from the program while a local one calls the library.
TEST_F(FlatFileTable, RecordLengthProbe) {
    const std::string hundred = file("hundred", lines(5, 100));
    const std::string mixed =
        file("mixed", std::string(100, 'a') + "\n" + std::string(101, 'b') + "\n");
    // 90000 bytes is more than the default lookahead of 81920, so the probe ends without having
    // met a line feed.
    const std::string noBreak = file("nobreak", std::string(90000, 'a'));
    const std::string long600 = file("long", std::string(599, 'a') + "\n" + lines(3, 599));
    // The fixtures' line lengths as awk counts them.
    EXPECT_EQ(run("test \"$(awk '{print length($0)+1}' " + hundred + " | sort -u)\" = 101"), 0);
    // Confirms the fixture has two line lengths, 101 and 102 with the line feed, so that -1 for it
    // below really comes from unequal records.
    EXPECT_EQ(run("test \"$(awk '{print length($0)+1}' " + mixed + " | sort -u | wc -l)\" = 2"), 0);

    struct Case {
        std::string file;
        long lookahead;
        long expected;
    };
    // The last two cases differ in the lookahead alone. The first line feed of that file is byte
    // 600: 500 bytes do not reach it and give -1, while 0 selects the default and finds 600.
    const std::vector<Case> cases = {
        {hundred, 0, 101}, {mixed, 0, -1}, {noBreak, 0, -1}, {long600, 500, -1}, {long600, 0, 600},
    };
    for (const Case& c : cases) {
        long length = 0;
        std::string sample;
        EXPECT_EQ(ZYRFlatFileTable::getFileInfo(length, sample, c.file, c.lookahead, 0), 0);
        EXPECT_EQ(length, c.expected) << c.file;
        EXPECT_EQ(sample, "");
        // The program answers alike, in both forms.
        const std::string result = root_ + "/answer";
        // Every case writes to the same answer file. The ASSERT stops the test if the program
        // fails, as the file could otherwise still hold the previous case's answer.
        ASSERT_EQ(run(bin("zyrreclen") + " " + c.file + " " + result + " " +
                      std::to_string(c.lookahead) + " 0"),
                  0);
        // An undetermined length is an answer and not a failure: the program exits with 0 and
        // writes -1.
        EXPECT_EQ(read(result), std::to_string(c.expected) + "\n");
        // The short form has no place for a lookahead, so it can be compared just where the case
        // uses the default.
        if (c.lookahead == 0) {
            ASSERT_EQ(run(bin("zyrreclen") + " " + c.file + " " + result), 0);
            EXPECT_EQ(read(result), std::to_string(c.expected) + "\n");
        }
    }

    // The effective lookahead: 81920 unless the variable says otherwise.
    const std::string late = file("late", std::string(4200, 'a') + "\n");
    long length = 0;
    std::string sample;
    // A value below 1 in the variable does not count, and the default of 81920 still applies; the
    // record of 4201 bytes is found.
    setenv("ZYR_RECLEN_LOOKAHEAD", "0", 1);
    ZYRFlatFileTable::getFileInfo(length, sample, late, 0, 0);
    EXPECT_EQ(length, 4201);
    // 4096 bytes end before the line feed at byte 4201, which shows that the variable is used when
    // the argument is 0.
    setenv("ZYR_RECLEN_LOOKAHEAD", "4096", 1);
    ZYRFlatFileTable::getFileInfo(length, sample, late, 0, 0);
    EXPECT_EQ(length, -1);
    // Later calls pass 0 again and would otherwise pick up 4096; programs started by run inherit
    // the environment as well.
    unsetenv("ZYR_RECLEN_LOOKAHEAD");

    // A sample of three records, beyond a lookahead of two.
    EXPECT_EQ(ZYRFlatFileTable::getFileInfo(length, sample, hundred, 200, 3), 0);
    // The first line feed, at byte 101, lies within the 200 bytes looked at, although the second,
    // at byte 202, does not. The sample is then 3 * 101 = 303 bytes, more than the lookahead, so
    // the lookahead does not limit it.
    EXPECT_EQ(length, 101);
    EXPECT_EQ(sample, read(hundred).substr(0, 303));
    const std::string result = root_ + "/answer";
    ASSERT_EQ(run(bin("zyrreclen") + " " + hundred + " " + result + " 200 3"), 0);
    EXPECT_EQ(run("head -c 303 " + hundred + " > " + root_ + "/head303"), 0);
    // The answer file holds the length on its first line and then the sample's bytes unchanged.
    EXPECT_EQ(read(result), "101\n" + read(root_ + "/head303"));

    // A last line without a line feed is not compared.
    const std::string ragged = file("ragged", lines(2, 10) + "abc");
    ZYRFlatFileTable::getFileInfo(length, sample, ragged, 0, 0);
    // Two records of 10 characters and a line feed give 11; the three bytes after them do not turn
    // the answer into -1.
    EXPECT_EQ(length, 11);

    EXPECT_EQ(ZYRFlatFileTable::getFileInfo(length, sample, root_ + "/none", 0, 0), -2);
    EXPECT_EQ(number(), 1019);
    EXPECT_EQ(insert(), root_ + "/none");
    // A lookahead that is not a number makes the program fail instead of being read as 0, which
    // would silently mean the default.
    EXPECT_NE(run(bin("zyrreclen") + " " + hundred + " " + result + " x 3 2>/dev/null"), 0);
}

// No zyrreclen runs here: the scripted job writes a prepared answer, so the test covers the
// building of the arguments, the reading of the answer and the removal of the result file.
TEST_F(FlatFileTable, ServerProbeThroughTheJob) {
    const std::string hundred = file("hundred", lines(5, 100));
    ZYRTestJobScript script;
    script.writeResult = true;
    // Tells the script which word of the job's parameters names the result file, counted from 1.
    // The parameters are the data file, the result file, the lookahead and the sample count.
    script.resultWord = 2;
    script.resultText = "101\n" + lines(3, 100);
    zyrTestSetJobScript(script);
    long length = 0;
    std::string sample;
    ZYRException* exc = nullptr;
    EXPECT_EQ(zyrProbeRecordLength(hundred, "server", "", 200, 3, length, sample, exc), 0);
    EXPECT_EQ(length, 101);
    EXPECT_EQ(sample, lines(3, 100));
    const ZYRTestJobRecord job = zyrTestLastJob();
    EXPECT_EQ(job.program, "zyrreclen");
    EXPECT_TRUE(job.resultFileExisted);
    // Compares the last six characters alone, since the result file's name in the middle is made
    // up by the probe.
    EXPECT_EQ(job.parameters.substr(job.parameters.size() - 6), " 200 3");
    // The result file is gone.
    for (const auto& entry : std::filesystem::directory_iterator(root_))
        EXPECT_EQ(entry.path().filename().string().find("zyrreclen."), std::string::npos);

    // A job that was not started, and a name the arguments would split.
    script.state = ZYR_JobNotStarted;
    zyrTestSetJobScript(script);
    EXPECT_EQ(zyrProbeRecordLength(hundred, "server", "", 200, 3, length, sample, exc), -2);
    ZYR_ExceptionType type;
    long n = 0;
    exc->get(type, n);
    EXPECT_EQ(n, 1567);
    // The count taken before the call shows that a name with a blank is refused before any job is
    // created.
    const long before = zyrTestJobsCreated();
    EXPECT_EQ(zyrProbeRecordLength(root_ + "/a b", "server", "", 200, 3, length, sample, exc), -2);
    exc->get(type, n);
    EXPECT_EQ(n, 1019);
    EXPECT_EQ(zyrTestJobsCreated(), before);
    // The probe's exceptions pass to the caller, which has to clear them.
    ZYRException::clear(exc);
}

TEST_F(FlatFileTable, CheckParameters) {
    std::filesystem::create_directory(root_ + "/data");
    const std::string in = file("data/in.txt", lines(3, 49));
    // A relative name is completed in the caller's sequence.
    {
        std::vector<std::string> files{"data/in.txt"};
        Fields none;
        // 0 asks for the length to be found by probing; the records of 49 characters and a line
        // feed give 50.
        long length = 0;
        EXPECT_EQ(ZYRFlatFileTable::checkParameters(files, none.set, length), 0);
        EXPECT_EQ(files, std::vector<std::string>{root_ + "/data/in.txt"});
        EXPECT_EQ(length, 50);
    }
    // A command is not completed and no such file exists.
    {
        std::vector<std::string> files{"pipe:cat x"};
        Fields none;
        long length = 0;
        // Here the command is treated like any file name: it is looked for, not found, and gives
        // the warning 1221. The result is still 1, not an error.
        EXPECT_EQ(ZYRFlatFileTable::checkParameters(files, none.set, length), 1);
        EXPECT_EQ(number(), 1221);
        EXPECT_EQ(files[0], "pipe:cat x");
    }
    // The second file is missing: it is named, the first is probed.
    {
        std::vector<std::string> files{in, root_ + "/gone"};
        Fields none;
        long length = 0;
        EXPECT_EQ(ZYRFlatFileTable::checkParameters(files, none.set, length), 1);
        EXPECT_EQ(insert(), root_ + "/gone");
        EXPECT_EQ(length, 50);
    }
    // Columns against the record length.
    struct Case {
        std::vector<long> ranges;
        short result;
    };
    // The last column may equal the record length but not pass it: 41 to 50 fits in 50, 41 to 51
    // does not and is refused with the field's name.
    for (const Case& c : std::vector<Case>{{{41, 50}, 0}, {{41, 51}, -1}}) {
        std::vector<std::string> files{in};
        Fields f;
        f.add(field("F", 4, c.ranges));
        long length = 50;
        EXPECT_EQ(ZYRFlatFileTable::checkParameters(files, f.set, length), c.result);
        if (c.result != 0) {
            EXPECT_EQ(number(), 1263);
            EXPECT_EQ(insert(), "F");
        }
    }
    // No files.
    {
        std::vector<std::string> files;
        Fields none;
        long length = 0;
        EXPECT_EQ(ZYRFlatFileTable::checkParameters(files, none.set, length), -2);
        EXPECT_EQ(number(), 1222);
        Fields f;
        f.add(field("F", 4, {1, 2}));
        // With a field in the set the same empty file list gives another answer, -1 with 1241
        // instead of -2 with 1222.
        EXPECT_EQ(ZYRFlatFileTable::checkParameters(files, f.set, length), -1);
        EXPECT_EQ(number(), 1241);
        EXPECT_EQ(insert(), "0");
    }
    // A line break never reaches a file, and the table stays as it was.
    {
        std::vector<std::string> files{in};
        Fields none;
        short rc = 0;
        ZYRFlatFileTable table(rc, files, 0, none.set);
        EXPECT_EQ(rc, 0);
        std::vector<std::string> bad{in + "\nX"};
        // A refused update differs from a refused construction: the update leaves the earlier
        // files in place, while the constructor below ends with state -1 and no files.
        EXPECT_EQ(table.update(bad, 0, none.set), -1);
        EXPECT_EQ(number(), 1017);
        EXPECT_EQ(table.getDataFiles(), files);
        ZYRFlatFileTable refused(rc, bad, 0, none.set);
        EXPECT_EQ(rc, -1);
        EXPECT_EQ(refused.getState(), -1);
        EXPECT_TRUE(refused.getDataFiles().empty());
        std::set<std::string> names;
        EXPECT_EQ(refused.getFieldNames(names), -2);
        // 1220 is the number the class passes to its base template, reported when a table without
        // data is asked for its fields.
        EXPECT_EQ(number(), 1220);
    }
    // The file-names-only form warns for each missing name.
    {
        std::vector<std::string> files{"data/in.txt", "gone1", "gone2"};
        short rc = 0;
        ZYRFlatFileTable table(rc, files);
        EXPECT_EQ(rc, 1);
        EXPECT_EQ(number(), 1221);
        // Both gone1 and gone2 warn, and the later warning is the one left to read. The insert
        // also shows the completed name.
        EXPECT_EQ(insert(), root_ + "/gone2");
        EXPECT_EQ(table.getDataFiles()[0], root_ + "/data/in.txt");
        // This constructor does not probe, so the length stays 0 although the first file exists.
        EXPECT_EQ(table.getRecordLength(), 0);
    }
}

TEST_F(FlatFileTable, SectionsAndSortFile) {
    const std::string a = file("a.dat", lines(2, 12));
    const std::string b = file("b.dat", lines(2, 12));
    Fields f;
    // SEX is added before AGE, yet the sections below list AGE first: fields are written in the
    // order of their names, not of their adding.
    f.add(field("SEX", 0, {13, 13}));
    f.add(field("AGE", 4, {10, 12}));
    std::vector<std::string> local{a, b};
    short rc = 0;
    ZYRFlatFileTable t(rc, local, 13, f.set);
    ASSERT_EQ(rc, 0);
    ZYRException* exc = nullptr;
    // The sections are written from the copy, which also checks that copying carries over files,
    // record length and fields.
    ZYRFlatFileTable copy(t);
    std::ostringstream section;
    // An empty set of field names selects every field, and without sorts no sort control file is
    // written, so its name may be empty.
    EXPECT_EQ(copy.writeStaticTableParameters(section, {}, {}, {}, "", 1, 0, exc), 0);
    const std::string fieldsText = "datafields 2\nAGE\nnum single 1 10 12 nb-buckets 10 "
                                   "lowest-highest-limits -2 2 width-unit nice-stand-dev \n"
                                   "SEX\ncat single 1 13 13 \n";
    EXPECT_EQ(section.str(),
              "datatype UVXFILE\ndatafiles 2\n" + a + "\n" + b + "\nreclen 13\n" + fieldsText);

    // Sorted input: the sort control file, and the data lines name the copies.
    const std::string sortFile = root_ + "/sort.par";
    std::ostringstream sorted;
    // Naming AGE limits the section to that field, hence "datafields 1" below.
    EXPECT_EQ(copy.writeStaticTableParameters(sorted, {"AGE"}, {}, {ZYRSortSpec("AGE", 0)},
                                              sortFile, 1, 0, exc),
              0);
    // The first line is the number of files. Each further line holds the input, its sorted copy,
    // the number of column ranges and then their bounds: one range, 10 to 12.
    EXPECT_EQ(read(sortFile),
              "2\n" + a + " " + a + ".SORT 1 10 12\n" + b + " " + b + ".SORT 1 10 12\n");
    EXPECT_EQ(sorted.str(), "datatype UVXFILE\ndatafiles 2\n" + a + ".SORT\n" + b +
                                ".SORT\nreclen 13\ndatafields 1\nAGE\nnum single 1 10 12 "
                                "nb-buckets 10 lowest-highest-limits -2 2 width-unit "
                                "nice-stand-dev \n");
    // Sorting by a field the table does not have is an error, and the exception it leaves has to
    // be cleared before exc is used again.
    EXPECT_EQ(copy.writeStaticTableParameters(sorted, {}, {}, {ZYRSortSpec("NONE", 1)}, sortFile, 1,
                                              0, exc),
              -2);
    ZYRException::clear(exc);

    // Key values of several fields and ranges.
    Fields g;
    g.add(field("K1", 4, {1, 4}));
    g.add(field("K2", 4, {10, 12, 20, 22}));
    std::vector<std::string> one{a};
    ZYRFlatFileTable keys(rc, one, 0, {});
    ASSERT_EQ(rc, 0);
    std::vector<std::string> oneFile{a};
    // A given length is taken without comparing it with the file, whose records have 13 bytes. It
    // has to be 22 here because K2 reaches column 22.
    ASSERT_EQ(keys.update(oneFile, 22, g.set), 0);
    EXPECT_EQ(keys.writeSortParamFile({ZYRSortSpec("K1", 1), ZYRSortSpec("K2", 1)}, sortFile, exc),
              0);
    // The count covers the ranges of all keys together, in the order of the sorts: one of K1 and
    // two of K2 make 3.
    EXPECT_EQ(read(sortFile), "1\n" + a + " " + a + ".SORT 3 1 4 10 12 20 22\n");
    EXPECT_EQ(keys.writeSortParamFile({}, "", exc), 0);

    // Sorted-copy names on platform 2.
    ZYRBase::cvPlatform = 2;
    // On platform 2 a quoted name gets its suffix inside the quotes and before the member in
    // parentheses; on platform 6 the suffix simply follows the whole name.
    EXPECT_EQ(ZYRFlatFileTable::sortFileName("'A.B(M)'"), "'A.B.SORT(M)'");
    EXPECT_EQ(ZYRFlatFileTable::sortFileName("'A.B'"), "'A.B.SORT'");
    ZYRBase::cvPlatform = 6;
    EXPECT_EQ(ZYRFlatFileTable::sortFileName("'A.B'"), "'A.B'.SORT");

    // A command as first file: a pipe section where pipes exist.
    std::istringstream pipeText("1\npipe:gzip -dc f.gz\n41\n0\n");
    ZYRFlatFileTable* pipe = nullptr;
    ASSERT_EQ(ZYRFlatFileTable::load(pipeText, nullptr, pipe, 0), 0);
    std::ostringstream pipeSection;
    EXPECT_EQ(pipe->writeStaticTableParameters(pipeSection, {}, {}, {}, "", 1, 0, exc), 0);
    // The prefix "pipe:" is dropped, and the command line takes the place of the file count and
    // names.
    EXPECT_EQ(pipeSection.str(), "datatype PIPE\ncommand gzip -dc f.gz\nreclen 41\ndatafields 0\n");
    // Platform 3 is not among those with pipes (1, 4, 6 and 8), so the same table is now refused
    // with 1237.
    ZYRBase::cvPlatform = 3;
    std::ostringstream refused;
    EXPECT_EQ(pipe->writeStaticTableParameters(refused, {}, {}, {}, "", 1, 0, exc), -1);
    EXPECT_EQ(number(), 1237);
    delete pipe;

    // The output lines.
    std::ostringstream output;
    EXPECT_EQ(copy.writeOutputParameters(output, "/r/out.par", exc), 0);
    // The table has two data files, but a run writes to one output, so the first name alone
    // appears.
    EXPECT_EQ(output.str(), "datatype UVXFILE\noutput-parameter-file /r/out.par\n" + a + "\n");
}

TEST_F(FlatFileTable, GoldenSectionOfTwoFiles) {
    std::istringstream text("2\n/d/a.dat\n/d/b.dat\n13\n2\n"
                            "SEX\n0 0 1 10 0 4 12 -2 2 0\n0\n2\nM\nF\n0\n2 13 13\n"
                            "AGE\n4 0 1 10 0 4 12 -2 2 0\n0\n0\n0\n2 10 12\n");
    ZYRFlatFileTable* table = nullptr;
    // Loading does not look for the files: /d/a.dat and /d/b.dat are mere names here, and no
    // warning results.
    ASSERT_EQ(ZYRFlatFileTable::load(text, nullptr, table, 0), 0);
    std::ostringstream section;
    ZYRException* exc = nullptr;
    EXPECT_EQ(table->writeStaticTableParameters(section, {}, {}, {}, "", 1, 0, exc), 0);
    // ZYR_SOURCE_DIR must be set when this runs, because the expected section is read from the
    // source tree.
    EXPECT_EQ(section.str(), read(std::string(std::getenv("ZYR_SOURCE_DIR")) +
                                  "/tests/data/flatfile_section.expected"));
    delete table;

    // Sorting by a field with the range 3 to 8.
    std::istringstream sortText("2\n/d/a.dat\n/d/b.dat\n13\n1\n"
                                "X\n0 0 1 10 0 4 12 -2 2 0\n0\n0\n0\n2 3 8\n");
    ASSERT_EQ(ZYRFlatFileTable::load(sortText, nullptr, table, 0), 0);
    const std::string sortFile = root_ + "/sort.par";
    EXPECT_EQ(table->writeSortParamFile({ZYRSortSpec("X", 1)}, sortFile, exc), 0);
    // The field is categorical (type 0), yet its columns serve as a sort key just like those of a
    // numeric one.
    EXPECT_EQ(read(sortFile), "2\n/d/a.dat /d/a.dat.SORT 1 3 8\n/d/b.dat /d/b.dat.SORT 1 3 8\n");
    delete table;
}

TEST_F(FlatFileTable, PartitionsAndProcessCount) {
    const std::string dir = root_ + "/d";
    std::filesystem::create_directory(dir);
    const std::string a = file("d/a.dat", "x\n");
    for (int i = 0; i < 4; ++i)
        write(a + ".I" + std::to_string(i), "x\n");
    const std::string r = root_ + "/r";
    EXPECT_EQ(run(bin("zyrfileparts") + " " + a + " " + r + " 0"), 0);
    // The four partitions are a.dat.I0 to a.dat.I3; the data file itself is not counted.
    EXPECT_EQ(read(r), "4\n");
    EXPECT_EQ(run(bin("zyrfileparts") + " " + a + " " + root_ + "/missing/r 0 2>/dev/null"), 1);
    std::filesystem::remove(a + ".I2");
    EXPECT_EQ(run(bin("zyrfileparts") + " " + a + " " + r + " 0"), 0);
    // Partitions count from I0 up to the first gap. With I2 gone the answer is 2, although I3
    // still exists.
    EXPECT_EQ(read(r), "2\n");

    // The count of each file through the (scripted) job, the smallest wins.
    std::vector<std::string> files{a, file("d/b.dat", "x\n")};
    short rc = 0;
    ZYRFlatFileTable table(rc, files, 0, {});
    ASSERT_EQ(rc, 0);
    struct Case {
        std::string answer;
        int exitCode;
        short result;
        long message;
    };
    // The second case has a good number in the answer but exit code 3, so the exit code decides.
    // The third has text that is no number. The last two are readable counts too small for a
    // parallel run, each with its own message.
    for (const Case& c : std::vector<Case>{{"4\n", 0, 0, 0},
                                           {"3\n", 3, -2, 1256},
                                           {"x\n", 0, -2, 1256},
                                           {"1\n", 0, -2, 1225},
                                           {"0\n", 0, -2, 1226}}) {
        ZYRTestJobScript script;
        script.writeResult = true;
        script.resultWord = 2;
        script.resultText = c.answer;
        script.exitCode = c.exitCode;
        zyrTestSetJobScript(script);
        // Removes the message of the previous case; the successful case expects number() to be 0.
        ZYRException::clear(ZYRBase::pcvException);
        long processes = 0;
        ZYR_KernelType kernel = 0;
        EXPECT_EQ(table.determineNbProcesses(r, processes, kernel), c.result) << c.answer;
        EXPECT_EQ(number(), c.message) << c.answer;
        if (c.result == 0) {
            EXPECT_EQ(processes, 4);
            EXPECT_EQ(kernel, 1);
            EXPECT_EQ(zyrTestLastJob().program, "zyrfileparts");
            // The last job was for the second file, so each file gets a job of its own, in the
            // order of the list.
            EXPECT_EQ(zyrTestLastJob().parameters, files[1] + " " + r + " 0");
        } else if (c.message != 1225) {
            // Both files would get the same bad answer, so the first one's name shows that the
            // failure at it is what gets reported.
            EXPECT_EQ(insert(), a);
        }
    }
    ZYRFlatFileTable empty;
    long processes = 0;
    ZYR_KernelType kernel = 0;
    EXPECT_EQ(empty.determineNbProcesses(r, processes, kernel), -2);
    EXPECT_EQ(number(), 1222);
    std::vector<std::string> spaced{root_ + "/a b"};
    ZYRFlatFileTable blank(rc, spaced);
    const long before = zyrTestJobsCreated();
    EXPECT_EQ(blank.determineNbProcesses(r, processes, kernel), -2);
    EXPECT_EQ(number(), 1256);
    // As in the record-length probe, a name with a blank would split the job's arguments and is
    // refused before a job is created.
    EXPECT_EQ(zyrTestJobsCreated(), before);
}

TEST_F(FlatFileTable, ListingsAndAccess) {
    const std::string a = file("a.dat", "x\n");
    std::filesystem::create_directory(root_ + "/sub");
    std::set<std::string> dirs, files;
    EXPECT_EQ(ZYRFlatFileTable::listDir(root_, dirs, files), 0);
    EXPECT_EQ(files.count("a.dat"), 1u);
    EXPECT_EQ(dirs.count("sub"), 1u);
    EXPECT_EQ(ZYRFlatFileTable::listDir(a, dirs, files), -2);
    EXPECT_EQ(number(), 1021);
    EXPECT_EQ(insert(), a);
    std::set<std::string> dirs2, files2;
    // The second form takes the path as its parts. The root "/" is left out, and the equal
    // listings show that the parts are put together as an absolute path.
    std::vector<std::string> parts;
    for (const auto& part : std::filesystem::path(root_))
        if (part != "/")
            parts.push_back(part.string());
    EXPECT_EQ(ZYRFlatFileTable::listDir(parts, dirs2, files2), 0);
    EXPECT_EQ(files2, files);

    // get hands out copies and removes (does not delete) the caller's.
    Fields f;
    f.add(field("F", 0, {1, 1}));
    std::vector<std::string> names{a};
    short rc = 0;
    ZYRFlatFileTable table(rc, names, 0, f.set);
    ASSERT_EQ(rc, 0);
    // This field lives on the stack, so get would break the program if it deleted what it finds in
    // the caller's set.
    ZYRFlatFileField mine;
    ZYRFlatFileFieldSet out{{"MINE", &mine}};
    std::vector<std::string> got;
    long length = 0;
    EXPECT_EQ(table.get(got, length, out), 0);
    EXPECT_EQ(out.size(), 1u);
    ASSERT_EQ(out.count("F"), 1u);
    // Different pointers mean the caller owns the copies, and deleting them below leaves the
    // table's own fields intact.
    EXPECT_NE(out["F"], table.getField("F"));
    EXPECT_EQ(length, 2);
    zyrDeleteFields(out);
    std::set<std::string> fieldNames{"Z"};
    EXPECT_EQ(table.getFieldNames(fieldNames), 0);
    // Names are added to the set passed in: "Z" is still there beside "F".
    EXPECT_EQ(fieldNames, (std::set<std::string>{"F", "Z"}));

    std::vector<std::string> other{file("b.dat", "y\n"), a};
    ZYRFlatFileTable t2(rc, other, 0, {});
    // One common file is enough, whatever its position: a.dat is the first file of one table and
    // the second of the other.
    EXPECT_EQ(table.referencesSameSource(t2), 1);
    std::vector<std::string> third{root_ + "/b.dat"};
    ZYRFlatFileTable t3(rc, third, 0, {});
    EXPECT_EQ(table.referencesSameSource(t3), 0);
}

TEST_F(FlatFileTable, MiningBaseTextAndOutputDescription) {
    const std::string text = "0\n2\n/d/a.dat\n/d/b.dat\n13\n1\n"
                             "AGE\n4 0 1 10 0 4 12 -2 2 0\n0\n0\n0\n2 10 12\n";
    std::istringstream in(text.substr(2) + "sentinel\n");
    ZYRFlatFileTable* table = nullptr;
    ASSERT_EQ(ZYRFlatFileTable::load(in, nullptr, table, 0), 0);
    std::string rest;
    // Reading the line after the table shows that load took its own lines and no more, which
    // whatever follows it in a mining base depends on.
    std::getline(in, rest);
    EXPECT_EQ(rest, "sentinel");
    std::ostringstream out;
    EXPECT_EQ(table->save(out, nullptr), 0);
    // The saved text begins with the kind line "0", which load expects to have been read already;
    // that is why substr(2) took it off above.
    EXPECT_EQ(out.str(), text);
    delete table;

    // A broken field ends the reading and leaves no table.
    std::istringstream broken("1\n/d/a.dat\n13\n1\nAGE\n4 0 1 10 0 4 12 -2 2 0\n0\n0\n0\n2 4 3\n");
    EXPECT_EQ(ZYRFlatFileTable::load(broken, nullptr, table, 0), -1);
    // The range 4 to 3 runs backwards and is refused. The pointer still held the table deleted
    // above, so load itself has to set it to null.
    EXPECT_EQ(table, nullptr);

    // The kernel's description of a run's flat-file output: after its first
    // line, the name and the kind line are the settings base's.
    std::ifstream description(std::string(std::getenv("ZYR_SOURCE_DIR")) +
                              "/tests/kernel/input/output.par.expected");
    std::string line;
    std::getline(description, line);
    std::getline(description, line);
    EXPECT_EQ(line, "OUT");
    std::getline(description, line);
    EXPECT_EQ(line, "0");
    short rc = 0;
    ZYRMiningBase* base = nullptr;
    ASSERT_EQ(ZYRMiningBase::createObject("B", base), 0);
    ASSERT_EQ(ZYRFlatFileTable::load(description, base, table, 1), 0);
    // The name stays relative: load takes names as written, unlike checkParameters, which
    // completes them.
    EXPECT_EQ(table->getDataFiles(), std::vector<std::string>{"out.dat"});
    EXPECT_EQ(table->getRecordLength(), 9);
    ASSERT_EQ(table->getFields().size(), 2u);
    const ZYRFlatFileField* num = table->getFields().at("NUM");
    const ZYRFlatFileField* cat = table->getFields().at("CAT");
    EXPECT_EQ(num->getRanges(), (std::vector<long>{1, 5}));
    EXPECT_EQ(num->getFieldType(), 4);
    EXPECT_EQ(cat->getRanges(), (std::vector<long>{6, 8}));
    EXPECT_EQ(cat->getFieldType(), 0);
    std::getline(description, line);
    // The reading stopped right after the fields, so the next section of the description starts at
    // its first line.
    EXPECT_EQ(line, "datatype UVXFILE");
    // The table goes before the base, as its fields may refer to name mappings that the base owns.
    delete table;
    delete base;
    (void)rc;
}

TEST_F(FlatFileTable, OldTextReadsEveryFieldAfterAWarning) {
    // The first field's name-mapping reference warns; the second field is
    // read all the same, and the text stays in step.
    ZYRMiningBase* base = nullptr;
    ASSERT_EQ(ZYRMiningBase::createObject("B", base), 0);
    auto* nm = zyrTestNameMapping(base, "NM", root_);
    const std::string path = root_ + "/old.txt";
    // Field A names the mapping NM (count 1, then the name), field B has none (0). The last line
    // of each field gives the number of bounds and then the bounds, so "2 1 4" is one range,
    // columns 1 to 4.
    write(path, "1\n/d/a.dat\n13\n2\n"
                "A\n0 0 1 10 0 0\n1\nNM\n2 1 4\n"
                "B\n4 0 1 0 0 0\n0\n2 5 6\n"
                "sentinel\n");
    zyrTestNameMappingV1Result(1);
    ZYRException* exc = nullptr;
    ZYRIFStream in(path, "", exc);
    ASSERT_EQ(exc, nullptr);
    ZYRFlatFileTable* table = nullptr;
    EXPECT_EQ(ZYRFlatFileTable::loadV1(in, base, table, exc, 0), 1);
    // Put back before the assertions: a failed ASSERT leaves the test at once and would carry the
    // forced warning into later tests.
    zyrTestNameMappingV1Result(0);
    ASSERT_NE(table, nullptr);
    ASSERT_EQ(table->getFields().size(), 2u);
    ZYRNameMapping* used = nullptr;
    table->getFields().at("A")->getNameMapping(used);
    // The field refers to the base's own mapping object and not to a copy, so the base has to
    // outlive the table.
    EXPECT_EQ(used, nm);
    double count = 0, width = 0;
    table->getFields().at("B")->getBucketVars(count, width);
    // The text has 0 where A has its bucket count of 10; in this old format 0 yields the default
    // of 10.
    EXPECT_EQ(count, 10.0);
    EXPECT_EQ(table->getFields().at("B")->getRanges(), (std::vector<long>{5, 6}));
    std::string rest;
    std::getline(in, rest);
    EXPECT_EQ(rest, "sentinel");
    delete table;
    delete base;
}

} // namespace
