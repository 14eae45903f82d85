// Option parsing, help texts and the command-line trace of the association
// program.
#include "mining/assoc/program/AssocArgs.h"

#include "kernel/base/ZYRMsg.h"
#include "kernel/params/ZYRMiningParameters.h"
#include "mining/assoc/program/AssocParameterFile.h"
#include "mining/parallel/ParAlg.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <ostream>

namespace {

// Turns option words into the fields of PatternPar and ControlPar and ends the run at the first
// word or value it refuses. get_args scans the command line for the parameter file and the login,
// has that file read into an options string, splits the string with tokenize_string and passes it
// to read_args, then passes the command line to read_args too. Both sources thus go through one
// parser, and the second call overwrites the first. ArgReader holds the position and converts
// values. print_command_line later reports the same two sources with passwords masked.
const char* const kHelpRows[] = {
    "Main Parameters:\n",
    "  -par <parameter-file> \n",
    "  -sup <minimum-support(%)> \n",
    "  -neg (to find negative rules) \n",
    "  -lit (to display large itemsets) \n",
    "  -seq (to find sequences) \n",
    "  -pvalue <minimum pvalue> (prune by pvalues == subtractive lift) \n",
    "  -lift <minimum lift> (prune by lift)\n",
    "  -conf_level <confidence level (%)> (compute confidence interval)\n",
    "  -maxpasses <max. # of passes> (default: 250; 0 or less: the default)\n",
    "  -vantra <vantra-userid> <vantra-password> \n\n\n",
    "For Associations (-seq is not used:\n",
    "  -conf <minimum-confidence(%)> \n",
    "  -exact (=> only transactions which are identical support itemset)\n\n",
    "For Sequential Patterns (-seq is used):\n",
    "  -cust (=> min. sup as number/percentage of customers \n",
    "  -maxgap <max-time-gap-between-itemsets> (default: infinity)\n",
    "  -mingap <min-time-gap-between-itemsets> (default: 1) \n",
    "  -slide <max-time-gap-between-items-in-itemset> (default: 0)\n",
    "Display Parameters:\n",
    "  -prgrp (default: => print groups )\n",
    "  -itemid (default: don't print Item IDs with Item Names)\n",
    "  -out <filename> (dump screen output to file instead of stdout)\n",
    "\n",
    "Tuning Parameters (optional):\n",
    "  -mem <memory size in MB> (default: 32MB)\n",
    "  -space <directory-with-lots-of-space>\n",
    "\n",
    "Information:\n",
    "  -version (to print the version info)\n",
    "  -time (measure time spent executing code?  default: no)\n",
};

// Written by -secret. The position of a row matters: kParallelFirst and kParallelLast are indexes
// into this table, so a row added or removed above the parallel heading means changing both.
const char* const kSecretRows[] = {
    "Main Parameters (binary data):\n",
    "  -data <data-file> \n",
    "  -names <names-file> \n",
    "  -tax <taxonomy-file> \n",
    "  -items <item-constraint-file>\n",
    "\n",
    "Algorithms:\n",
    "  -filter <filter-ratio> (default: filter if filter-ratio < 0.5)\n",
    "  -merge <limit-on-estimated-small-candidates-counted> (default: 1000)\n",
    "  -maxseq (to find maximal sequences only) \n",
    "  -freq <sample_freq> (for algorithm Sample)\n",
    "  -hashfilter <hash_table_size_in_1000's>\n",
    "\n",
    "  -supcnt <minimum-support(#trans/#cust)> \n",
    "  -noanc \n",
    "\n",
    "Miscellaneous Paramters:\n",
    "  -stat  (=> only print statistics)\n",
    "  -nogrp (=> don't compute groups)\n",
    "  -convert <file-name> (default: don't convert)\n",
    "  -timer <max-running-time-in-minutes> (default: infinite)\n",
    "  -trace (=> print info from the support&conf guessing step)\n",
    "  -newResultFormat (generates new result format)\n",
    "  -dateFormat (defines date format for sequential patterns)\n",
    "\n",
    "\nParallel-execution Paramters:\n",
    "  -par_alg <algorithm> (choices: Serial, Count, Data)\n",
    "  -cand_pass <pass#> (which pass to switch to Candidate algorithm)\n",
    "                     (default: never.)\n",
    "\n",
    "  -rulekind (=> print rulekind info)\n",
    "  -multi (=> multi-consequent rules)\n",
    "  -interest <interest_factor> (=> prune non-interesting rules)\n",
};

// Rows of the second help text that only the MPI build writes.
constexpr std::size_t kParallelFirst = 25;
// Inclusive. Counting from 0, row 25 is the heading of the parallel parameters and row 29 the
// blank line that closes them; row 30, -rulekind, is written in either build.
constexpr std::size_t kParallelLast = 29;

// A range error: its text on the error stream (when it has one), the
// message, the end of the run.
// A refused option value: its numbered message alone.
[[noreturn]] void optionError(long number, int status, const char* insert = nullptr) {
    // The two numbers change places here: callers give the message first and the exit status
    // second, assocFatal takes the status first.
    assocFatal(status, number, insert);
}

// Reached for an unknown word and also for a known option whose value is missing; in the second
// case word is the option, so message 8030 names what was left incomplete.
[[noreturn]] void invalidOption(const char* word, const char* const* argv) {
    std::cerr << "Invalid Option : " << word << std::endl;
    // Entry 0 is null when the words come from tokenize_string, that is from a parameter file;
    // there is then no program name to put in the hint and it is left out.
    if (argv[0] != nullptr) {
        std::cerr << "Call " << argv[0] << " with -help to see options" << std::endl;
    }
    assocFatal(-1, 8030, word);
}

// A cursor over a word array that it borrows: argv has to outlive it. The position stands on an
// option while its values are read by their distance k, and moves only through next and take.
class ArgReader {
public:
    ArgReader(int argc, const char* const* argv) : argc_(argc), argv_(argv) {}

    bool more() const { return i_ < argc_; }
    const char* word() const { return argv_[i_]; }
    void next() { ++i_; }

    // The value word k after the current option; the invalid-option path
    // when it is missing.
    const char* value(int k = 1) const {
        // Both the end of the array and a null word count as a missing value. For "-interests 3
        // 1.0 2.0" from an options line argc is 5; the third factor would be word 5, so the run
        // ends with a message that names -interests.
        if (i_ + k >= argc_ || argv_[i_ + k] == nullptr) {
            invalidOption(argv_[i_], argv_);
        }
        return argv_[i_ + k];
    }
    // A whole number within the range, a finite decimal number: anything
    // else ends the run with message 2240 or 2241, which name the option.
    int64_t longValue(int64_t low, int64_t high, int k = 1) const {
        long v = 0;
        // value(k) runs before the parser, so a missing word ends with 8030 and only a word that
        // is present can be refused for its form or range.
        if (!ZYRMiningParameters::parseOptionInteger(argv_[i_], value(k), low, high, v)) {
            ZYRKabort(-1);
        }
        return v;
    }
    // The range is tested before the cast, so nothing is cut off: 4294967297 is refused and does
    // not turn into 1.
    int intValue(int k = 1) const { return static_cast<int>(longValue(INT32_MIN, INT32_MAX, k)); }
    double doubleValue(int k = 1) const {
        double v = 0.0;
        // The parser accepts any real number here; limits such as "above 0" belong to the branches
        // of read_args, each with its own message number.
        if (!ZYRMiningParameters::parseOptionReal(argv_[i_], value(k),
                                                  ZYRMiningParameters::cvAnyReal, v)) {
            ZYRKabort(-1);
        }
        return v;
    }
    // Steps over the option and its n values.
    void take(int n) { i_ += n + 1; }
    [[noreturn]] void invalid() const { invalidOption(argv_[i_], argv_); }

private:
    int argc_;
    const char* const* argv_;
    // Starts at 1 because entry 0 is the program name or null, never an option.
    int i_ = 1;
};

void writeRows(const char* const* rows, std::size_t n, bool skipParallel) {
    for (std::size_t r = 0; r < n; ++r) {
        // Both bounds are inclusive. The indexes fit kSecretRows only, so the call for kHelpRows
        // passes false.
        if (skipParallel && r >= kParallelFirst && r <= kParallelLast) {
            continue;
        }
        std::cerr << rows[r];
    }
    std::cerr.flush();
}

// Overwrites the characters before giving up the storage, since freeing memory does not clear it.
// An empty text is left as it is, so a second call does no harm.
void wipe(OptText& text) {
    if (text) {
        // Writing through volatile keeps these stores from being dropped as dead writes just
        // before reset.
        volatile char* p = text->data();
        for (std::size_t k = 0; k < text->size(); ++k) {
            p[k] = '\0';
        }
        text.reset();
    }
}

} // namespace

int tokenize_string(char* text, std::vector<char*>& argv) {
    // Drops what the caller's vector held before, so one vector can serve several texts. The
    // entries point into text, which must stay alive and unmoved as long as they are used.
    argv.assign(64, nullptr);
    std::size_t n = 1;
    char* p = text;
    while (p != nullptr && *p != '\0') {
        while (*p == ' ' || *p == '\t' || *p == '\n') {
            ++p;
        }
        // Blanks at the end of the text lead here; without this test an empty last word would be
        // stored.
        if (*p == '\0') {
            break;
        }
        // Keeps one entry free for the closing null. With 64 entries the vector doubles when n is
        // 63, before that word is stored, so argv[n] is within bounds after the loop.
        if (n + 1 >= argv.size()) {
            argv.resize(argv.size() * 2, nullptr);
        }
        argv[n++] = p;
        while (*p != '\0' && *p != ' ' && *p != '\t' && *p != '\n') {
            ++p;
        }
        // Ends the word in place and steps past the new zero. At the end of the text p stays on
        // the final zero, which stops the outer loop.
        if (*p != '\0') {
            *p++ = '\0';
        }
    }
    argv[n] = nullptr;
    return static_cast<int>(n);
}

// Each accepted branch stores its values at once and then calls take with the number of values it
// used; a branch without that call would read the same option forever. As fields are simply
// overwritten, the last of several equal options wins.
void read_args(PatternPar& pp, ControlPar& cp, int argc, const char* const* argv) {
    ArgReader a(argc, argv);
    while (a.more()) {
        const std::string w = a.word() != nullptr ? a.word() : "";
        if (w == "-par") {
            // get_args has already stored the file name. Here the value is only required and
            // stepped over, so that it is not read as an option itself.
            a.value();
            a.take(1);
        } else if (w == "-vantra") {
            // Asking for the second value is enough to refuse "-vantra u"; the two words
            // themselves were stored by get_args.
            a.value(2);
            a.take(2);
        } else if (w == "-data") {
            cp.dataFile = a.value();
            cp.binary = 1;
            a.take(1);
        } else if (w == "-names") {
            cp.namesFile = a.value();
            cp.names = 1;
            cp.binary = 1;
            a.take(1);
        } else if (w == "-tax") {
            cp.taxFile = a.value();
            cp.taxonomy = 1;
            cp.binary = 1;
            a.take(1);
        } else if (w == "-items") {
            cp.itemsFile = a.value();
            a.take(1);
        } else if (w == "-space") {
            cp.spaceDir = a.value();
            a.take(1);
        } else if (w == "-convert") {
            cp.convertBase = a.value();
            a.take(1);
        } else if (w == "-dateFormat") {
            std::string f = a.value();
            if (f == "simpleInteger") {
                cp.dateFormat = DateSimpleInteger;
            } else if (f == "yymmdd") {
                cp.dateFormat = DateYymmdd;
            } else if (f == "yyddd") {
                cp.dateFormat = DateYyddd;
            } else if (f == "none") {
                cp.dateFormat = DateNone;
            } else {
                optionError(8094, -2, f.c_str());
            }
            a.take(1);
        } else if (w == "-out") {
            cp.outFile = a.value();
            a.take(1);
        } else if (w == "-stdout") {
            // Takes back an earlier -out, for example one from the parameter file, so the result
            // goes to the standard output again.
            cp.outFile.reset();
            a.take(0);
        } else if (w == "-sup") {
            // Percent becomes a fraction: 2.5 is stored as 0.025. The count is set to -2 so that
            // an earlier -supcnt no longer applies; -supcnt does the same to minSup.
            pp.minSup = a.doubleValue() / 100.0;
            pp.minSupCount = -2;
            // A value of -1 is let through as a special setting, which zyrassocMain takes as the
            // request to sample. The exact comparison works because -1 / 100.0 and the literal
            // -0.01 round to the same double.
            if (pp.minSup < 0.0 && pp.minSup != -0.01) {
                optionError(8036, -1);
            }
            a.take(1);
        } else if (w == "-supcnt") {
            // A support count is held in 64 bits.
            Count n = a.longValue(INT64_MIN, INT64_MAX);
            pp.minSupCount = n;
            pp.minSup = -2.0;
            // As with -sup, -1 is the one negative value accepted; 0 passes here as well.
            if (n < 0 && n != -1) {
                optionError(8036, -1);
            }
            a.take(1);
        } else if (w == "-cust") {
            pp.custSupport = 1;
            a.take(0);
        } else if (w == "-conf") {
            double p = a.doubleValue();
            // 0 stands for the default of 25 percent, not for "no minimum". Two negative inputs
            // are kept as special values: -1 is stored as -0.01 and -200 as -2.0.
            pp.minConf = p == 0.0 ? 0.25 : p / 100.0;
            if (pp.minConf < 0.0 && pp.minConf != -0.01 && pp.minConf != -2.0) {
                optionError(8037, -1);
            }
            // Only -200 turns rule generation off; a later -conf with another value turns it on
            // again.
            cp.rules = pp.minConf != -2.0 ? 1 : 0;
            a.take(1);
        } else if (w == "-conf_level") {
            cp.confLevel = a.doubleValue() / 100.0;
            // 0 is refused, while 100 becomes exactly 1.0 and passes the upper test below.
            if (!(cp.confLevel > 0.0)) {
                optionError(8022, -1);
            }
            // Above 100 the critical value of the intervals has no bracket.
            if (cp.confLevel > 1.0) {
                optionError(8022, -1);
            }
            a.take(1);
        } else if (w == "-pvalue") {
            cp.maxPValue = a.doubleValue();
            if (cp.maxPValue < 0.0) {
                optionError(8020, -1);
            }
            a.take(1);
        } else if (w == "-lift") {
            cp.minLift = a.doubleValue();
            if (!(cp.minLift > 0.0)) {
                optionError(8021, -1);
            }
            a.take(1);
        } else if (w == "-interest") {
            cp.interest = a.doubleValue();
            a.take(1);
        } else if (w == "-interests") {
            int n = a.intValue();
            // A negative count is treated like a malformed option. A count of 0 is accepted: it
            // gives an empty list and still turns the rule kinds on.
            if (n < 0) {
                a.invalid();
            }
            std::vector<double> factors;
            for (int k = 0; k < n; ++k) {
                // The factors follow the count, so factor k is word 2 + k after the option; too
                // few of them end the run in value.
                factors.push_back(a.doubleValue(2 + k));
            }
            cp.ruleKind = 1;
            cp.nInterests = n;
            cp.interests = factors;
            // One count plus n factors: "-interests 2 1.5 2.0" steps over four words, the option
            // included.
            a.take(1 + n);
        } else if (w == "-neg") {
            pp.neg = 1;
            a.take(0);
        } else if (w == "-exact") {
            pp.exact = 1;
            a.take(0);
        } else if (w == "-noanc") {
            pp.noAnc = -1;
            a.take(0);
        } else if (w == "-multi") {
            cp.multi = 1;
            a.take(0);
        } else if (w == "-rulekind") {
            cp.ruleKind = 1;
            a.take(0);
        } else if (w == "-seq" || w == "-maxseq") {
            cp.seq = 1;
            // Sequences imply support by customers, as if -cust had been given. The driver also
            // derives the order check of the input from this field.
            pp.custSupport = 1;
            a.take(0);
        } else if (w == "-maxgap") {
            pp.maxGap = a.intValue();
            if (pp.maxGap <= 0) {
                optionError(8033, -1);
            }
            a.take(1);
        } else if (w == "-mingap") {
            pp.minGap = a.intValue();
            if (pp.minGap <= 0) {
                optionError(8034, -1);
            }
            a.take(1);
        } else if (w == "-slide") {
            pp.slide = a.intValue();
            // Unlike the two gaps, which must be at least 1, a slide of 0 is a valid setting.
            if (pp.slide < 0) {
                optionError(8035, -1);
            }
            a.take(1);
        } else if (w == "-lit") {
            cp.showLits = 1;
            a.take(0);
        } else if (w == "-stat") {
            cp.statOnly = 1;
            a.take(0);
        } else if (w == "-nogrp") {
            cp.groups = 0;
            a.take(0);
        } else if (w == "-prgrp") {
            cp.printGroups = 1;
            a.take(0);
        } else if (w == "-itemid") {
            cp.itemIds = 1;
            a.take(0);
        } else if (w == "-newResultFormat") {
            cp.newResultFormat = 1;
            a.take(0);
        } else if (w == "-trace") {
            cp.trace = 1;
            a.take(0);
        } else if (w == "-time") {
            cp.time = 1;
            a.take(0);
        } else if (w == "-mem") {
            // The value is read as a real number, so parts of a megabyte work: 0.5 gives 524288
            // bytes.
            double bytes = a.doubleValue() * 1024.0 * 1024.0;
            // The budget is held in 64 bits; a count beyond the address
            // space or not above 0 cannot be a budget.
            if (!(bytes >= 1.0) || bytes > static_cast<double>(PTRDIFF_MAX)) {
                optionError(8038, -1);
            }
            pp.memSize = static_cast<int64_t>(bytes);
            // Lets transactionMemory in the driver tell a budget that was asked for from the
            // default, even when both have the same size.
            pp.memGiven = true;
            a.take(1);
        } else if (w == "-filter") {
            pp.filter = a.doubleValue();
            a.take(1);
        } else if (w == "-merge") {
            pp.mergeLimit = a.intValue();
            a.take(1);
        } else if (w == "-freq") {
            pp.sampleFreq = a.intValue();
            a.take(1);
        } else if (w == "-maxpasses") {
            // 0 or less sets no limit of its own, as the parameter file's
            // max-rule-size: the default stays.
            const int passes = a.intValue();
            if (passes > 0) {
                pp.maxPasses = passes;
            }
            a.take(1);
        } else if (w == "-hashfilter") {
            // Multiplied in 64 bits, then capped: 3 gives 3000, while 3000000 gives 3000000000,
            // which is above INT32_MAX and is stored as 2147483647.
            int64_t size = 1000 * static_cast<int64_t>(a.intValue());
            pp.hashSize = static_cast<int32_t>(size > INT32_MAX ? INT32_MAX : size);
            if (pp.hashSize > 0) {
                pp.hashFilter = 1;
            }
            a.take(1);
        } else if (w == "-timer") {
            cp.timerMinutes = a.intValue();
            a.take(1);
        } else if (w == "-version") {
            std::cerr << "Version"
                      << " dated " << kProgramVersion << std::endl;
            // Ends the run as soon as the word is reached, with status 0; words after it are not
            // looked at. -help and -secret stop at the same point but with -1.
            ZYRKabort(0);
        } else if (w == "-help") {
            writeRows(kHelpRows, std::size(kHelpRows), false);
            ZYRKabort(-1);
        } else if (w == "-secret") {
            writeRows(kSecretRows, std::size(kSecretRows), !ParAlg::_parallelBuild);
            ZYRKabort(-1);
        } else {
            a.invalid();
        }
    }
    // Tested at the end of each call. For the options line of a parameter file it holds already,
    // because get_args sets parFile before it parses that line.
    if (!cp.parFile && !cp.dataFile) {
        std::cerr << "Program Version: " << kProgramVersion << std::endl;
        std::cerr << "Must specify parameter file (use -par option)." << std::endl;
        std::cerr << "Use -help for a list of options." << std::endl;
        assocFatal(-1, 8032);
    }
}

void get_args(PatternPar& pp, ControlPar& cp, int argc, const char* const* argv,
              std::string& options) {
    // A first pass for -par and -vantra alone: the file has to be read before the other words may
    // overwrite its settings. An incomplete option is passed over here and refused later by
    // read_args.
    for (int i = 1; i < argc; ++i) {
        if (argv[i] == nullptr) {
            continue;
        }
        if (std::strcmp(argv[i], "-par") == 0 && i + 1 < argc && argv[i + 1] != nullptr) {
            cp.parFile = argv[i + 1];
            cp.binary = 0;
            // Steps over the value, so that a file whose name looks like an option is not taken
            // for one.
            i += 1;
        } else if (std::strcmp(argv[i], "-vantra") == 0 && i + 2 < argc && argv[i + 1] != nullptr &&
                   argv[i + 2] != nullptr) {
            cp.userId = argv[i + 1];
            cp.password = argv[i + 2];
            i += 2;
        }
    }
    options.clear();
    if (cp.parFile) {
        // With several tasks only the first one prints the name, so it appears once.
        if (ParAlg::_myrank == 0) {
            std::cout << *cp.parFile << std::endl;
        }
        short rc = readAssocParameterFile(cp.parFile->c_str(), cstr(cp.userId), cstr(cp.password),
                                          cp, options);
        // The reader has used the password; no copy of it stays behind.
        wipe(cp.password);
        // Tested after the password is wiped, so the failing path drops it as well.
        if (rc < 0) {
            ZYRKabort(-2);
        }
        // tokenize_string writes zeros into its text, while options has to stay whole for the
        // caller's trace. The words point into this copy, which therefore lives until read_args
        // returns.
        std::string copy = options;
        std::vector<char*> words;
        int n = tokenize_string(copy.data(), words);
        read_args(pp, cp, n, words.data());
    }
    // Comes last so that the command line overrides the file: "-sup 5" there and "-sup 7" here
    // give 0.07.
    read_args(pp, cp, argc, argv);
    // Needed for a run with -vantra but no -par, where the block above did not run.
    wipe(cp.password);
}

std::string maskPassword(const std::string& text) {
    std::string out = text;
    std::size_t pos = 0;
    // Words left until the password: 2 after "-vantra", 1 after the user name, 0 at the word to be
    // masked.
    int countdown = 0;
    auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n'; };
    while (pos < out.size()) {
        while (pos < out.size() && blank(out[pos])) {
            ++pos;
        }
        if (pos >= out.size()) {
            break;
        }
        std::size_t end = pos;
        while (end < out.size() && !blank(out[end])) {
            ++end;
        }
        std::string word = out.substr(pos, end - pos);
        // While counting, no word can restart the count: in "-vantra -vantra secret" the second
        // word is the user name and "secret" is still masked.
        if (countdown > 0 && --countdown == 0) {
            out.replace(pos, end - pos, "xxxxxxxx");
            // The mask has a fixed length of 8, whatever the password's length, so the end of the
            // word moves: after "secret", with 6 characters, the text is 2 longer.
            end = pos + 8;
        } else if (countdown == 0 && word == "-vantra") {
            countdown = 2;
        }
        pos = end;
    }
    return out;
}

void print_command_line(int argc, const char* const* argv, const char* options) {
    // The result header and the version lines go to this stream, the command line and options only
    // to the trace. The stream must be chosen before the call.
    std::ostream& out = *output_stream;
    out << "ZYR-RESULT-TYPE"
        << " " << assocResultType() << "\n";
    std::string line = "Command Line: ZYRASSOC ";
    for (int i = 1; i < argc; ++i) {
        if (argv[i] == nullptr) {
            continue;
        }
        // The password is the second word after "-vantra", so the test looks two back. From i = 3
        // on, that position is at least 1 and the program name is left out.
        bool password =
            i >= 3 && argv[i - 2] != nullptr && std::strcmp(argv[i - 2], "-vantra") == 0;
        // Each word brings its own leading blank and the prefix ends with one, so two blanks stand
        // before the first word.
        line += password ? " xxxxxxxx" : std::string(" ") + argv[i];
    }
    assocTrace(line);
    if (options != nullptr) {
        assocTrace("Parameter File Options: " + maskPassword(options));
    }
    out << "Program Version: " << kProgramVersion << "\n"
        << "Output File Version: " << kOutputFileVersion << "\n"
        << "\n";
    checkOutputStream();
}
