// The options of a run. They come from the kernel parameter file named by
// -par (its reader composes one options string) and then from the command
// line, so that a later setting overwrites an earlier one.
#ifndef ZYR_MINING_ASSOC_ASSOCARGS_H
#define ZYR_MINING_ASSOC_ASSOCARGS_H

#include "mining/assoc/ControlPar.h"
#include "mining/assoc/PatternPar.h"

#include <string>
#include <vector>

// Fills both records from the parameter file and the command line; ends the
// run on errors. options receives the composed options string of the
// parameter file (empty for binary input).
void get_args(PatternPar& pp, ControlPar& cp, int argc, const char* const* argv,
              std::string& options);

// Parses the words from index 1 on (index 0 is the program name or null).
void read_args(PatternPar& pp, ControlPar& cp, int argc, const char* const* argv);

// Splits text in place into words (runs of characters other than blank, tab
// and new line) from entry 1 on; entry 0 and the entry after the last word
// are null. Returns the number of words plus 1.
int tokenize_string(char* text, std::vector<char*>& argv);

// Writes the result header, traces the command line and the options text
// (passwords masked) and writes the version lines.
void print_command_line(int argc, const char* const* argv, const char* options);

// The text with the word two after every "-vantra" replaced by "xxxxxxxx".
std::string maskPassword(const std::string& text);

#endif
