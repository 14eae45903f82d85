// ZYRMbWipe: clears a mining-base directory. Under <directory>/zyrmnb it
// removes the registry "mnbases.dat", the id file "fileids.dat", every
// mining-base file "mnb<digits>.dat" and the ".lck" lock file of each of
// them, and nothing else: no subdirectory is entered, a link is removed as
// a link, and a directory of one of those names is left alone.
#ifndef ZYR_TOOLS_ZYRMBWIPE_ZYRMBWIPE_H
#define ZYR_TOOLS_ZYRMBWIPE_ZYRMBWIPE_H

#include <ostream>
#include <string>

namespace ZYRMbWipe {

// True for the names that a mining-base directory holds of its own.
bool isMiningBaseFile(const std::string& name);

// The directory whose zyrmnb folder is cleared: the argument when given,
// else ZYR_MNB_DIR (an empty value means the current directory, as for the
// object model), else HOME; empty when none is known.
std::string baseDirectory(const char* argument);

// Removes the files; a missing zyrmnb folder holds nothing to remove. 0
// when done, else 1 with a line on err for each failure.
int wipe(const std::string& directory, std::ostream& err);

} // namespace ZYRMbWipe

#endif
