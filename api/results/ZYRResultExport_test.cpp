// Export of a result without a server host: admission, the raw copy, the
// command export of a client's format, the transformer export through the
// registration file (run as a local job of the installation directory), the
// export into a temporary file and the lists of formats.
#include "api/results/ZYRResultExportTestSupport.h"

#include "api/results/ZYRExportFormats.h"

#include <unistd.h>

using namespace zyrexporttest;

namespace {

// Drives a result through the export routes and checks each outcome by return code, exception
// number, inserts, target content and the arguments the started program recorded. The transformer
// and the client command record into the same file, so arguments() serves both. It also deletes
// that file, which lets a test prove by its absence that nothing was started. Client formats, the
// working directory and PATH belong to the whole process, so TearDown puts them back before the
// base fixture ends.
class ResultExport : public ResultExportTest {
protected:
    void SetUp() override {
        // The base SetUp has to run first: it unsets XFORM_RECORD and CONV_RECORD, which are set
        // below, and root_ is used for the record's path.
        ResultExportTest::SetUp();
        record_ = root_ + "/args";
        ::setenv("XFORM_RECORD", record_.c_str(), 1);
        ::setenv("CONV_RECORD", record_.c_str(), 1);
    }
    void TearDown() override {
        // The map is static and holds raw pointers from clientFormat, so it is emptied after the
        // deletes; otherwise the next test would find dangling formats under the old names.
        for (auto& [name, format] : ZYRResult::cvExportFormats)
            delete format;
        ZYRResult::cvExportFormats.clear();
        // Empty means the test never changed the directory; the same convention holds for path_
        // below.
        if (!cwd_.empty())
            fs::current_path(cwd_);
        if (!path_.empty())
            ::setenv("PATH", path_.c_str(), 1);
        ResultExportTest::TearDown();
    }
    // With a size of 0 the format brings no limit of its own, and the transformer gets a size
    // argument just when ZYR_MAX_EXP_RESULT_SIZE supplies one.
    ZYRBrowseFormat transformer(const std::string& format = "text", double size = 0,
                                ZYR_ResultType type = ZYR_ASS_RESULT) const {
        return ZYRBrowseFormat(0, type, format, "Export", "", "", size);
    }
    // A client format; options given as name, text pairs.
    ZYRExportFormats* clientFormat(const std::string& name, const std::string& command,
                                   const std::string& formatSwitch,
                                   std::vector<std::pair<std::string, std::string>> options = {}) {
        auto* format = new ZYRExportFormats();
        format->ivCommand = command;
        format->ivFormatSwitch = formatSwitch;
        format->ivFormatName = name;
        for (const auto& [optionName, text] : options) {
            auto* option = new ZYRExportOptions();
            option->ivOptionName = optionName;
            option->ivOptionText = text;
            format->ivOptions[optionName] = option;
        }
        // From here the map holds the format and TearDown deletes it, so a test must not delete it
        // or register a second one under the same name.
        ZYRResult::cvExportFormats[name] = format;
        return format;
    }
    void commandsOnPath() {
        // The old value is kept for TearDown. A second call in one test would keep the already
        // extended path instead.
        path_ = std::getenv("PATH");
        ::setenv("PATH", (bin_ + ":" + path_).c_str(), 1);
    }
    std::vector<std::string> arguments() {
        std::vector<std::string> out = lines(record_);
        fs::remove(record_);
        return out;
    }

    std::string record_, cwd_, path_;
};

TEST_F(ResultExport, AdmissionComesFirstThenTheTarget) {
    clientFormat("csv", "conv %out", "");
    auto* settings = new ZYRTestSettings(base_, 8, "Assoc S");
    const ZYRBrowseFormat format = transformer();
    ASSERT_EQ(result_->setUsingSettings(settings), 0);
    // All calls pass an empty target, which alone would give -1 and 1703. Getting 1723 while
    // settings use the result, and 1724 while its file is marked missing, shows that admission is
    // checked before the target.
    for (short rc : {result_->exportResult(""), result_->exportResult("", "csv", ""),
                     result_->exportResult("", format)}) {
        EXPECT_EQ(rc, -2);
        EXPECT_EQ(number(), 1723);
        EXPECT_EQ(insert(1), "R");
        EXPECT_EQ(insert(2), "Assoc S");
    }
    ASSERT_EQ(result_->setUsingSettings(nullptr), 0);
    result_->setFileMissing(1);
    for (short rc : {result_->exportResult(""), result_->exportResult("", "csv", ""),
                     result_->exportResult("", format)}) {
        EXPECT_EQ(rc, -2);
        EXPECT_EQ(number(), 1724);
        EXPECT_EQ(insert(1), "R");
    }
    result_->setFileMissing(0);
    for (short rc : {result_->exportResult(""), result_->exportResult("", "csv", ""),
                     result_->exportResult("", format)}) {
        EXPECT_EQ(rc, -1);
        EXPECT_EQ(number(), 1703);
    }

    const std::string target = root_ + "/raw.copy";
    EXPECT_EQ(result_->exportResult(target), 0);
    EXPECT_EQ(read(target), cvData);
    EXPECT_EQ(read(data()), cvData);
}

TEST_F(ResultExport, TransformerParametersAndSizeLimit) {
    const std::string target = root_ + "/out.txt";
    struct Case {
        const char* variable;
        double browseSize;
        std::string format;
        std::vector<std::string> arguments;
    };
    // The variable counts as a limit when it is digits alone: "1e6" and "1000.5" add no third
    // argument, while the 23 digits arrive as "1e+23". With a format size of 2048 beside a
    // variable of 1000000 the argument is 2048. The format "twice" leaves two runs in one record,
    // so its three arguments appear as six.
    const Case cases[] = {
        {"1000000", 0, "text", {data(), target, "1000000"}},
        {"1e6", 0, "text", {data(), target}},
        {"1000.5", 0, "text", {data(), target}},
        {"99999999999999999999999", 0, "text", {data(), target, "1e+23"}},
        {"1000000", 2048, "text", {data(), target, "2048"}},
        {nullptr, 0.5, "twice", {data(), target, "0.5", data(), target, "0.5"}},
        {nullptr, 0, "twice", {data(), target, data(), target}},
    };
    for (const Case& c : cases) {
        if (c.variable != nullptr)
            ::setenv("ZYR_MAX_EXP_RESULT_SIZE", c.variable, 1);
        else
            ::unsetenv("ZYR_MAX_EXP_RESULT_SIZE");
        // A target left by the previous row would let the content check pass without an export.
        fs::remove(target);
        EXPECT_EQ(result_->exportResult(target, transformer(c.format, c.browseSize)), 0)
            << number();
        EXPECT_EQ(arguments(), c.arguments) << (c.variable ? c.variable : "unset");
        EXPECT_EQ(read(target), cvData);
    }
}

TEST_F(ResultExport, TransformerTargetsAndFailures) {
    // A relative target is a file of the current directory.
    cwd_ = fs::current_path().string();
    fs::create_directories(root_ + "/work");
    fs::current_path(root_ + "/work");
    EXPECT_EQ(result_->exportResult("out.txt", transformer()), 0) << number();
    EXPECT_EQ(read(root_ + "/work/out.txt"), cvData);
    // The transformer gets the absolute path, although the caller gave a relative one.
    EXPECT_EQ(arguments()[1], root_ + "/work/out.txt");
    EXPECT_FALSE(exists(root_ + "/eout.txt"));
    EXPECT_FALSE(exists(root_ + "/zyrres/eout.txt"));

    ::setenv("XFORM_EXIT", "3", 1);
    EXPECT_EQ(result_->exportResult(root_ + "/x.txt", transformer()), -2);
    EXPECT_EQ(number(), 1704);
    // A failing transformer does not cost the target: what it wrote before exit code 3 stays.
    EXPECT_EQ(read(root_ + "/x.txt"), cvData);
    // Drops the record of the failed run; the checks below that no record exists depend on it.
    arguments();
    ::unsetenv("XFORM_EXIT");

    // A path that the job code would split never reaches the transformer.
    EXPECT_EQ(result_->exportResult(root_ + "/a b.txt", transformer()), -2);
    EXPECT_EQ(number(), 1725);
    EXPECT_EQ(insert(), root_ + "/a b.txt");
    EXPECT_FALSE(exists(record_));
    EXPECT_FALSE(exists(root_ + "/a b.txt"));

    struct Refusal {
        ZYRBrowseFormat format;
        short rc;
        long number;
        std::string insert1, insert2;
    };
    // An unregistered name gives 1708 with the result type as second insert, by name for
    // ZYR_ASS_RESULT but as the number "2" for ZYR_SPS_RESULT. A registered name with
    // ZYR_SIM_RESULT, and a default format, give 1715 without inserts.
    const Refusal refusals[] = {
        {transformer("unregistered"), -1, 1708, "unregistered", "ZYR_ASS_RESULT"},
        {transformer("nope", 0, ZYR_SPS_RESULT), -1, 1708, "nope", "2"},
        {transformer("text", 0, ZYR_SIM_RESULT), -1, 1715, "", ""},
        {ZYRBrowseFormat(), -1, 1715, "", ""},
        // Transformers are plain names of the installation directory; the
        // refusal says so.
        {transformer("elsewhere"), -2, 231, "/bin/xform",
         "The program name is not a name of the installation directory."},
    };
    for (const Refusal& r : refusals) {
        EXPECT_EQ(result_->exportResult(root_ + "/r.txt", r.format), r.rc) << r.insert1;
        EXPECT_EQ(number(), r.number) << r.insert1;
        EXPECT_EQ(insert(1), r.insert1);
        EXPECT_EQ(insert(2), r.insert2);
    }
    EXPECT_FALSE(exists(record_));

    // The temporary file is named even when the export fails.
    fs::create_directories(root_ + "/tmp");
    ::setenv("TMPDIR", (root_ + "/tmp").c_str(), 1);
    std::string name;
    EXPECT_EQ(result_->exportToTmpfile(transformer("unregistered"), name), -1);
    EXPECT_EQ(fs::path(name).parent_path(), fs::path(root_ + "/tmp"));
    EXPECT_EQ(result_->exportToTmpfile(transformer(), name), 0);
    EXPECT_EQ(read(name), cvData);
    EXPECT_EQ(modeOf(name), 0600);
    // Cleared because it still holds the last temporary name; a default format is refused before a
    // new name is given out.
    name.clear();
    EXPECT_EQ(result_->exportToTmpfile(ZYRBrowseFormat(), name), -1);
    EXPECT_EQ(number(), 1715);
    EXPECT_TRUE(name.empty());
    ::unsetenv("TMPDIR");
}

TEST_F(ResultExport, CommandLinesOfClientFormats) {
    commandsOnPath();
    const std::string target = root_ + "/r.csv";
    clientFormat("csv", "conv -o %out -t", "-f", {{"h", "-h"}, {"i", "-i %in"}});
    clientFormat("bare", "conv %out %out", "");
    clientFormat("lead", " conv -x %in -o %out", "");
    clientFormat("noout", "conv -o", "");
    struct Case {
        std::string format, option;
        std::string line;
        std::vector<std::string> arguments;
    };
    // Traced for "bare": in "conv %out %out" the first %out becomes the target with an extra space
    // before it, the second stays as text, and the data file is appended because no %in was
    // replaced. In "csv" the switch is followed by the format name, then by the option's text,
    // whose name is looked up without the blanks around it. "bare" has no options, so "whatever"
    // is ignored.
    const Case cases[] = {
        {"csv",
         " h ",
         "conv -o  " + target + " -t -f csv -h  " + data(),
         {"-o", target, "-t", "-f", "csv", "-h", data()}},
        {"csv",
         "i",
         "conv -o  " + target + " -t -f csv -i  " + data() + " ",
         {"-o", target, "-t", "-f", "csv", "-i", data()}},
        {"bare", "whatever", "conv  " + target + " %out " + data(), {target, "%out", data()}},
        {"lead", "", " conv -x  " + data() + " -o  " + target + " ", {"-x", data(), "-o", target}},
    };
    for (const Case& c : cases) {
        testing::internal::CaptureStdout();
        // The result is kept in a variable so that the capture ends before anything is checked.
        const short rc = result_->exportResult(target, c.format, c.option);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), c.line + "\n");
        EXPECT_EQ(rc, 0) << number();
        EXPECT_EQ(arguments(), c.arguments) << c.format;
    }

    // A target is one argument and never a command.
    const std::string hostile = root_ + "/out; touch " + root_ + "/pwned";
    testing::internal::CaptureStdout();
    EXPECT_EQ(result_->exportResult(hostile, "bare", ""), 0);
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(arguments(), (std::vector<std::string>{hostile, "%out", data()}));
    EXPECT_FALSE(exists(root_ + "/pwned"));
    // Nor does a "%in" in the target take the data file's name.
    testing::internal::CaptureStdout();
    EXPECT_EQ(result_->exportResult(root_ + "/r%in.csv", "bare", ""), 0);
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(arguments(), (std::vector<std::string>{root_ + "/r%in.csv", "%out", data()}));

    ::setenv("CONV_EXIT", "3", 1);
    testing::internal::CaptureStdout();
    EXPECT_EQ(result_->exportResult(target, "bare", ""), -2);
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(number(), 1704);
    arguments();
    ::unsetenv("CONV_EXIT");

    struct Refusal {
        std::string format, option;
        short rc;
        long number;
        std::string insert;
    };
    // Option names are trimmed but format names are not: " x " is reported as "x", while "csv " is
    // an unknown format. A blank option is refused for "csv", which has options. A command without
    // %out is refused with the command as insert.
    const Refusal refusals[] = {
        {"noout", "", -2, 1711, "conv -o"},
        {"csv ", "h", -1, 1708, "csv "},
        {"csv", "   ", -1, 1713, ""},
        {"csv", " x ", -1, 1710, "x"},
    };
    for (const Refusal& r : refusals) {
        testing::internal::CaptureStdout();
        EXPECT_EQ(result_->exportResult(target, r.format, r.option), r.rc) << r.format;
        // The command line is printed for a run, so empty output shows that the refusal came
        // earlier.
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
        EXPECT_EQ(number(), r.number) << r.format;
        EXPECT_EQ(insert(), r.insert);
    }
    EXPECT_FALSE(exists(record_));
}

TEST_F(ResultExport, FormatListsAndTheRegistrationDataKept) {
    // The entry "old" shows that the call replaces the content of the set and does not add to it.
    std::set<std::string> names{"old"};
    EXPECT_EQ(ZYRResult::getExportFormats(names), 0);
    EXPECT_EQ(names, (std::set<std::string>{"elsewhere", "text", "twice"}));

    ZYRBrowseFormatSet formats;
    EXPECT_EQ(ZYRResult::getExportFormats(ZYR_ASS_RESULT, formats), 0);
    // An assertion that stops the test, since begin() is read next.
    ASSERT_EQ(formats.size(), 1u);
    EXPECT_EQ(formats.begin()->first.menuText(), "Export as text");
    EXPECT_EQ(ZYRResult::getExportFormats(ZYR_SIM_RESULT, formats), -2);
    EXPECT_EQ(number(), 1707);
    EXPECT_TRUE(formats.empty());

    // An earlier exception: the options say -2, the browse list clears it.
    std::set<std::string> options{"x"};
    EXPECT_EQ(ZYRResult::getExportOptions("text", options), -2);
    EXPECT_TRUE(options.empty());
    EXPECT_EQ(ZYRResult::getExportFormats(ZYR_SPS_RESULT, formats), 0);
    EXPECT_EQ(ZYRBase::pcvException, nullptr);
    EXPECT_EQ(ZYRResult::getExportOptions("text", options), 0);

    // The data read first stays after terminateExport and a changed file.
    write(bin_ + "/zyrcsstr.dat", "h\n");
    EXPECT_EQ(ZYRResult::terminateExport(), 0);
    EXPECT_EQ(ZYRResult::initializeExport(), 0);
    EXPECT_EQ(ZYRResult::getExportFormats(names), 0);
    // The rewritten file holds nothing but "h", so three names can come only from the data read
    // before.
    EXPECT_EQ(names.size(), 3u);

    // Without this the kept data would hide that the file is gone.
    forgetRegistries();
    fs::remove(bin_ + "/zyrcsstr.dat");
    EXPECT_EQ(ZYRResult::initializeExport(), -2);
    EXPECT_EQ(ZYRResult::getExportFormats(names), -2);
    EXPECT_EQ(number(), 1007);
    EXPECT_TRUE(names.empty());
}

} // namespace
