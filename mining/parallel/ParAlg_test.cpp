// The run frame of a single task: the runtime's options, the banner, the
// per-task output file and its join into the result file, the settings and
// timer displays.
#include "mining/parallel/ParAlg.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The frame's option state back to its defaults.
void resetFrame() {
    ParAlg::_outBase.clear();
    ParAlg::_outfile.clear();
    ParAlg::_quiet = 0;
    ParAlg::_msgLen = 8192;
    ParAlg::_cout = &std::cout;
}

// A writable argument vector as main gets it, closed by a null pointer. The pointers in ptrs refer
// to the strings held in words, so words must not change once they are taken.
struct Args {
    explicit Args(std::vector<std::string> words) : words(std::move(words)) {
        for (auto& w : this->words) {
            ptrs.push_back(w.data());
        }
        ptrs.push_back(nullptr);
        argc = static_cast<int>(this->words.size());
        argv = ptrs.data();
    }
    // Reads through argc and argv, which the parser has shortened and compacted in place; words
    // itself still holds every argument.
    std::vector<std::string> kept() const { return {argv, argv + argc}; }
    std::vector<std::string> words;
    std::vector<char*> ptrs;
    int argc = 0;
    char** argv = nullptr;
};

std::string slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

class Frame : public ::testing::Test {
protected:
    void SetUp() override {
        resetFrame();
        // mkdtemp writes the generated name over the X characters, so this has to be a modifiable
        // array.
        char tmpl[] = "/tmp/paralg_test.XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir = tmpl;
    }
    void TearDown() override {
        resetFrame();
        fs::remove_all(dir);
    }
    fs::path dir;
};

} // namespace

TEST_F(Frame, ParseCommandTakesOutTheRuntimeOptions) {
    struct Case {
        std::vector<std::string> in;
        std::vector<std::string> kept;
        int msgLen;
        char quiet;
        std::string outfile;
    };
    // Options are recognised at any index, even 0. In the third case the last value wins: 100 and
    // then 64, the smallest size accepted, and x.0 is replaced by y.0. The fourth shows that
    // matching is exact and case-sensitive, so near misses stay with the program.
    const Case cases[] = {
        {{"prog", "-paraMsgLen", "16384", "-x"}, {"prog", "-x"}, 16384, 0, ""},
        {{"-paraQuiet", "a", "-paraOut", "out", "b"}, {"a", "b"}, 8192, 1, "out.0"},
        {{"p", "-paraMsgLen", "100", "-paraMsgLen", "64", "-paraOut", "x", "-paraOut", "y"},
         {"p"},
         64,
         0,
         "y.0"},
        {{"p", "-paraquiet", "-par", "f"}, {"p", "-paraquiet", "-par", "f"}, 8192, 0, ""},
    };
    for (const Case& c : cases) {
        // The parser only touches the settings whose options it meets; without a reset the 16384
        // of the first case would show up in the second.
        resetFrame();
        Args a(c.in);
        ParAlg::_parseCommand(a.argc, a.argv);
        EXPECT_EQ(a.kept(), c.kept);
        EXPECT_EQ(a.argv[a.argc], nullptr);
        EXPECT_EQ(ParAlg::_msgLen, c.msgLen);
        EXPECT_EQ(ParAlg::_quiet, c.quiet);
        EXPECT_EQ(ParAlg::_outfile, c.outfile);
    }
}

TEST_F(Frame, InvalidRuntimeOptionsEndTheRun) {
    // A size below 64, a missing value for either option, a number with trailing characters
    // (parsing stops at the k of 16k, short of the end) and an empty name.
    const std::vector<std::vector<std::string>> cases = {
        {"p", "-paraMsgLen", "8"},         {"p", "-paraMsgLen"},  {"p", "-paraOut"},
        {"p", "-paraMsgLen", "16k", "-x"}, {"p", "-paraOut", ""},
    };
    for (const auto& words : cases) {
        // The statement runs in a child process, since a refused option exits. Status -1 is seen
        // as 255 because only the low eight bits survive, and the exit(0) makes an option accepted
        // by mistake fail the check. The pattern is a regular expression, hence the escaped
        // brackets.
        EXPECT_EXIT(
            {
                Args a(words);
                ParAlg::_parseCommand(a.argc, a.argv);
                std::exit(0);
            },
            ::testing::ExitedWithCode(255), "\\[0\\] Invalid runtime option " + words[1] + "\n")
            << words[1];
    }
}

TEST_F(Frame, BannerGoesToStandardOutputWithoutPerTaskFile) {
    Args a({"prog", "-x"});
    ::testing::internal::CaptureStdout();
    std::ostream* out = ParAlg::init(a.argc, a.argv);
    std::string banner = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(out, &std::cout);
    EXPECT_EQ(banner, "\n\n########################################################\n"
                      "##                       Node 0                      ##\n"
                      "########################################################\n\n");
    EXPECT_EQ(ParAlg::_gsize, 1);
    EXPECT_EQ(ParAlg::_mypid, 0);
    EXPECT_EQ(ParAlg::_msgtype, 1);
    // init gives the turn to rank 0, which is the only task here.
    EXPECT_EQ(ParAlg::_token, 1);
    EXPECT_EQ(a.kept(), (std::vector<std::string>{"prog", "-x"}));
    EXPECT_EQ(ParAlg::finish(nullptr), 1);

    Args q({"prog", "-paraQuiet"});
    ::testing::internal::CaptureStdout();
    ParAlg::init(q.argc, q.argv);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(q.argc, 1);
}

TEST_F(Frame, PerTaskFileIsJoinedWhole) {
    fs::path base = dir / "run.txt";
    fs::path result = dir / "r.txt";
    std::ofstream(result) << "stale contents\n";
    Args a({"prog", "-paraOut", base.string()});
    ::testing::internal::CaptureStderr();
    std::ostream* out = ParAlg::init(a.argc, a.argv);
    std::string err = ::testing::internal::GetCapturedStderr();
    // With -paraOut the banner goes to the error stream, so that the joined result starts with the
    // program's own text.
    EXPECT_NE(err.find("Node 0"), std::string::npos);
    ASSERT_NE(out, nullptr);
    EXPECT_NE(out, &std::cout);
    EXPECT_TRUE(fs::exists(dir / "run.txt.0"));
    // The join copies bytes, not lines, so the missing final newline must come through unchanged.
    const std::string text =
        "ZYR-RESULT-TYPE 1\n\n" + std::string(300, 'L') + "\nlast line without end";
    *out << text;
    // finish closes the per-task file, copies it into a new file, puts that in place of the stale
    // result and only then removes the part.
    EXPECT_EQ(ParAlg::finish(result.c_str()), 1);
    EXPECT_EQ(ParAlg::_cout, &std::cout);
    EXPECT_EQ(slurp(result), text);
    EXPECT_FALSE(fs::exists(dir / "run.txt.0"));
}

TEST_F(Frame, FinishWithoutNameKeepsThePerTaskFile) {
    fs::path base = dir / "run.txt";
    Args a({"prog", "-paraQuiet", "-paraOut", base.string()});
    std::ostream* out = ParAlg::init(a.argc, a.argv);
    *out << "kept\n";
    // A null name makes finish return before the join and the removal, but after closing the file,
    // so the text is already on disk.
    EXPECT_EQ(ParAlg::finish(nullptr), 1);
    EXPECT_EQ(slurp(dir / "run.txt.0"), "kept\n");
}

TEST_F(Frame, FailedJoinIsReportedAndKeepsThePerTaskFile) {
    fs::path base = dir / "run.txt";
    // The parent directory does not exist, so the result cannot be opened; the failed join then
    // skips the removal of the per-task file.
    fs::path result = dir / "missing" / "r.txt";
    Args a({"prog", "-paraQuiet", "-paraOut", base.string()});
    std::ostream* out = ParAlg::init(a.argc, a.argv);
    *out << "kept\n";
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(ParAlg::finish(result.c_str()), 0);
    std::string err = ::testing::internal::GetCapturedStderr();
    // rfind with position 0 tests for a prefix; the system's error text that follows is left
    // unchecked.
    EXPECT_EQ(err.rfind("[0] Cannot open result file " + result.string(), 0), 0u) << err;
    EXPECT_EQ(slurp(dir / "run.txt.0"), "kept\n");
}

TEST_F(Frame, UncreatablePerTaskFileFallsBackToStandardOutput) {
    // A directory under the per-task name makes opening the file fail, whereupon init clears
    // _outfile and keeps standard output.
    fs::create_directory(dir / "run.txt.0");
    fs::path result = dir / "r.txt";
    Args a({"prog", "-paraQuiet", "-paraOut", (dir / "run.txt").string()});
    std::ostream* out = ParAlg::init(a.argc, a.argv);
    EXPECT_EQ(out, &std::cout);
    EXPECT_EQ(ParAlg::_outfile, "");
    // _outBase is still set, so the join runs; this task reports no part, nothing is copied, and
    // the result is a new, empty file.
    EXPECT_EQ(ParAlg::finish(result.c_str()), 1);
    EXPECT_EQ(slurp(result), "");
}

TEST_F(Frame, SettingsAndTimersDisplay) {
    std::ostringstream settings;
    ParAlg::_display(settings);
    EXPECT_EQ(settings.str(), "\t     Init command: \n"
                              "\t   Finish command: \n"
                              "\t Max message size: 8192\n");

    // The list owns the timers, so the test deletes neither. resetFrame leaves the list alone: the
    // prefix check below relies on this being the first timer registered in the process.
    Timer* stopped = ParAlg::getTimer("ParApriori - exchange data", 0);
    Timer* running = ParAlg::getTimer(nullptr, 1);
    ASSERT_NE(stopped, nullptr);
    EXPECT_FALSE(stopped->running());
    EXPECT_TRUE(running->running());
    std::ostringstream times;
    ParAlg::displayTimes(times);
    const std::string zero = "  Real: 0.00 sec.   CPU: 0.00 user, 0.00 sys.   "
                             "System: 0pr 0pf 0swp 0vcs 0ics\n";
    EXPECT_EQ(times.str().rfind("  Timer Name: ParApriori - exchange data\n" + zero + "\n", 0), 0u);
    // A timer without a name prints no name line, so its times directly follow the blank line that
    // ends the entry before it.
    EXPECT_NE(times.str().find("\n\n  Real: "), std::string::npos);
    EXPECT_TRUE(running->running());

    // Both displays test the flag first, so the two registered timers print nothing either.
    ParAlg::_quiet = 1;
    std::ostringstream quiet;
    ParAlg::_display(quiet);
    ParAlg::displayTimes(quiet);
    EXPECT_EQ(quiet.str(), "");
}
