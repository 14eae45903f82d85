// SimSeqParams: the settings of a similar-sequences run. PatternPar holds
// what the index, the joins and the stitching read; ControlPar what the
// driver needs before the parameter file is read. get_args fills both from
// the command line and from options files.
#ifndef ZYR_MINING_SIMSEQ_SIMSEQPARAMS_H
#define ZYR_MINING_SIMSEQ_SIMSEQPARAMS_H

#include <iosfwd>
#include <set>
#include <string>
#include <vector>

namespace zyr::simseq {

inline constexpr const char* kVersion = "6.1";

struct PatternPar {
    long windowSize = 8;
    double epsilon = 0.1;
    double buildEpsilon = 0.0;
    long stripeReach = 1;
    long gap = 4;
    long maxSequences = -1;
    double matchFraction = 0.5;
    bool selfPairs = false;
    long indexMode = 0;
    bool doJoin = true;
    bool doStitch = true;
    long pageSize = 4096;
    bool debug = false;
    long leafCapacity = 0;
    long numStripes = 0;
    std::string resultFile = "RESULT";
    std::string indexFile;
    std::string inputSequenceId;
    bool hasInputSequence = false;
    long inputSequenceIndex = -1;
    bool joinTwoSets = false;
    bool useSyntheticData = false;
    std::string syntheticFile;
    long syntheticCount = 300000;
    long syntheticCount2 = 300000;
    long seed = -2;
    long seed2 = -3;
    bool uniformData = true;
    long distanceNorm = 0;
    bool useNames = false;

    // What the reader already reported of the values that end the run after
    // the second pass (window size, page size).
    bool windowSizeReported = false;
    bool pageSizeReported = false;
};

struct ControlPar {
    std::string parameterFile;
    std::string dbUser;
    std::string dbPassword;
};

// Reads argv[1 .. argc-1]; pass 0 is the driver's first pass, any other value
// the second. Help, version and invalid options end the process.
void get_args(PatternPar& pattern, ControlPar& control, int argc, char** argv, char pass);

// The words of an options file, entry 0 the file name. Count of entries; a
// file that cannot be opened gives entry 0 only, after 8226.
int read_options_file(const char* file, std::vector<std::string>& list);

// The argument echo of the command-line blocks: argv[from ..] with every
// "-vantra" password written as "xxxxxxxx " and every options file replaced
// by its words, masked alike, nested files included.
void echoArguments(std::ostream& out, int argc, char** argv, int from);

// Overwrites the password words of "-vantra" in argv, so that the process
// list no longer shows them.
void maskPasswordWords(int argc, char** argv);

// Nesting limit of options files.
inline constexpr int kMaxOptionsDepth = 16;

} // namespace zyr::simseq

#endif
