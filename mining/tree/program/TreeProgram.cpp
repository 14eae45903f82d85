// The tree program's run: the parameter file, the options, the letter
// settings and the order of a run's steps.
#include "mining/tree/program/TreeProgram.h"

#include "mining/tree/apply/TreeApply.h"
#include "mining/tree/data/Attribute.h"
#include "mining/tree/growth/SLIPClassifier.h"
#include "mining/tree/growth/SPRINTClassifier.h"
#include "mining/tree/model/TreeClassifier.h"
#include "mining/tree/program/TreeRun.h"

#include "kernel/base/ZYRDMPI.h"
#include "kernel/base/ZYRMsg.h"
#include "kernel/params/ZYRClassificationParameters.h"
#include "kernel/params/ZYRMiningParameters.h"
#include "kernel/params/ZYRTreeClassifParameters.h"
#include "mining/parallel/ParAlg.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <limits>
#include <memory>
#include <vector>

namespace zyr::tree {

// Runs the tree program from its arguments to its exit status. Settings reach the process-wide
// variables in layers: setOrdinaryOptions takes the parameter file's values,
// setPowerAndCmdLineOptions applies the option texts over them, and SetFlags turns the chosen
// letters into numbers. runTree drives these in that order, makes the classifier, grows, applies
// or re-prunes a tree, and then commits or discards the result. The option texts are cut by
// splitTokens, and the helpers that read an option's value move the caller's token index past it.
std::string ParamFileName;
std::ostream* output_stream = nullptr;
int skipCategKeyFields = 0;
int UseMode = 0;
int LabelPresent = 0;
int TreeType = 0;
int GenDistr = 1;
int CurrentState = 0;
int RootLeaves = 0;
int RootNodes = 0;
int ConfidenceOnlyforClassNumber = 0;
int WriteConfValue = 0;
double DIFF = 0.0;
double DIFFSQ = 0.0;

namespace {

// Cuts a text at blanks, but keeps a part in double quotes as one token without its quotes: -in "a
// b" -S gives the tokens -in, a b and -S. An empty pair of quotes gives an empty token. Outside
// quotes the blank alone separates, not the tab or the line end.
std::vector<std::string> splitTokens(const std::string& text) {
    std::vector<std::string> out;
    size_t i = 0;
    auto words = [&out](const std::string& part) {
        size_t p = 0;
        while (p < part.size()) {
            while (p < part.size() && part[p] == ' ') {
                ++p;
            }
            size_t e = part.find(' ', p);
            if (e == std::string::npos) {
                e = part.size();
            }
            // Blanks at the end of a part leave p at its size, where e equals p: no empty token is
            // made, and the loop ends.
            if (e > p) {
                out.push_back(part.substr(p, e - p));
            }
            p = e;
        }
    };
    // The bound includes the size itself: after a closing quote at the very end, substr yields an
    // empty part and the loop leaves through the break.
    while (i <= text.size()) {
        size_t q = text.find('"', i);
        if (q == std::string::npos) {
            words(text.substr(i));
            break;
        }
        words(text.substr(i, q - i));
        size_t e = text.find('"', q + 1);
        // A quote that is not closed takes the whole rest of the text as one token.
        if (e == std::string::npos) {
            out.push_back(text.substr(q + 1));
            break;
        }
        out.push_back(text.substr(q + 1, e - q - 1));
        i = e + 1;
    }
    return out;
}

// FeatureNames gives the name its index, and FeatureWeights is filled with the neutral weight 1
// until that index exists. With 1 weight held and index 3, three entries are added and the last of
// them is then overwritten.
void setWeight(const std::string& name, float weight) {
    int index = FeatureNames.convert(name.c_str(), 0);
    while (FeatureWeights.count() <= index) {
        FeatureWeights.insert(1.0f);
    }
    FeatureWeights[index] = weight;
}

// Steps n onto the option's value, so that the caller's loop goes on behind it. The next token is
// taken whatever it looks like: -in -S names the input "-S". At the end of the tokens the result
// is an empty string.
std::string lastArg(const std::vector<std::string>& t, size_t& n) {
    ++n;
    return n < t.size() ? t[n] : std::string();
}

// The ranges of the options are those of the keywords that set the same
// values; a value the program cannot hold or use ends the run with 2240 or
// 2241 before anything is grown.
constexpr long kMaxInt = ZYRMiningParameters::cvMaxInteger;
// At most one chart a class is written; more classes than this are no
// classification any tree here can grow. The number is cut to its whole part.
constexpr ZYRMiningParameters::RealRange kGainCharts = {0.0, 10000.0, false, false};
// A memory budget in MiB whose bytes a 64-bit count holds.
constexpr long kMaxBufMiB = kMaxInt;
// These values are cut to float after parsing, so the largest float is the upper end: a larger
// double would not fit the cast.
constexpr ZYRMiningParameters::RealRange kFloatWeights = {
    0.0, static_cast<double>(std::numeric_limits<float>::max()), false, false};
constexpr ZYRMiningParameters::RealRange kFloatPositive = {
    0.0, static_cast<double>(std::numeric_limits<float>::max()), true, false};
constexpr ZYRMiningParameters::RealRange kNotNegative = {0.0, std::numeric_limits<double>::max(),
                                                         false, false};
constexpr ZYRMiningParameters::RealRange kPercentage = {0.0, 100.0, false, false};
constexpr ZYRMiningParameters::RealRange kFraction = {0.0, 1.0, false, false};

// Reads the whole number behind option t[n]. The option's name is copied first, because lastArg
// moves n and the name is still needed for the parser. A value the parser refuses ends the run
// with -2, so a caller gets back accepted values alone and can cast them to its own type.
long intArg(const std::vector<std::string>& t, size_t& n, long low, long high) {
    const std::string option = t[n];
    const std::string word = lastArg(t, n);
    long value = 0;
    if (!ZYRMiningParameters::parseOptionInteger(option.c_str(), word.c_str(), low, high, value)) {
        ZYRLAbort(-2);
    }
    return value;
}

// Takes the option's text from the caller, unlike intArg, since n may already stand on a later
// word: -featureWeight passes its own name together with the field's.
double realArg(const std::vector<std::string>& t, size_t& n, const std::string& option,
               const ZYRMiningParameters::RealRange& range) {
    const std::string word = lastArg(t, n);
    double value = 0.0;
    if (!ZYRMiningParameters::parseOptionReal(option.c_str(), word.c_str(), range, value)) {
        ZYRLAbort(-2);
    }
    return value;
}

} // namespace

// Splits the text anew on each call and counts from 1. For n = 0 or n beyond the last token, more
// is 0 and the result is empty; more is needed to tell this from a quoted empty token.
std::string getToken(const std::string& text, int n, int& more) {
    std::vector<std::string> t = splitTokens(text);
    if (n < 1 || static_cast<size_t>(n) > t.size()) {
        more = 0;
        return "";
    }
    more = 1;
    return t[static_cast<size_t>(n - 1)];
}

// Joins the arguments into one text that splitTokens can take apart again. An argument with a
// blank or a tab is put back in quotes, which the shell had removed. An empty one is quoted too:
// left bare it would vanish, and the next word would be taken as the value in its place.
std::string getCmdLineOptions(int argc, char** argv) {
    std::string out;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        bool oneWord = !a.empty() && a.find_first_of(" \t") == std::string::npos;
        out += oneWord ? a : "\"" + a + "\"";
        out += ' ';
    }
    return out;
}

// Returns the number of words and joins them with single blanks. Line ends and tabs of the file
// thus become the blank that splitTokens cuts at, so options may stand on separate lines. An empty
// file gives 0 and an empty text.
int readOptionsFile(const std::string& fileName, std::string& text) {
    text.clear();
    std::ifstream in;
    openInFile(fileName, in);
    std::string w;
    int n = 0;
    while (in >> w) {
        text += (n > 0 ? " " : "") + w;
        ++n;
    }
    return n;
}

void printHelp(std::ostream& out) {
    out << "sliq usage:\n\n    sliq -par <parfile>\n\n" << std::flush;
}

// Walks the tokens once; an option that takes a value moves n past it. The options of a file are
// applied at the place where -options stands, so that a later option overrides the file's and the
// file's override an earlier one.
int setPowerAndCmdLineOptions(const std::string& options, int nesting) {
    std::vector<std::string> t = splitTokens(options);
    for (size_t n = 0; n < t.size(); ++n) {
        // The reference is bound to this token before n moves, so o still names the option after
        // its value was read.
        const std::string& o = t[n];
        if (o == "-options") {
            OptionsFileName = lastArg(t, n);
            // The command line has nesting 0 and the text of the 16th nested file has 16, where a
            // further -options is refused. This also stops a file that names itself, which would
            // otherwise recurse without end.
            if (nesting >= kMaxOptionsNesting) {
                treeMessage(-2, 8416, OptionsFileName.c_str());
                ZYRLAbort(-2);
            }
            std::string text;
            if (readOptionsFile(OptionsFileName, text) < 0) {
                ZYRLAbort(-2);
            }
            setPowerAndCmdLineOptions(text, nesting + 1);
        } else if (o == "-help") {
            // Every task of an MPI run meets the option; task 0 writes.
            if (ParAlg::_myrank == 0) {
                printHelp();
            }
            if (ZYRDMPI::isParallelBuild()) {
                ParAlg::endTogether(0);
            }
            std::exit(0);
        } else if (o == "-in") {
            InFileName = lastArg(t, n);
        } else if (o == "-apply" || o == "-prune") {
            // Both options turn growing off and set both flags, so the last one given decides. The
            // name is a stem: -apply m reads m.tree, with its distributions under m.tree.distr.
            bool apply = o == "-apply";
            ApplyTree = apply ? 1 : 0;
            PruneTree = apply ? 0 : 1;
            GenerateTree = 0;
            TreeName = lastArg(t, n) + ".tree";
            DistrName = TreeName + ".distr";
            if (!apply) {
                UnprunedTree = 0;
            }
        } else if (o == "-space") {
            WorkSpace = lastArg(t, n);
        } else if (o == "-pruning") {
            // Only the first letter counts. A missing value gives the character 0, which SetFlags
            // later refuses like any unknown letter.
            pruningAlgName = lastArg(t, n).c_str()[0];
        } else if (o == "-text") {
            RulesFileName = lastArg(t, n);
        } else if (o == "-out") {
            OutFileName = lastArg(t, n);
        } else if (o == "-buf") {
            // The value is in MiB: 64 becomes 64 x 1048576 = 67108864 bytes. The cast comes before
            // the shift, so that the shift is done in 64 bits even where long has 32.
            BufSize = static_cast<std::int64_t>(intArg(t, n, 1, kMaxBufMiB)) << 20;
        } else if (o == "-memChkRelax") {
            MemCheckRelaxation = static_cast<float>(realArg(t, n, o, kFloatPositive));
        } else if (o == "-list") {
            MinListSize = static_cast<int>(intArg(t, n, 0, kMaxInt));
        } else if (o == "-scale") {
            Scaling = 1;
        } else if (o == "-growthSize") {
            GrowthMinNodeSize = static_cast<int>(intArg(t, n, 0, kMaxInt));
        } else if (o == "-pruneSize") {
            PruneMinNodeSize = static_cast<int>(intArg(t, n, 0, kMaxInt));
        } else if (o == "-growthDepth") {
            GrowthMaxDepth = static_cast<int>(intArg(t, n, 0, kMaxInt));
        } else if (o == "-pruneDepth") {
            PruneMaxDepth = static_cast<int>(intArg(t, n, 0, kMaxInt));
        } else if (o == "-growthPurity") {
            // Given in percent and kept as a fraction: 95 becomes 0.95.
            GrowthMinPurity = static_cast<float>(realArg(t, n, o, kPercentage) / 100.0);
        } else if (o == "-featureWeight") {
            // Takes two words, the name and then the weight, each read moving n by one; the two
            // reads must stay in this order.
            std::string name = lastArg(t, n);
            float weight = static_cast<float>(realArg(t, n, o + " " + name, kFloatWeights));
            setWeight(name, weight);
        } else if (o == "-acc") {
            MaxNodeAccuracy = static_cast<float>(realArg(t, n, o, kPercentage) / 100.0);
        } else if (o == "-mdl") {
            TreePruning = 1;
        } else if (o == "-S") {
            FeatureSelection = 1;
        } else if (o == "-sub") {
            subsettingAlgName = lastArg(t, n).c_str()[0];
        } else if (o == "-i") {
            splitIndexName = lastArg(t, n).c_str()[0];
        } else if (o == "-onDisk") {
            DiskBased = 1;
        } else if (o == "-multiple") {
            MultipleFiles = 1;
        } else if (o == "-unified") {
            UnifiedPass = 1;
        } else if (o == "-depthFirst") {
            DepthFirst = 1;
        } else if (o == "-numGainCharts") {
            // The cast drops the fraction: 3.7 allows 3 charts.
            MaxNumGainCharts = static_cast<int>(realArg(t, n, o, kGainCharts));
        } else if (o == "-pruningWeighting") {
            PruningWeighting = realArg(t, n, o, kNotNegative);
        } else if (o == "-sampleFraction") {
            SampleFrac = static_cast<float>(realArg(t, n, o, kFraction));
        } else if (o == "-pruneFactor") {
            PruneFactor = realArg(t, n, o, kNotNegative);
        } else if (o == "-confidenceOnlyforClass") {
            ConfidenceOnlyforClass = lastArg(t, n);
            ConfidenceOnlyforClassSpecified = 1;
        } else if (o == "-distrSizeThreshold") {
            // A limit below 0 keeps every tree's distributions out.
            DistrSizeThreshold = static_cast<int>(intArg(t, n, INT32_MIN, kMaxInt));
        } else if (o == "-par") {
            // The value is skipped here, because runTree has read the parameter file before the
            // options are applied. Without the skip the file's name would be refused as an unknown
            // option.
            lastArg(t, n);
        } else {
            // The token itself: a quoted one holds blanks.
            treeMessage(-2, 8400, o.c_str());
            ZYRLAbort(-2);
        }
    }
    return 0;
}

// Must run after the last option text, since any of them can change a letter. The first unknown
// letter is reported and gives 2, with the settings of the letters before it already made; the
// caller then ends the run.
int SetFlags() {
    std::string letter(1, pruningAlgName);
    switch (pruningAlgName) {
    case 'm':
        PruningAlg = 0;
        break;
    case 'M':
        PruningAlg = 1;
        break;
    case 'B':
        PruningAlg = 2;
        break;
    default:
        std::cerr << "Invalid pruning algorithm (" << pruningAlgName << ")"
                  << " specified\n  valid choices (m - MDL, M - Partial-MDL,"
                  << " B- Full and Partial MDL\n";
        treeMessage(-2, 8413, letter.c_str());
        return 2;
    }
    letter = std::string(1, splitIndexName);
    switch (splitIndexName) {
    case 'g':
        SplitIndex = 0;
        break;
    case 't':
        SplitIndex = 1;
        break;
    case 'm':
        SplitIndex = 2;
        break;
    case 'n':
        SplitIndex = 3;
        break;
    case 'r':
        SplitIndex = 4;
        break;
    default:
        std::cerr << "Invalid splitting index " << splitIndexName
                  << " specified\n  valid choices (m - MDL, g - GINI, t - TWOING,"
                  << " n - TWOING (w/o end/cut pref)\n";
        treeMessage(-2, 8414, letter.c_str());
        return 2;
    }
    letter = std::string(1, subsettingAlgName);
    switch (subsettingAlgName) {
    case 'e':
        SubsetStrat = 0;
        break;
    case 'g':
        SubsetStrat = 1;
        break;
    default:
        std::cerr << "Invalid subsetting algorithm " << subsettingAlgName
                  << " specified\n  valid choices (e - enumerate, g - greeedy\n";
        treeMessage(-2, 8415, letter.c_str());
        return 2;
    }
    // A run that grows a tree has pruning switched on, whether or not -mdl was given.
    if (GenerateTree != 0) {
        TreePruning = 1;
    }
    return 0;
}

// The first -par wins. An empty result stands both for no -par and for one without a value, and
// runTree then reads no parameter file.
std::string getParameterFileName(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::string(argv[i]) == "-par") {
            return i + 1 < argc ? argv[i + 1] : "";
        }
    }
    return "";
}

// Copies the parameter file's values to the run variables. For depth, purity and node size a 0
// counts as not given and keeps the initial value. It must run before the option texts, whose
// values it would otherwise overwrite.
void setOrdinaryOptions() {
    WorkSpace = ZYRMiningParameters::pcvTempDirectory != nullptr
                    ? ZYRMiningParameters::pcvTempDirectory
                    : "";
    // 64-bit: memory sizes of 2 GiB and more keep their bytes.
    BufSize = static_cast<std::int64_t>(ZYRMiningParameters::cvMemorySize) << 20;
    // A memory size of 0 falls back to 64 MiB.
    if (BufSize < 1) {
        BufSize = 67108864;
    }
    if (ZYRTreeClassifParameters::cvMaxTreeDepth != 0) {
        GrowthMaxDepth = static_cast<int>(ZYRTreeClassifParameters::cvMaxTreeDepth);
    }
    if (ZYRTreeClassifParameters::cvPurity != 0) {
        GrowthMinPurity = static_cast<float>(ZYRTreeClassifParameters::cvPurity / 100.0);
    }
    if (ZYRTreeClassifParameters::cvMinNbRecordsPerNode != 0) {
        GrowthMinNodeSize = static_cast<int>(ZYRTreeClassifParameters::cvMinNbRecordsPerNode);
    }
    ZYRArray<double>* weights = ZYRTreeClassifParameters::cvAttributeWeights;
    ZYRArray<char*>* names = ZYRClassificationParameters::pcvInputFields;
    // Weights and input fields belong together by position, so weight i goes to the name of field
    // i.
    if (weights != nullptr) {
        long nWeights = weights->numberOfElements();
        long nNames = names != nullptr ? names->numberOfElements() : 0;
        if (nWeights > nNames) {
            // Weights beyond the input fields name no field.
            std::string a = std::to_string(nWeights);
            std::string b = std::to_string(nNames);
            treeMessage(1, 8417, a.c_str(), b.c_str());
        }
        // Stops at the shorter list: of 5 weights for 3 fields the first 3 are set, after the
        // message above.
        for (long i = 0; i < nWeights && i < nNames; ++i) {
            setWeight(names->get(i), static_cast<float>(weights->get(i)));
        }
    }
    if (ZYRClassificationParameters::pcvInputResultFile != nullptr) {
        InFileName = ZYRClassificationParameters::pcvInputResultFile;
    }
}

namespace {

// What the MPI program changes in the settings: the unified pass and the
// depth-first growth are left to the serial program.
void parallelSettings() {
    // Called after the last option text, as an option could set the switch again. The user is told
    // with 8457 and the run goes on without the switch.
    if (UnifiedPass != 0) {
        treeMessage(1, 8457, "-unified");
        UnifiedPass = 0;
    }
    if (DepthFirst != 0) {
        treeMessage(1, 8457, "-depthFirst");
        DepthFirst = 0;
    }
}

// The runtime's settings and timers, unless it runs quietly.
void parallelReport(TreeClassifier* c) {
    if (ParAlg::_quiet) {
        return;
    }
    std::ostream& out = *output_stream;
    out << "\n/*--------------- Parallel Stats: -------------\n\n";
    ParAlg::_display(out);
    out << "\n  --------------- Parallel Timers: ------------\n\n";
    ParAlg::displayTimes(out);
    out << "\n  ---------------------------------------------*/\n\n";
    // An MPI run that applies or re-prunes a stored tree holds a SPRINTClassifier; the cast then
    // gives null and this part is left out.
    if (auto* slip = dynamic_cast<SLIPClassifier*>(c)) {
        slip->display(out);
    }
}

} // namespace

// Takes the settings first, then makes one classifier and follows one of three ways: grow and
// prune, apply a stored tree, or re-prune it. The ways meet again at the rules. From there the
// order matters: the output's state is checked, the files are closed, charts are appended, and
// only then is the result committed or discarded. Failures before that end the process through
// ZYRLAbort; later ones are gathered in failed and status and decide the returned code.
int runTree(int argc, char** argv) {
    ZYRMsg::setNewHandler();
    // The presence of the variable counts, not its value: set to 0 it still switches this on.
    if (std::getenv("ZYR_TREE_SKIP_CATEG_KEY_FIELDS") != nullptr) {
        skipCategKeyFields = 1;
    }
    output_stream = &std::cout;
    if (ZYRDMPI::isParallelBuild()) {
        output_stream = ParAlg::init(argc, argv);
        if (output_stream == nullptr) {
            return 2;
        }
    }
    // Looked up ahead of the other options, because the file has to be read before they are
    // applied over it.
    ParamFileName = getParameterFileName(argc, argv);
    if (argc < 2) {
        // Nothing to run: say how the program is called.
        if (ParAlg::_myrank == 0) {
            printHelp(std::cerr);
        }
        ZYRLAbort(-1);
    }
    if (!ParamFileName.empty()) {
        // The reader takes arguments in the form of main's, as writable strings. The name is
        // therefore copied with its closing 0 into a vector that outlives the call, and a null
        // pointer ends the list.
        char sliq[] = "sliq";
        std::vector<char> name(ParamFileName.begin(), ParamFileName.end());
        name.push_back('\0');
        char* args[] = {sliq, name.data(), nullptr};
        if (ZYRTreeClassifParameters::readParameterFile(2, args, "99/08/15 14:55:34") < 0) {
            ZYRLAbort(-1);
        }
    }
    ZYRMsg::writeStatus(0, 0, 0.0, 0, 0.0, 0);
    // From here the last writer wins: the file's values, then the options text, then the command
    // line. With -buf 32 in the options text and -buf 128 on the command line, the budget is 128
    // MiB.
    setOrdinaryOptions();
    if (ZYRMiningParameters::pcvOptions != nullptr) {
        setPowerAndCmdLineOptions(ZYRMiningParameters::pcvOptions);
    }
    setPowerAndCmdLineOptions(getCmdLineOptions(argc, argv));
    if (SetFlags() == 2) {
        ZYRLAbort(-2);
    }
    if (ZYRDMPI::isParallelBuild()) {
        parallelSettings();
    }
    InitClassAtt = Attribute<double, TreeNode*>(0.0, nullptr);

    // Training on MPI tasks grows through the tasks' partitions together.
    std::unique_ptr<TreeClassifier> owned;
    if (ZYRDMPI::isParallelBuild() && GenerateTree != 0) {
        owned = std::make_unique<SLIPClassifier>();
    } else {
        owned = std::make_unique<SPRINTClassifier>();
    }
    // The global only points at the object; owned keeps it and frees it at the end of the run.
    classifier = owned.get();
    classifier->initialize();
    int status = 0;
    std::fstream outFile;
    std::ifstream inFile;
    if (GenerateTree != 0) {
        if (classifier->build(argc, argv) == 2) {
            treeMessage(-2, 8500);
            ZYRLAbort(-2);
        }
        classifier->prune(argc, argv, inFile);
    } else {
        // Every task reads the same stored tree: a damaged one is refused by
        // each of them, in its own message files.
        ZYRLAgreedStep(
            [&] { classifier->readTree(TreeName, ApplyTree != 0 ? InFile : inFile, ApplyTree); });
        classifier->checkDistributionSize(GenDistr, DistrSizeThreshold);
        if (ApplyTree != 0) {
            if (GenDistr != 0) {
                classifier->root->addDistr(classifier->features);
            }
            classifier->adjustCostMatrix();
            classifier->normalizeCostMatrix();
            classifier->resolveConfidenceClass();
            classifier->classifyData(1);
            // Every task holds the job's totals now; task 0 writes them.
            if (writesResult()) {
                classifier->printApplyResults(argc, argv);
                // Closed before ConcatFiles takes the file by its name, so that no buffered rest
                // is missing from the copy.
                closeTemporary(false);
                if (ConcatFiles(*output_stream, TmpOutFileName) != 0) {
                    ZYRLAbort(-2);
                }
                classifier->printClassificationTree(argc, argv, "ZYRSLIQLABEL___  pruned.tree",
                                                    *output_stream);
                if (GenDistr != 0) {
                    *output_stream << "\n\n"
                                   << "ZYRSLIQLABEL___ pruned.tree.distr" << '\n';
                    classifier->printDistributions(*output_stream);
                }
            }
            // Also reached by a task that writes no result, and before the file is removed.
            TmpOutFile.close();
            // Kept for inspection under ZYR_DEBUG, as the kernel keeps its own.
            if (std::getenv("ZYR_DEBUG") == nullptr) {
                std::remove(TmpOutFileName.c_str());
            }
        } else {
            // The re-pruned tree goes to the named file, else to the
            // standard output.
            if (!OutFileName.empty()) {
                openResultFile(outFile, output_stream);
            } else {
                // Nine significant digits instead of the stream's usual six, enough to tell any
                // two float values apart.
                std::cout.precision(9);
            }
            classifier->prune(argc, argv, inFile);
        }
    }
    if (ParAlg::_myrank == 0) {
        classifier->printRules(argc, argv, *output_stream);
    }
    if (ZYRDMPI::isParallelBuild()) {
        parallelReport(classifier);
    }
    // The reason of the first failed write, while errno still holds it.
    bool failed = !*output_stream;
    // Saved at once, since the calls below may change errno.
    int writeError = failed ? errno : 0;
    // A figure that is not a finite number keeps the earlier result.
    bool refused = !failed && (NonFiniteFigures != 0 || VanishedFigures != 0);
    if (refused) {
        // When both flags are set, the figure that is not finite is the one reported.
        if (NonFiniteFigures != 0) {
            ZYRMsg::exception(-2, 0, 2246, OutFileName.c_str());
        } else {
            treeMessage(-2, 8459, OutFileName.c_str());
        }
        failed = true;
    }
    // Closing writes out what is still buffered, so a full disk may show only here. errno is
    // cleared first, so that an old value is not taken for the reason, and a failure found earlier
    // keeps its own.
    for (std::fstream* f : {&outFile, &OutFile}) {
        if (f->is_open()) {
            errno = 0;
            f->close();
            if (f->fail() && !failed) {
                failed = true;
                writeError = errno;
            }
        }
    }
    // Charts of a classification run that trained or tested a tree, appended
    // to the closed result file.
    bool trainedOrTested = GenerateTree != 0 || (ApplyTree != 0 && UseMode == 1);
    if (Classification != 0 && trainedOrTested && !OutFileName.empty() && writesResult()) {
        status = classifier->printGainCharts();
    }
    // A chart that could not be written (2) leaves the earlier result.
    if (refused) {
        discardResult();
    } else if (commitResult(!failed && status != 2, writeError) != 0) {
        failed = true;
    }
    // Cleared before the object is freed, so that the global does not point at freed memory while
    // the remaining objects are released.
    classifier = nullptr;
    owned.reset();
    releaseRunObjects();
    // A result that could not be written ends as every other error of the
    // run does; a warning (a chart left out) ends with 1.
    int code = failed ? -2 : (status != 0 ? 1 : 0);
    if (ZYRDMPI::isParallelBuild()) {
        // Every task reaches this end: it ends in order, with the worst
        // status of the job.
        code = ZYRDMPI::agreeStatus(static_cast<short>(code));
        // A 0 from finish turns a success into 1 but leaves a worse agreed code as it is.
        if (ParAlg::finish(nullptr) == 0 && code == 0) {
            code = 1;
        }
    }
    return code;
}

} // namespace zyr::tree
