// Passwords of the command-line tools: read from the terminal without echo
// or, when standard input is no terminal, as its first word; and an
// argument that held one overwritten in place, so that the process list
// no longer shows it.
#ifndef ZYR_TOOLS_COMMON_ZYRTOOLPASSWORD_H
#define ZYR_TOOLS_COMMON_ZYRTOOLPASSWORD_H

#include <string>

// On a terminal: the prompt, then a line read without echo. Otherwise one
// whitespace-delimited word of at most 100 characters from standard input;
// end of input gives an empty password.
std::string zyrGetPassword(const char* prompt);

// Overwrites the argument's characters with 'x'.
void zyrHideArgument(char* argument);

#endif
