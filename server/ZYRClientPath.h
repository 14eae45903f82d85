// Paths that clients name, opened so that they reach only what the caller
// could reach by name.
//
// The daemon acts for a caller by switching only its effective identity,
// and a process may always follow the links of its own descriptors under
// /proc/self/fd: a client could read another user's open file through
// them. Every client path is therefore resolved with openat2 and
// RESOLVE_NO_MAGICLINKS, and refused (EACCES) when it lies on procfs at
// all. Files to be read or written must be regular files: a FIFO or a
// device would block the daemon or do something else than a file does.
#ifndef ZYR_SERVER_ZYRCLIENTPATH_H
#define ZYR_SERVER_ZYRCLIENTPATH_H

#include <sys/stat.h>
#include <sys/types.h>

// A descriptor of the path opened with flags and mode, or -1 with errno.
int zyrOpenClientPath(const char* path, int flags, mode_t mode = 0);
// The status of the path (not following a final symbolic link when
// noFollow); 0, or -1 with errno.
int zyrStatClientPath(const char* path, struct stat& status, bool noFollow = false);
// A descriptor of a regular file, opened without blocking on a FIFO and
// without taking a terminal; -1 with errno (EINVAL for any other kind).
int zyrOpenRegularFile(const char* path, int flags, mode_t mode = 0);
// Closes every descriptor above the standard three that the daemon was
// started with.
void zyrCloseInheritedDescriptors();

#endif
