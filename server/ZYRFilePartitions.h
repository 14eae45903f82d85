// The partition files of a flat data file: "<file>.I0", "<file>.I1", ...
// counted up to the first one that is missing. The daemon's partitions
// procedure and the probe program zyrfileparts both count with it, so they
// answer alike.
#ifndef ZYR_SERVER_ZYRFILEPARTITIONS_H
#define ZYR_SERVER_ZYRFILEPARTITIONS_H

#include <functional>
#include <string>
#include <sys/stat.h>

// How a path is examined (the daemon resolves client paths its own way).
using ZYRStatPath = std::function<int(const char* path, struct stat& status)>;

// Only readable regular files count (opening a FIFO would block). A quoted
// data-set name ("//'...'") keeps its closing quote after the number.
int zyrCountFilePartitions(const std::string& name, const ZYRStatPath& statPath);
// The same with stat(2).
int zyrCountFilePartitions(const std::string& name);

#endif
