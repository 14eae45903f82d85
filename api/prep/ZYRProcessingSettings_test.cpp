// The data-preparation settings base and its first two members in local
// mode: the parameter file and the call, the checks, the mining-base text
// with its export and import entries, and the family's operations.
#include "api/core/ZYRBase.h"
#include "api/core/ZYRException.h"
#include "api/core/ZYRMessageCatalogue.h"
#include "api/core/ZYRUseRel.h"
#include "api/data/ZYRData.h"
#include "api/data/ZYRDataField.h"
#include "api/data/ZYRDataTable.h"
#include "api/data/ZYRFlatFileTable.h"
#include "api/data/ZYRVantraTable.h"
#include "api/minbase/ZYRMiningBase.h"
#include "api/prep/ZYRDiscardRecordsWithMissingValues.h"
#include "api/prep/ZYRGetRandomSample.h"
#include "api/prep/ZYRPairStructs.h"
#include "api/prep/ZYRProcessingTestSupport.h"
#include "kernel/base/ZYRUNLS.h"
#include "tests/support/api/ZYRMiningObjectsTestSupport.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

using namespace zyrprep_test;
using DRN = ZYRDiscardRecordsWithMissingValues;
using GRS = ZYRGetRandomSample;
using Fields = std::vector<std::string>;

// What a settings object keeps in its protected fields, set from a test.
struct Access : DRN {
    // The field is protected, so its address may only be formed through a class derived from its
    // owner. The pointer still has the type of the class that declares the field, so it can be
    // applied to a plain DRN object, and Access itself is never created.
    static constexpr auto outermostSequence = &Access::ivOutermostSequence;
};

// Gives the nine permission bits, or -1 when the file cannot be examined. A file that does not
// exist therefore cannot pass a comparison with 0600.
int mode(const std::string& path) {
    struct stat s;
    return ::stat(path.c_str(), &s) == 0 ? static_cast<int>(s.st_mode & 0777) : -1;
}

// The arguments of constructor form 4, changed by a test.
struct Args {
    // The defaults form a valid object: the input and the output share a schema but differ in
    // name, and the output type and option are 0. A test changes only the value it is about.
    std::string name = "Drop nulls";
    std::string server = "ZYRDB";
    std::string database;
    std::string tableSpace;
    std::string inputSchema = "ZYRTEST";
    std::string inputName = "AIRQ";
    ZYR_OutputType outputType = 0;
    std::string outputSchema = "ZYRTEST";
    std::string outputName = "AIRQ_DRN";
    ZYR_OutputOption outputOption = 0;
    std::string comment;
};

// Gives each test its own directories and a mining base, and offers helpers that create settings
// objects, run prepareRun and describe the expected header. ProcessingFixture supplies base_ and
// the directory t_ and calls the hooks overridden here. User, password, platform and binary
// directory are static or process-wide, so TearDown must put them back; otherwise one test would
// decide the connection lines of the next.
class ProcessingSettings : public ProcessingFixture {
protected:
    ProcessingSettings() : ProcessingFixture("zyrproc") {}
    // Each test has its own binary directory, with the built catalogue in
    // it, and no database user or password.
    void setUpEnvironment() override {
        bin_ = t_ + "/bin";
        fs::create_directories(bin_);
        // The source of the link comes from ZYR_BIN_DIR, so the variable must be set, and this
        // line must run before the variable is pointed at the new directory. In the other order
        // the link would name itself.
        fs::create_symlink(std::string(std::getenv("ZYR_BIN_DIR")) + "/zyr.cat", bin_ + "/zyr.cat");
        ::setenv("ZYR_BIN_DIR", bin_.c_str(), 1);
        // The static copy outlives a test. Emptied here, it cannot keep the directory of an
        // earlier test.
        ZYRBase::cvBinDir.clear();
        ZYRBase::setVantraUserId("");
        ZYRBase::setVantraPassword("");
    }
    void registerMembers() override {
        // The loaders of both members are needed as soon as a base is read back from its text, as
        // MiningBaseText and ExportAndImport do.
        DRN::registerLoaders();
        GRS::registerLoaders();
    }
    void SetUp() override {
        ProcessingFixture::SetUp();
        // A fatal assertion in the base SetUp only leaves that function. Without this check the
        // next line would use base_ even though the setup had failed.
        if (HasFatalFailure())
            return;
        ASSERT_EQ(base_->save(), 0);
        // Starts the test with no exception in the session, so a number read later comes from the
        // test's own calls.
        ZYRException::clear(ZYRBase::pcvException);
    }
    void TearDown() override {
        // The base fixture is taken down first, while the binary directory and the platform still
        // have the values the test ran with.
        ProcessingFixture::TearDown();
        ZYRBase::setVantraUserId("");
        ZYRBase::setVantraPassword("");
        ZYRBase::setVantraServerUserPairs({});
        ZYRBase::cvPlatform = 0;
        ::setenv("ZYR_BIN_DIR", std::getenv("ZYR_BUILD_DIR"), 1);
        // The variable again names the build directory, from which the next setUpEnvironment takes
        // the catalogue for its link. ZYR_BUILD_DIR must therefore be set as well.
        ZYRBase::cvBinDir.clear();
    }

    DRN* drn(const Args& a = Args(), const Fields& fields = {"Ozone", "Solar.R"},
             short expect = 0) {
        // Stays null when the object is refused, and callers test for that. With the warning
        // result 1 the object exists all the same, so expect and the pointer are checked
        // separately.
        DRN* out = nullptr;
        EXPECT_EQ(DRN::createObject(a.name, base_, a.server, a.database, a.tableSpace,
                                    a.inputSchema, a.inputName, a.outputType, a.outputSchema,
                                    a.outputName, a.outputOption, a.comment, fields, out),
                  expect);
        return out;
    }
    GRS* grs(long size, Args a = Args()) {
        // The name is replaced, because a base refuses a name that is taken and several tests keep
        // a "Drop nulls" beside the sample. The return code is not checked here, since sizes that
        // must be refused also come through this helper; the callers look at the pointer.
        a.name = "Sample";
        GRS* out = nullptr;
        GRS::createObject(a.name, base_, a.server, a.database, a.tableSpace, a.inputSchema,
                          a.inputName, a.outputType, a.outputSchema, a.outputName, a.outputOption,
                          a.comment, size, out);
        return out;
    }
    std::string res(const std::string& file) const { return t_ + "/zyrres/" + file; }

    // Runs prepareRun and returns the parameter file's lines.
    std::vector<std::string> prepare(ZYRProcessingSettings& s, std::string* call = nullptr,
                                     const std::string& lst = "", const std::string& sts = "") {
        // The run is only prepared, not started. The file is then found through getParameterFile,
        // so the helper does not depend on the number that the result received.
        std::string kernelCall, copyCall;
        ZYROutputInfoSet infos;
        EXPECT_EQ(s.prepareRun(kernelCall, copyCall, infos, 0, 0, {}, lst, sts, "", 0), 0);
        if (call != nullptr)
            *call = kernelCall;
        std::string file;
        s.getParameterFile(file);
        return lines(read(file));
    }
    // The kernel header of a settings object's run, 11 lines.
    std::vector<std::string> header(const std::string& name, const std::string& algorithm, int cls,
                                    const std::string& lst = "") const {
        return {"Version   6.0",
                "TB-Version  6.1.0",
                "settings-name",
                name,
                "algorithm " + algorithm,
                "message-file " + res("res1.err"),
                "last-message-file " + (lst.empty() ? res("res1.lst") : lst),
                "trace-file " + res("res1.trc"),
                "trace-level 0",
                "status-file " + res("res1.sts"),
                "mining-class-type " + std::to_string(cls)};
    }

    // A data object over a database table that is not read from the
    // catalog.
    ZYRData* tableData(const std::string& name, const std::string& database,
                       const std::string& schema, const std::string& table,
                       ZYR_DataUseMode use = 0) {
        short rc = 0;
        // The field set is empty, so the table is described by its names alone and no database has
        // to be reached.
        ZYRVantraTable vt(rc, database, schema, table, ZYRDataFieldSet{});
        EXPECT_GE(rc, 0);
        ZYRDataTable dt(rc, &vt, {});
        ZYRData* data = nullptr;
        EXPECT_EQ(ZYRData::createObject(name, base_, dt, use, data), 0);
        return data;
    }
    ZYRData* flatData() {
        // The file must exist with some content before the table object is built on it. The
        // settings under test are expected to refuse such data, whatever is in the file.
        write(t_ + "/d.dat", "1\n");
        std::vector<std::string> files{t_ + "/d.dat"};
        short rc = 0;
        ZYRFlatFileTable ft(rc, files);
        ZYRDataTable dt(rc, &ft, {});
        ZYRData* data = nullptr;
        EXPECT_EQ(ZYRData::createObject("FLAT", base_, dt, 0, data), 0);
        return data;
    }

    std::string bin_;
};

TEST_F(ProcessingSettings, ParameterFileAndCall) {
    ::umask(022);
    // With the umask set to 022 just before, a file created with ordinary permissions would show
    // 0644. The 0600 expected below can then only come from the code under test.
    DRN* s = drn();
    ASSERT_NE(s, nullptr);
    // copy starts with a text, so that the empty string expected below shows that prepareRun sets
    // it.
    std::string call, copy = "x";
    ZYROutputInfoSet infos;
    ASSERT_EQ(s->prepareRun(call, copy, infos, 0, 0, {}, "", "", "", 0), 0);
    EXPECT_EQ(call, "zyrprepfn -f DRN -p " + res("res1.par"));
    EXPECT_EQ(copy, "");
    // After the 11 header lines come the common part and the member's part. The "1" is the
    // connection count, with only the server behind it. After the output name stand "4", the
    // output option 0 and the comment length 0, then three empty lines for the table space, the
    // database and the closing line. The last three lines are the member's: the number of fields
    // and their names.
    std::vector<std::string> expected = header("Drop nulls", "DiscardRecordsWithMissingValues", 21);
    for (const char* l : {"BBB2ABB4AFAFB3", "Version 0.3", "1", "ZYRDB",
                          "DiscardRecordsWithMissingValues", "ZYRTEST", "AIRQ", "0", "ZYRTEST",
                          "AIRQ_DRN", "4", "0", "0", "", "", "", "2", "Ozone", "Solar.R"})
        expected.push_back(l);
    EXPECT_EQ(lines(read(res("res1.par"))), expected);
    EXPECT_EQ(read(res("res1.par")).back(), '\n');
    EXPECT_EQ(mode(res("res1.par")), 0600);
    // Exactly one output is registered. Its key joins server, schema and table, each in quotes.
    ASSERT_EQ(infos.size(), 1u);
    EXPECT_EQ(infos.begin()->ivKey, "D\"ZYRDB\"+\"ZYRTEST\"+\"AIRQ_DRN\"");
    EXPECT_EQ(infos.begin()->ivName, "");
}

TEST_F(ProcessingSettings, CommonPartVariants) {
    // setup may change the arguments or the session's user data. connection, tableSpaceLine and
    // remark are the parts of the file that vary; the loop puts the fixed lines around them.
    struct Row {
        const char* what;
        std::function<void(Args&)> setup;
        std::vector<std::string> connection; // the lines from the count on
        std::string tableSpaceLine;
        std::vector<std::string> remark;
    };
    // 254 bytes is the longest comment that is stored uncut, so this row must go through without a
    // warning.
    const std::string long254(254, 'c');
    const std::vector<Row> rows = {
        {"registered user with password",
         [](Args&) {
             ZYRBase::addVantraServerUser(ZYRVantraServerUserPair("ZYRDB", "ZYRTEST", "s3cret"));
         },
         {"3", "ZYRDB", "ZYRTEST", "<password>"},
         "",
         {"0"}},
        {"user without password",
         [](Args&) { ZYRBase::setVantraUserId("U1"); },
         {"2", "ZYRDB", "U1"},
         "",
         {"0"}},
        {"password without user",
         [](Args&) { ZYRBase::setVantraPassword("pw"); },
         {"1", "ZYRDB"},
         "",
         {"0"}},
        {"view output",
         [](Args& a) {
             a.outputType = 1;
             a.tableSpace = "TS1";
         },
         {"1", "ZYRDB"},
         "",
         {"0"}},
        {"table space on a table",
         [](Args& a) { a.tableSpace = "TS1"; },
         {"1", "ZYRDB"},
         "TS1",
         {"0"}},
        {"quote in the comment",
         [](Args& a) { a.comment = "a'b"; },
         {"1", "ZYRDB"},
         "",
         {"3", "a'b"}},
        {"254-byte comment",
         [&](Args& a) { a.comment = long254; },
         {"1", "ZYRDB"},
         "",
         {"254", long254}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        Args a;
        // Runs before the object is created, because the rows differ in whether they change the
        // arguments or the static user data.
        row.setup(a);
        DRN* s = drn(a);
        ASSERT_NE(s, nullptr);
        const std::vector<std::string> file = prepare(*s);
        std::vector<std::string> expected = {"BBB2ABB4AFAFB3", "Version 0.3"};
        for (const std::string& l : row.connection)
            expected.push_back(l);
        for (const char* l : {"DiscardRecordsWithMissingValues", "ZYRTEST", "AIRQ"})
            expected.push_back(l);
        expected.push_back(std::to_string(a.outputType));
        for (const char* l : {"ZYRTEST", "AIRQ_DRN", "4", "0"})
            expected.push_back(l);
        for (const std::string& l : row.remark)
            expected.push_back(l);
        for (const std::string& l : {row.tableSpaceLine, std::string(), std::string()})
            expected.push_back(l);
        // Makes sure that the range taken next lies inside the file. The member's lines may follow
        // it, so the file can be longer.
        ASSERT_GE(file.size(), 11 + expected.size());
        std::vector<std::string> partB(file.begin() + 11, file.begin() + 11 + expected.size());
        // Only the row with a password has four connection lines: the count 3, the server, the
        // user and the encoded password. Behind the two opening lines the password is therefore
        // entry 5. Its encoded form is not compared; it is decoded, compared, and then replaced by
        // the text that the row expects.
        if (row.connection.size() == 4) {
            std::unique_ptr<char[]> clear(ZYRUNLS::decodeNLS(partB[5].c_str()));
            ASSERT_NE(clear, nullptr);
            EXPECT_EQ(std::string(clear.get()), "s3cret");
            EXPECT_EQ(read(res("res1.par")).find("s3cret"), std::string::npos);
            partB[5] = "<password>";
        }
        EXPECT_EQ(partB, expected);
        // Frees the name "Drop nulls", which the next row uses again.
        EXPECT_EQ(s->deleteObject(), 0);
        // The rows share the static user data. Without the reset, the registered pair of the first
        // row would give the later ones a connection count of 3.
        ZYRBase::setVantraUserId("");
        ZYRBase::setVantraPassword("");
        ZYRBase::setVantraServerUserPairs({});
    }

    // The random sample: its one line, its code, and the run-file names.
    GRS* g = grs(30);
    ASSERT_NE(g, nullptr);
    std::string call;
    std::vector<std::string> file = prepare(*g, &call);
    EXPECT_EQ(call,
              "zyrprepfn -f GRS -p " +
                  g->getResultPointer()->resultFilePrefix(g->getResultPointer()->getFileName()) +
                  "par");
    ASSERT_FALSE(file.empty());
    EXPECT_EQ(file.back(), "30");
    EXPECT_EQ(file[4], "algorithm GetRandomSample");
    EXPECT_EQ(file[10], "mining-class-type 32");
    const std::string prefix =
        g->getResultPointer()->resultFilePrefix(g->getResultPointer()->getFileName());
    EXPECT_EQ(file[6], "last-message-file " + prefix + "lst");
    EXPECT_EQ(file[9], "status-file " + prefix + "sts");
    // Only the last message file is given by the caller. The status file must still get its built
    // name, which shows that the two are chosen separately.
    file = prepare(*g, nullptr, "x.lst", "");
    EXPECT_EQ(file[6], "last-message-file x.lst");
    EXPECT_EQ(file[9], "status-file " + prefix + "sts");
}

TEST_F(ProcessingSettings, CommonChecks) {
    // change breaks a valid set of arguments in one respect; number and insert are the exception
    // expected for it.
    struct Row {
        const char* what;
        std::function<void(Args&)> change;
        short rc;
        long number;
        std::string insert;
    };
    const std::vector<Row> rows = {
        {"empty name, refused by the settings base", [](Args& a) { a.name = ""; }, -1, 1001, ""},
        {"empty server", [](Args& a) { a.server = ""; }, -1, 4705, ""},
        {"empty input schema", [](Args& a) { a.inputSchema = ""; }, -1, 4706, ""},
        {"empty input name", [](Args& a) { a.inputName = ""; }, -1, 4707, ""},
        {"output type 2", [](Args& a) { a.outputType = 2; }, -1, 4708, "2"},
        {"view appended, before the output names",
         [](Args& a) {
             // The output schema is emptied too, which alone would give 4709. The expected 4720
             // shows that the combination of view and option is checked before the output names.
             a.outputType = 1;
             a.outputOption = 2;
             a.outputSchema = "";
         },
         -1, 4720, ""},
        {"empty output schema", [](Args& a) { a.outputSchema = ""; }, -1, 4709, ""},
        {"empty output name", [](Args& a) { a.outputName = ""; }, -1, 4710, ""},
        {"output replaces the input",
         [](Args& a) {
             // Input and output schema are equal by default, so the same table name makes both the
             // same table. Option 1 is refused for it; the loop after the rows shows that 0 and 2
             // are accepted.
             a.outputName = "AIRQ";
             a.outputOption = 1;
         },
         -1, 4696, ""},
        {"line feed in a schema", [](Args& a) { a.outputSchema = "Z\nX"; }, -1, 1017, ""},
        {"line feed in the table space", [](Args& a) { a.tableSpace = "T\nS"; }, -1, 1017, ""},
    };
    // The settings are written one value per line, so a line feed inside a value, as in the last
    // two rows, would shift the lines behind it. Those rows check that it is refused when the
    // object is created.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        Args a;
        row.change(a);
        EXPECT_EQ(drn(a, {"Ozone"}, row.rc), nullptr);
        EXPECT_EQ(number(), row.number);
        EXPECT_EQ(insert(), row.insert);
        // 21 is the class number of DRN, as in its file header. A refused object must not remain
        // in the base.
        EXPECT_EQ(count(21), 0);
    }
    // The same output as the input passes with options 0 and 2.
    for (ZYR_OutputOption option : {0, 2}) {
        Args a;
        a.outputName = "AIRQ";
        a.outputOption = option;
        DRN* s = drn(a);
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->deleteObject(), 0);
    }

    DRN* s = drn();
    ASSERT_NE(s, nullptr);
    // checkParameters is called directly from here on, so function names other than that of DRN
    // can be tried on the same object.
    const std::string ph = ZYRProcessingSettings::cvPlaceholderName;
    // Function names without input or output, and the function name itself.
    EXPECT_EQ(s->checkParameters("n", "S", "", "", 0, "", "", "RunSQL", "", 0), 0);
    EXPECT_EQ(s->checkParameters("n", "S", "", "", 0, "", "", "CleanUpDataSources", "", 0), 0);
    // Copying to a file needs an input but no output names. The next call drops the input schema
    // and is refused.
    EXPECT_EQ(s->checkParameters("n", "S", "A", "B", 0, "", "", "CopyRecordsToFile", "", 0), 0);
    EXPECT_EQ(s->checkParameters("n", "S", "", "B", 0, "", "", "CopyRecordsToFile", "", 0), -1);
    EXPECT_EQ(number(), 4706);
    // The three calls add one value at a time to show the order of the checks: an empty name gives
    // 4704, then an empty function name 4711 although the server is empty as well, and only then
    // the empty server 4705.
    EXPECT_EQ(s->checkParameters("", "", "", "", 0, "", "", "", "", 0), -1);
    EXPECT_EQ(number(), 4704);
    EXPECT_EQ(s->checkParameters("n", "", "", "", 0, "", "", "", "", 0), -1);
    EXPECT_EQ(number(), 4711);
    EXPECT_EQ(s->checkParameters("n", "", "", "", 0, "", "", "F", "", 0), -1);
    EXPECT_EQ(number(), 4705);
    // Input and output have the same names and the option is 1, which is refused for real tables.
    // The placeholder name is exempt from that comparison.
    EXPECT_EQ(s->checkParameters("n", "S", ph, ph, 0, ph, ph, "FilterRecords", "", 1), 0);
}

TEST_F(ProcessingSettings, DatabaseTableSpaceAndComments) {
    Args a;
    // Creation turns the database name into upper case, while update stores it as given. Both
    // results are fixed here, so a change to either one shows up.
    a.database = "sales";
    DRN* s = drn(a);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->getDatabaseName(), "SALES");
    EXPECT_EQ(s->update(a.name, a.server, "sales", "", a.inputSchema, a.inputName, 0,
                        a.outputSchema, a.outputName, 0, "", {"Ozone"}),
              0);
    EXPECT_EQ(s->getDatabaseName(), "sales");
    EXPECT_EQ(s->deleteObject(), 0);

    for (int platform : {0, 2, 3, 5}) {
        // Must be set before the object is created, since the table space is converted at that
        // point: "ts1" becomes "TS1" on platforms 2 and 5 and stays unchanged on 0 and 3.
        ZYRBase::cvPlatform = platform;
        Args b;
        b.tableSpace = "ts1";
        DRN* t = drn(b);
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->getTableSpaceName(), platform == 2 || platform == 5 ? "TS1" : "ts1");
        EXPECT_EQ(t->deleteObject(), 0);
    }
    ZYRBase::cvPlatform = 0;

    // Comments are counted in bytes and cut between characters.
    std::setlocale(LC_CTYPE, "C.UTF-8");
    struct Row {
        std::string comment;
        short rc;
        std::string stored;
    };
    const std::string c253(253, 'a');
    // 254 bytes fit. 255 one-byte characters lose the last one. In the third row, 253 bytes and a
    // two-byte character also make 255; a cut at 254 would split the character, so it is dropped
    // whole and 253 bytes remain.
    const std::vector<Row> rows = {{std::string(254, 'b'), 0, std::string(254, 'b')},
                                   {std::string(255, 'b'), 1, std::string(254, 'b')},
                                   {c253 + "\xc3\xa9", 1, c253}};
    for (const Row& row : rows) {
        Args c;
        c.comment = row.comment;
        DRN* t = drn(c, {"Ozone"}, row.rc);
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->getOutputComment(), row.stored);
        // A cut comment is only a warning: the object exists and is counted.
        EXPECT_EQ(count(21), 1);
        EXPECT_EQ(t->deleteObject(), 0);
    }
    // The locale belongs to the whole process, so it is put back for the tests that follow.
    std::setlocale(LC_CTYPE, "C");
}

TEST_F(ProcessingSettings, MemberChecks) {
    // An empty list and an empty name have numbers of their own, wherever in the list the empty
    // name stands. The last row holds line feeds: written to the file, that one name would look
    // like three lines.
    const std::vector<std::pair<Fields, long>> lists = {{{}, 4551},
                                                        {{"", "a"}, 4552},
                                                        {{"a", "", "b"}, 4552},
                                                        {{"a", ""}, 4552},
                                                        {{"a", "X\n4\nY"}, 1017}};
    for (const auto& [fields, expected] : lists) {
        EXPECT_EQ(drn(Args(), fields, -1), nullptr);
        EXPECT_EQ(number(), expected);
        EXPECT_EQ(count(21), 0);
    }
    // A field named twice is accepted, and both entries are written and counted.
    DRN* twice = drn(Args(), {"Ozone", "Ozone"});
    ASSERT_NE(twice, nullptr);
    const std::vector<std::string> file = prepare(*twice);
    EXPECT_EQ(std::vector<std::string>(file.end() - 3, file.end()),
              (std::vector<std::string>{"2", "Ozone", "Ozone"}));

    // The limits themselves, 1 and 99, are valid; the next loop takes the values just outside them
    // and a negative one. The refused value appears in the message.
    for (long size : {1L, 99L}) {
        GRS* g = grs(size);
        ASSERT_NE(g, nullptr);
        EXPECT_EQ(g->own(), size);
        EXPECT_EQ(g->deleteObject(), 0);
    }
    for (long size : {0L, 100L, -5L}) {
        EXPECT_EQ(grs(size), nullptr);
        EXPECT_EQ(number(), 4661);
        EXPECT_EQ(insert(), std::to_string(size));
        EXPECT_EQ(count(32), 0);
    }

    // Every number these classes raise has its text, in the object model's
    // set.
    const std::string cat = bin_ + "/zyr.cat";
    for (long n :
         {1017L, 4550L, 4551L, 4552L, 4660L, 4661L, 4694L, 4696L, 4701L, 4702L, 4703L, 4704L,
          4705L, 4706L, 4707L, 4708L, 4709L, 4710L, 4711L, 4712L, 4718L, 4719L, 4720L})
        EXPECT_NE(ZYRMessageCatalogue::lookupInSet(cat, 2, n), "") << n;
}

TEST_F(ProcessingSettings, MiningBaseText) {
    DRN* s = drn();
    ASSERT_NE(s, nullptr);
    std::ostringstream text;
    EXPECT_EQ(s->save(text), 0);
    // Only the end of the text is compared, because the lines of saveCommon stand before it.
    // saveBase ends with the first of the two empty lines after "0\n0\n", the table space; the
    // rest is written after it.
    const std::string tail = "2\nZYRDB\n\nDiscardRecordsWithMissingValues\nZYRTEST\nAIRQ\n0\n"
                             "ZYRTEST\nAIRQ_DRN\n3\n0\n0\n\n\n2\nOzone\nSolar.R\n";
    // The substring below starts at the difference of the two sizes, which would wrap around if
    // the text were shorter than the tail.
    ASSERT_GE(text.str().size(), tail.size());
    EXPECT_EQ(text.str().substr(text.str().size() - tail.size()), tail);

    // Saved, loaded and saved again, byte for byte.
    Args b;
    b.tableSpace = "TS";
    b.database = "SAMPLES";
    GRS* g = grs(30, b);
    ASSERT_NE(g, nullptr);
    ASSERT_EQ(base_->save(), 0);
    const std::string file = t_ + "/zyrmnb/" + base_->getRegistryEntry().fileName;
    // Read before the base is deleted and loaded again; this is the text that the later save must
    // reproduce.
    const std::string first = read(file);
    delete base_;
    // Set to null at once, so that base_ does not keep the address of the deleted base if the load
    // fails. The objects are then looked up anew in the loaded base, and s and g are not used
    // again.
    base_ = nullptr;
    ASSERT_EQ(ZYRMiningBase::load("B", base_), 0);
    DRN* s2 = nullptr;
    GRS* g2 = nullptr;
    ASSERT_EQ(base_->getElement("Drop nulls", s2), 0);
    ASSERT_EQ(base_->getElement("Sample", g2), 0);
    ASSERT_NE(s2, nullptr);
    ASSERT_NE(g2, nullptr);
    std::string name, server, database, ts, is, in, os, on, comment;
    ZYRMiningBase* owner = nullptr;
    ZYR_OutputType type = 9;
    ZYR_OutputOption option = 9;
    long size = 0;
    EXPECT_EQ(
        g2->get(name, owner, server, database, ts, is, in, type, os, on, option, comment, size), 0);
    EXPECT_EQ((std::vector<std::string>{name, server, database, ts, is, in, os, on, comment}),
              (std::vector<std::string>{"Sample", "ZYRDB", "SAMPLES", "TS", "ZYRTEST", "AIRQ",
                                        "ZYRTEST", "AIRQ_DRN", ""}));
    EXPECT_EQ(size, 30);
    EXPECT_EQ(owner, base_);
    Fields fields;
    EXPECT_EQ(
        s2->get(name, owner, server, database, ts, is, in, type, os, on, option, comment, fields),
        0);
    EXPECT_EQ(fields, (Fields{"Ozone", "Solar.R"}));
    // A save that passes over an unchanged base would leave the old file in place, and the
    // comparison would prove nothing. The mark rules that out.
    base_->setChangeBit(1);
    ASSERT_EQ(base_->save(), 0);
    EXPECT_EQ(read(file), first);

    // A comment with a line end, in byte form.
    EXPECT_EQ(s2->deleteObject(), 0);
    Args c;
    c.comment = "ab\ncd";
    DRN* withComment = drn(c);
    ASSERT_NE(withComment, nullptr);
    std::ostringstream saved;
    EXPECT_EQ(withComment->save(saved), 0);
    // The length 5 counts the line end inside "ab\ncd". The reader takes the comment by bytes and
    // not by lines, which is why it survives the way back.
    EXPECT_NE(saved.str().find("\n0\n5\nab\ncd\n\n\n2\nOzone\n"), std::string::npos);
    // The object is deleted before its own text is loaded, because the name would otherwise be
    // taken.
    EXPECT_EQ(withComment->deleteObject(), 0);
    std::istringstream back(saved.str());
    EXPECT_EQ(DRN::load(back, base_), 0);
    DRN* loaded = nullptr;
    ASSERT_EQ(base_->getElement("Drop nulls", loaded), 0);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->getOutputComment(), "ab\ncd");

    // Forms the text must not take.
    struct Bad {
        const char* what;
        std::string from, to;
        short rc;
        long number;
    };
    const std::string good = saved.str();
    EXPECT_EQ(loaded->deleteObject(), 0);
    // The first three rows fail in the common part with 4703. The last two have a correct common
    // part and announce more field names than there are lines; both give the number for an empty
    // name, however large the count is.
    const std::vector<Bad> bad = {
        {"second count 4", "AIRQ_DRN\n3\n", "AIRQ_DRN\n4\n", -3, 4703},
        {"comment shorter than announced", "\n5\nab\ncd\n\n\n2\nOzone\nSolar.R\n", "\n9\nab\n", -3,
         4703},
        {"comment length 255", "\n5\nab\ncd\n", "\n255\nab\ncd\n", -3, 4703},
        {"three names, two lines", "\n2\nOzone\nSolar.R\n", "\n3\nOzone\nSolar.R\n", -1, 4552},
        {"a count far beyond the text", "\n2\nOzone\nSolar.R\n", "\n2000000000\nOzone\nSolar.R\n",
         -1, 4552},
    };
    for (const Bad& row : bad) {
        SCOPED_TRACE(row.what);
        std::string t = good;
        const auto at = t.find(row.from);
        // If the layout of the text changes, the row stops here instead of loading an undamaged
        // text.
        ASSERT_NE(at, std::string::npos);
        t.replace(at, row.from.size(), row.to);
        std::istringstream is2(t);
        EXPECT_EQ(DRN::load(is2, base_), row.rc);
        EXPECT_EQ(number(), row.number);
        EXPECT_EQ(count(21), 0);
    }

    // GRS reads its size as the C library does.
    for (const auto& [line, expected] :
         std::vector<std::pair<std::string, short>>{{"12abc", 0}, {"abc", -1}}) {
        std::ostringstream gs;
        ASSERT_EQ(g2->save(gs), 0);
        std::string t = gs.str();
        // Without the final line end, rfind finds the end of the line before the last. The last
        // line holds the size, so it is the one replaced.
        t.pop_back();
        t = t.substr(0, t.rfind('\n') + 1) + line + "\n";
        GRS* other = nullptr;
        // Load it under its own name once the original is gone.
        EXPECT_EQ(g2->deleteObject(), 0);
        std::istringstream is3(t);
        EXPECT_EQ(GRS::load(is3, base_), expected);
        // The lookup succeeds even when there is no such element; the pointer then stays null.
        ASSERT_EQ(base_->getElement("Sample", other), 0);
        if (expected == 0) {
            ASSERT_NE(other, nullptr);
            EXPECT_EQ(other->own(), 12);
            // The second pass saves and deletes through g2, so g2 must point to the object just
            // loaded. The original no longer exists.
            g2 = other;
        } else {
            // "abc" has no leading number and is read as 0, which the size check then refuses,
            // hence 0 in the message.
            EXPECT_EQ(number(), 4661);
            EXPECT_EQ(insert(), "0");
            EXPECT_EQ(other, nullptr);
        }
    }
}

TEST_F(ProcessingSettings, OldFormat) {
    // The name line, the common values with the comment in byte form, then
    // the member lines; a comment line that is no number is an empty one.
    const std::string common = "Old one\n2\nZYRDB\n\nDiscardRecordsWithMissingValues\nZYRTEST\n"
                               "AIRQ\n0\nZYRTEST\nAIRQ_OLD\n3\n0\n";
    // After the output option comes the comment: 2 announces the bytes of "ab". Two empty lines
    // and the member's count and field name follow.
    write(t_ + "/old.txt", common + "2\nab\n\n\n1\nOzone\n");
    ZYRException* failure = nullptr;
    // The old loader takes a ZYRIFStream, so the text has to go through a file instead of a string
    // stream.
    ZYRIFStream in(t_ + "/old.txt", "", failure);
    EXPECT_EQ(DRN::loadV1(in, base_), 0);
    in.close();
    DRN* old = nullptr;
    ASSERT_EQ(base_->getElement("Old one", old), 0);
    ASSERT_NE(old, nullptr);
    EXPECT_EQ(old->getOutputComment(), "ab");
    EXPECT_EQ(old->own(), (Fields{"Ozone"}));
    EXPECT_EQ(old->getRc(), 0);
    EXPECT_EQ(old->deleteObject(), 0);

    // "x" is no number, so the comment is empty and no bytes are taken. The line after it must
    // still be read as the table space; otherwise the member's count would be read from the wrong
    // line.
    write(t_ + "/old.txt", common + "x\n\n\n1\nOzone\n");
    ZYRIFStream in2(t_ + "/old.txt", "", failure);
    EXPECT_EQ(DRN::loadV1(in2, base_), 0);
    in2.close();
    ASSERT_EQ(base_->getElement("Old one", old), 0);
    ASSERT_NE(old, nullptr);
    EXPECT_EQ(old->getOutputComment(), "");
}

TEST_F(ProcessingSettings, ExportAndImport) {
    Args a;
    // The comment has two lines and both optional names are set, so the text form and both
    // optional markers appear in the exported files.
    a.comment = "two\nlines";
    a.tableSpace = "TS";
    a.database = "DB";
    DRN* s = drn(a);
    ASSERT_NE(s, nullptr);
    ASSERT_EQ(base_->save(), 0);
    const std::string dir = t_ + "/port";
    fs::create_directories(dir);
    ASSERT_EQ(base_->exportBase(dir, "x"), 0) << number();
    const std::string mnb = read(dir + "/x.mnb");
    // An export writes the comment behind the format marker, where a normal save would write the
    // length 9.
    EXPECT_NE(mnb.find("\n0\n#zyr-v6-Text-Format\n1\ntwo\nlines\nTS\n"), std::string::npos) << mnb;
    const std::string des = read(dir + "/x.des");
    // The order must match readDescriptionEntries, which takes the lines one after the other and
    // looks at nothing but the markers.
    const std::string entries = "#zyr-processing-object-name\nDrop nulls\n"
                                "#zyr-processing-object-values\nZYRDB\nZYRTEST\nAIRQ\nZYRTEST\n"
                                "AIRQ_DRN\n#zyr-vantra-tablespace\nTS\n"
                                "#zyr-vantra-orvan-database\nDB\n";
    EXPECT_NE(des.find(entries), std::string::npos) << des;

    // from and to edit the description file; the text file stays as exported. server and
    // inputSchema are checked when the import succeeds, number and the inserts when it fails.
    struct Row {
        const char* what;
        std::string from, to;
        int platform;
        short rc;
        long number;
        std::string insert1, insert2;
        std::string server, inputSchema;
    };
    // The first row shows that edited entries win over the text: server ZYRDBT and schema S2 must
    // arrive. The second relies on the blanks added on platform 3, 16 of them behind "DB". The
    // last two break the first marker and the object name, and must leave no object behind.
    const std::vector<Row> rows = {
        {"edited entries", "ZYRDB\nZYRTEST\nAIRQ\nZYRTEST\n", "ZYRDBT\nS2\nAIRQ\nZYRTEST\n", 0, 0,
         0, "", "", "ZYRDBT", "S2"},
        {"platform 3", "ZYRDB\nZYRTEST\nAIRQ\nZYRTEST\n", "DB\nZYRTEST\nAIRQ\nZYRTEST\n", 3, 0, 0,
         "", "", "DB" + std::string(16, ' '), "ZYRTEST"},
        {"first marker", "#zyr-processing-object-name\n", "#zyr-x\n", 0, -2, 1111,
         "#zyr-processing-object-name", "#zyr-x", "", ""},
        {"another object", "#zyr-processing-object-name\nDrop nulls\n",
         "#zyr-processing-object-name\nOther\n", 0, -2, 1113, "Other", "Drop nulls", "", ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        std::string edited = des;
        const auto at = edited.find(row.from);
        ASSERT_NE(at, std::string::npos);
        edited.replace(at, row.from.size(), row.to);
        write(dir + "/y.des", edited);
        write(dir + "/y.mnb", mnb);
        ZYRMiningBase* target = nullptr;
        // The platform and the expected number go into the name, so the four bases are called C00,
        // C30, C01111 and C01113 and do not collide.
        ASSERT_EQ(ZYRMiningBase::createObject(std::string("C") + std::to_string(row.platform) +
                                                  std::to_string(row.number),
                                              "", target),
                  0);
        // The platform is changed for the import only, because the blanks are added while the
        // entries are read.
        ZYRBase::cvPlatform = row.platform;
        const short rc = target->import(dir, "y");
        ZYRBase::cvPlatform = 0;
        // A positive result is a warning and is treated as success here; only failures are
        // compared exactly.
        EXPECT_EQ(rc < 0 ? rc : 0, row.rc);
        DRN* imported = nullptr;
        target->getElement("Drop nulls", imported);
        if (row.rc == 0) {
            ASSERT_NE(imported, nullptr);
            EXPECT_EQ(imported->getServerName(), row.server);
            EXPECT_EQ(imported->getInputSchema(), row.inputSchema);
            // The comment is not part of the description entries, so it must come from the text
            // even where the entries were edited.
            EXPECT_EQ(imported->getOutputComment(), "two\nlines");
        } else {
            EXPECT_EQ(number(), row.number);
            EXPECT_EQ(insert(1), row.insert1);
            EXPECT_EQ(insert(2), row.insert2);
            EXPECT_EQ(imported, nullptr);
        }
        delete target;
    }
}

TEST_F(ProcessingSettings, FamilyOperations) {
    DRN* s = drn();
    ASSERT_NE(s, nullptr);
    // Reset after the creation, which marks the base. The 0 expected below then shows that a
    // refused creation does not mark it.
    base_->setChangeBit(0);
    // A taken name.
    EXPECT_EQ(drn(Args(), {"Ozone"}, -1), nullptr);
    EXPECT_EQ(number(), 1000);
    EXPECT_EQ(count(21), 1);
    EXPECT_EQ(base_->queryChange(), 0);

    Args other;
    other.name = "Other";
    DRN* o = drn(other);
    ASSERT_NE(o, nullptr);
    base_->setChangeBit(0);
    const Args a;
    // A refused update changes nothing, the name included.
    EXPECT_EQ(s->update(a.name, a.server, "", "", a.inputSchema, a.inputName, 0, a.outputSchema,
                        a.outputName, 0, "", {}),
              -1);
    EXPECT_EQ(number(), 4551);
    // The name "Other" is taken by the second object. Both lookups below must still give the
    // object they gave before.
    EXPECT_LT(s->update("Other", a.server, "", "", a.inputSchema, a.inputName, 0, a.outputSchema,
                        a.outputName, 0, "", {"Wind"}),
              0);
    EXPECT_EQ(s->getName(), "Drop nulls");
    EXPECT_EQ(s->own(), (Fields{"Ozone", "Solar.R"}));
    DRN* found = nullptr;
    ASSERT_EQ(base_->getElement("Drop nulls", found), 0);
    EXPECT_EQ(found, s);
    ASSERT_EQ(base_->getElement("Other", found), 0);
    EXPECT_EQ(found, o);
    // The new name is free but the server is empty. The update must fail without leaving "Renamed"
    // behind in the base, which the two lookups after it check.
    EXPECT_EQ(s->update("Renamed", "", "", "", a.inputSchema, a.inputName, 0, a.outputSchema,
                        a.outputName, 0, "", {"Wind"}),
              -1);
    EXPECT_EQ(number(), 4705);
    ASSERT_EQ(base_->getElement("Drop nulls", found), 0);
    EXPECT_EQ(found, s);
    ASSERT_EQ(base_->getElement("Renamed", found), 0);
    EXPECT_EQ(found, nullptr);
    EXPECT_EQ(s->getServerName(), "ZYRDB");
    EXPECT_EQ(base_->queryChange(), 0);
    // A good one renames and marks the base.
    EXPECT_EQ(s->update("Renamed", "ZYRDBOTHER", "", "", a.inputSchema, a.inputName, 0,
                        a.outputSchema, a.outputName, 0, "", {"Wind"}),
              0);
    // The same address under the new name shows that update changes the object in place, so
    // pointers held elsewhere stay valid.
    ASSERT_EQ(base_->getElement("Renamed", found), 0);
    EXPECT_EQ(found, s);
    EXPECT_EQ(s->own(), Fields{"Wind"});
    EXPECT_EQ(base_->queryChange(), 1);

    // Both calls report 4719, but the first only warns with 1 while the second fails with -2.
    EXPECT_EQ(s->optimizeForTime(1), 1);
    EXPECT_EQ(number(), 4719);
    EXPECT_EQ(s->setResultName("r", 0), -2);
    EXPECT_EQ(number(), 4719);

    // Refusals of deleteObject.
    s->*Access::outermostSequence = "Seq";
    EXPECT_EQ(s->deleteObject(), -2);
    EXPECT_EQ(number(), 1554);
    EXPECT_EQ(insert(2), "Seq");
    // Emptied again, since this refusal would otherwise hide those tried next.
    s->*Access::outermostSequence = "";
    for (const auto& [type, expected] :
         std::vector<std::pair<ZYRTypedPointer::Type, long>>{{18, 1556}, {7, 1557}}) {
        int subject = 0;
        // The relation makes the object count as used for as long as it exists. It is deleted at
        // the end of the pass, so the next type, and the deletion at the end of the test, do not
        // meet it.
        auto* relation = new ZYRUseRel(ZYRTypedPointer(&subject, type), static_cast<void*>(s));
        EXPECT_EQ(s->deleteObject(), -2);
        EXPECT_EQ(number(), expected);
        EXPECT_EQ(insert(), "Renamed");
        delete relation;
    }

    // A watched run holds a job: a program that waits on a pipe.
    const std::string fifo = t_ + "/hold";
    // Opening the pipe for reading blocks until someone opens it for writing. Nobody does, so the
    // script runs until stop ends it.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // The script goes into this test's own binary directory. It gets its execute permission only
    // with the next line, without which it could not be started.
    write(bin_ + "/zyrsleeper", "#!/bin/sh\nread line < " + fifo + "\n");
    ::chmod((bin_ + "/zyrsleeper").c_str(), 0755);
    ASSERT_EQ(s->setOptions("-exec zyrsleeper"), 0);
    ASSERT_EQ(s->start(0, 0, 0), 0) << number();
    EXPECT_EQ(s->deleteObject(), -2);
    EXPECT_EQ(number(), 1574);
    EXPECT_EQ(s->stop(), 0);

    // A plain deletion takes the run's files along.
    ASSERT_TRUE(fs::exists(res("res1.par")));
    EXPECT_EQ(s->deleteObject(), 0);
    // The object that remains is "Other"; only the files whose names begin with "res1." must be
    // gone.
    EXPECT_EQ(count(21), 1);
    for (const auto& entry : fs::directory_iterator(t_ + "/zyrres"))
        EXPECT_NE(entry.path().filename().string().rfind("res1.", 0), 0u) << entry.path();
}

TEST_F(ProcessingSettings, DataObjects) {
    // The schema and table names differ between the objects, so a value taken from the wrong one
    // shows up in the comparisons below.
    ZYRData* input = tableData("IN", "ZYRDB", "ZYRTEST", "AIRQ");
    ZYRData* output = tableData("OUT", "ZYRDB", "OUTPUTS", "RESULT_ROWS");
    ZYRData* otherDb = tableData("ODB", "ZYRDBOTHER", "OTHER_SCHEMA", "OTHER_ROWS");
    ZYRData* flat = flatData();
    ASSERT_NE(input, nullptr);
    ASSERT_NE(flat, nullptr);

    // Form 1 with a flat-file input stops before the output is looked at.
    DRN* none = nullptr;
    // The output given here lies on another server and would be refused with 4718. The 4712
    // expected shows that the input is checked first.
    EXPECT_EQ(DRN::createObject("F1", base_, *flat, "", "", 0, *otherDb, 0, "", {"Ozone"}, none),
              -2);
    EXPECT_EQ(number(), 4712);
    EXPECT_EQ(none, nullptr);
    EXPECT_EQ(count(21), 0);

    DRN* s = nullptr;
    ASSERT_EQ(DRN::createObject("F1", base_, *input, "", "", 0, *output, 0, "", {"Ozone"}, s), 0);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->getServerName(), "ZYRDB");
    EXPECT_EQ(s->getInputSchema(), "ZYRTEST");
    EXPECT_EQ(s->getOutputSchema(), "OUTPUTS");
    EXPECT_EQ(s->getOutputName(), "RESULT_ROWS");

    // Flat data and a table on another server are refused for different reasons. In both cases
    // schema and name must keep their old values, so the check comes before the assignment.
    for (ZYRData* refused : {flat, otherDb}) {
        EXPECT_EQ(s->setOutputData(*refused), -2);
        EXPECT_EQ(number(), refused == flat ? 4712 : 4718);
        EXPECT_EQ(s->getOutputSchema(), "OUTPUTS");
        EXPECT_EQ(s->getOutputName(), "RESULT_ROWS");
    }
    // The use mode 1 marks the data as input only. The table is on the right server, so the use
    // mode is the only ground for the refusal.
    ZYRData* inputOnly = tableData("INONLY", "ZYRDB", "INPUT_ONLY", "READ_ROWS", 1);
    EXPECT_EQ(s->setOutputData(*inputOnly), -2);
    EXPECT_EQ(number(), 4712);

    base_->setChangeBit(0);
    ZYRData* second = tableData("IN2", "ZYRDB", "SECOND", "SECOND_ROWS");
    // Creating the data object may mark the base as well. Reset here, the mark checked below can
    // only come from setInputData.
    base_->setChangeBit(0);
    EXPECT_EQ(s->setInputData(*second), 0);
    EXPECT_EQ(s->getInputSchema(), "SECOND");
    EXPECT_EQ(s->getInputName(), "SECOND_ROWS");
    EXPECT_EQ(base_->queryChange(), 1);
}

TEST_F(ProcessingSettings, PrintedForm) {
    DRN* s = drn();
    ASSERT_NE(s, nullptr);
    std::ostringstream out;
    // The common part goes to standard output and the member's part to the stream given. Both are
    // captured, and the tests below look for each in its own place.
    testing::internal::CaptureStdout();
    out << *s;
    const std::string printed = testing::internal::GetCapturedStdout();
    for (const char* label :
         {"object name:", "server name:", "o/p data source commment:", "function name:",
          "overwrite existing data source: ", "trace level:"}) {
        const std::string padded = ZYRProcessingSettings::label(label);
        EXPECT_EQ(padded.size(), 32u);
        // The label must stand at the beginning of a line: either behind a line end or at the very
        // start of the output, which the second search tests.
        EXPECT_TRUE(printed.find("\n" + padded) != std::string::npos ||
                    printed.rfind(padded, 0) == 0)
            << label;
    }
    EXPECT_NE(printed.find(ZYRProcessingSettings::label("server name:") + "ZYRDB\n"),
              std::string::npos);
    // The first field name stands behind its label. Those after it are indented by the label width
    // of 32, and one more line of blanks closes the list.
    const std::string blanks(32, ' ');
    EXPECT_EQ(out.str(), ZYRProcessingSettings::label("additional parameter:") + "\n" +
                             ZYRProcessingSettings::label("number of fields:") + "2\n" +
                             ZYRProcessingSettings::label("field names:") + "Ozone\n" + blanks +
                             "Solar.R\n" + blanks + "\n");

    GRS* g = grs(30);
    ASSERT_NE(g, nullptr);
    std::ostringstream gout;
    // The common part is captured and thrown away, which keeps it out of the test's own output;
    // only the member's part is compared.
    testing::internal::CaptureStdout();
    gout << *g;
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(gout.str(), ZYRProcessingSettings::label("additional parameter:") + "\n" +
                              ZYRProcessingSettings::label("sampling size:") + "30\n\n");
}

TEST(PairStructs, DefaultsAndCopies) {
    // The defaults are checked on unnamed objects that are given no values, so a member without an
    // initializer would show here.
    EXPECT_EQ(SortPairStruct().sortFlag, 1);
    EXPECT_EQ(CleanupPairStruct().outputType, 0);
    EXPECT_EQ(CastingStruct().upperCaseFlag, 0);
    EXPECT_EQ(AggregationPairStruct().expression, "");
    std::vector<CastingStruct> source = {{"a", 1, "A"}, {"b", 0, "B"}};
    std::vector<CastingStruct> copy = source;
    // One number and one string are changed in the copy. The source must keep both, which shows
    // that the copied structs share no data.
    copy[0].upperCaseFlag = 0;
    copy[1].newFieldName = "X";
    EXPECT_EQ(source[0].upperCaseFlag, 1);
    EXPECT_EQ(source[1].newFieldName, "B");
    EXPECT_EQ(copy[0].fieldName, "a");
}

} // namespace
