// The file splitter: deals the fixed-length records of a flat file out to
// one partition file per task ("<OutFile>.I<k>"), round robin in stripes
// or by groups of consecutive records with equal identifier bytes, and
// writes the count file "<OutFile>.N" and the sample file <OutFile>.
#ifndef ZYR_TOOLS_ZYRFILESPLIT_ZYRFILESPLIT_H
#define ZYR_TOOLS_ZYRFILESPLIT_ZYRFILESPLIT_H

#include <string>

struct ZYRFileSplitOptions {
    std::string inFile;
    std::string outFile;
    bool haveReclen = false;
    int reclen = 0;
    int parts = 0;
    int stripe = 1;
    int idBegin = -1;
    int idEnd = -1;
};

// Reads the arguments after the program name (argv[1] .. argv[argc-1])
// for a job of `tasks` tasks. 0, or 2 with the error line in `error`.
int parseFileSplitArguments(int argc, char** argv, int tasks, ZYRFileSplitOptions& options,
                            std::string& error);

// The usage text (standard output).
void printFileSplitUsage();

// Runs the split on every task; the exit status of the program.
int runFileSplit(const ZYRFileSplitOptions& options);

#endif
