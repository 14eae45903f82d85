// Options: values and their ranges, order and repetition, the options line
// of a parameter file, tokenizing, and the masked command-line trace.
#include "mining/assoc/AssocTestSupport.h"
#include "mining/assoc/program/AssocArgs.h"

#include <gtest/gtest.h>
#include <sstream>

using namespace assoctest;

namespace {

// Checks the option parser through read_args, tokenize_string, maskPassword and
// print_command_line. parse stands for a command line and parseLine for the options line of a
// parameter file; both fill a fresh or given Parsed record whose fields are then compared. Refused
// input ends the process, so those cases run as death tests, where an abort status of -1 is seen
// as exit code 255.
struct Parsed {
    PatternPar pp;
    ControlPar cp;
};

// Adds a program name in front and "-data x" behind, because read_args starts at word 1 and ends
// the run when no input is named.
Parsed parse(std::vector<const char*> words) {
    Parsed p;
    words.insert(words.begin(), "zyrassoc");
    words.push_back("-data");
    words.push_back("x");
    read_args(p.pp, p.cp, static_cast<int>(words.size()), words.data());
    return p;
}

// Takes the line by value since it is split in place. The caller sets parFile first, otherwise the
// final input check would end the run.
void parseLine(Parsed& p, std::string line) {
    std::vector<char*> argv;
    int n = tokenize_string(line.data(), argv);
    read_args(p.pp, p.cp, n, argv.data());
}

} // namespace

TEST(AssocArgs, ValuesOfTheOptions) {
    EXPECT_EQ(parse({"-mem", "0.5"}).pp.memSize, 524288);
    // 2048 MB is 2147483648 bytes, one more than a signed 32-bit number holds.
    EXPECT_EQ(parse({"-mem", "2048"}).pp.memSize, 2147483648LL);
    EXPECT_EQ(parse({"-hashfilter", "0"}).pp.hashFilter, 0);
    Parsed h = parse({"-hashfilter", "3"});
    EXPECT_EQ(h.pp.hashFilter, 1);
    EXPECT_EQ(h.pp.hashSize, 3000);
    Parsed c0 = parse({"-conf", "0"});
    EXPECT_DOUBLE_EQ(c0.pp.minConf, 0.25);
    EXPECT_EQ(c0.cp.rules, 1);
    // Covers the special value that switches rules off, next to 0, which means 25 percent and
    // leaves them on.
    Parsed c200 = parse({"-conf", "-200"});
    EXPECT_DOUBLE_EQ(c200.pp.minConf, -2.0);
    EXPECT_EQ(c200.cp.rules, 0);
    EXPECT_DOUBLE_EQ(parse({"-conf", "-1"}).pp.minConf, -0.01);
    Parsed sup = parse({"-sup", "2.5"});
    EXPECT_DOUBLE_EQ(sup.pp.minSup, 0.025);
    EXPECT_EQ(sup.pp.minSupCount, -2);
    Parsed cnt = parse({"-supcnt", "-1"});
    EXPECT_EQ(cnt.pp.minSupCount, -1);
    EXPECT_DOUBLE_EQ(cnt.pp.minSup, -2.0);
    EXPECT_EQ(parse({"-slide", "0"}).pp.slide, 0);
    EXPECT_DOUBLE_EQ(parse({"-conf_level", "100"}).cp.confLevel, 1.0);
    Parsed seq = parse({"-maxseq"});
    EXPECT_EQ(seq.cp.seq, 1);
    EXPECT_EQ(seq.pp.custSupport, 1);
    // The option after the factors shows that the right number of words was stepped over.
    Parsed in = parse({"-interests", "2", "1.5", "2.0", "-noanc"});
    EXPECT_EQ(in.cp.nInterests, 2);
    EXPECT_EQ(in.cp.interests, (std::vector<double>{1.5, 2.0}));
    EXPECT_EQ(in.pp.noAnc, -1);
    EXPECT_EQ(parse({"-dateFormat", "yyddd"}).cp.dateFormat, DateYyddd);
    EXPECT_EQ(parse({"-out", "r", "-stdout"}).cp.outFile, std::nullopt);
    // A value is the whole word, within what the option's value holds.
    EXPECT_EXIT(parse({"-sup", "abc"}), testing::ExitedWithCode(255), "2240 .*-sup");
    EXPECT_EXIT(parse({"-mingap", "12abc"}), testing::ExitedWithCode(255), "2240 .*-mingap");
    // This is 2 to the power 32 plus 1; cut to 32 bits it would be an acceptable gap of 1, so the
    // range error has to come first.
    EXPECT_EXIT(parse({"-maxgap", "4294967297"}), testing::ExitedWithCode(255), "2241 .*-maxgap");
    // Nearly the same number is valid here, as a support count has 64 bits.
    EXPECT_EQ(parse({"-supcnt", "4294967298"}).pp.minSupCount, 4294967298LL);
}

TEST(AssocArgs, LaterValuesWinAndTheCommandLineComesLast) {
    Parsed p = parse({"-maxpasses", "3", "-maxpasses", "5"});
    EXPECT_EQ(p.pp.maxPasses, 5);

    Parsed q;
    q.cp.parFile = "p.par";
    parseLine(q, "-lit -sup 5 -out from-file.txt -mem 4 ");
    EXPECT_EQ(q.cp.showLits, 1);
    EXPECT_EQ(*q.cp.outFile, "from-file.txt");
    // Follows the order in get_args: the file's line first, then the command line on the same
    // record.
    const char* cmd[] = {"zyrassoc", "-par", "p.par", "-stdout", "-sup", "7"};
    read_args(q.pp, q.cp, 6, cmd);
    EXPECT_FALSE(q.cp.outFile);
    EXPECT_DOUBLE_EQ(q.pp.minSup, 0.07);
    // -mem is absent from the second call, so the value from the file's line remains.
    EXPECT_EQ(q.pp.memSize, 4 * 1048576);
}

TEST(AssocArgs, OptionsLineErrors) {
    messagesToStderr();
    Parsed p;
    // Set so that each case ends because of its own option and not for want of an input.
    p.cp.parFile = "p.par";
    EXPECT_EXIT(parseLine(p, "-lit -version"), testing::ExitedWithCode(0),
                "Version dated March 10, 1999");
    EXPECT_EXIT(parseLine(p, "-lit -bogus"), testing::ExitedWithCode(255),
                "^Invalid Option : -bogus\n8030");
    EXPECT_EXIT(parseLine(p, "-lit -out"), testing::ExitedWithCode(255), "8030 .*-out");
    // The count promises three factors and the line has two.
    EXPECT_EXIT(parseLine(p, "-interests 3 1.0 2.0"), testing::ExitedWithCode(255),
                "8030 .*-interests");
    EXPECT_EXIT(parseLine(p, "-interests -1"), testing::ExitedWithCode(255), "8030");
    EXPECT_EXIT(parseLine(p, "-mem 1e30"), testing::ExitedWithCode(255), "8038");
    EXPECT_EXIT(parseLine(p, "-mem -3"), testing::ExitedWithCode(255), "8038");
    EXPECT_EXIT(parseLine(p, "-vantra u"), testing::ExitedWithCode(255), "8030 .*-vantra");
}

TEST(AssocArgs, TokenizeGrowsPastSixtyFourWords) {
    std::string text;
    for (int i = 0; i < 100; ++i) {
        text += " -lit\t";
    }
    text += "\n-neg";
    std::vector<char*> argv;
    int n = tokenize_string(text.data(), argv);
    // 100 words in the loop, one more after it, plus 1 for the unused entry 0.
    EXPECT_EQ(n, 102);
    EXPECT_EQ(argv[0], nullptr);
    EXPECT_STREQ(argv[1], "-lit");
    EXPECT_STREQ(argv[101], "-neg");
    EXPECT_EQ(argv[102], nullptr);
    std::string none = "  \t ";
    // Blank text has no words, and the vector still filled from the first split is reused.
    EXPECT_EQ(tokenize_string(none.data(), argv), 1);
}

TEST(AssocArgs, PasswordsNeverReachTheTrace) {
    EXPECT_EQ(maskPassword("-lit -vantra u secret -sup 5 "), "-lit -vantra u xxxxxxxx -sup 5 ");
    // With the password missing, the user name must not be masked in its place.
    EXPECT_EQ(maskPassword("-vantra u"), "-vantra u");

    TempDir dir;
    traceInto(dir);
    std::ostringstream out;
    output_stream = &out;
    const char* argv[] = {"zyrassoc", "-par", "f.par", "-vantra", "u", "secret", "-supcnt", "2"};
    print_command_line(8, argv, "-lit -vantra u secret ");
    // Put back before the checks, since the stream it pointed to is local to this test.
    output_stream = &std::cout;
    EXPECT_EQ(out.str(), "ZYR-RESULT-TYPE 0\nProgram Version: March 10, 1999\n"
                         "Output File Version: 2.0\n\n");
    EXPECT_EQ(
        traceTexts(dir),
        (std::vector<std::string>{"Command Line: ZYRASSOC  -par f.par -vantra u xxxxxxxx -supcnt 2",
                                  "Parameter File Options: -lit -vantra u xxxxxxxx "}));
    // Searches the whole trace file, not only the message texts compared above.
    EXPECT_EQ(readFile(dir.file("trc")).find("secret"), std::string::npos);
}
