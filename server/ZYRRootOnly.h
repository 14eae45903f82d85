// Checks that only root may change what the daemon runs and where it makes
// the users' places.
//
// A directory or file passes when root owns it and neither its group nor
// others may write it. A directory above the checked one also passes when
// root owns it and its sticky bit is set (as /tmp): others may add entries
// there but not replace the root-owned one below it. Links are followed: the
// path checked is the one they lead to (a ".." after a link leads where the
// link does), and a link whose target is missing passes only when the
// directory where that target would be made does.
#ifndef ZYR_SERVER_ZYRROOTONLY_H
#define ZYR_SERVER_ZYRROOTONLY_H

#include <string>

// Empty when only root may change the directory at path and the
// directories above it; otherwise the path that others may change and why.
std::string zyrOthersMayChangeDirectory(const std::string& path);

// As zyrOthersMayChangeDirectory, and also for every file in the directory
// (the programs and files the daemon takes from there).
std::string zyrOthersMayChangePrograms(const std::string& directory);

#endif
