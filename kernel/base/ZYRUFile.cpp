// ZYRUFile: temporary-file registry, temporary files, fixed-record files,
// line positioning, per-task names and path operations.
//
// The registry's removal runs inside a signal handler too, so it only calls
// unlink and write(2): paths are kept as prepared C strings, and the
// ZYR_DEBUG decision is taken at registration (again when removal runs
// outside a handler). Registration blocks the end signals while it grows the
// array.
#include "kernel/base/ZYRUFile.h"

#include "kernel/base/ZYRUError.h"
#include "kernel/base/ZYRUProcess.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <istream>
#include <limits>
#include <new>
#include <ostream>
#include <string>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>
#include <vector>

namespace {

// Manages files for the kernel's utilities: a registry of paths to delete when the process ends,
// creation of temporary files, record and line access to streams, and path handling. Temporary
// names carry the writer's process id and a host number, which lets removeStrayTemporaries
// recognise and delete what dead processes left behind. The registry is shared state that a signal
// handler may read, so its changes run under EndSignalBlock. Creating a temporary file does not
// register it; that takes a separate call. Most failures of temporary and fixed-record files are
// recorded in ZYRUError.
struct RegisteredName {
    char* path;
    int trigger;
    int directory; // removed with rmdir, after the files registered later
};

// The registry array, its capacity and its fill count are volatile because a signal handler can
// read them between any two statements of normal code.
RegisteredName* volatile registeredFileNames = nullptr;
volatile int nbAllocatedNames = 0;
volatile int nbRegisteredNames = 0;
volatile sig_atomic_t keepFiles = 0;
// Set once the two removal hooks are installed, so that later registrations do not install them
// again.
bool hooksInstalled = false;

const char debugNotice[] = "ZYR_DEBUG is set, no tmp-file removed\n";

// Blocks the end signals for the lifetime of the object.
class EndSignalBlock {
public:
    EndSignalBlock() {
        sigset_t set;
        sigemptyset(&set);
        // The signal list ends with a zero entry.
        for (const int* s = ZYRUProcess__endSigs; *s != 0; ++s) {
            sigaddset(&set, *s);
        }
        sigprocmask(SIG_BLOCK, &set, &old_);
    }
    // Puts back the earlier mask instead of unblocking, so a signal that was already blocked
    // before stays blocked, and blocks may be nested.
    ~EndSignalBlock() { sigprocmask(SIG_SETMASK, &old_, nullptr); }
    EndSignalBlock(const EndSignalBlock&) = delete;
    EndSignalBlock& operator=(const EndSignalBlock&) = delete;

private:
    sigset_t old_;
};

// Returns 0 when registered, 1 for a null path and -2 when memory runs out. The registry owns its
// copy of the path, so the caller may free its own. The same path may be registered more than
// once.
int registerName(const char* path, int trigger, int directory) {
    if (path == nullptr) {
        return 1;
    }
    std::size_t len = std::strlen(path) + 1;
    char* copy = new (std::nothrow) char[len];
    if (copy == nullptr) {
        return -2;
    }
    std::memcpy(copy, path, len);
    {
        EndSignalBlock block;
        // getenv is not allowed in a signal handler, so its answer is stored here for
        // removeRegisteredFiles.
        keepFiles = std::getenv("ZYR_DEBUG") != nullptr ? 1 : 0;
        if (nbRegisteredNames == nbAllocatedNames) {
            // The capacity runs 100, 200, 400 and so on, so the copying stays rare.
            int capacity = nbAllocatedNames == 0 ? 100 : 2 * nbAllocatedNames;
            RegisteredName* grown = new (std::nothrow) RegisteredName[capacity];
            if (grown == nullptr) {
                // The new path is not in the registry yet, so it is freed here. The old array
                // stays in use, and leaving the scope restores the signal mask.
                delete[] copy;
                return -2;
            }
            RegisteredName* old = registeredFileNames;
            for (int i = 0; i < nbRegisteredNames; ++i) {
                grown[i] = old[i];
            }
            // The larger array takes over before the old one is freed, so the global pointer does
            // not refer to freed memory.
            registeredFileNames = grown;
            nbAllocatedNames = capacity;
            delete[] old;
        }
        // The entry is complete before the count grows to include it.
        registeredFileNames[nbRegisteredNames] = RegisteredName{copy, trigger, directory};
        nbRegisteredNames = nbRegisteredNames + 1;
    }
    // The exit hook removes every registered path, the end hook only those with a trigger other
    // than 0.
    if (!hooksInstalled) {
        hooksInstalled = true;
        ZYRUProcess::atNormalExit(ZYRUFile__removeExit);
        ZYRUProcess::atTheEnd(ZYRUFile__removeEnd);
    }
    return 0;
}

// ZYRUError takes its inserts as text, so the error number becomes decimal digits.
std::string errnoText(int e) {
    return std::to_string(e);
}

// Host identity as the 32-bit number the old host gave; asked once.
unsigned int hostId() {
    static bool known = false;
    static unsigned int id = 0;
    if (!known) {
        // temporarySuffix calls this between other system calls, so errno must come out unchanged.
        int saved = errno;
        id = static_cast<unsigned int>(static_cast<std::uint32_t>(gethostid()));
        errno = saved;
        known = true;
    }
    return id;
}

bool isDir(const char* path) {
    struct stat st;
    // stat follows symbolic links, so a link to a directory counts as one.
    return path != nullptr && *path != '\0' && stat(path, &st) == 0 && S_ISDIR(st.st_mode);
}

// When this process began (near enough): a temporary made later may be a
// live writer's that this process must not take for a stray.
const timespec processStart = [] {
    // Runs while the file's static objects are initialised; removeStrayTemporaries compares file
    // times with the result.
    timespec t{};
    clock_gettime(CLOCK_REALTIME, &t);
    return t;
}();

bool madeBefore(const timespec& a, const timespec& b) {
    // Equal times do not count as before, so a file stamped at the very start is kept.
    return a.tv_sec < b.tv_sec || (a.tv_sec == b.tv_sec && a.tv_nsec < b.tv_nsec);
}

// The process named in a temporary's name ("...p<pid>-XXXXXX<suffix>"), or 0
// when the name is not of that form.
pid_t ownerOf(const std::string& name, const std::string& prefix, const std::string& suffix) {
    // The 9 covers the shortest owner part: 'p', one digit, '-' and six random characters.
    if (name.size() < prefix.size() + suffix.size() + 9 ||
        name.compare(0, prefix.size(), prefix) != 0 ||
        name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0) {
        return 0;
    }
    // With prefix "zyr" and suffix ".7f0101", the name "zyrp4711-Ab3dEf.7f0101" has 22 characters,
    // so the dash is expected at 22 - 7 - 7 = 8.
    const std::string::size_type dash = name.size() - suffix.size() - 7;
    if (name[dash] != '-') {
        return 0;
    }
    for (std::string::size_type k = dash + 1; k < dash + 7; ++k) {
        if (std::isalnum(static_cast<unsigned char>(name[k])) == 0) {
            return 0;
        }
    }
    // Reads the process id from right to left, as its start is not known: 4711 is summed as 1 + 10
    // + 700 + 4000.
    std::string::size_type p = dash;
    long pid = 0;
    long scale = 1;
    while (p > prefix.size() && std::isdigit(static_cast<unsigned char>(name[p - 1])) != 0 &&
           scale <= 1000000000L) {
        --p;
        pid += (name[p] - '0') * scale;
        scale *= 10;
    }
    // There must be at least one digit, and a 'p' after the prefix and right before the digits.
    // With an empty prefix, any text may stand before that 'p'.
    if (p == dash || p == prefix.size() || name[p - 1] != 'p' || pid <= 0) {
        return 0;
    }
    return static_cast<pid_t>(pid);
}

// Directories swept already by this process.
std::vector<std::string>& sweptDirectories() {
    // A static inside the function is built on first use, so it is ready even for a call made
    // during static initialisation.
    static std::vector<std::string> swept;
    return swept;
}

// Returns the path of a new, empty, closed file in memory from new[] that the caller frees, or
// null with the failure recorded.
char* makeTempFile(const char* dir, const char* prefix) {
    std::string d;
    if (dir != nullptr && *dir != '\0') {
        d = dir;
    } else {
        const char* tmpdir = std::getenv("TMPDIR");
        // TMPDIR counts only when it names an existing directory. A directory passed in by the
        // caller is used as given, and a bad one shows up when mkstemps fails.
        d = isDir(tmpdir) ? tmpdir : P_tmpdir;
    }
    ZYRUFile::removeStrayTemporaries(d.c_str());
    std::string name = d;
    if (name.empty() || name.back() != '/') {
        name += '/';
    }
    const std::string suffix = ZYRUFile::temporarySuffix();
    // The result looks like "/tmp/zyrp4711-XXXXXX.7f0101", the form that ownerOf takes apart
    // again.
    name += ZYRUFile::temporaryStem(prefix != nullptr ? prefix : "") + "XXXXXX" + suffix;

    char* buf = new (std::nothrow) char[name.size() + 1];
    if (buf == nullptr) {
        ZYRUError::error(-2, 2203);
        return nullptr;
    }
    std::memcpy(buf, name.c_str(), name.size() + 1);
    errno = 0;
    // mkstemps replaces the six X before the suffix and creates the file exclusively, so two
    // processes cannot get the same name.
    int fd = mkstemps(buf, static_cast<int>(suffix.size()));
    if (fd < 0) {
        int e = errno;
        if (e != 0) {
            ZYRUError::error(-2, 2202, errnoText(e).c_str(), std::strerror(e));
        } else {
            ZYRUError::error(-2, 2203);
        }
        delete[] buf;
        return nullptr;
    }
    // Only the name is handed out; the empty file stays behind to reserve it.
    close(fd);
    return buf;
}

void recordStreamError(long withErrno, long without, const char* path = nullptr) {
    // errno is read first, because building the inserts below could change it. Callers set it to 0
    // before their operation, so a value other than 0 belongs to that operation.
    int e = errno;
    if (e != 0) {
        if (path != nullptr) {
            // With a path, it becomes the first insert and moves the error number and its text to
            // second and third place.
            ZYRUError::error(-2, withErrno, path, errnoText(e).c_str(), std::strerror(e));
        } else {
            ZYRUError::error(-2, withErrno, errnoText(e).c_str(), std::strerror(e));
        }
    } else {
        ZYRUError::error(-2, without, path);
    }
}

std::string kilobytes(double records, double size) {
    char buf[64];
    // Three records of 512 bytes give 1.5, padded on the left to eight characters.
    std::snprintf(buf, sizeof(buf), "%8g", records * size / 1024.0);
    return buf;
}

void recordShortTransfer(long withErrno, long without, std::size_t done, unsigned int size,
                         unsigned int n) {
    // A read that meets the end of the file normally leaves errno at 0, which selects the message
    // without a system error text.
    int e = errno;
    std::string got = kilobytes(static_cast<double>(done), size);
    std::string asked = kilobytes(static_cast<double>(n), size);
    if (e != 0) {
        ZYRUError::error(-2, withErrno, got.c_str(), asked.c_str(), std::strerror(e));
    } else {
        ZYRUError::error(-2, without, got.c_str(), asked.c_str());
    }
}

char* newCopy(const std::string& s) {
    char* p = new (std::nothrow) char[s.size() + 1];
    if (p != nullptr) {
        // Copies by size, so zero bytes inside the text are kept, though a reader of the C string
        // stops at the first.
        std::memcpy(p, s.data(), s.size());
        p[s.size()] = '\0';
    }
    return p;
}

// Index of the last '/' before the last character, or -1.
long lastInnerSlash(const char* path) {
    // Starting at len - 2 passes over a slash at the very end: "/a/b/" gives 2, the slash before
    // "b/". For "/" and the empty text the loop does not run.
    long len = static_cast<long>(std::strlen(path));
    for (long i = len - 2; i >= 0; --i) {
        if (path[i] == '/') {
            return i;
        }
    }
    return -1;
}

} // namespace

// --- Registry ------------------------------------------------------------

int ZYRUFile::atexitRemove(const char* path) {
    // Trigger 0 means that ZYRUFile__removeExit removes the file but ZYRUFile__removeEnd leaves
    // it.
    return registerName(path, 0, 0);
}

int ZYRUFile::onTriggerRemove(const char* path, int trigger) {
    return registerName(path, trigger, 0);
}

int ZYRUFile::onTriggerRemoveDir(const char* path, int trigger) {
    // Register a directory before the files in it: removal runs backwards, and rmdir fails on a
    // directory that is not empty.
    return registerName(path, trigger, 1);
}

int ZYRUFile::forgetRemove(const char* path) {
    if (path == nullptr) {
        return 1;
    }
    char* dropped = nullptr;
    {
        EndSignalBlock block;
        RegisteredName* names = registeredFileNames;
        // Searches from the newest entry and drops one match, so a path registered twice stays
        // registered once.
        for (int i = nbRegisteredNames - 1; i >= 0; --i) {
            if (std::strcmp(names[i].path, path) == 0) {
                dropped = names[i].path;
                for (int j = i + 1; j < nbRegisteredNames; ++j) {
                    // Closing the gap by shifting keeps the order of registration, on which the
                    // removal of directories depends.
                    names[j - 1] = names[j];
                }
                nbRegisteredNames = nbRegisteredNames - 1;
                break;
            }
        }
    }
    if (dropped == nullptr) {
        return 1;
    }
    // Freed after the signals are restored, which is possible because no registry entry refers to
    // the string any more.
    delete[] dropped;
    return 0;
}

void ZYRUFile::removeRegisteredFiles(int onlyTriggered) {
    if (!ZYRUProcess::inSignalHandler()) {
        keepFiles = std::getenv("ZYR_DEBUG") != nullptr ? 1 : 0;
    }
    if (keepFiles) {
        ssize_t ignored = write(STDERR_FILENO, debugNotice, sizeof(debugNotice) - 1);
        (void)ignored;
        return;
    }
    RegisteredName* names = registeredFileNames;
    // Goes from newest to oldest and leaves the entries in place, so a later call tries the same
    // paths again. Failures are ignored, as a file may already be gone.
    for (int i = nbRegisteredNames - 1; i >= 0; --i) {
        if (onlyTriggered == 0 || names[i].trigger != 0) {
            if (names[i].directory != 0) {
                rmdir(names[i].path);
            } else {
                unlink(names[i].path);
            }
            errno = 0;
        }
    }
}

extern "C" void ZYRUFile__removeExit() {
    ZYRUFile::removeRegisteredFiles(0);
}

extern "C" void ZYRUFile__removeEnd() {
    ZYRUFile::removeRegisteredFiles(1);
}

int ZYRUFile::registeredCount() {
    return nbRegisteredNames;
}

int ZYRUFile::registryCapacity() {
    return nbAllocatedNames;
}

const char* ZYRUFile::registeredName(int i) {
    if (i < 0 || i >= nbRegisteredNames) {
        return nullptr;
    }
    // The pointer belongs to the registry and ends with the entry when forgetRemove drops it.
    return registeredFileNames[i].path;
}

// --- Temporary files ---------------------------------------------------------

int ZYRUFile::reasonOfFailedWrite(const char* path) {
    // Returns ENOSPC, EFBIG or 0 when neither applies, and leaves errno as the failed write set
    // it.
    const int saved = errno;
    int reason = 0;
    struct statvfs fs;
    struct stat st;
    rlimit limit{};
    // The file may be gone already (an end signal's hooks remove it): its
    // directory tells of the room.
    const std::string dir =
        path != nullptr && std::strrchr(path, '/') != nullptr
            ? std::string(path, static_cast<std::size_t>(std::strrchr(path, '/') - path) + 1)
            : std::string(".");
    // f_bavail counts the blocks open to ordinary users, so a disk with only its reserved share
    // left is full here too.
    if (path != nullptr && statvfs(dir.c_str(), &fs) == 0 && fs.f_bavail == 0) {
        reason = ENOSPC;
    } else if (ZYRUProcess::fileSizeLimitMet() != 0 ||
               (path != nullptr && stat(path, &st) == 0 && getrlimit(RLIMIT_FSIZE, &limit) == 0 &&
                limit.rlim_cur != RLIM_INFINITY &&
                static_cast<rlim_t>(st.st_size) >= limit.rlim_cur)) {
        // Reached when the process has noted that it met the size limit, or when the file has
        // grown to the current soft limit.
        reason = EFBIG;
    }
    errno = saved;
    return reason;
}

std::string ZYRUFile::temporarySuffix() {
    char suffix[16];
    // The number takes at most eight hexadecimal digits, so the suffix is at most nine characters.
    // It marks the host because a process id means nothing on another machine that shares the
    // directory.
    std::snprintf(suffix, sizeof(suffix), ".%x", hostId());
    return suffix;
}

std::string ZYRUFile::temporaryPrefix(const std::string& prefix) {
    // Room for the owner ("p", a pid of up to 7 digits, "-"), six random
    // characters and the suffix within the longest name the system takes;
    // the same cut for every process, so that another finds the strays.
    const std::size_t room = NAME_MAX - 9 - 6 - temporarySuffix().size();
    // With a NAME_MAX of 255 and a suffix of nine characters, the prefix may keep 255 - 9 - 6 - 9
    // = 231.
    return prefix.substr(0, std::min(prefix.size(), room));
}

std::string ZYRUFile::temporaryStem(const std::string& prefix) {
    // Everything up to the dash is fixed for this process and prefix; the random characters come
    // after it.
    return temporaryPrefix(prefix) + "p" + std::to_string(static_cast<long>(getpid())) + "-";
}

// A null prefix considers temporaries of every prefix. A given prefix is compared as it stands and
// sweeps the directory on every call.
void ZYRUFile::removeStrayTemporaries(const char* dir, const char* prefix) {
    if (dir == nullptr || *dir == '\0') {
        return;
    }
    const std::string where = dir;
    if (prefix == nullptr) {
        // The whole directory once a process.
        auto& swept = sweptDirectories();
        if (std::find(swept.begin(), swept.end(), where) != swept.end()) {
            return;
        }
        // Noted before the directory is opened, so one that cannot be opened is not tried again.
        swept.push_back(where);
    }
    // This is a side task of other operations and reports no failure, so errno is put back on each
    // way out from here.
    const int saved = errno;
    DIR* d = opendir(dir);
    if (d == nullptr) {
        errno = saved;
        return;
    }
    const std::string start = prefix != nullptr ? prefix : "";
    const std::string suffix = temporarySuffix();
    const std::string base = where.back() == '/' ? where : where + "/";
    while (dirent* e = readdir(d)) {
        const std::string name = e->d_name;
        const pid_t owner = ownerOf(name, start, suffix);
        // A writer that lives (or that this process cannot tell of) keeps
        // its temporaries.
        if (owner <= 0 || owner == getpid() || kill(owner, 0) == 0 || errno != ESRCH) {
            // Signal 0 sends nothing and only asks whether the process exists. Only ESRCH proves
            // that it is gone; EPERM, for example, means that it lives under another user.
            continue;
        }
        const std::string path = base + name;
        // O_NOFOLLOW refuses a symbolic link, and O_NONBLOCK keeps the open from waiting when the
        // name is a FIFO.
        const int fd = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) {
            continue;
        }
        struct stat held;
        struct stat named;
        // Only this user's plain files, older than this run, that nobody
        // holds locked; the name must still be the file looked at.
        if (fstat(fd, &held) == 0 && S_ISREG(held.st_mode) && held.st_uid == geteuid() &&
            madeBefore(held.st_mtim, processStart) && flock(fd, LOCK_EX | LOCK_NB) == 0 &&
            lstat(path.c_str(), &named) == 0 && named.st_ino == held.st_ino &&
            named.st_dev == held.st_dev) {
            // The lock is still held through fd here, and comparing device and inode has shown
            // that the name still leads to the file that was examined.
            unlink(path.c_str());
        }
        // Closing the descriptor also releases the lock.
        close(fd);
    }
    closedir(d);
    errno = saved;
}

char* ZYRUFile::newTempFileName(const char* prefix) {
    return makeTempFile(nullptr, prefix);
}

char* ZYRUFile::newTempDirFileName(const char* dir, const char* prefix) {
    return makeTempFile(dir, prefix);
}

// --- Fixed-record files ----------------------------------------------------

FILE* ZYRUFile::fopenFixRec(const char* path, const char* mode, unsigned int, unsigned int) {
    // Cleared so that an errno left by an earlier call is not reported as the cause.
    errno = 0;
    FILE* f = (path != nullptr && mode != nullptr) ? std::fopen(path, mode) : nullptr;
    if (f == nullptr) {
        recordStreamError(2191, 2192, path != nullptr ? path : "");
    }
    return f;
}

int ZYRUFile::fcloseFixRec(FILE* f) {
    errno = 0;
    // A null stream leaves errno at 0 and so records message 2194. After a failed fclose the
    // stream is gone as well and must not be used again.
    if (f == nullptr || std::fclose(f) != 0) {
        recordStreamError(2193, 2194);
        return -2;
    }
    return 0;
}

int ZYRUFile::fflushFixRec(FILE* f) {
    errno = 0;
    if (f == nullptr || std::fflush(f) != 0) {
        // A failed flush records the same message numbers as a failed close.
        recordStreamError(2193, 2194);
        return -2;
    }
    return 0;
}

int ZYRUFile::rewindFixRec(FILE* f) {
    errno = 0;
    if (f != nullptr) {
        // std::rewind returns nothing, so the errno cleared above is the only sign of failure.
        std::rewind(f);
    }
    if (f == nullptr || errno != 0) {
        int e = errno != 0 ? errno : EBADF;
        ZYRUError::error(-2, 2195, errnoText(e).c_str(), std::strerror(e));
        return -2;
    }
    return 0;
}

int ZYRUFile::fseekFixRec(FILE* f, unsigned int recordLength, long recordNumber, int whence) {
    // Record 3 with a length of 80 starts at byte 240. The result is that of fseek, and no failure
    // is recorded in ZYRUError.
    return std::fseek(f, recordNumber * static_cast<long>(recordLength), whence);
}

int ZYRUFile::tfseekfixrec(FILE* f, long offset, int whence, unsigned int) {
    // The offset is in bytes here, and the last parameter is not used.
    return std::fseek(f, offset, whence);
}

std::size_t ZYRUFile::fwriteFixRecN(const void* buffer, unsigned int size, unsigned int n,
                                    FILE* f) {
    errno = 0;
    std::size_t done = std::fwrite(buffer, size, n, f);
    // The result counts whole records, so one written in part is missing from it and from the
    // reported kilobytes.
    if (done < n) {
        recordShortTransfer(2197, 2198, done, size, n);
    }
    return done;
}

std::size_t ZYRUFile::freadFixRecN(void* buffer, unsigned int size, unsigned int n, FILE* f) {
    errno = 0;
    std::size_t done = std::fread(buffer, size, n, f);
    // The end of the file is recorded as a failure too, so a caller reading to the end has to
    // expect that.
    if (done < n) {
        recordShortTransfer(2199, 2200, done, size, n);
    }
    return done;
}

long ZYRUFile::countRecordsFixRec(FILE* f, int recordLength) {
    // The size comes from seeking to the end, so the caller's position is lost; once that seek
    // succeeds, the stream is left at its start.
    if (f == nullptr || recordLength < 1 || std::fseek(f, 0, SEEK_END) != 0) {
        return -1;
    }
    long size = std::ftell(f);
    std::rewind(f);
    if (size < 0) {
        return -1;
    }
    // An incomplete record at the end is not counted: 250 bytes with length 80 give 3.
    return size / recordLength;
}

// --- Lines -------------------------------------------------------------------

namespace {

// Line ends among the first `upTo` characters of the stream, read from the
// start.
long countLineEnds(std::istream& is, std::streamoff upTo) {
    // A stream whose end or failure flag is still set would refuse the reads that follow.
    is.clear();
    is.seekg(0);
    long lines = 0;
    std::streamoff off = 0;
    char buf[4096];
    while (off < upTo) {
        // Asks for no more than is left up to upTo, so line ends behind the position are not
        // counted.
        std::streamsize want = static_cast<std::streamsize>(
            std::min<std::streamoff>(static_cast<std::streamoff>(sizeof(buf)), upTo - off));
        is.read(buf, want);
        std::streamsize got = is.gcount();
        for (std::streamsize i = 0; i < got; ++i) {
            if (buf[i] == '\n') {
                ++lines;
            }
        }
        off += got;
        if (got < want) {
            break;
        }
    }
    // A short read sets the end and failure flags, which would make the caller's seek back fail.
    is.clear();
    return lines;
}

} // namespace

long ZYRUFile::tellgLine(std::istream& is) {
    // tellg returns -1 on a failed stream, so old flags are cleared first.
    is.clear();
    std::streampos pos = is.tellg();
    if (pos < 0) {
        return -1;
    }
    // The count of line ends before the position is the line number counted from 0.
    long lines = countLineEnds(is, pos);
    is.seekg(pos);
    return lines;
}

long ZYRUFile::tellpLine(std::iostream& ios) {
    ios.clear();
    std::streampos gpos = ios.tellg();
    std::streampos ppos = ios.tellp();
    if (ppos < 0) {
        return -1;
    }
    long lines = countLineEnds(ios, ppos);
    if (gpos >= 0) {
        ios.seekg(gpos);
    }
    // Set last, because a file stream has a single position for reading and writing, and the write
    // position is the one to keep.
    ios.seekp(ppos);
    return lines;
}

// Goes to the start of line n, counted from 0. Returns 0 on success, 1 for a negative n with the
// stream at its start, and -2 when the text ends first.
int ZYRUFile::seekgLine(std::istream& is, long n) {
    is.clear();
    is.seekg(0);
    if (n < 0) {
        return 1;
    }
    for (long i = 0; i < n; ++i) {
        // The largest streamsize means no limit on the length of a line. For "a\nb", n = 1 stops
        // before "b", while n = 2 meets the end and gives -2.
        is.ignore(std::numeric_limits<std::streamsize>::max(), '\n');
        if (is.eof()) {
            return -2;
        }
    }
    return 0;
}

int ZYRUFile::seekpLine(std::iostream& ios, long n) {
    int rc = seekgLine(ios, n);
    // After -2 the write position is not set here. For a negative n it follows the read position
    // to the start.
    if (rc != -2) {
        ios.seekp(ios.tellg());
    }
    return rc;
}

// The unlocked reads require that no other thread uses the stream meanwhile.
long ZYRUFile::ftellLine(FILE* f) {
    long pos = std::ftell(f);
    if (pos < 0) {
        return -1;
    }
    std::rewind(f);
    long lines = 0;
    for (long i = 0; i < pos; ++i) {
        int c = getc_unlocked(f);
        if (c == EOF) {
            break;
        }
        if (c == '\n') {
            ++lines;
        }
    }
    // Returns to the saved position, which also clears the end-of-file flag.
    std::fseek(f, pos, SEEK_SET);
    return lines;
}

// Uses the same results as seekgLine: 0, 1 for a negative n and -2 when the text ends first.
int ZYRUFile::fseekLine(FILE* f, long n) {
    std::rewind(f);
    int rc = 0;
    if (n < 0) {
        rc = 1;
    }
    for (long passed = 0; rc == 0 && passed < n;) {
        int c = getc_unlocked(f);
        if (c == EOF) {
            rc = -2;
        } else if (c == '\n') {
            ++passed;
        }
    }
    // A write may follow a read only after a seek.
    std::fseek(f, 0, SEEK_CUR);
    return rc;
}

char* ZYRUFile::getnewUntilEOF(std::istream& is) {
    try {
        std::string text;
        char buf[8192];
        // The last block is usually short: read then reports failure although gcount holds bytes
        // that must still be added. The next round reads nothing and ends the loop.
        while (is.read(buf, sizeof(buf)) || is.gcount() > 0) {
            text.append(buf, static_cast<std::size_t>(is.gcount()));
        }
        return newCopy(text);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

char* ZYRUFile::getnewLines(std::istream& is, long n) {
    try {
        std::string text;
        std::string line;
        for (long i = 0; i < n; ++i) {
            if (!std::getline(is, line)) {
                break;
            }
            text += line;
            // The last line had no line end, so none is added: "a\nb" comes back unchanged for n =
            // 2.
            if (is.eof()) {
                break;
            }
            text += '\n';
        }
        return newCopy(text);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

// The buffer needs max + 1 bytes for the terminator. Returns the length without the line end, or
// -1 once max characters were read before one was seen; the rest of the line stays unread. With
// max 3, "ab\n" gives 2 and "abc\n" gives -1. At the end of the file the result is 0, as for an
// empty line.
long ZYRUFile::fscanLine(FILE* f, char* buffer, long max) {
    long k = 0;
    while (k < max) {
        int c = getc_unlocked(f);
        if (c == EOF) {
            break;
        }
        if (c == '\n') {
            buffer[k] = '\0';
            return k;
        }
        buffer[k++] = static_cast<char>(c);
    }
    buffer[k] = '\0';
    return k == max ? -1 : k;
}

// --- Names and paths -------------------------------------------------------

char* ZYRUFile::makeTaskFileName(const char* name, int task, char* buffer) {
    if (name == nullptr) {
        return nullptr;
    }
    std::size_t len = std::strlen(name);
    // Beyond the name there is room for ".I", ten digits and the terminator. A buffer passed in
    // must be at least this large.
    std::size_t size = len + 13;
    if (buffer == nullptr) {
        buffer = new (std::nothrow) char[size];
        if (buffer == nullptr) {
            return nullptr;
        }
    }
    // A quoted name takes the task number inside its closing quote: "//'A.B'" with task 3 becomes
    // "//'A.B.I3'". The length test keeps "//'" alone from using its one quote as both opening and
    // closing.
    if (len >= 4 && std::strncmp(name, "//'", 3) == 0 && name[len - 1] == '\'') {
        std::snprintf(buffer, size, "%.*s.I%d'", static_cast<int>(len - 1), name, task);
    } else {
        std::snprintf(buffer, size, "%s.I%d", name, task);
    }
    return buffer;
}

char* ZYRUFile::dirname(char* path) {
    static char dot[] = ".";
    if (path == nullptr) {
        return nullptr;
    }
    long slash = lastInnerSlash(path);
    if (slash < 0) {
        // Written anew on each call, because a caller may have changed the shared buffer through
        // the returned pointer. That result must not be freed.
        dot[0] = '.';
        dot[1] = '\0';
        return dot;
    }
    // Cuts the caller's own text: "/a/b/" becomes "/a". When the slash is the first character it
    // is kept, so "/usr" becomes "/".
    path[slash == 0 ? 1 : slash] = '\0';
    return path;
}

int ZYRUFile::basenameIndex(const char* path) {
    if (path == nullptr) {
        return 0;
    }
    // Without an inner slash, -1 + 1 gives 0, the whole path. A slash at the end stays part of the
    // name: "/a/b/" gives 3, which is "b/".
    return static_cast<int>(lastInnerSlash(path) + 1);
}

char* ZYRUFile::concatPathFileName(const char* dir, const char* file, char* buffer) {
    const char* d = dir != nullptr ? dir : "";
    const char* f = file != nullptr ? file : "";
    std::size_t dl = std::strlen(d);
    std::size_t fl = std::strlen(f);
    if (buffer == nullptr) {
        // The two extra bytes are for the slash and the terminator. The caller frees this memory
        // with delete[].
        buffer = new (std::nothrow) char[dl + fl + 2];
        if (buffer == nullptr) {
            return nullptr;
        }
    }
    // memmove allows buffer to be dir itself, so a file name can be appended in place when there
    // is room.
    std::memmove(buffer, d, dl);
    std::size_t k = dl;
    // No slash is added after an empty directory, which would turn a relative name into an
    // absolute one.
    if (dl > 0 && d[dl - 1] != '/') {
        buffer[k++] = '/';
    }
    std::memmove(buffer + k, f, fl);
    buffer[k + fl] = '\0';
    return buffer;
}

int ZYRUFile::exists(const char* path) {
    struct stat st;
    // stat follows links, so a symbolic link whose target is missing gives 0.
    return path != nullptr && stat(path, &st) == 0 ? 1 : 0;
}

int ZYRUFile::isWritableFile(const char* path) {
    if (path == nullptr) {
        return 0;
    }
    // Append mode leaves existing contents alone, but a file that does not exist is created by
    // this test and stays.
    FILE* f = std::fopen(path, "a+");
    if (f == nullptr) {
        return 0;
    }
    std::fclose(f);
    return 1;
}

int ZYRUFile::isDirectory(const char* path) {
    return isDir(path) ? 1 : 0;
}

int ZYRUFile::isWritableDir(const char* path) {
    // Creating or removing an entry in a directory needs both write and search permission. access
    // checks them for the real user, not the effective one.
    return isDir(path) && access(path, W_OK | X_OK) == 0 ? 1 : 0;
}

// --- Permission reports ------------------------------------------------------

void ZYRUFile::showPermissions(const char* path, std::ostream& os) {
    struct stat st;
    if (path == nullptr || stat(path, &st) != 0) {
        // errno has no meaning when stat was not called, so a null path is reported as EINVAL.
        int e = path == nullptr ? EINVAL : errno;
        os << "stat error: (" << e << ") " << std::strerror(e) << '\n';
        errno = 0;
        return;
    }
    // Each letter belongs to the bit at the same index below; X, U and G stand for the sticky,
    // set-user-id and set-group-id bits.
    static const char letters[] = "rwxrwxrwxXUG";
    static const mode_t bits[12] = {S_IRUSR, S_IWUSR, S_IXUSR, S_IRGRP, S_IWGRP, S_IXGRP,
                                    S_IROTH, S_IWOTH, S_IXOTH, S_ISVTX, S_ISUID, S_ISGID};
    char mode[16];
    // A regular file with mode 0644 has st_mode 0x81A4, printed as "000081A4x0" with the flags
    // "rw-r--r-----".
    std::snprintf(mode, sizeof(mode), "%08Xx0", static_cast<unsigned int>(st.st_mode));
    char flags[13];
    for (int i = 0; i < 12; ++i) {
        flags[i] = (st.st_mode & bits[i]) != 0 ? letters[i] : '-';
    }
    flags[12] = '\0';
    os << "'" << path << "': st_mode=" << mode << ' ' << flags << ", st_uid=" << st.st_uid
       << ", st_gid=" << st.st_gid << '\n';
}

void ZYRUFile::showAllPermissions(const char* path, std::ostream& os) {
    if (path == nullptr) {
        return;
    }
    std::string copy = path;
    while (!copy.empty()) {
        showPermissions(copy.c_str(), os);
        // Each round drops the last path component, so "/a/b" reports "/a/b" and then "/a". A
        // slash at index 0 ends the loop, and the root is reported after it.
        long slash = lastInnerSlash(copy.c_str());
        if (slash <= 0) {
            copy.clear();
        } else {
            copy.resize(static_cast<std::size_t>(slash));
        }
    }
    if (path[0] == '/') {
        showPermissions("/", os);
    }
}
