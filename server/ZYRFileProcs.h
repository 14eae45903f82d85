// The daemon's file procedures: open, read, write, close and create files
// of the server host in blocks, as the caller.
//
// A file written by a client exists under a temporary name (".zyr_" and a
// unique part, made in the target's directory, with the permission bits of
// the file it replaces when the caller owns that file, else those of a new
// file) until its close has flushed and synced it; then it
// is renamed over the target, so a reader never sees a half-written file
// and a failed upload never costs the old one. The rename replaces the file
// a symbolic link names, keeps the replaced file's owner and group where
// the caller may give them, is refused for a file the caller may not
// write, and is followed by a sync of the directory. An open file belongs to the
// connection that opened it: other connections are told its handle is not
// valid, and when that connection closes its files are dropped (a written
// file's temporary is removed, the target left as it was).
//
// Lock files (procedures 30 and 31) hold the token of the process that
// took them: a lock is made with its token in one step (a link of a filled
// temporary), found the caller's when the same token takes it again, and
// removed only for that token or when it holds none (a lock of an older
// client).
//
// The procedures themselves (zyr_rpc_openfile_6_svc and the others) are
// declared in the generated protocol header.
#ifndef ZYR_SERVER_ZYRFILEPROCS_H
#define ZYR_SERVER_ZYRFILEPROCS_H

#include "api/rpc/zyr_rpc.h"
#include "server/ZYRCSHandle.h"

#include <cstdio>
#include <string>
#include <sys/stat.h>
#include <sys/types.h>
#include <vector>

// One open file.
struct private_context {
    FILE* input = nullptr;
    FILE* output = nullptr;
    std::string tempName;
    std::string finalName;
    // An upload's directory, opened once: the temporary is made, renamed
    // and removed relative to it, so that the names cannot be sent
    // elsewhere after the open.
    int directory = -1;
    std::string tempBase;
    std::string finalBase;
    // The file the upload replaces (resolved through symbolic links) was
    // there at the open, with this status: its owner and group carry over.
    bool replaces = false;
    struct stat present {};
    // A write of this file failed: its close must not rename it.
    bool writeFailed = false;
    short kind = 0;
    // Characters of a text file read but not yet sent, and whether the
    // file has no more.
    std::wstring pending;
    bool atEnd = false;
    // The reply of a read and the block it points into.
    zyr_ft_buffer reply{};
    std::vector<char> data;
    uid_t uid = 0;
    gid_t gid = 0;
    unsigned long long connection = 0;
};

extern ZYRCSHandle<private_context> ZYRFileHandle;

// Prepares the file procedures: remembers the daemon's umask for new files
// and ties open files to their connections.
void init_rfile();

// Releases an open-file record and its handle (slot).
void free_context(int slot, private_context* record);

// Drops every open file, removing the temporaries of uploads as their
// owners; run when the daemon ends.
void zyrDropAllFiles();

// Limits of open files, well below the table's size, so that no user and
// no connection can take every handle.
constexpr int cvFilesPerUser = 64;
constexpr int cvFilesPerConnection = 32;

#endif
