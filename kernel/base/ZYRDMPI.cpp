// ZYRDMPI: task number, number of tasks and processor name; task 0 reads
// shared files and broadcasts them; the run is stopped on every task at once.
//
// One source for both builds: the shared files and the status agreement go
// through the task network, whose body (ZYRDMPI_mpi.cpp or ZYRDMPI_serial.cpp)
// also starts, ends and aborts the environment and fetches the task's
// values. The serial build reads shared files itself.
#include "kernel/base/ZYRDMPI.h"

#include "kernel/base/ZYRMsg.h"
#include "kernel/base/ZYRUFile.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

// ---------------------------------------------------------------------------
// zyr_my_istrstream

zyr_my_istrstream::Buf::Buf(char* buffer, long length) {
    setg(buffer, buffer, buffer + (length > 0 ? length : 0));
}

zyr_my_istrstream::Buf::pos_type zyr_my_istrstream::Buf::seekoff(off_type off,
                                                                 std::ios_base::seekdir dir,
                                                                 std::ios_base::openmode which) {
    if (!(which & std::ios_base::in)) {
        return pos_type(off_type(-1));
    }
    off_type base = 0;
    if (dir == std::ios_base::cur) {
        base = gptr() - eback();
    } else if (dir == std::ios_base::end) {
        base = egptr() - eback();
    }
    off_type target = base + off;
    if (target < 0 || target > egptr() - eback()) {
        return pos_type(off_type(-1));
    }
    setg(eback(), eback() + target, egptr());
    return pos_type(target);
}

zyr_my_istrstream::Buf::pos_type zyr_my_istrstream::Buf::seekpos(pos_type pos,
                                                                 std::ios_base::openmode which) {
    return seekoff(off_type(pos), std::ios_base::beg, which);
}

zyr_my_istrstream::zyr_my_istrstream(char* buffer, long length)
    : std::istream(nullptr), ivBuffer(buffer), ivBuf(buffer, length) {
    rdbuf(&ivBuf);
}

zyr_my_istrstream::~zyr_my_istrstream() {
    delete[] ivBuffer;
}

// ---------------------------------------------------------------------------
// Class-level state

int ZYRDMPI::cvIsInitialized = 0;
int ZYRDMPI::cvTaskId = 0;
int ZYRDMPI::cvNbTasks = 1;
char* ZYRDMPI::cvProcessorName = ZYRDMPI__cvProcessorNameBuf;
int ZYRDMPI::cvProcessorNameLen = 0;

namespace {

char cvHostNameBuf[257] = "localhost";

char* newCopy(const char* text) {
    size_t n = std::strlen(text);
    char* copy = new char[n + 1];
    std::memcpy(copy, text, n + 1);
    return copy;
}

// A directory opens like a file on Linux but has no contents to read.
bool isDirectoryPath(const char* path) {
    struct stat st;
    int saved = errno;
    bool dir = ::stat(path, &st) == 0 && S_ISDIR(st.st_mode);
    errno = saved;
    return dir;
}

// Reads the whole file; -1 when it cannot be opened, 1 when reading failed
// part-way (what was read is kept), else 0.
int readWholeFile(const char* path, std::string& contents) {
    if (isDirectoryPath(path)) {
        errno = EISDIR;
        return -1;
    }
    int fd = ::open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return -1;
    }
    char chunk[65536];
    int rc = 0;
    for (;;) {
        ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n > 0) {
            contents.append(chunk, static_cast<size_t>(n));
        } else if (n == 0) {
            break;
        } else if (errno != EINTR) {
            rc = 1;
            break;
        }
    }
    int saved = errno;
    ::close(fd);
    errno = saved;
    return rc;
}

std::string taskText() {
    return std::to_string(ZYRDMPI::myTaskId());
}

// Creates every missing directory of `dir`, mode 0755; an existing one is
// no failure.
bool makeDirectories(const std::string& dir) {
    if (dir.empty() || dir == "." || dir == "/") {
        return true;
    }
    int saved = errno;
    std::string prefix;
    size_t pos = 0;
    bool ok = true;
    while (pos != std::string::npos) {
        size_t slash = dir.find('/', pos + 1);
        prefix = dir.substr(0, slash);
        pos = slash;
        if (prefix.empty() || prefix == "/") {
            continue;
        }
        if (::mkdir(prefix.c_str(), 0755) != 0 && errno != EEXIST) {
            ok = false;
            break;
        }
    }
    if (ok) {
        errno = saved;
    }
    return ok && isDirectoryPath(dir.c_str());
}

// The directory part of a path, by the kernel's own path rule.
std::string directoryOf(const char* path) {
    std::string buffer(path);
    const char* dir = ZYRUFile::dirname(buffer.data());
    return dir != nullptr ? std::string(dir) : std::string();
}

bool sameContents(const char* a, const char* b) {
    int saved = errno;
    std::string ca;
    std::string cb;
    bool same = readWholeFile(a, ca) == 0 && readWholeFile(b, cb) == 0 && ca == cb;
    errno = saved;
    return same;
}

} // namespace

// ---------------------------------------------------------------------------
// Set-up and end

void ZYRDMPI::abort() {
    abortTasks(2);
}

int ZYRDMPI::myTaskId() {
    if (!cvIsInitialized) {
        initClassVars();
    }
    return cvTaskId;
}

int ZYRDMPI::numberOfTasks() {
    if (!cvIsInitialized) {
        initClassVars();
    }
    return cvNbTasks;
}

const char* ZYRDMPI::myProcessorName() {
    if (!cvIsInitialized) {
        initClassVars();
    }
    return cvProcessorName;
}

const char* ZYRDMPI::myHostName() {
    return cvHostNameBuf;
}

// ---------------------------------------------------------------------------
// Shared files

namespace {

// The serial build: the one task reads the file itself.
std::istream* openOwnStream(const char* name) {
    std::ifstream* in = nullptr;
    if (!isDirectoryPath(name)) {
        in = new std::ifstream(name, std::ios_base::in | std::ios_base::binary);
    } else {
        errno = EISDIR;
    }
    if (in == nullptr || !in->is_open()) {
        delete in;
        ZYRMsg::exception(-2, 0, 2217, name, ZYRDMPI::myHostName());
        return nullptr;
    }
    return in;
}

} // namespace

std::istream* ZYRDMPI::openMasterStream(const char* file) {
    const char* name = file != nullptr ? file : "";
    if (!isParallelBuild()) {
        return openOwnStream(name);
    }
    int task = myTaskId();
    long long length = -1;
    if (task == 0) {
        std::string contents;
        int rc = readWholeFile(name, contents);
        if (rc < 0) {
            ZYRMsg::exception(-2, 0, 2218, name, myHostName(), myProcessorName(),
                              taskText().c_str());
            broadcast(&length, sizeof length, 0);
            return nullptr;
        }
        if (rc > 0) {
            ZYRMsg::exception(-2, 0, 2219, name, myHostName(), myProcessorName(),
                              taskText().c_str());
        }
        length = static_cast<long long>(contents.size());
        char* buffer = new char[contents.size() + 1];
        std::memcpy(buffer, contents.data(), contents.size());
        buffer[contents.size()] = '\0';
        broadcast(&length, sizeof length, 0);
        broadcast(buffer, static_cast<long>(length), 0);
        return new zyr_my_istrstream(buffer, static_cast<long>(length));
    }
    broadcast(&length, sizeof length, 0);
    if (length < 0) {
        ZYRMsg::exception(1, 0, 2220, taskText().c_str(), name);
        return nullptr;
    }
    char* buffer = new char[static_cast<size_t>(length) + 1];
    buffer[length] = '\0';
    broadcast(buffer, static_cast<long>(length), 0);
    return new zyr_my_istrstream(buffer, static_cast<long>(length));
}

int ZYRDMPI::closeMasterStream(std::istream* stream) {
    delete stream;
    return 0;
}

char* ZYRDMPI::broadcastFile(const char* file) {
    const char* name = file != nullptr ? file : "";
    std::istream* in = openMasterStream(name);
    if (in == nullptr) {
        return nullptr;
    }
    if (myTaskId() == 0) {
        closeMasterStream(in);
        return newCopy(name);
    }
    char* copyName = ZYRUFile::makeTaskFileName(name, myTaskId(), nullptr);
    if (copyName == nullptr || !makeDirectories(directoryOf(copyName))) {
        ZYRMsg::exception(-2, 0, 2221, name, myHostName(), myProcessorName(), taskText().c_str());
        delete[] copyName;
        closeMasterStream(in);
        return nullptr;
    }
    std::ofstream out(copyName, std::ios_base::out | std::ios_base::trunc | std::ios_base::binary);
    if (!out.is_open()) {
        ZYRMsg::exception(-2, 0, 2221, name, myHostName(), myProcessorName(), taskText().c_str());
        delete[] copyName;
        closeMasterStream(in);
        return nullptr;
    }
    std::streambuf* contents = in->rdbuf();
    if (contents->sgetc() != std::char_traits<char>::eof()) {
        out << contents;
    }
    out.close();
    closeMasterStream(in);
    if (out.fail()) {
        ZYRMsg::exception(-2, 0, 2222, name, myHostName(), myProcessorName(), taskText().c_str());
        delete[] copyName;
        return nullptr;
    }
    return copyName;
}

int ZYRDMPI::copyFile(const char* file) {
    if (!isParallelBuild()) {
        // The one task's file is where it is.
        return 0;
    }
    int rc = 0;
    char* copyName = broadcastFile(file);
    if (copyName == nullptr) {
        rc = -2;
    } else if (file != nullptr && myTaskId() != 0) {
        // On a file system that task 0 shares the file is already in place:
        // keep it untouched and drop the copy.
        if (sameContents(copyName, file)) {
            int saved = errno;
            ::unlink(copyName);
            errno = saved;
        } else if (std::rename(copyName, file) != 0) {
            ZYRMsg::exception(-2, 0, 2221, file, myHostName(), myProcessorName(),
                              taskText().c_str());
            ::unlink(copyName);
            rc = -2;
        }
    }
    delete[] copyName;
    barrier();
    return rc;
}

short ZYRDMPI::agreeStatus(short rc) {
    if (!cvIsInitialized) {
        initClassVars();
    }
    if (!isRunning()) {
        return rc;
    }
    // One reduction gives both the lowest code and the highest one.
    int32_t mine[2] = {rc, static_cast<int32_t>(-rc)};
    int32_t all[2] = {0, 0};
    allreduce(mine, all, 2, ZYRReduceOp::Min);
    short agreed = static_cast<short>(all[0] < 0 ? all[0] : -all[1]);
    if (agreed < 0 && rc >= 0) {
        // The cause is in another task's message file; this task's own files
        // say why it stops too.
        std::string code = std::to_string(agreed);
        ZYRMsg::exception(-2, 0, 2243, code.c_str(), taskText().c_str());
    }
    if (agreed < 0) {
        // Every task is here: none leaves, and may tear the job down, before
        // each has written why it stops.
        barrier();
    }
    return agreed;
}
