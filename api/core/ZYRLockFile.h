// Lock files: a file of the session's host is locked by creating its lock
// file (ZYRLockFileName: the extension replaced by "lck") exclusively, and
// released by removing it. Files that differ only in their extension share
// one lock. Locks are not counted: a second lock fails, also in the
// process that holds the first. On this host the lock file is empty and any
// process may release it. On the server host it holds a token of the
// process that took it (host, process id, a random part): a lock whose
// create went unanswered is found the caller's when taken again, and only
// the holder releases it (a lock without a token, of an older client, any
// process).
//
// Both functions clear the holder first, return 0 at once for an empty file
// name, and otherwise 0 or the severity raised (component 4).
#ifndef ZYR_API_CORE_ZYRLOCKFILE_H
#define ZYR_API_CORE_ZYRLOCKFILE_H

#include "api/core/ZYRException.h"

#include <string>

// 1009 (-2) when the lock file exists, 1010 (-2) when it cannot be made;
// lockedName receives the file name (not the lock file's).
short ZYRLockFile(const std::string& fileName, const std::string& hostName, std::string& lockedName,
                  ZYRException*& exception);

// 1011 (-2) when the lock cannot be released and the file exists, 1012 when
// the file does not exist either.
short ZYRUnlockFile(const std::string& fileName, const std::string& hostName,
                    ZYRException*& exception);

#endif
