// Single file and directory operations of the object model on the session's
// host: tests, copies, transfers to and from the server host, removal of one
// file or of all files with a common prefix, making and checking a
// directory, and paths built from a directory variable of the server.
//
// An empty host name means local mode: the function works on this host's
// file system itself. Otherwise it calls the daemon (api/rpc/ZYRRemoteCalls.h)
// or moves the file with ZYRRemoteFile, always with the session's user id
// and password.
//
// Functions with an exception holder clear it first and raise their failures
// into it (component 4); their short result is 0 or the severity raised,
// unless stated otherwise. The yes/no tests raise nothing.
#ifndef ZYR_API_CORE_ZYRFILEOPERATIONS_H
#define ZYR_API_CORE_ZYRFILEOPERATIONS_H

#include "api/core/ZYRException.h"

#include <string>

// 1 when the local file can be opened for reading, else 0.
int ZYRFileExists(const std::string& name);
// The same test.
int ZYRFileIsReadable(const std::string& name);
// 1 when the local file can be opened for appending; a missing file is
// created (empty) by the test.
int ZYRFileIsWritable(const std::string& name);

// Copies source over target. The copy goes into a new file beside the target
// that replaces it only once every byte arrived, so a failed copy leaves the
// old target (or none). 1007 (-3) when the source cannot be opened or read;
// 1004 (-3) when an existing target cannot be written, the copy cannot be
// written or its size differs.
short ZYRCopyFile(const std::string& source, const std::string& target, ZYRException*& exception);

// 1 when a probe file written and read back in the directory of path does
// not hold what was written, else 0. No file is left behind.
int ZYRFileSystemFull(const std::string& path);

// "\" on server platforms 7 and 9, else "/".
std::string ZYRGetPathDelimiter();

// The value of the directory variable on the session's host joined with the
// file name (the host argument is not consulted). A failed look-up moves the
// session's exception into the holder and returns its severity.
short ZYRGetRemotePath(const std::string& variable, const std::string& fileName,
                       const std::string& hostName, std::string& path, ZYRException*& exception);

// 1 when the file exists on the host; a failed server call counts as a
// missing file. Nothing is raised.
int ZYRRemoteFileExists(const std::string& fileName, const std::string& hostName,
                        ZYRException*& exception);
// The same; rc receives the server call's result (unchanged in local mode).
int ZYRRemoteDataFileExists(const std::string& fileName, const std::string& hostName, int& rc,
                            ZYRException*& exception);

// Removes the file; a missing file is no error. 1103 (-2) when it cannot be
// removed; in server mode also 250 and the call's own numbers.
short ZYRRemoveRemoteFile(const std::string& fileName, const std::string& hostName,
                          ZYRException*& exception);

// Removes every file of the prefix's directory whose name begins with the
// prefix's last path component. A prefix without a name part (ending in
// "/") removes nothing: 1103 with the insert prefix + "*". In local mode a
// directory that cannot be listed gives 1018 as the result, unraised.
short ZYRRemoveRemoteFiles(const std::string& prefix, const std::string& hostName,
                           ZYRException*& exception);

// Creates a directory of a mining base or of results, for its owner alone
// (mode 0700, here or on the server); 1006 (-2) locally, the server's
// numbers in server mode.
short ZYRMakeRemoteDir(const std::string& directory, const std::string& hostName,
                       ZYRException*& exception);

// exists: 1 when the directory is there (a missing one is no error);
// empty: 1 when it holds nothing besides "." and "..", set only when it is
// usable. Local failures 1021, 1022, 1023 (-2).
short ZYRCheckRemoteDir(const std::string& directory, const std::string& hostName, int& exists,
                        int& empty, ZYRException*& exception);

// Copies a local file to the host (put), or a file of the host to a local
// file (fetch); in local mode both are ZYRCopyFile, failing with -2.
short ZYRPutRemoteFile(const std::string& localFile, const std::string& remoteFile,
                       const std::string& hostName, ZYRException*& exception);
short ZYRGetRemoteFile(const std::string& localFile, const std::string& remoteFile,
                       const std::string& hostName, ZYRException*& exception);

// Moves the finished file temporary over target in one step. The file that
// target finally names (through symbolic links) is replaced, so a link stays
// a link. The temporary first takes the mode of the present file, or 0666
// minus the umask when there is none, and its owner and group where the
// system allows it; it is synced before the rename and its directory after
// it. A temporary on another file system is copied beside the target first.
// With ownerOnly a new target is 0600 (for files that hold a password).
// 0, or -1 with errno set when the move fails (temporary left in place).
int zyrMoveIntoPlace(const std::string& temporary, const std::string& target,
                     bool ownerOnly = false);

// A new empty temporary file (0600) in directory (the default temporary
// directory when empty), registered for removal at exit and on an end
// signal; empty when none can be made.
std::string zyrNewTemporary(const std::string& directory, const char* prefix = nullptr);
// Removes a temporary and drops its registration.
void zyrRemoveTemporary(const std::string& temporary);
// The directory where the replacement of target is made: that of the file
// target finally names.
std::string zyrReplacementDirectory(const std::string& target);

#endif
