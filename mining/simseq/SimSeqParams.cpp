// SimSeqParams: the option reader of the similar-sequences program, the
// options files, the help texts and the masked argument echo.
#include "mining/simseq/SimSeqParams.h"

#include "kernel/base/ZYRMsg.h"
#include "kernel/params/ZYRMiningParameters.h"

#include <climits>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <string_view>

namespace zyr::simseq {

namespace {

// Turns the words of the command line into settings, and echoes those words with the password
// hidden. The driver calls get_args twice: first for the parameter file name and the database
// words, then, with that file's values in place, to let the other options override them. Reader
// walks a word list by the option table and recurses into options files, and echoList follows the
// same nesting when printing. Both keep a list of the files being read and a depth limit, so files
// that name each other cannot recurse without end.
constexpr ZYR_Component kKernel = 2;

const char* const kHelp[] = {
    "Main Parameters:",
    "  -par <parameter-file> ",
    "  -out <result-file> ",
    "  -indexfile <index file name> ",
    "  -w <window-size> ",
    "  -g <gap-size> ",
    "  -ep <epsilon> ",
    "  -N   <maximum number of sequences to be compared>",
    "  -self : self similarity check required :",
    "  -inputSeq <Sequence Id> : input sequence id (with simpler problem)",
    "  -useExtIndex : use existing external index (with eKDB):",
    "  -useExtIndexNaive : use existing external index (w/o main memory index) :",
    "  -buildIntIndex : build internal index :",
    "  -buildExtIndex : build external index (with eKDB) :",
    "  -buildExtIndexNaive : build external index and join w/o main memory index :",
    "  -noJoin : do not perform join :",
    "  -noStitch : do not perform stitching :",
    "  -vantra <userid> <password> : used when talking to vantra :",
    "",
    "  -options <option-file> (for command-line parameters)",
    "",
    "  -distance : distnace formula to be used:",
    "    1: 1-norm (Manhattan distance)",
    "    2: 2-norm (Euclidian distance)",
    "    0: Infinity-norm",
    "Display Parameters:",
    "  -usename : use name file for result file",
    "  -mf : match fraction :",
    "  -pml : <minimum length of maximum match for something to be printed>",
    "",
    "Tree Parameters:",
    "  -pagesize  <Page size>",
    "  -mfr  <Minimum portion of node that has to be filled (0-0.5)>",
    "",
    "Information:",
    "  -version (to print the version info)",
    "  -help : (This message) ",
    "",
};

const char* const kSecret[] = {
    "Secret Parameters:",
    "  -JoinTwoSet : perform similarity join between two sets",
    "  -bep <epsilon> : epsilon used to build epsilon-K-D-B tree",
    "  -useSyntheticData : use synthetic data:",
    "  -SyntheticDataExternal <file name>: use external synthetic data file:",
    "  -sdN : number of synthetic data generated",
    "  -sd2N : number of synthetic data generated for second index",
    "  -seed : seed for random number generater",
    "  -seed2 : seed for random number generater in second index",
    "  -useGausianDist : generate synthetic data with Guasian Distribution:",
    "  -vt : verifying tree's correctness :",
    "  -ovc : calculating tree's overlap :",
    "  -pt : print tree :",
};

// Options and the number of words they take.
struct OptionSpec {
    const char* name;
    // The reader steps over this many words after the option, so a wrong number would make it take
    // an argument for an option.
    int args;
};

// An option needs an entry here as well as a branch in Reader::read: a word without an entry ends
// the run, and an entry without a branch is accepted and ignored.
const OptionSpec kOptions[] = {
    {"-version", 0},
    {"-options", 1},
    {"-secret", 0},
    {"-usename", 0},
    {"-par", 1},
    {"-out", 1},
    {"-indexfile", 1},
    {"-g", 1},
    {"-w", 1},
    {"-ep", 1},
    {"-pml", 1},
    {"-mf", 1},
    {"-N", 1},
    {"-self", 0},
    {"-bep", 1},
    {"-inputSeq", 1},
    {"-useExtIndex", 0},
    {"-useExtIndexNaive", 0},
    {"-buildIntIndex", 0},
    {"-buildExtIndex", 0},
    {"-buildExtIndexNaive", 0},
    {"-noJoin", 0},
    {"-noStitch", 0},
    {"-distance", 1},
    {"-JoinTwoSet", 0},
    {"-useSyntheticData", 0},
    {"-SyntheticDataExternal", 1},
    {"-useGausianDist", 0},
    {"-useGausianDistQuery", 0},
    {"-seed", 1},
    {"-seed2", 1},
    {"-sdN", 1},
    {"-sd2N", 1},
    {"-sdNQuery", 1},
    {"-tv", 0},
    {"-ovc", 0},
    {"-ovcQuery", 0},
    {"-pt", 0},
    {"-vantra", 2},
    {"-debug", 0},
    {"-pagesize", 1},
    {"-help", 0},
};

const OptionSpec* findOption(std::string_view word) {
    for (const OptionSpec& o : kOptions) {
        if (word == o.name) {
            return &o;
        }
    }
    return nullptr;
}

[[noreturn]] void invalidOption(const std::string& word, const std::string& entry0) {
    // entry0 is word 0 of the list at hand: the program name, or the options file's name when the
    // word came from there.
    std::cerr << "Invalid Option : " << word << "\n"
              << "Call " << entry0 << " with -help to see options\n";
    std::cerr.flush();
    ZYRMsg::exception(-2, kKernel, 8205, word.c_str());
    std::exit(-1);
}

void writeLines(const char* const* lines, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i) {
        std::cerr << lines[i] << "\n";
    }
    std::cerr.flush();
}

// Canonical path of a file, or the name itself when it has none.
std::string canonical(const std::string& name) {
    char buffer[PATH_MAX];
    // realpath resolves links and relative parts, so one file named in two ways compares equal in
    // the nesting checks.
    if (realpath(name.c_str(), buffer) != nullptr) {
        return buffer;
    }
    return name;
}

// A whole number of an option within the range of the value it sets;
// anything else ends the run (2240, 2241).
long wholeArg(const std::string& option, const std::string& word, long low = INT32_MIN,
              long high = INT32_MAX) {
    long v = 0;
    if (!ZYRMiningParameters::parseOptionInteger(option.c_str(), word.c_str(), low, high, v)) {
        std::exit(-1);
    }
    return v;
}

double realArg(const std::string& option, const std::string& word) {
    double v = 0.0;
    if (!ZYRMiningParameters::parseOptionReal(option.c_str(), word.c_str(),
                                              ZYRMiningParameters::cvAnyReal, v)) {
        std::exit(-1);
    }
    return v;
}

struct Reader {
    PatternPar& pattern;
    ControlPar& control;
    bool second;
    std::vector<std::string> active; // options files being read, canonical

    void read(const std::vector<std::string>& list, int depth);
    void readOptionsFile(const std::string& file, int depth);
};

void Reader::readOptionsFile(const std::string& file, int depth) {
    std::string path = canonical(file);
    bool again = false;
    for (const std::string& a : active) {
        again = again || a == path;
    }
    // A file is refused while it is still being read further up: an a.opt that names itself,
    // directly or through b.opt, is reported and the remaining options are still read. Naming it
    // twice in a row is accepted, since its entry is popped after each reading.
    if (again || depth >= kMaxOptionsDepth) {
        std::cerr << "read_options_file: options file " << file
                  << (again ? " is already being read" : " is nested too deeply") << "\n";
        std::cerr.flush();
        ZYRMsg::exception(-2, kKernel, 8226);
        return;
    }
    std::vector<std::string> words;
    // Word 0 of the list is the file name, standing where a command line has its program name, so
    // read can start at 1 for both.
    read_options_file(file.c_str(), words);
    active.push_back(path);
    read(words, depth + 1);
    active.pop_back();
}

void Reader::read(const std::vector<std::string>& list, int depth) {
    // The conditional yields a copy, whose lifetime the reference extends to the end of the
    // method; an empty list is covered too.
    const std::string& entry0 = list.empty() ? std::string() : list[0];
    std::size_t i = 1;
    while (i < list.size()) {
        const std::string& word = list[i];
        const OptionSpec* opt = findOption(word);
        if (opt == nullptr) {
            invalidOption(word, entry0);
        }
        // The arguments must lie inside the list: with 3 words and -w as the last, 2 + 1 > 2 and
        // the option is refused. The list is not empty here, so size() - 1 does not wrap.
        if (i + static_cast<std::size_t>(opt->args) > list.size() - 1) {
            invalidOption(word, entry0);
        }
        const std::string a1 = opt->args > 0 ? list[i + 1] : std::string();
        const std::string a2 = opt->args > 1 ? list[i + 2] : std::string();
        // Moved on before the option is handled, so a branch can simply continue. word stays
        // valid, as options files are read into a vector of their own.
        i += 1 + opt->args;
        std::string_view w = word;
        if (w == "-version") {
            std::cerr << "Version"
                      << " dated " << kVersion << "\n";
            std::cerr.flush();
            std::exit(0);
        }
        if (w == "-secret") {
            writeLines(kSecret, sizeof(kSecret) / sizeof(kSecret[0]));
            std::exit(0);
        }
        if (w == "-help") {
            writeLines(kHelp, sizeof(kHelp) / sizeof(kHelp[0]));
            std::exit(0);
        }
        if (w == "-par") {
            control.parameterFile = a1;
            continue;
        }
        if (w == "-vantra") {
            control.dbUser = a1;
            // The password is needed by no later step; only the first pass
            // holds it, and the driver drops it after that pass.
            control.dbPassword = second ? std::string() : a2;
            continue;
        }
        if (w == "-distance") {
            // Only the three norms exist; another value would join with none.
            long d = wholeArg(word, a1);
            if (d < 0 || d > 2) {
                invalidOption(word, entry0);
            }
            if (second) {
                pattern.distanceNorm = d;
            }
            continue;
        }
        // The first pass leaves the other options here, with their names and argument counts
        // checked. Values such as the window size would be lost if stored now, because the driver
        // copies the parameter file's values over them before the second pass.
        if (!second) {
            continue;
        }
        if (w == "-options") {
            // The file is read in place, so the last word wins: -w 10 followed by a file with -w
            // 12 gives 12, and the other way round 10.
            readOptionsFile(a1, depth);
        } else if (w == "-usename") {
            pattern.useNames = true;
        } else if (w == "-out") {
            pattern.resultFile = a1;
        } else if (w == "-indexfile") {
            pattern.indexFile = a1;
        } else if (w == "-g") {
            pattern.gap = wholeArg(word, a1);
        } else if (w == "-w") {
            pattern.windowSize = wholeArg(word, a1);
            // Reading goes on, so a later -w can correct the value: -w 2 -w 10 clears the flag. If
            // 2 stays, the driver sees the flag and ends the run without repeating the message.
            if (pattern.windowSize < 3) {
                ZYRMsg::exception(-2, kKernel, 8202);
                pattern.windowSizeReported = true;
            } else {
                pattern.windowSizeReported = false;
            }
        } else if (w == "-ep" || w == "-bep") {
            double v = realArg(word, a1);
            (w == "-ep" ? pattern.epsilon : pattern.buildEpsilon) = v;
            // The negated form also reports a value that is not a number.
            if (!(v >= 0)) {
                ZYRMsg::exception(-2, kKernel, 8203);
            }
        } else if (w == "-mf") {
            pattern.matchFraction = realArg(word, a1);
            if (pattern.matchFraction < 0 || pattern.matchFraction > 1) {
                ZYRMsg::exception(-2, kKernel, 8204);
            }
        } else if (w == "-N") {
            pattern.maxSequences = static_cast<long>(wholeArg(word, a1, -1));
        } else if (w == "-self") {
            pattern.selfPairs = true;
        } else if (w == "-inputSeq") {
            pattern.inputSequenceId = a1;
            pattern.hasInputSequence = true;
        } else if (w == "-useExtIndex") {
            // The five index options write the same field, so the last one given decides: 0 is the
            // internal index, 1 and 2 build an external one, 3 and 4 use an existing one.
            pattern.indexMode = 3;
        } else if (w == "-useExtIndexNaive") {
            pattern.indexMode = 4;
        } else if (w == "-buildIntIndex") {
            pattern.indexMode = 0;
        } else if (w == "-buildExtIndex") {
            pattern.indexMode = 1;
        } else if (w == "-buildExtIndexNaive") {
            pattern.indexMode = 2;
        } else if (w == "-noJoin") {
            pattern.doJoin = false;
        } else if (w == "-noStitch") {
            pattern.doStitch = false;
        } else if (w == "-JoinTwoSet") {
            pattern.joinTwoSets = true;
        } else if (w == "-useSyntheticData") {
            pattern.useSyntheticData = true;
        } else if (w == "-SyntheticDataExternal") {
            pattern.syntheticFile = a1;
        } else if (w == "-useGausianDist" || w == "-useGausianDistQuery") {
            pattern.uniformData = false;
        } else if (w == "-seed" || w == "-seed2") {
            bool first = w == "-seed";
            long v = wholeArg(word, a1);
            (first ? pattern.seed : pattern.seed2) = v;
            // Seeds have to be negative: -2 passes, while 0 and 5 end the run.
            if (v >= 0) {
                ZYRMsg::exception(-2, kKernel, 8210, first ? "1" : "2");
                std::exit(-1);
            }
        } else if (w == "-sdN") {
            pattern.syntheticCount = wholeArg(word, a1, 0);
        } else if (w == "-sd2N") {
            pattern.syntheticCount2 = wholeArg(word, a1, 0);
        } else if (w == "-debug") {
            pattern.debug = true;
        } else if (w == "-pagesize") {
            pattern.pageSize = wholeArg(word, a1);
            // Only negative sizes are reported here. Whether a page can hold a record depends on
            // the final window size, so the driver checks that after this pass.
            if (pattern.pageSize < 0) {
                ZYRMsg::exception(-2, kKernel, 8201);
                pattern.pageSizeReported = true;
            } else {
                pattern.pageSizeReported = false;
            }
        }
        // -pml, -sdNQuery, -tv, -ovc, -ovcQuery, -pt: accepted, no effect.
    }
    if (list.size() <= 1) {
        std::cout << "Program Version: " << kVersion << "\n";
        std::cout.flush();
        std::cerr << "Must specify parameter file (use -par option).\n"
                  << "Use -help for a list of options.\n";
        std::cerr.flush();
        ZYRMsg::exception(-2, kKernel, 8225);
    }
}

} // namespace

int read_options_file(const char* file, std::vector<std::string>& list) {
    list.clear();
    // Entry 0 is the file name, which gives the list the shape of argv. Words are split at white
    // space without quoting, so an argument with a blank cannot be given in a file. A file that
    // does not open returns 1 with just its name in the list, and an empty file gives the same
    // number.
    list.emplace_back(file != nullptr ? file : "");
    std::ifstream in(list[0]);
    if (!in) {
        std::cerr << "read_options_file: Error opening options file " << list[0] << "\n";
        std::cerr.flush();
        ZYRMsg::exception(-2, kKernel, 8226);
        return 1;
    }
    std::string word;
    while (in >> word) {
        list.push_back(word);
    }
    return static_cast<int>(list.size());
}

void get_args(PatternPar& pattern, ControlPar& control, int argc, char** argv, char pass) {
    // Each call starts the database words afresh, so nothing from the first pass lasts into the
    // second.
    control.dbUser.clear();
    control.dbPassword.clear();
    control.parameterFile = argc > 1 && argv[1] != nullptr ? argv[1] : "";
    std::vector<std::string> list;
    for (int i = 0; i < argc; ++i) {
        list.emplace_back(argv[i] != nullptr ? argv[i] : "");
    }
    Reader reader{pattern, control, pass != 0, {}};
    reader.read(list, 0);
}

namespace {

void echoList(std::ostream& out, const std::vector<std::string>& words, std::size_t from, int depth,
              std::vector<std::string>& active) {
    for (std::size_t i = from; i < words.size(); ++i) {
        const std::string& w = words[i];
        // Prints the user name and puts eight x's in place of the next word, so not even its
        // length shows. The bounds tests allow for a list that ends early.
        if (w == "-vantra") {
            out << w << " ";
            if (i + 1 < words.size()) {
                out << words[++i] << " ";
            }
            if (i + 1 < words.size()) {
                ++i;
                out << "xxxxxxxx ";
            }
        } else if (w == "-options" && i + 1 < words.size()) {
            // An options file is replaced by its words: -options f, with -w 8 in f, prints as -w
            // 8.
            std::string file = words[++i];
            std::string path = canonical(file);
            bool again = false;
            for (const std::string& a : active) {
                again = again || a == path;
            }
            // The same limits as in readOptionsFile, but silent, since the reader sends its own
            // message.
            if (again || depth >= kMaxOptionsDepth) {
                continue;
            }
            std::vector<std::string> inner;
            // A file that does not open simply adds no words, whereas read_options_file would
            // print an error into the middle of the echo.
            std::ifstream in(file);
            std::string word;
            inner.push_back(file);
            while (in >> word) {
                inner.push_back(word);
            }
            active.push_back(path);
            echoList(out, inner, 1, depth + 1, active);
            active.pop_back();
        } else {
            out << w << " ";
        }
    }
}

} // namespace

void echoArguments(std::ostream& out, int argc, char** argv, int from) {
    std::vector<std::string> words;
    for (int i = 0; i < argc; ++i) {
        words.emplace_back(argv[i] != nullptr ? argv[i] : "");
    }
    std::vector<std::string> active;
    echoList(out, words, static_cast<std::size_t>(from), 0, active);
}

void maskPasswordWords(int argc, char** argv) {
    // i + 2 < argc holds only when two words follow. They are changed in place because process
    // listings show this memory, and keeping the length avoids writing past the word.
    for (int i = 1; i + 2 < argc; ++i) {
        if (argv[i] != nullptr && std::strcmp(argv[i], "-vantra") == 0 && argv[i + 2] != nullptr) {
            for (char* p = argv[i + 2]; *p != '\0'; ++p) {
                *p = 'x';
            }
            // With the loop's own step this passes both words, so neither is taken for an option.
            i += 2;
        }
    }
}

} // namespace zyr::simseq
