// Local directories and the local shell: listing, checking, creating and
// testing directories of this host, and running a shell command. The
// directory operations of the server host fall back on these when no server
// host is set.
//
// The listing functions return message numbers of the object model's
// catalogue (not raised; the caller decides): 1018 the directory does not
// exist (zyrListFiles: cannot be opened), 1021 not a directory, 1022 no
// permission, 1023 any other error.
#ifndef ZYR_API_CORE_ZYRLOCALDIR_H
#define ZYR_API_CORE_ZYRLOCALDIR_H

#include <set>
#include <string>

// State of a directory as checkDir reports it.
enum ZYR_DirectoryAccess : int {
    ZYR_DirAccessible = 0,
    ZYR_DirNotExisting = 1,
    ZYR_DirNotADirectory = 2,
    ZYR_DirNoPermission = 3,
    ZYR_DirUnused = 4,
    ZYR_DirOtherError = 5
};

constexpr long ZYR_DIR_NOT_FOUND = 1018;
constexpr long ZYR_DIR_NOT_A_DIRECTORY = 1021;
constexpr long ZYR_DIR_NO_PERMISSION = 1022;
constexpr long ZYR_DIR_OTHER_ERROR = 1023;

// Adds every entry of the directory (blanks around its name ignored),
// "." and ".." included, to subdirectories or files by its kind; the sets
// are not emptied first. 0 or a message number.
long zyrListDir(const std::string& directory, std::set<std::string>& subdirectories,
                std::set<std::string>& files);

// Adds the entries that are not directories and whose names begin with the
// prefix (blanks around both ignored; an empty prefix matches all). 0 or
// 1018.
long zyrListFiles(const std::string& directory, const std::string& prefix,
                  std::set<std::string>& files);

// 0 and state 0 when the directory opens; else -2 and the state.
short checkDir(const std::string& directory, ZYR_DirectoryAccess& state);

// Creates the directory with mode 0775 (before the umask); 0 or -2.
short makeDir(const std::string& directory);
short makeDir(const char* directory);
// Creates the directory for its owner alone (mode 0700); 0 or -2.
short makePrivateDir(const std::string& directory);

// -2 when the directory holds nothing besides "." and "..", else 0 (also
// when it cannot be opened).
short emptyDir(const char* directory);

// Runs the command line through /bin/sh and returns its exit code; -1 when
// the shell cannot be started, 128 + the signal number when the shell was
// ended by a signal.
int ZYRSystemCall(const std::string& command);

#endif
