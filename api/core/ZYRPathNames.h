// Names of local files and directories: companion file names (sort,
// parameter and lock files), splitting and joining paths, and paths in the
// directory that a local environment variable names.
#ifndef ZYR_API_CORE_ZYRPATHNAMES_H
#define ZYR_API_CORE_ZYRPATHNAMES_H

#include <string>

// The name with the extension of its last path component replaced: up to and
// including the last "." of that component, then the suffix; a component
// without "." gets "." and the suffix appended. All return 0.
short ZYRSortFileName(const std::string& name, std::string& result); // "srt"
short ZYRParFileName(const std::string& name, std::string& result);  // "par"
short ZYRLockFileName(const std::string& name, std::string& result); // "lck"

// Splits at the last "/": the directory before it (without the "/"), the
// file after it; a path without "/" gives the directory "." and the whole
// path as the file. 0.
short ZYRSplitPath(const std::string& path, std::string& directory, std::string& file);

// The directory, a "/" unless it ends with one, and the file (an empty
// directory gives the file alone). 0.
short ZYRJoinPath(const std::string& directory, const std::string& file, std::string& path);

// The directory named by a local environment variable joined with a file:
// unset: -2 and path unchanged; empty: "./" and the file; else the value, a
// "/" unless it ends with one, and the file. 0.
short getPath(const char* variable, const std::string& file, std::string& path);

// The same for ZYR_MNB_DIR, into a new buffer (malloc) that the caller
// frees with free(); path is left alone on failure.
short getPath(const char* file, char*& path);

// 16 random hex digits, for names of temporaries that must be unique to one
// operation.
std::string zyrRandomHex();

#endif
