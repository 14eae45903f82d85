// The sort driver: sorts the flat-file inputs named in a sort control
// file into sorted copies with the system sort, runs the kernel program on
// them, removes the copies and ends with the kernel program's status.
//
// Exit statuses: 1 bad arguments or no child process, 121 no control
// file, 120 an entry that cannot be read (or that would sort a file onto
// itself), 122 a sort that failed, 15 a hang-up received, else the kernel
// program's own (128 + the signal when a signal ended it).
#ifndef ZYR_TOOLS_ZYRSORT_ZYRSORTDRIVER_H
#define ZYR_TOOLS_ZYRSORT_ZYRSORTDRIVER_H

#include <istream>
#include <string>
#include <vector>

// The system sort.
inline constexpr const char* ZYRSortProgram = "/usr/bin/sort";

// The sort's argument vector for one entry: the keys span character
// columns of the whole record (the separator is a byte no line record
// holds); a last column ending in "g" orders its key by numeric value.
std::vector<std::string> ZYRSortArguments(const std::string& input, const std::string& sorted,
                                          const std::vector<std::string>& keyTokens);

// True when a kernel program name may run from the installation
// directory: a plain name, neither "." nor "..".
bool ZYRSortPlainProgramName(const std::string& name);

// Reads one entry of the control stream and sorts it: 0, 1, 15, 120 or
// 122. `sortedName` receives the sorted name read, or stays empty when
// the entry names its input as its sorted copy (then nothing may remove
// it).
int ZYRSortFile(std::istream& control, std::string& sortedName);

// Removes every sorted copy named so far, one line each on standard
// output.
void ZYRRemoveSortedFiles();

// The whole driver: zyrsort <control file> <program> [args...].
int ZYRSortMain(int argc, char** argv);

#endif
