// Remote file operations of the object model, with their local forms, and
// the session's working-directory check that rests on them.
#include "api/core/ZYRFileOperations.h"

#include "api/core/ZYRAssignException.h"
#include "api/core/ZYRBase.h"
#include "api/core/ZYRLocalDir.h"
#include "api/core/ZYRPathNames.h"
#include "api/rpc/ZYRRemoteCalls.h"
#include "api/rpc/ZYRRemoteFile.h"
#include "kernel/base/ZYRUFile.h"
#include "kernel/base/ZYRUReplaceFile.h"

#include <cerrno>
#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <fstream>
#include <memory>
#include <new>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// The long numbers are raised by the functions below themselves; the ints from 201 to 250 are
// compared with the results of the server calls. The removal functions raise 248 as 1103, so a
// file that cannot be removed gives the same number in local and in server mode. 241 is not raised
// by the directory check: there it means that the directory is missing, which is a valid answer.
constexpr long cvNoMemory = 1003;
constexpr long cvCannotWrite = 1004;
constexpr long cvCannotMakeDir = 1006;
constexpr long cvCannotRead = 1007;
constexpr long cvDirectoryMissing = 1051;
constexpr long cvCannotRemove = 1103;
constexpr int cvNoServerConnection = 201;
constexpr int cvServerCallFailed = 204;
constexpr int cvLocalCannotOpen = 214;
constexpr int cvLocalCannotRead = 215;
constexpr int cvLocalCannotWrite = 216;
constexpr int cvNameTooLong = 226;
constexpr int cvOutcomeUnknown = 227;
constexpr int cvServerNoDirectory = 241;
constexpr int cvServerCannotRemove = 248;
constexpr int cvServerRemoveRefused = 250;

// This must stay one word without blanks: the probe is read back with >>, which stops at white
// space, and the result is compared with the whole constant.
const std::string cvFullProbe = "Is-the-file-system-full?";

// The error text pointers start as null and may still be null after a failed call; building a
// std::string from null is undefined, so null becomes an empty insert.
std::string text(const char* value) {
    return value != nullptr ? std::string(value) : std::string();
}

// For these two numbers the insert is the text that came back with the call, not a file or
// directory name. The callers ask this before they choose an insert.
bool carriesErrorText(int number) {
    return number == cvNoServerConnection || number == cvServerCallFailed;
}

std::string newTemporary(const std::string& directory) {
    return zyrNewTemporary(directory);
}

// An empty directory part becomes "/". Passed on as it is, it would make zyrNewTemporary choose
// the default temporary directory, and the file would land in a place that has nothing to do with
// path.
std::string directoryOf(const std::string& path) {
    std::string directory, file;
    ZYRSplitPath(path, directory, file);
    return directory.empty() ? std::string("/") : directory;
}

// True when an existing file can be opened for writing (it is not changed);
// a missing file passes.
bool existingFileWritable(const std::string& name) {
    // A FIFO is never opened to probe it: its reader would take the probe's
    // close for the end of the file.
    struct stat st;
    if (::stat(name.c_str(), &st) == 0 && S_ISFIFO(st.st_mode))
        return ::access(name.c_str(), W_OK) == 0;
    // Without O_TRUNC the content stays as it is, and O_NONBLOCK keeps the open from waiting on a
    // special file.
    int fd = ::open(name.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd >= 0) {
        ::close(fd);
        return true;
    }
    // ENOENT also covers a missing directory. That case passes here and is left to the later steps
    // of the copy, which need the directory.
    return errno == ENOENT;
}

// The mask can be read only by setting it, so it is set to 0 and put back at once. The value is
// that of the whole process: a file made by another thread between the two calls would get its
// mode without the mask.
mode_t currentUmask() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return mask;
}

// The whole-file copy behind ZYRCopyFile: 0, or the message number.
long copyInto(const std::string& source, const std::string& target) {
    // The source is opened before anything is done about the target, so a missing source gives
    // 1007 even when the target could not be written either.
    std::ifstream in(source, std::ios::binary);
    if (!in)
        return cvCannotRead;
    // The final rename needs write permission on the directory, not on the file. Without this test
    // a target with mode 0444 would be replaced although it is write-protected.
    if (!existingFileWritable(target))
        return cvCannotWrite;
    const std::string temporary = newTemporary(zyrReplacementDirectory(target));
    if (temporary.empty())
        return cvCannotWrite;
    long rc = 0;
    {
        // The inner block ends the life of both the stream and its descriptor before the temporary
        // is moved or removed.
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        std::streamsize copied = 0;
        char buffer[65536];
        // A short read sets eof and fail together, so the loop ends by itself after the last part
        // has been written. A file of 100000 bytes arrives as 65536 and then 34464; an empty file
        // gives one read of 0 bytes and leaves copied at 0.
        while (out && in) {
            in.read(buffer, sizeof buffer);
            const std::streamsize n = in.gcount();
            if (n > 0) {
                out.write(buffer, n);
                copied += n;
            }
        }
        // The write side is judged first. If it is good, the loop ended because of the source, and
        // then anything but a plain end of file is a read error.
        if (!out)
            rc = cvCannotWrite;
        else if (!in.eof() || in.bad())
            rc = cvCannotRead;
        if (rc == 0) {
            // Closing flushes what the stream still buffers, so a full disk may show only here.
            // The size test below needs the flushed file too.
            out.close();
            if (!out)
                rc = cvCannotWrite;
        }
        if (rc == 0) {
            struct stat status;
            // The size on disk must equal the number of bytes handed to the stream; a difference
            // counts as a failed write, and the target is not touched.
            if (::stat(temporary.c_str(), &status) != 0 ||
                static_cast<std::streamsize>(status.st_size) != copied)
                rc = cvCannotWrite;
        }
    }
    // A failed move leaves the temporary in place, so the removal below serves that failure as
    // well as those of the copy loop.
    if (rc == 0 && zyrMoveIntoPlace(temporary, target) != 0)
        rc = cvCannotWrite;
    if (rc != 0)
        zyrRemoveTemporary(temporary);
    return rc;
}

// A server transfer of one file (put or fetch) with the inserts of the
// remote file operations.
short transfer(bool put, const std::string& localFile, const std::string& remoteFile,
               const std::string& hostName, ZYRException*& exception) {
    int rc = 0;
    // The constructor reports its failure through rc, and nothrow turns a lack of memory into a
    // null pointer. The pointer must be tested first, because rc is still 0 when no object was
    // made.
    std::unique_ptr<ZYRRemoteFile> remote(new (std::nothrow) ZYRRemoteFile(
        rc, 1, localFile, remoteFile, hostName, ZYRBase::getUserId(), ZYRBase::getPassword()));
    if (!remote)
        return assignException(exception, -3, cvNoMemory);
    if (rc != 0) {
        assignException(exception, -2, rc, remoteFile);
        return -2;
    }
    char* errorText = nullptr;
    rc = put ? remote->put(&errorText) : remote->fetch(&errorText);
    if (rc == 0)
        return 0;
    if (carriesErrorText(rc))
        return assignException(exception, -2, rc, text(errorText));
    if (rc == cvNameTooLong)
        return assignException(exception, -2, rc, remoteFile);
    if (rc == cvOutcomeUnknown)
        return assignException(exception, -2, rc, remoteFile, localFile);
    // Put reads the local file and fetch writes it, so the local failure to expect is 215 for put
    // and 216 for fetch. Such failures name the local file first and the remote file second.
    const int localFailure = put ? cvLocalCannotRead : cvLocalCannotWrite;
    if (rc == cvLocalCannotOpen || rc == localFailure)
        return assignException(exception, -2, rc, localFile, remoteFile);
    // For the remaining numbers the insert is the source of the transfer: the local file for put,
    // the remote file for fetch.
    return assignException(exception, -2, rc, put ? localFile : remoteFile);
}
} // namespace

int ZYRFileExists(const std::string& name) {
    // Opening a FIFO to learn of it would wait for a writer.
    struct stat st;
    // A FIFO is judged by its permission alone. A file that exists but cannot be opened for
    // reading gives 0, just like a missing one.
    if (::stat(name.c_str(), &st) == 0 && S_ISFIFO(st.st_mode))
        return ::access(name.c_str(), R_OK) == 0 ? 1 : 0;
    std::ifstream in(name);
    return in ? 1 : 0;
}

int ZYRFileIsReadable(const std::string& name) {
    return ZYRFileExists(name);
}

int ZYRFileIsWritable(const std::string& name) {
    // Append mode keeps the content of an existing file; a plain output stream would empty it.
    std::ofstream out(name, std::ios::app);
    return out ? 1 : 0;
}

short ZYRCopyFile(const std::string& source, const std::string& target, ZYRException*& exception) {
    ZYRException::clear(exception);
    // copyInto tells the two sides apart by number alone. 1007 gets the source as its insert, and
    // any other failure becomes 1004 with the target.
    const long rc = copyInto(source, target);
    if (rc == cvCannotRead)
        return assignException(exception, -3, cvCannotRead, source);
    if (rc != 0)
        return assignException(exception, -3, cvCannotWrite, target);
    return 0;
}

int ZYRFileSystemFull(const std::string& path) {
    // The probe has to lie in the directory of path, since another directory may belong to another
    // file system. When no probe can be made there, for instance because the directory is missing,
    // the answer is 1 as well.
    const std::string probe = newTemporary(directoryOf(path));
    if (probe.empty())
        return 1;
    std::string word;
    {
        std::ofstream out(probe, std::ios::trunc);
        out << cvFullProbe << '\n';
        // The text must have left the stream's buffer before it is read back. On a full file
        // system the empty file may still be created while its data is lost, so word comes back
        // empty or cut short.
        out.close();
        std::ifstream in(probe);
        in >> word;
    }
    zyrRemoveTemporary(probe);
    return word == cvFullProbe ? 0 : 1;
}

std::string ZYRGetPathDelimiter() {
    const int platform = ZYRBase::getPlatform();
    return platform == 7 || platform == 9 ? "\\" : "/";
}

short ZYRGetRemotePath(const std::string& variable, const std::string& fileName,
                       const std::string& /*hostName*/, std::string& path,
                       ZYRException*& exception) {
    path.clear();
    ZYRException::clear(exception);
    std::string value;
    // A failed look-up leaves its exception with the session. It is moved, not copied, so that the
    // caller's holder has it and the session no longer does.
    const short rc = ZYRBase::getRemoteEnvVar(variable, value);
    if (rc != 0) {
        ZYRException::move(ZYRBase::pcvException, exception);
        return rc;
    }
    const std::string delimiter = ZYRBase::getPathDelimiter();
    // The delimiter is added only where the value does not end in one: "/u/res" and "/u/res/" both
    // give "/u/res/a.dat" for the file a.dat.
    if (!value.empty() && value.back() == delimiter[0])
        path = value + fileName;
    else
        path = value + delimiter + fileName;
    return 0;
}

int ZYRRemoteFileExists(const std::string& fileName, const std::string& hostName,
                        ZYRException*& exception) {
    int rc = 0;
    return ZYRRemoteDataFileExists(fileName, hostName, rc, exception);
}

int ZYRRemoteDataFileExists(const std::string& fileName, const std::string& hostName, int& rc,
                            ZYRException*& exception) {
    ZYRException::clear(exception);
    if (hostName.empty())
        return ZYRFileExists(fileName);
    int exists = 0;
    char* errorText = nullptr;
    // In server mode rc lets the caller tell a failed call from a missing file, since the returned
    // value is 0 for both.
    rc = checkRemoteFile(fileName, hostName, &exists, &errorText, ZYRBase::getUserId(),
                         ZYRBase::getPassword());
    return rc == 0 && exists == 1 ? 1 : 0;
}

short ZYRRemoveRemoteFile(const std::string& fileName, const std::string& hostName,
                          ZYRException*& exception) {
    ZYRException::clear(exception);
    if (hostName.empty()) {
        // ENOENT counts as success, which also covers a file that someone else removes first.
        if (::unlink(fileName.c_str()) == 0 || errno == ENOENT)
            return 0;
        return assignException(exception, -2, cvCannotRemove, fileName);
    }
    const std::string user = ZYRBase::getUserId();
    const std::string password = ZYRBase::getPassword();
    int exists = 0;
    char* errorText = nullptr;
    // The server is asked first, and the removal is sent only for a file it reports as present. A
    // check that fails is handled like a missing file: 0, with nothing raised.
    if (checkRemoteFile(fileName, hostName, &exists, &errorText, user, password) != 0 ||
        exists != 1)
        return 0;
    const int rc = deleteRemoteFile(fileName, hostName, &errorText, user, password);
    if (rc == 0)
        return 0;
    if (rc == cvServerCannotRemove)
        return assignException(exception, -2, cvCannotRemove, fileName);
    if (carriesErrorText(rc))
        return assignException(exception, -2, rc, text(errorText));
    if (rc == cvServerRemoveRefused)
        return assignException(exception, -2, rc, fileName);
    return assignException(exception, -2, rc);
}

short ZYRRemoveRemoteFiles(const std::string& prefix, const std::string& hostName,
                           ZYRException*& exception) {
    ZYRException::clear(exception);
    const std::string pattern = prefix + "*";
    if (hostName.empty()) {
        std::string directory, name;
        ZYRSplitPath(prefix, directory, name);
        // An empty name part would match every file of the directory.
        if (name.empty())
            return assignException(exception, -2, cvCannotRemove, pattern);
        // The names are taken exactly as the directory holds them: a name
        // changed on the way would remove some other file.
        std::set<std::string> files;
        // The names are collected before the first removal, so the directory does not change while
        // it is being read.
        DIR* dir = ::opendir(directory.c_str());
        if (dir == nullptr)
            return static_cast<short>(ZYR_DIR_NOT_FOUND);
        while (const dirent* entry = ::readdir(dir)) {
            const std::string entryName = entry->d_name;
            // Only the beginning of the name is compared. The prefix "res12" takes res12.out and
            // res123.out, but not res1.out.
            if (entryName.compare(0, name.size(), name) != 0)
                continue;
            struct stat status;
            const std::string path = directory + "/" + entryName;
            // lstat looks at the entry itself, so a symbolic link to a directory is not skipped:
            // the link is removed and the directory behind it stays.
            if (::lstat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode))
                continue;
            files.insert(entryName);
        }
        ::closedir(dir);
        for (const std::string& file : files) {
            const std::string path = directory + "/" + file;
            // The first failure ends the loop. Files that come earlier in the sorted set are gone
            // by then, and the insert names the path that could not be removed.
            if (::unlink(path.c_str()) != 0 && errno != ENOENT)
                return assignException(exception, -2, cvCannotRemove, path);
        }
        return 0;
    }
    char* errorText = nullptr;
    const int rc = deleteRemoteFiles(prefix, hostName, &errorText, ZYRBase::getUserId(),
                                     ZYRBase::getPassword());
    if (rc == 0)
        return 0;
    // The inserts name the prefix with "*" instead of a file, since the server's number does not
    // say which file was meant.
    if (rc == cvServerCannotRemove)
        return assignException(exception, -2, cvCannotRemove, pattern);
    if (rc == cvServerRemoveRefused)
        return assignException(exception, -2, rc, pattern);
    if (carriesErrorText(rc))
        return assignException(exception, -2, rc, text(errorText));
    return assignException(exception, -2, rc);
}

short ZYRMakeRemoteDir(const std::string& directory, const std::string& hostName,
                       ZYRException*& exception) {
    ZYRException::clear(exception);
    if (hostName.empty()) {
        // Mining bases and results are their owner's alone; a user shares
        // them by opening the directory.
        if (makePrivateDir(directory) != 0)
            return assignException(exception, -2, cvCannotMakeDir, directory);
        return 0;
    }
    char* errorText = nullptr;
    const int rc =
        makeDir(directory, hostName, &errorText, ZYRBase::getUserId(), ZYRBase::getPassword());
    if (rc == 0)
        return 0;
    if (carriesErrorText(rc))
        return assignException(exception, -2, rc, text(errorText));
    return assignException(exception, -2, rc, directory);
}

short ZYRCheckRemoteDir(const std::string& directory, const std::string& hostName, int& exists,
                        int& empty, ZYRException*& exception) {
    ZYRException::clear(exception);
    if (hostName.empty()) {
        // The state decides both outputs. empty is set only for an accessible directory, so in the
        // other cases the caller's old value stays and must not be read as an answer.
        ZYR_DirectoryAccess state = ZYR_DirAccessible;
        checkDir(directory, state);
        switch (state) {
        case ZYR_DirAccessible:
            exists = 1;
            empty = emptyDir(directory.c_str()) != 0 ? 1 : 0;
            return 0;
        case ZYR_DirNotExisting:
            exists = 0;
            return 0;
        case ZYR_DirNotADirectory:
            exists = 0;
            return assignException(exception, -2, ZYR_DIR_NOT_A_DIRECTORY, directory);
        case ZYR_DirNoPermission:
        case ZYR_DirUnused:
            exists = 1;
            return assignException(exception, -2, ZYR_DIR_NO_PERMISSION, directory);
        default:
            exists = 0;
            return assignException(exception, -2, ZYR_DIR_OTHER_ERROR, directory);
        }
    }
    char* errorText = nullptr;
    const int rc = checkDir(directory, hostName, &empty, &errorText, ZYRBase::getUserId(),
                            ZYRBase::getPassword());
    if (rc == 0) {
        exists = 1;
        return 0;
    }
    // A missing directory is an answer, not a failure. For other failed calls exists and empty are
    // not set after the call, so the caller has to look at the result first.
    if (rc == cvServerNoDirectory) {
        exists = 0;
        return 0;
    }
    if (carriesErrorText(rc))
        return assignException(exception, -2, rc, text(errorText));
    return assignException(exception, -2, rc, directory);
}

short ZYRPutRemoteFile(const std::string& localFile, const std::string& remoteFile,
                       const std::string& hostName, ZYRException*& exception) {
    ZYRException::clear(exception);
    if (hostName.empty())
        return ZYRCopyFile(localFile, remoteFile, exception) == 0 ? 0 : -2;
    return transfer(true, localFile, remoteFile, hostName, exception);
}

short ZYRGetRemoteFile(const std::string& localFile, const std::string& remoteFile,
                       const std::string& hostName, ZYRException*& exception) {
    ZYRException::clear(exception);
    // Here the remote file is the source, so the two names change places. The result becomes -2 as
    // for a server transfer, while the exception in the holder keeps the severity -3 that the copy
    // gave it.
    if (hostName.empty())
        return ZYRCopyFile(remoteFile, localFile, exception) == 0 ? 0 : -2;
    return transfer(false, localFile, remoteFile, hostName, exception);
}

namespace {
// Syncs the directory that holds path, so that a rename in it lasts.
bool syncDirectoryOf(const std::string& path) {
    // A directory can be opened only for reading, which is enough for fsync.
    const int fd =
        ::open(ZYRUReplaceFile::directoryOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool synced = ::fsync(fd) == 0;
    ::close(fd);
    return synced;
}

// Gives the open temporary the mode, and where allowed the owner and group,
// of the file it replaces, and syncs it.
bool prepareReplacement(int fd, bool replaces, const struct stat& present, bool ownerOnly) {
    // present is read only when replaces is true; otherwise the caller's stat has failed and the
    // structure holds nothing usable.
    struct stat own;
    if (::fstat(fd, &own) != 0)
        return false;
    // With a umask of 022 a new target gets 0644. ownerOnly has no effect on a target that exists,
    // because its own mode is taken over below.
    mode_t mode = ownerOnly ? 0600 : 0666 & ~currentUmask();
    if (replaces) {
        // 07777 keeps the set-id and sticky bits along with the nine permission bits.
        mode = present.st_mode & 07777;
        // A user may give a file away only where the system lets him; the
        // group alone is the usual case (a member of the target's group).
        if ((own.st_uid != present.st_uid || own.st_gid != present.st_gid) &&
            ::fchown(fd, present.st_uid, present.st_gid) != 0 && own.st_gid != present.st_gid) {
            // The id -1 leaves the owner unchanged. The result is dropped on purpose: ownership is
            // taken over where possible, and only a failed mode change or sync makes the function
            // fail.
            const int ignored = ::fchown(fd, static_cast<uid_t>(-1), present.st_gid);
            (void)ignored;
        }
    }
    // After the owner: a change of owner clears the set-id bits.
    return ::fchmod(fd, mode) == 0 && ::fsync(fd) == 0;
}

// Copies the open file from into a new temporary of directory; its name, or
// empty on failure.
std::string copyBeside(int from, const std::string& directory) {
    const std::string copy = zyrNewTemporary(directory);
    if (copy.empty())
        return copy;
    const int to = ::open(copy.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
    // The source descriptor is shared with the caller, so its position is set to the start
    // explicitly.
    bool good = to >= 0 && ::lseek(from, 0, SEEK_SET) == 0;
    char buffer[65536];
    while (good) {
        const ssize_t n = ::read(from, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            good = n == 0;
            break;
        }
        // A write may take fewer bytes than offered. If 40000 of 65536 are taken, the next turn
        // offers the remaining 25536 from buffer + 40000. A write of 0 bytes counts as a failure,
        // otherwise the loop could run forever.
        for (ssize_t done = 0; good && done < n;) {
            const ssize_t w = ::write(to, buffer + done, static_cast<size_t>(n - done));
            if (w < 0 && errno == EINTR)
                continue;
            good = w > 0;
            done += w > 0 ? w : 0;
        }
    }
    // Some file systems report a failed write only at close, so its result counts too.
    if (to >= 0 && ::close(to) != 0)
        good = false;
    if (!good) {
        zyrRemoveTemporary(copy);
        return std::string();
    }
    return copy;
}
} // namespace

std::string zyrNewTemporary(const std::string& directory, const char* prefix) {
    char* name =
        ZYRUFile::newTempDirFileName(directory.empty() ? nullptr : directory.c_str(), prefix);
    if (name == nullptr)
        return std::string();
    std::string result = name;
    // The name was allocated with new[] and belongs to this function; the string holds its own
    // copy.
    delete[] name;
    // Registered as soon as it exists: an end signal must not leave it.
    if (ZYRUFile::onTriggerRemove(result.c_str(), 1) != 0) {
        ::unlink(result.c_str());
        return std::string();
    }
    return result;
}

void zyrRemoveTemporary(const std::string& temporary) {
    if (temporary.empty())
        return;
    ::unlink(temporary.c_str());
    // The registration is dropped after the unlink. In the reverse order, a signal between the two
    // steps would leave the file behind.
    ZYRUFile::forgetRemove(temporary.c_str());
}

std::string zyrReplacementDirectory(const std::string& target) {
    // A FIFO's or a device's copy waits in the temporary directory.
    if (ZYRUReplaceFile::writesInPlace(target.c_str()))
        return std::string();
    // Placing the replacement in the final target's directory normally keeps it on the same file
    // system, so a single rename is enough.
    return directoryOf(ZYRUReplaceFile::finalTarget(target));
}

int zyrMoveIntoPlace(const std::string& temporary, const std::string& target, bool ownerOnly) {
    const std::string final = ZYRUReplaceFile::finalTarget(target);
    if (ZYRUReplaceFile::refused(final.c_str(), target.c_str()) != 0)
        return -1;
    if (ZYRUReplaceFile::writesInPlace(final.c_str())) {
        // Written into, never replaced: the reader gets the whole file.
        const int from = ::open(temporary.c_str(), O_RDONLY | O_CLOEXEC);
        const int rc = from >= 0 ? ZYRUReplaceFile::copyInto(from, final.c_str()) : -2;
        // errno is saved before close, which may change it. If it is 0 after a failure, EIO stands
        // in, so the caller does not see -1 together with errno 0.
        const int error = errno;
        if (from >= 0)
            ::close(from);
        if (rc != 0) {
            errno = error != 0 ? error : EIO;
            return -1;
        }
        zyrRemoveTemporary(temporary);
        return 0;
    }
    struct stat present;
    const bool replaces = ::stat(final.c_str(), &present) == 0;
    // The descriptor serves the mode and the sync, and stays open past the rename because it is
    // the source for copyBeside when the rename fails with EXDEV.
    const int fd = ::open(temporary.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return -1;
    if (!prepareReplacement(fd, replaces, present, ownerOnly)) {
        const int error = errno;
        ::close(fd);
        errno = error;
        return -1;
    }
    std::string moving = temporary;
    if (std::rename(temporary.c_str(), final.c_str()) != 0) {
        if (errno != EXDEV) {
            const int error = errno;
            ::close(fd);
            errno = error;
            return -1;
        }
        // Another file system: a copy beside the target takes the rename.
        moving = copyBeside(fd, directoryOf(final));
        bool good = !moving.empty();
        if (good) {
            const int copy = ::open(moving.c_str(), O_RDONLY | O_CLOEXEC);
            // The copy is a new file with its own mode and owner, so what was done to the first
            // temporary has to be done again, including the sync.
            good = copy >= 0 && prepareReplacement(copy, replaces, present, ownerOnly);
            if (copy >= 0)
                ::close(copy);
            good = good && std::rename(moving.c_str(), final.c_str()) == 0;
        }
        if (!good) {
            const int error = errno;
            // copyBeside may have returned an empty name, which the removal ignores. The caller's
            // temporary stays in place, as after the other failures.
            zyrRemoveTemporary(moving);
            ::close(fd);
            errno = error != 0 ? error : EIO;
            return -1;
        }
        zyrRemoveTemporary(temporary);
    }
    ::close(fd);
    // Both names are dropped from the removal list, since the file now lives under its final name.
    // After a plain rename the two are the same name.
    ZYRUFile::forgetRemove(moving.c_str());
    ZYRUFile::forgetRemove(temporary.c_str());
    // The target has already been replaced, so a failed sync of the directory does not change the
    // result.
    syncDirectoryOf(final);
    return 0;
}

short ZYRBase::setWorkingDirectory(const std::string& directory) {
    if (directory.empty()) {
        cvWorkingDirectory.clear();
        return 0;
    }
    int exists = 0;
    int empty = 0;
    // The check goes to the session's host, or to this file system when the host name is empty,
    // and raises into the session's own exception. On failure the old working directory stays in
    // force.
    const short rc = ZYRCheckRemoteDir(directory, cvHostName, exists, empty, pcvException);
    if (rc != 0)
        return rc;
    if (exists == 0)
        return assignException(pcvException, -2, cvDirectoryMissing, directory, cvHostName);
    cvWorkingDirectory = directory;
    return 0;
}
