// ZYRUReplaceFile: replacing a file only when its new contents are complete.
//
// The one way the programs and the result file classes write a result
// file. The new contents go into a temporary file in the directory of the
// file they replace. Where the file system allows, it is a file without a
// name (mode 0600) that the writers reach through this process's link to it
// ("/proc/self/fd/N"): a process killed in any way, also by a signal that no
// handler sees (a task torn down with its job), leaves nothing of it. At
// commit it gets a temporary's name beside the file and is renamed over it
// at once. Elsewhere the temporary is named after the file it replaces
// ("<name>.XXXXXX.<host id>", created exclusively with mode 0600 and
// registered for removal at exit and on an end signal). When every write,
// the flush and the close succeeded, the temporary takes its final mode, is
// synced and renamed over the file, and the directory is synced. A path
// that is a symbolic link keeps the link: the file it finally names is
// replaced. On any failure, and when the object goes before commit, the
// temporary is removed and the old file stays as it was; a kill that no
// handler sees leaves the old file and, for a named temporary, a stray
// one. A temporary's name carries its writer's process id, and the writer
// holds a lock on a named temporary while it lives, so begin removes the
// strays of the same file whose writer is gone (those older than this
// process, of this user and host).
//
// A path that names a FIFO or a device is never replaced: the contents go
// into a temporary of the temporary directory as above, and at commit they
// are copied into the path itself, so that a pipe's reader gets the whole
// file and nothing of a failed write. A socket or a directory cannot be
// written: begin refuses it with a numbered reason naming the path.
#ifndef ZYR_KERNEL_BASE_ZYRUREPLACEFILE_H
#define ZYR_KERNEL_BASE_ZYRUREPLACEFILE_H

#include <fstream>
#include <string>
#include <sys/types.h>

class ZYRUReplaceFile {
public:
    // The final mode: that of the file replaced (a new file's when there
    // is none), or always what a plain create under the umask gives.
    enum ModeRule { KeepPresentMode, NewFileMode };

    ZYRUReplaceFile() = default;
    ZYRUReplaceFile(const ZYRUReplaceFile&) = delete;
    ZYRUReplaceFile& operator=(const ZYRUReplaceFile&) = delete;
    // Removes a temporary that was not committed.
    ~ZYRUReplaceFile();

    // Creates the temporary beside the file that path finally names. 0, or
    // -2 when it cannot be created (errno and ZYRUError hold the reason
    // when the system gave one).
    int begin(const char* path, ModeRule rule = KeepPresentMode);
    // begin, then opens out on the temporary for writing (binary); -2 when
    // either fails (nothing is left behind).
    int begin(const char* path, std::ofstream& out, ModeRule rule);

    // Name of the temporary to write (null before begin and after commit or
    // discard).
    const char* temporaryName() const { return pivTemp; }

    // Flushes and closes the stream (written on the temporary), then puts
    // the temporary in place of the file. 0, or -2 when any step failed;
    // the temporary is then removed.
    int commit(std::fstream& fs);
    int commit(std::ofstream& out);
    // The same for a temporary that its writer closed already; written
    // tells whether every write and the close succeeded. With
    // replaceExisting false a file that appeared meanwhile is not replaced
    // (-2 with errno EEXIST): the file was to be a new one.
    int commitClosed(bool written, bool replaceExisting = true);

    // Removes the temporary.
    void discard();
    // The final mode the file gets at commit (after begin), in place of the
    // mode rule's.
    void setMode(mode_t mode) { ivMode = mode & 07777; }

    // Whether the temporary goes into the file that path names (a FIFO or
    // a device) rather than in its place.
    bool writesInto() const { return ivInto; }

    // Whether a path is written through a temporary: a plain file, or one
    // that does not exist yet. A pipe or a device is written in place.
    static bool replaceable(const char* path);
    // Opens out on a temporary where the path is replaceable, else on the
    // path itself; 0, or -2 with errno telling why.
    int beginOrInPlace(const char* path, std::ofstream& out, ModeRule rule);
    // Ends what beginOrInPlace opened: commits the temporary, or closes the
    // stream written in place; 0, or -2 with errno telling why (0 when the
    // system gave no reason). A stream that failed already is not committed,
    // and errno stays as its failed write left it.
    int finish(std::ofstream& out);

    // -2 for a path that cannot be written, with errno set and the numbered
    // reason recorded (ZYRUError): a socket (2258), a directory (2259);
    // else 0. target is what path finally names.
    static int refused(const char* target, const char* path);
    // Writes data whole as the file path through a temporary: 0, 1 when the
    // temporary cannot be begun (a symbolic link refused, ELOOP, when
    // refuseLink), 2 when the write or the commit failed (errno tells why).
    // A new file gets newMode; a file replaced keeps its mode.
    static int writeWhole(const char* path, const std::string& data, mode_t newMode,
                          bool refuseLink);
    // The numbered refusal of the last begin (2258, 2259), else 0: a caller
    // that words a failed begin as its directory's shows this instead.
    long refusal() const { return ivRefusal; }
    // Whether path (through links) names a FIFO or a device.
    static bool writesInPlace(const char* path);
    // Copies the whole file open on from (from its start) into the FIFO or
    // device target; 0, or -2 with errno telling why.
    static int copyInto(int from, const char* target);

    // The file a path finally names, following symbolic links (up to a FIFO
    // or a device, which is written through the link).
    static std::string finalTarget(const std::string& path);
    // Directory part of a path ("." when it has none).
    static std::string directoryOf(const std::string& path);
    // Mode of the file being replaced, or what a plain create would give.
    static mode_t modeFor(const std::string& target);
    // What a plain create gives under the process's umask.
    static mode_t newFileMode();

private:
    // The start of the temporaries' names of a file: its name and a dot.
    static std::string prefixOf(const std::string& target);
    // Opens a file without a name in the target's directory; false where
    // the system has none (the temporary is then named).
    bool beginUnnamed(const std::string& dir);
    // The temporary of a FIFO or a device.
    int beginInto();
    // Locks and registers a named temporary.
    int holdNamed();
    // Gives the nameless temporary a new temporary's name beside the target.
    int linkUnnamed(std::string& named) const;
    int commitUnnamed(bool written, bool replaceExisting);
    // Copies the complete temporary into the FIFO or device and removes it.
    int commitInto(bool written);
    void releaseLock();

    std::string ivTarget;
    mode_t ivMode = 0;
    char* pivTemp = nullptr;
    int ivLockFd = -1;
    int ivTempFd = -1;   // the nameless temporary, while it is open
    bool ivInto = false; // the target is a FIFO or a device
    long ivRefusal = 0;
};

#endif
