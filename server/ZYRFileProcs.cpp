// The daemon's file procedures (1 to 5).
#include "server/ZYRFileProcs.h"

#include "server/ZYRClientPath.h"
#include "server/ZYRConnection.h"
#include "server/ZYRServerAuth.h"
#include "server/ZYRServerCodePage.h"
#include "server/ZYRServerTrace.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <fcntl.h>
#include <new>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

ZYRCSHandle<private_context> ZYRFileHandle;

namespace {
constexpr int cvBlockSize = 8192;
constexpr int cvTextCharacters = 4095;
mode_t gvUmask = 022;

// Reply codes of the file family.
constexpr int cvDenied = 1;
constexpr int cvMissing = 2;
constexpr int cvExists = 3;
constexpr int cvEndOfFile = 4;
constexpr int cvReadError = 5;
constexpr int cvWriteError = 6;
constexpr int cvBadHandle = 7;
constexpr int cvOtherFailure = 8;
constexpr int cvRenameFailed = 9;
constexpr int cvRefused = 10;
constexpr int cvConversion = 12;

const char* orEmpty(const char* text) {
    return text != nullptr ? text : "";
}

// The open file a client's handle names on this connection; null for a
// stale, foreign or unknown handle.
private_context* lookup(int handle, svc_req* request, int& slot) {
    slot = ZYRFileHandle.slotOf(handle);
    if (slot < 0)
        return nullptr;
    private_context* record = ZYRFileHandle.get(slot);
    if (record == nullptr || record->connection != ZYRConnection::of(request).id)
        return nullptr;
    return record;
}

// The directory and base name of an upload's target; relative names are
// relative to the daemon's working directory.
void splitTarget(const std::string& finalName, std::string& directory, std::string& base) {
    const size_t slash = finalName.rfind('/');
    if (slash == std::string::npos) {
        directory = ".";
        base = finalName;
    } else {
        directory = slash == 0 ? "/" : finalName.substr(0, slash);
        base = finalName.substr(slash + 1);
    }
}

// A fresh name ".zyr_" and six random letters or digits.
std::string temporaryBase() {
    static const char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    unsigned char random[6];
    if (getrandom(random, sizeof random, 0) != static_cast<ssize_t>(sizeof random))
        for (unsigned char& r : random)
            r = static_cast<unsigned char>(std::rand());
    std::string name = ".zyr_";
    for (unsigned char r : random)
        name += letters[r % (sizeof letters - 1)];
    return name;
}

// The path that name finally names, through symbolic links, when it names
// an existing file; else name itself. A link is so kept, and the file it
// names replaced.
std::string finalTarget(const std::string& name) {
    const int fd = zyrOpenClientPath(name.c_str(), O_PATH);
    if (fd < 0)
        return name;
    char link[64];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    char real[PATH_MAX];
    const ssize_t n = readlink(link, real, sizeof real - 1);
    close(fd);
    if (n <= 0 || real[0] != '/')
        return name;
    return std::string(real, static_cast<size_t>(n));
}

// Creates the temporary file as the current (switched) identity in the
// target's directory. It takes the permission bits of the file it will
// replace when the caller owns that file, else those of a new file: a file
// another user planted gives neither its set-id bits nor its mode.
FILE* openTemporary(private_context& record) {
    std::string directory;
    splitTarget(finalTarget(record.finalName), directory, record.finalBase);
    if (record.finalBase.empty()) {
        errno = EISDIR;
        return nullptr;
    }
    record.directory = zyrOpenClientPath(directory.c_str(), O_PATH | O_DIRECTORY);
    if (record.directory < 0)
        return nullptr;
    struct stat& target = record.present;
    record.replaces = fstatat(record.directory, record.finalBase.c_str(), &target, 0) == 0;
    const mode_t mode = record.replaces && S_ISREG(target.st_mode) && target.st_uid == record.uid
                            ? (target.st_mode & 0777)
                            : (0666 & ~gvUmask);
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        record.tempBase = temporaryBase();
        fd = openat(record.directory, record.tempBase.c_str(),
                    O_WRONLY | O_CREAT | O_EXCL | O_NOCTTY | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0 && errno != EEXIST)
            break;
    }
    if (fd < 0) {
        record.tempBase.clear();
        return nullptr;
    }
    record.tempName = directory + "/" + record.tempBase;
    FILE* stream = nullptr;
    if (fchmod(fd, mode) == 0)
        stream = fdopen(fd, record.kind == 1 ? "w" : "wb");
    if (stream == nullptr) {
        const int error = errno;
        close(fd);
        unlinkat(record.directory, record.tempBase.c_str(), 0);
        record.tempBase.clear();
        record.tempName.clear();
        errno = error;
    }
    return stream;
}

// Gives the finished temporary the owner and group of the file it replaces
// where the system lets the caller (the group alone is the usual case), and
// again its mode, which a change of owner may clear.
void keepOwnership(const private_context& record, int fd) {
    if (!record.replaces || !S_ISREG(record.present.st_mode))
        return;
    struct stat own;
    if (fstat(fd, &own) != 0 ||
        (own.st_uid == record.present.st_uid && own.st_gid == record.present.st_gid))
        return;
    if (fchown(fd, record.present.st_uid, record.present.st_gid) != 0 &&
        own.st_gid != record.present.st_gid &&
        fchown(fd, static_cast<uid_t>(-1), record.present.st_gid) != 0)
        ZYR_TRACE("  owner and group of the replaced file not kept: %s\n", std::strerror(errno));
    fchmod(fd, own.st_mode & 0777);
}

// Removes a temporary file as the user who made it.
void removeTemporary(private_context& record) {
    if (record.tempBase.empty() || record.directory < 0)
        return;
    ZYRSavedIdentity saved;
    if (switchUser(record.uid, record.gid, saved) != 0)
        return;
    unlinkat(record.directory, record.tempBase.c_str(), 0);
    record.tempBase.clear();
    restoreUser(saved);
}

// The number of open files of a user and of a connection.
void countOpenFiles(uid_t uid, unsigned long long connection, int& ofUser, int& ofConnection) {
    ofUser = ofConnection = 0;
    for (int slot = 0; slot < ZYRFileHandle.maxNumberOfHandles(); ++slot) {
        const private_context* record =
            ZYRFileHandle.isHandle(slot) ? ZYRFileHandle.get(slot) : nullptr;
        if (record == nullptr)
            continue;
        ofUser += record->uid == uid;
        ofConnection += record->connection == connection;
    }
}

// Reads the next text block: at most 4095 characters, and no more than fit
// 8191 bytes of the local code set (plus the terminator) and 8192 bytes of
// the network code page (terminator included), so that no character is
// lost or split between blocks. The block is sized by converting it whole
// and backing off when its network form is too long; characters left over
// wait in record.pending for the next block. The network form is left in
// record.data, with the local byte count and its own length.
int readTextBlock(private_context& record, size_t& localBytes, unsigned& networkLength,
                  bool& endOfFile) {
    localBytes = 0;
    networkLength = 0;
    while (!record.atEnd && record.pending.size() < static_cast<size_t>(cvTextCharacters)) {
        errno = 0;
        const wint_t c = fgetwc(record.input);
        if (c == WEOF) {
            if (ferror(record.input)) {
                const int error = errno;
                ZYR_TRACE("  fgetwc() failed, after %d w_chars, errno=%d %s\n",
                          static_cast<int>(record.pending.size()), error, std::strerror(error));
                return cvReadError;
            }
            record.atEnd = true;
            break;
        }
        record.pending.push_back(static_cast<wchar_t>(c));
    }
    std::vector<size_t> ends;
    ends.reserve(record.pending.size());
    mbstate_t state{};
    size_t used = 0;
    for (const wchar_t c : record.pending) {
        char bytes[MB_LEN_MAX];
        const size_t n = wcrtomb(bytes, c, &state);
        if (n == static_cast<size_t>(-1)) {
            const int error = errno;
            ZYR_TRACE("  wcstombs() failed, len=%d, n=%d, errno=%d %s\n", -1,
                      static_cast<int>(ends.size()), error, std::strerror(error));
            return cvReadError;
        }
        if (used + n > static_cast<size_t>(cvBlockSize) - 1)
            break;
        std::memcpy(record.data.data() + used, bytes, n);
        used += n;
        ends.push_back(used);
    }
    size_t characters = ends.size();
    while (true) {
        localBytes = characters == 0 ? 0 : ends[characters - 1];
        char* text = static_cast<char*>(std::malloc(localBytes + 1));
        if (text == nullptr)
            return cvReadError;
        std::memcpy(text, record.data.data(), localBytes);
        unsigned length = 0;
        if (ZYRServerCodePage::toUCS(text, length, localBytes) != 0) {
            std::free(text);
            return cvConversion;
        }
        if (length <= static_cast<unsigned>(cvBlockSize)) {
            std::memcpy(record.data.data(), text, length);
            std::free(text);
            networkLength = length;
            break;
        }
        std::free(text);
        if (characters == 0)
            return cvConversion;
        // The network form takes more bytes than the local one: fewer
        // characters, in proportion, at least one fewer.
        const size_t fewer = characters * cvBlockSize / length;
        characters = fewer < characters ? fewer : characters - 1;
    }
    if (characters == 0 && !record.pending.empty())
        return cvConversion;
    record.pending.erase(0, characters);
    endOfFile = record.atEnd && record.pending.empty();
    return 0;
}

void resetBlock(zyr_ft_buffer& block, short kind) {
    block.count = 0;
    block.block.kind = kind;
    if (kind == 1) {
        block.block.zyr_buffertype_u.text.text_val = nullptr;
        block.block.zyr_buffertype_u.text.text_len = 0;
    } else {
        block.block.zyr_buffertype_u.binary.binary_val = nullptr;
        block.block.zyr_buffertype_u.binary.binary_len = 0;
    }
}

// Drops the files a closed connection left open.
void dropConnectionFiles(const ZYRConnection& connection) {
    for (int slot = 0; slot < ZYRFileHandle.maxNumberOfHandles(); ++slot) {
        private_context* record = ZYRFileHandle.isHandle(slot) ? ZYRFileHandle.get(slot) : nullptr;
        if (record == nullptr || record->connection != connection.id)
            continue;
        if (record->input != nullptr) {
            fclose(record->input);
            record->input = nullptr;
        }
        if (record->output != nullptr) {
            ZYR_TRACE("  connection closed, dropping temporary file \"%s\"\n",
                      zyrTraceText(record->tempName).c_str());
            fclose(record->output);
            record->output = nullptr;
            removeTemporary(*record);
        }
        free_context(slot, record);
    }
}
} // namespace

void zyrDropAllFiles() {
    for (int slot = 0; slot < ZYRFileHandle.maxNumberOfHandles(); ++slot) {
        private_context* record = ZYRFileHandle.isHandle(slot) ? ZYRFileHandle.get(slot) : nullptr;
        if (record == nullptr)
            continue;
        if (record->output != nullptr) {
            fclose(record->output);
            record->output = nullptr;
        }
        removeTemporary(*record);
        free_context(slot, record);
    }
}

void init_rfile() {
    gvUmask = umask(0);
    umask(gvUmask);
    ZYRConnection::addCloseHook(dropConnectionFiles);
}

void free_context(int slot, private_context* record) {
    if (record != nullptr) {
        if (record->kind != 0 && record->kind != 1)
            ZYR_TRACE("invalid buffer kind=%d\n", record->kind);
        if (record->output != nullptr)
            fclose(record->output);
        if (record->input != nullptr)
            fclose(record->input);
        if (record->directory >= 0)
            close(record->directory);
        delete record;
    }
    ZYRFileHandle.free(slot);
}

zyr_ft_context* zyr_rpc_openfile_6_svc(zyr_ft_file* argument, svc_req* request) {
    static zyr_ft_context reply;
    reply.handle = -1;
    reply.rc = 0;
    if (!zyrDecodeRequest(argument->name.name_val, argument->name.name_len, argument->user)) {
        reply.rc = cvConversion;
        return &reply;
    }
    const char* name = orEmpty(zyrFieldText(argument->name.name_val, argument->name.name_len));
    ZYR_TRACE("rpc_openfile() called, file=%s\n", zyrTraceText(name).c_str());
    uid_t uid = 0;
    gid_t gid = 0;
    if (!zyrAdmitCaller(request, argument->user, "", &uid, &gid)) {
        reply.rc = cvRefused;
        return &reply;
    }
    int ofUser = 0, ofConnection = 0;
    countOpenFiles(uid, ZYRConnection::of(request).id, ofUser, ofConnection);
    if (ofUser >= cvFilesPerUser || ofConnection >= cvFilesPerConnection) {
        ZYR_TRACE("  Cannot alloc handle for context...\n");
        reply.rc = cvOtherFailure;
        return &reply;
    }

    auto* record = new (std::nothrow) private_context;
    if (record == nullptr) {
        ZYR_TRACE("  Cannot alloc space for context...\n");
        reply.rc = cvOtherFailure;
        return &reply;
    }
    record->uid = uid;
    record->gid = gid;
    record->connection = ZYRConnection::of(request).id;
    record->kind = argument->kind;
    const int slot = ZYRFileHandle.alloc(record);
    if (slot < 0) {
        ZYR_TRACE("  Cannot alloc handle for context...\n");
        delete record;
        reply.rc = cvOtherFailure;
        return &reply;
    }
    record->data.resize(cvBlockSize + 1);
    if (argument->kind != 0 && argument->kind != 1) {
        ZYR_TRACE("  Invalid buffer kind=%d\n", argument->kind);
        free_context(slot, record);
        reply.rc = cvOtherFailure;
        return &reply;
    }
    if (argument->mode != 1 && argument->mode != 2) {
        ZYR_TRACE("  Invalid file open flag=%d\n", argument->mode);
        free_context(slot, record);
        reply.rc = cvOtherFailure;
        return &reply;
    }

    ZYRSavedIdentity saved;
    if (switchUser(uid, gid, saved) != 0) {
        free_context(slot, record);
        reply.rc = cvDenied;
        return &reply;
    }
    int error = 0;
    if (argument->mode == 1) {
        const int fd = zyrOpenRegularFile(name, O_RDONLY);
        if (fd >= 0 && (record->input = fdopen(fd, argument->kind == 1 ? "r" : "rb")) == nullptr)
            close(fd);
        error = errno;
    } else {
        record->finalName = name;
        record->output = openTemporary(*record);
        error = errno;
        if (record->output != nullptr)
            ZYR_TRACE("  Temporary filename is \"%s\"\n", zyrTraceText(record->tempName).c_str());
    }
    const bool restored = restoreUser(saved) == 0;

    if (record->input != nullptr || record->output != nullptr) {
        reply.handle = ZYRFileHandle.wireHandle(slot);
        reply.rc = restored ? 0 : cvOtherFailure;
        ZYR_TRACE("leaving rpc_openfile()...\n");
        return &reply;
    }
    ZYR_TRACE("  Cannot open file \"%s\", Msg: %s\n", zyrTraceText(name).c_str(),
              std::strerror(error));
    free_context(slot, record);
    reply.rc = error == EACCES ? cvDenied : error == ENOENT ? cvMissing : cvOtherFailure;
    return &reply;
}

zyr_ft_buffer* zyr_rpc_readfile_6_svc(zyr_ft_context* argument, svc_req* request) {
    static zyr_ft_buffer failure;
    resetBlock(failure, 0);
    ZYR_TRACE("rpc_readfile() called...\n");
    int slot = -1;
    private_context* record = lookup(argument->handle, request, slot);
    if (record == nullptr) {
        ZYR_TRACE("  got invalid handle from client...\n");
        failure.rc = cvBadHandle;
        return &failure;
    }
    zyr_ft_buffer& reply = record->reply;
    resetBlock(reply, record->kind);
    if (record->input == nullptr) {
        ZYR_TRACE("  got invalid context...\n");
        reply.rc = cvBadHandle;
        return &reply;
    }

    bool endOfFile = false;
    int status = 0;
    size_t count = 0;
    unsigned networkLength = 0;
    if (record->kind == 0) {
        count = std::fread(record->data.data(), 1, cvBlockSize, record->input);
        if (count < static_cast<size_t>(cvBlockSize)) {
            if (std::ferror(record->input))
                status = cvReadError;
            else
                endOfFile = true;
        }
    } else {
        status = readTextBlock(*record, count, networkLength, endOfFile);
    }
    if (status == cvReadError) {
        ZYR_TRACE("  read file error...\n");
        resetBlock(reply, record->kind);
        reply.rc = cvReadError;
        return &reply;
    }
    if (status == cvConversion) {
        resetBlock(reply, record->kind);
        reply.rc = cvConversion;
        return &reply;
    }

    reply.count = static_cast<int>(count);
    ZYR_TRACE("  returned %d bytes...\n", reply.count);
    reply.rc = endOfFile ? cvEndOfFile : 0;
    if (record->kind == 0) {
        reply.block.zyr_buffertype_u.binary.binary_val = record->data.data();
        reply.block.zyr_buffertype_u.binary.binary_len = static_cast<u_int>(count);
    } else {
        reply.block.zyr_buffertype_u.text.text_val = record->data.data();
        reply.block.zyr_buffertype_u.text.text_len = networkLength;
    }
    ZYR_TRACE("leaving rpc_readfile()...\n");
    return &reply;
}

zyr_ft_context* zyr_rpc_writefile_6_svc(zyr_ft_context_buffer* argument, svc_req* request) {
    static zyr_ft_context reply;
    reply.handle = argument->file.handle;
    reply.rc = 0;
    ZYR_TRACE("rpc_writefile() called...\n");
    int slot = -1;
    private_context* record = lookup(argument->file.handle, request, slot);
    if (record == nullptr) {
        ZYR_TRACE("  got invalid handle from client...\n");
        reply.handle = -1;
        reply.rc = cvBadHandle;
        return &reply;
    }
    if (record->output == nullptr) {
        reply.rc = cvBadHandle;
        return &reply;
    }

    zyr_buffertype& block = argument->block.block;
    const char* bytes = nullptr;
    size_t length = 0;
    if (block.kind == 1) {
        char*& text = block.zyr_buffertype_u.text.text_val;
        // Counted: NUL characters of the text are written like any other.
        if (ZYRServerCodePage::fromUCS(text, block.zyr_buffertype_u.text.text_len, length) != 0) {
            // The file misses a block now; its close must not replace the
            // target.
            record->writeFailed = true;
            reply.rc = cvConversion;
            return &reply;
        }
        bytes = text;
    } else {
        const int count = argument->block.count;
        if (count < 0 || static_cast<u_int>(count) > block.zyr_buffertype_u.binary.binary_len) {
            ZYR_TRACE("  invalid byte count=%d for a block of %u bytes\n", count,
                      block.zyr_buffertype_u.binary.binary_len);
            // The file misses a block now; its close must not replace the
            // target.
            record->writeFailed = true;
            reply.rc = cvWriteError;
            return &reply;
        }
        bytes = block.zyr_buffertype_u.binary.binary_val;
        length = static_cast<size_t>(count);
    }
    // Written as the caller, so that the caller's quota and the disk's
    // reserve for root apply.
    bool written = true;
    if (length > 0) {
        ZYRSavedIdentity saved;
        if (switchUser(record->uid, record->gid, saved) != 0) {
            reply.rc = cvDenied;
            return &reply;
        }
        written =
            std::fwrite(bytes, 1, length, record->output) == length && !std::ferror(record->output);
        if (restoreUser(saved) != 0) {
            reply.rc = cvDenied;
            return &reply;
        }
    }
    if (!written) {
        ZYR_TRACE("  file write error (filesystem full ?), bytes to be written= %d\n",
                  static_cast<int>(length));
        record->writeFailed = true;
        reply.rc = cvWriteError;
        return &reply;
    }
    ZYR_TRACE("leaving rpc_writefile()...\n");
    return &reply;
}

zyr_ft_context* zyr_rpc_closefile_6_svc(zyr_ft_context* argument, svc_req* request) {
    static zyr_ft_context reply;
    reply.handle = -1;
    reply.rc = 0;
    ZYR_TRACE("rpc_closefile() called...\n");
    ZYR_TRACE("got handle=%d from client...\n", argument->handle);
    int slot = -1;
    private_context* record = lookup(argument->handle, request, slot);
    if (record == nullptr) {
        reply.rc = cvBadHandle;
        return &reply;
    }
    if (record->input != nullptr) {
        free_context(slot, record);
        ZYR_TRACE("leaving rpc_closefile()...\n");
        return &reply;
    }

    // Everything from here runs as the caller, so that the caller's quota
    // and the disk's reserve for root apply to the last blocks too.
    ZYRSavedIdentity saved;
    if (switchUser(record->uid, record->gid, saved) != 0) {
        free_context(slot, record);
        reply.rc = cvDenied;
        return &reply;
    }
    // The data is complete only when every write, the flush, the sync and
    // the close worked.
    FILE* output = record->output;
    record->output = nullptr;
    bool complete = !record->writeFailed && !std::ferror(output);
    if (std::fflush(output) != 0)
        complete = false;
    if (complete)
        keepOwnership(*record, fileno(output));
    if (fsync(fileno(output)) != 0)
        complete = false;
    if (std::fclose(output) != 0)
        complete = false;
    // A present file that the caller may not write is not replaced, as a
    // local write refuses it; the check is made here, where the rename
    // follows, so that it sees the file as it is now.
    struct stat present;
    const bool refused =
        complete && fstatat(record->directory, record->finalBase.c_str(), &present, 0) == 0 &&
        S_ISREG(present.st_mode) &&
        faccessat(record->directory, record->finalBase.c_str(), W_OK, AT_EACCESS) != 0;
    if (!complete) {
        ZYR_TRACE("  writing to file \"%s\" failed, may be file system full\n",
                  zyrTraceText(record->tempName).c_str());
        unlinkat(record->directory, record->tempBase.c_str(), 0);
        reply.rc = cvWriteError;
    } else if (refused) {
        ZYR_TRACE("  file \"%s\" may not be written by the caller\n",
                  zyrTraceText(record->finalName).c_str());
        unlinkat(record->directory, record->tempBase.c_str(), 0);
        reply.rc = cvDenied;
    } else {
        ZYR_TRACE("  renaming file \"%s\" to \"%s\"\n", zyrTraceText(record->tempName).c_str(),
                  zyrTraceText(record->finalName).c_str());
        if (renameat(record->directory, record->tempBase.c_str(), record->directory,
                     record->finalBase.c_str()) != 0) {
            ZYR_TRACE("   failed, Msg: %s\n", std::strerror(errno));
            unlinkat(record->directory, record->tempBase.c_str(), 0);
            reply.rc = cvRenameFailed;
        } else {
            ZYR_TRACE("   success...\n");
            // The rename lasts only once the directory is on disk too.
            const int directory =
                openat(record->directory, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            if (directory >= 0) {
                fsync(directory);
                close(directory);
            }
        }
    }
    record->tempBase.clear();
    if (restoreUser(saved) != 0)
        reply.rc = cvDenied;
    free_context(slot, record);
    ZYR_TRACE("leaving rpc_closefile()...\n");
    return &reply;
}

int* zyr_rpc_createfile_6_svc(zyr_ft_file* argument, svc_req* request) {
    static int reply;
    reply = 0;
    if (!zyrDecodeRequest(argument->name.name_val, argument->name.name_len, argument->user)) {
        reply = cvConversion;
        return &reply;
    }
    const char* name = orEmpty(zyrFieldText(argument->name.name_val, argument->name.name_len));
    ZYR_TRACE("rpc_createfile() called, file=%s\n", zyrTraceText(name).c_str());
    uid_t uid = 0;
    gid_t gid = 0;
    if (!zyrAdmitCaller(request, argument->user, "", &uid, &gid)) {
        reply = cvRefused;
        return &reply;
    }
    ZYRSavedIdentity saved;
    if (switchUser(uid, gid, saved) != 0) {
        reply = cvDenied;
        return &reply;
    }
    // Owner-only: a file created empty before an upload may receive a
    // password; the upload keeps the mode it finds.
    const int fd =
        zyrOpenClientPath(name, O_WRONLY | O_CREAT | O_EXCL | O_NOCTTY | O_NONBLOCK, 0600);
    if (fd < 0) {
        if (errno == EEXIST) {
            reply = cvExists;
        } else {
            ZYR_TRACE("cannot open file \"%s\"\n", zyrTraceText(name).c_str());
            reply = cvWriteError;
        }
    } else if (close(fd) != 0) {
        ZYR_TRACE("cannot close file \"%s\"\n", zyrTraceText(name).c_str());
        reply = cvWriteError;
    }
    if (restoreUser(saved) != 0)
        reply = cvDenied;
    ZYR_TRACE("leaving rpc_createfile()...\n");
    return &reply;
}

namespace {
// The content a lock of the token holds.
std::string lockContent(const std::string& token) {
    return token + "\n";
}

// The content of the lock file base in directory: at most 512 bytes of a
// regular file. False with errno when it cannot be read; ino receives its
// identity.
bool readLock(int directory, const std::string& base, std::string& content, struct stat& status) {
    content.clear();
    const int fd =
        openat(directory, base.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return false;
    bool ok = fstat(fd, &status) == 0 && S_ISREG(status.st_mode);
    char buffer[512];
    const ssize_t n = ok ? read(fd, buffer, sizeof buffer) : -1;
    ok = ok && n >= 0;
    if (ok)
        content.assign(buffer, static_cast<size_t>(n));
    const int error = errno;
    close(fd);
    errno = ok ? 0 : (error != 0 ? error : EINVAL);
    return ok;
}

// Opens the directory of a lock file as the caller; -1 with errno.
int lockDirectory(const std::string& name, std::string& base) {
    std::string directory;
    splitTarget(name, directory, base);
    if (base.empty()) {
        errno = EISDIR;
        return -1;
    }
    return zyrOpenClientPath(directory.c_str(), O_PATH | O_DIRECTORY);
}

// Takes the lock as the current (switched) identity: the lock file comes
// into being with the token in it in one step (a link of a filled
// temporary), so no one sees it empty. A lock that holds the same token is
// the caller's already: its create was sent again after a lost reply.
int takeLock(const std::string& name, const std::string& token) {
    std::string base;
    const int directory = lockDirectory(name, base);
    if (directory < 0)
        return errno == EACCES ? cvDenied : cvWriteError;
    int rc = cvWriteError;
    std::string temporary;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temporary = temporaryBase();
        fd = openat(directory, temporary.c_str(),
                    O_WRONLY | O_CREAT | O_EXCL | O_NOCTTY | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST)
            break;
    }
    if (fd < 0) {
        rc = errno == EACCES ? cvDenied : cvWriteError;
    } else {
        const std::string content = lockContent(token);
        const bool written =
            write(fd, content.data(), content.size()) == static_cast<ssize_t>(content.size()) &&
            fsync(fd) == 0;
        close(fd);
        if (!written) {
            rc = cvWriteError;
        } else if (linkat(directory, temporary.c_str(), directory, base.c_str(), 0) == 0) {
            rc = 0;
        } else if (errno == EEXIST) {
            std::string present;
            struct stat status;
            rc = readLock(directory, base, present, status) && present == content ? 0 : cvExists;
        } else {
            rc = errno == EACCES || errno == EPERM ? cvDenied : cvWriteError;
        }
        unlinkat(directory, temporary.c_str(), 0);
    }
    close(directory);
    return rc;
}

// Releases the lock as the current identity when it holds the token, or no
// token at all (a lock of an older client): 0, cvMissing, cvExists (the
// lock is someone else's), cvDenied or cvOtherFailure.
int releaseLock(const std::string& name, const std::string& token) {
    std::string base;
    const int directory = lockDirectory(name, base);
    if (directory < 0)
        return errno == EACCES ? cvDenied : errno == ENOENT ? cvMissing : cvOtherFailure;
    std::string present;
    struct stat status;
    int rc = 0;
    if (!readLock(directory, base, present, status)) {
        rc = errno == ENOENT ? cvMissing : errno == EACCES ? cvDenied : cvOtherFailure;
    } else if (!present.empty() && (token.empty() || present != lockContent(token))) {
        rc = cvExists;
    } else {
        // Still the file that was read: the daemon serves one request at a
        // time, so only a local process could have changed it meanwhile.
        struct stat now;
        if (fstatat(directory, base.c_str(), &now, AT_SYMLINK_NOFOLLOW) != 0 ||
            now.st_ino != status.st_ino || now.st_dev != status.st_dev)
            rc = cvExists;
        else if (unlinkat(directory, base.c_str(), 0) != 0)
            rc = errno == EACCES || errno == EPERM ? cvDenied : cvOtherFailure;
    }
    close(directory);
    return rc;
}

// The common part of the two lock procedures: decode, admit, act as the
// caller.
int lockCall(zyr_lock_arg* argument, svc_req* request, const char* procedure,
             int (*act)(const std::string&, const std::string&)) {
    zyr_ft_file& file = argument->file;
    if (!zyrDecodeRequest(file.name.name_val, file.name.name_len, file.user))
        return cvConversion;
    const char* name = orEmpty(zyrFieldText(file.name.name_val, file.name.name_len));
    ZYR_TRACE("%s called, file=%s\n", procedure, zyrTraceText(name).c_str());
    const std::string token(argument->token.token_val != nullptr ? argument->token.token_val : "",
                            argument->token.token_len);
    uid_t uid = 0;
    gid_t gid = 0;
    if (!zyrAdmitCaller(request, file.user, "", &uid, &gid))
        return cvRefused;
    // A token is one line of printable characters.
    for (const char c : token)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f)
            return cvOtherFailure;
    ZYRSavedIdentity saved;
    if (switchUser(uid, gid, saved) != 0)
        return cvDenied;
    int rc = act(name, token);
    if (restoreUser(saved) != 0)
        rc = cvDenied;
    ZYR_TRACE("leaving %s, rc=%d\n", procedure, rc);
    return rc;
}
} // namespace

int* zyr_rpc_lockfile_6_svc(zyr_lock_arg* argument, svc_req* request) {
    static int reply;
    reply = argument->token.token_len == 0
                ? cvOtherFailure
                : lockCall(argument, request, "rpc_lockfile()", takeLock);
    return &reply;
}

int* zyr_rpc_unlockfile_6_svc(zyr_lock_arg* argument, svc_req* request) {
    static int reply;
    reply = lockCall(argument, request, "rpc_unlockfile()", releaseLock);
    return &reply;
}
