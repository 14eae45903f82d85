// The tree program's run: its entry, the run variables that the parameter
// file and the options set, the option texts and the letter settings.
#ifndef ZYR_MINING_TREE_TREEPROGRAM_H
#define ZYR_MINING_TREE_TREEPROGRAM_H

#include <iostream>
#include <string>

namespace zyr::tree {

extern std::string ParamFileName;
extern std::ostream* output_stream;
extern int skipCategKeyFields;
extern int UseMode;
extern int LabelPresent;
extern int TreeType;
extern int GenDistr;
extern int CurrentState;
extern int RootLeaves;
extern int RootNodes;
extern int ConfidenceOnlyforClassNumber;
extern int WriteConfValue;
extern double DIFF;
extern double DIFFSQ;

// The deepest nesting of options files.
inline constexpr int kMaxOptionsNesting = 16;

std::string getParameterFileName(int argc, char** argv);
void setOrdinaryOptions();
// Applies every option of the text in order; 0. Unknown words and bad
// options files end the run.
int setPowerAndCmdLineOptions(const std::string& options, int nesting = 0);
std::string getCmdLineOptions(int argc, char** argv);
// The n-th token (from 1); more is 0 when there is none.
std::string getToken(const std::string& text, int n, int& more);
int readOptionsFile(const std::string& fileName, std::string& text);
int SetFlags();
void printHelp(std::ostream& out = std::cout);

// The whole run: returns the exit status (ends the process on failures).
int runTree(int argc, char** argv);

} // namespace zyr::tree

#endif
