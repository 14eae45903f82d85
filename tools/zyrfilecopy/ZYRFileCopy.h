// The copy of zyrfilecopy: the source goes into a new temporary file in the
// target's directory, which is synced, given the source's permission bits
// and renamed over the target. A failure removes the temporary, so the
// target is either the whole copy or what it was before.
#ifndef ZYR_TOOLS_ZYRFILECOPY_ZYRFILECOPY_H
#define ZYR_TOOLS_ZYRFILECOPY_ZYRFILECOPY_H

#include <string>

// 0 on success; else 1 with the reason in error.
int zyrCopyFileWhole(const std::string& source, const std::string& target, std::string& error);

#endif
