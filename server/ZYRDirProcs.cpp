// The daemon's directory, environment and platform procedures (10 to 19):
// small facts of the server host and operations on its directories, each
// as the authenticated caller.
#include "server/ZYRClientPath.h"
#include "server/ZYRFilePartitions.h"
#include "server/ZYRServerAuth.h"
#include "server/ZYRServerCodePage.h"
#include "server/ZYRServerTrace.h"
#include "server/job/ZYRUserPlace.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {
// Reply codes of the directory family.
constexpr int cvNotSet = 1;
constexpr int cvCannotOpenDir = 2;
constexpr int cvCannotMakeDir = 3;
constexpr int cvCannotRemove = 4;
constexpr int cvNoStatus = 5;
// Stands for a failed switch to the caller's identity or back as well as for an operation refused
// for lack of permission, so the code alone does not tell which.
constexpr int cvSwitchOrDenied = 6;
constexpr int cvRefused = 7;
constexpr int cvNoUser = 9;
constexpr int cvConversion = 12;
// The caller's place under a directory of the daemon is another user's;
// the reply's value names it.
constexpr int cvPlaceOfAnother = 13;

// The longest environment value a reply holds, in characters.
constexpr size_t cvMaxValueCharacters = 256;
// Checked on the converted text, after the character limit was checked on the local text. A value
// over either limit is answered with 12 instead of being cut.
constexpr u_int cvMaxValueBytes = 514;

const char* orEmpty(const char* text) {
    return text != nullptr ? text : "";
}

// A request's name and user, converted in place.
struct Admitted {
    // A pointer and no copy, so the text must outlive this record. The procedures for environment
    // values and the platform leave it null.
    const char* name = nullptr;
    uid_t uid = 0;
    gid_t gid = 0;
};

// Converts the name and the user record; 0 or 12.
int decode(char*& name, u_int nameLength, zyr_user& user) {
    // Has to run before the name is read or the caller admitted, because it rewrites the request
    // in place and the later steps use the converted fields.
    return zyrDecodeRequest(name, nameLength, user) ? 0 : cvConversion;
}

// Authenticates the caller of a decoded request; 0 or 7.
int admit(svc_req* request, zyr_user& user, const char* refusal, Admitted& admitted) {
    return zyrAdmitCaller(request, user, refusal, &admitted.uid, &admitted.gid) ? 0 : cvRefused;
}

// The operation as the caller: switch, run, switch back. The code of a
// failed switch back replaces the operation's.
template <class Operation> int asCaller(const Admitted& caller, Operation operation) {
    ZYRSavedIdentity saved;
    // When the switch fails the operation is skipped, so it never runs under the daemon's own
    // identity.
    if (switchUser(caller.uid, caller.gid, saved) != 0)
        return cvSwitchOrDenied;
    const int rc = operation();
    if (restoreUser(saved) != 0)
        return cvSwitchOrDenied;
    return rc;
}

// Only the variables that clients ask for are told; any other (a secret
// above all) answers as unset.
bool mayBeTold(const std::string& name) {
    // The match is exact. Any other name takes the same path as an unset variable, so the reply
    // does not reveal whether the daemon has it.
    return name == "ZYR_MNB_DIR" || name == "ZYR_RES_DIR" || name == "ZYR_BIN_DIR" ||
           name == "TEMP";
}

// A directory stream of a client path, off procfs; null with errno.
DIR* openClientDir(const char* path) {
    const int fd = zyrOpenClientPath(path, O_RDONLY | O_DIRECTORY);
    if (fd < 0)
        return nullptr;
    // On success the stream owns the descriptor and closedir closes it. On failure it must be
    // closed here, with errno saved because close may overwrite it.
    DIR* stream = fdopendir(fd);
    if (stream == nullptr) {
        const int error = errno;
        close(fd);
        errno = error;
    }
    return stream;
}

// Counts wide characters in the current locale without storing them. Text that is invalid in that
// locale is measured in bytes instead.
size_t characters(const std::string& value) {
    mbstate_t state{};
    const char* at = value.c_str();
    const size_t n = mbsrtowcs(nullptr, &at, 0, &state);
    return n == static_cast<size_t>(-1) ? value.size() : n;
}

// A malloc'ed reply text in the network code page; null when it cannot be
// converted.
char* networkText(const std::string& text, u_int& length) {
    // Taken from malloc because it is released with std::free, by the next environment request or
    // by freeListing. The extra byte holds the terminator.
    char* buffer = static_cast<char*>(std::malloc(text.size() + 1));
    if (buffer == nullptr)
        return nullptr;
    std::memcpy(buffer, text.c_str(), text.size() + 1);
    unsigned n = 0;
    if (ZYRServerCodePage::toUCS(buffer, n) != 0) {
        std::free(buffer);
        return nullptr;
    }
    length = n;
    return buffer;
}
} // namespace

zyr_envvar_contents* zyr_rpc_getenv_6_svc(zyr_envvar_name* argument, svc_req* request) {
    static zyr_envvar_contents reply;
    // The reply is static, so its text lives until the next call and is released here. Clearing
    // the pointer keeps an early return from sending or later freeing it again.
    std::free(reply.value.value_val);
    reply.value.value_val = nullptr;
    reply.value.value_len = 0;
    reply.rc = 0;
    if (decode(argument->name.name_val, argument->name.name_len, argument->user) != 0) {
        reply.rc = cvConversion;
        return &reply;
    }
    const std::string name =
        orEmpty(zyrFieldText(argument->name.name_val, argument->name.name_len));
    ZYR_TRACE("rpc_getenv() called for %s ...\n", zyrTraceText(name).c_str());
    Admitted caller;
    if ((reply.rc = admit(request, argument->user, "  ", caller)) != 0)
        return &reply;

    // Unlike ZYR_BIN_DIR and TEMP, these two are not simply read here: their answer depends on who
    // asks, so zyrUserPlace works it out from the caller's ids.
    const bool place = name == "ZYR_MNB_DIR" || name == "ZYR_RES_DIR";
    const char* set = mayBeTold(name) && !place ? std::getenv(name.c_str()) : nullptr;
    std::string value;
    if (set != nullptr) {
        value = set;
    } else if (!place) {
        ZYR_TRACE("  Environment var $%s is not defined...\n", zyrTraceText(name).c_str());
        reply.rc = cvNotSet;
        return &reply;
    } else {
        // The caller's own place, as the caller's jobs have it.
        errno = 0;
        const passwd* entry = getpwuid(caller.uid);
        if (entry == nullptr) {
            const int error = errno;
            ZYR_TRACE("Cannot getpwuid()/getpwnam() for uid, Msg: %s\n", std::strerror(error));
            // A null entry can mean an unknown uid or a failed lookup. errno, cleared beforehand,
            // tells them apart: 0, ENOENT and ESRCH give 9, while EIO, for example, gives 1.
            reply.rc = (error == 0 || error == ENOENT || error == ESRCH) ? cvNoUser : cvNotSet;
            return &reply;
        }
        std::string reason;
        std::string ofAnother;
        value = zyrUserPlace(name.c_str(), caller.uid, caller.gid, reason, &ofAnother);
        // An empty result gives 1 without a value, unless ofAnother was filled. Then the code is
        // 13 and that path goes through the same limits and conversion as a normal value.
        if (value.empty()) {
            ZYR_TRACE("  no place of the caller's for $%s: %s\n", zyrTraceText(name).c_str(),
                      zyrTraceText(reason).c_str());
            reply.rc = cvNotSet;
            if (ofAnother.empty())
                return &reply;
            // The caller learns which place is in the way, and nothing more.
            reply.rc = cvPlaceOfAnother;
            value = ofAnother;
        }
    }
    // Characters count here, not bytes: in a UTF-8 locale 200 two-byte letters pass this test,
    // while 257 ASCII letters are answered with 12.
    if (characters(value) > cvMaxValueCharacters) {
        reply.rc = cvConversion;
        return &reply;
    }
    u_int length = 0;
    char* text = networkText(value, length);
    if (text == nullptr || length > cvMaxValueBytes) {
        std::free(text);
        reply.rc = cvConversion;
        return &reply;
    }
    reply.value.value_val = text;
    reply.value.value_len = length;
    ZYR_TRACE("leaving rpc_getenv()...\n");
    return &reply;
}

namespace {
// Shared by the checkdir, getplatform and fl_partitions procedures, which return its address. A
// result holds only until the next of these calls, and each resets both fields on entry.
zyr_rc_int gvRcInt;
// Shared in the same way by the procedures that answer with a bare code; storing the decode result
// first replaces the previous answer.
int gvIntReply;
} // namespace

zyr_rc_int* zyr_rpc_checkdir_6_svc(zyr_dir_name* argument, svc_req* request) {
    // 1 means an empty directory and stays unless an entry other than . and .. turns up. Read it
    // only when rc is 0, since early failures leave it at 1 too.
    gvRcInt.value = 1;
    gvRcInt.rc = 0;
    if ((gvRcInt.rc = decode(argument->name.name_val, argument->name.name_len, argument->user)) !=
        0)
        return &gvRcInt;
    Admitted caller;
    caller.name = orEmpty(zyrFieldText(argument->name.name_val, argument->name.name_len));
    ZYR_TRACE("rpc_checkdir() called for dir=%s\n", zyrTraceText(caller.name).c_str());
    if ((gvRcInt.rc = admit(request, argument->user, "  ", caller)) != 0)
        return &gvRcInt;
    gvRcInt.rc = asCaller(caller, [&caller] {
        DIR* directory = openClientDir(caller.name);
        if (directory == nullptr)
            return cvCannotOpenDir;
        while (const dirent* entry = readdir(directory)) {
            if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0) {
                gvRcInt.value = 0;
                break;
            }
        }
        closedir(directory);
        return 0;
    });
    ZYR_TRACE("leaving rpc_checkdir()...\n");
    return &gvRcInt;
}

int* zyr_rpc_makedir_6_svc(zyr_dir_name* argument, svc_req* request) {
    if ((gvIntReply = decode(argument->name.name_val, argument->name.name_len, argument->user)) !=
        0)
        return &gvIntReply;
    Admitted caller;
    caller.name = orEmpty(zyrFieldText(argument->name.name_val, argument->name.name_len));
    ZYR_TRACE("rpc_makedir() called for dir=%s\n", zyrTraceText(caller.name).c_str());
    if ((gvIntReply = admit(request, argument->user, "", caller)) != 0)
        return &gvIntReply;
    // The directories clients make here hold mining bases and results:
    // their owner's alone, unless the owner opens them.
    gvIntReply = asCaller(caller, [&caller] {
        if (mkdir(caller.name, 0700) == 0)
            return 0;
        const int error = errno;
        struct stat status;
        // A directory that is already there counts as made, so a repeated request succeeds. stat
        // follows links, so a link to a directory is accepted too, while a plain file of that name
        // gives 3.
        if (error == EEXIST && stat(caller.name, &status) == 0 && S_ISDIR(status.st_mode))
            return 0;
        ZYR_TRACE("  mkdir failed, Msg: %s\n", std::strerror(error));
        return error == EACCES ? cvSwitchOrDenied : cvCannotMakeDir;
    });
    ZYR_TRACE("leaving rpc_makedir()...\n");
    return &gvIntReply;
}

int* zyr_rpc_checkfile_6_svc(zyr_file_name* argument, svc_req* request) {
    if ((gvIntReply = decode(argument->name.name_val, argument->name.name_len, argument->user)) !=
        0)
        return &gvIntReply;
    Admitted caller;
    caller.name = orEmpty(zyrFieldText(argument->name.name_val, argument->name.name_len));
    ZYR_TRACE("rpc_checkfile() called for file %s\n", zyrTraceText(caller.name).c_str());
    if ((gvIntReply = admit(request, argument->user, "", caller)) != 0)
        return &gvIntReply;
    gvIntReply = asCaller(caller, [&caller] {
        struct stat status;
        // Only the status has to be obtainable, so a directory passes as well as a file. A failure
        // here gives 5 whatever its reason.
        if (zyrStatClientPath(caller.name, status) != 0) {
            ZYR_TRACE("stat() failed for file \"%s\", Msg: %s\n", zyrTraceText(caller.name).c_str(),
                      std::strerror(errno));
            return cvNoStatus;
        }
        return 0;
    });
    ZYR_TRACE("leaving rpc_checkfile()...\n");
    return &gvIntReply;
}

int* zyr_rpc_deletefile_6_svc(zyr_file_name* argument, svc_req* request) {
    if ((gvIntReply = decode(argument->name.name_val, argument->name.name_len, argument->user)) !=
        0)
        return &gvIntReply;
    Admitted caller;
    caller.name = orEmpty(zyrFieldText(argument->name.name_val, argument->name.name_len));
    ZYR_TRACE("rpc_deletefile_() called for file %s\n", zyrTraceText(caller.name).c_str());
    if ((gvIntReply = admit(request, argument->user, "", caller)) != 0)
        return &gvIntReply;
    gvIntReply = asCaller(caller, [&caller] {
        // remove also takes an empty directory. One that still has entries gives 4, as a missing
        // file does, while a lack of permission gives 6.
        if (std::remove(caller.name) == 0)
            return 0;
        const int error = errno;
        ZYR_TRACE("cannot remove file \"%s\", Msg: %s\n", zyrTraceText(caller.name).c_str(),
                  std::strerror(error));
        return (error == EACCES || error == EPERM) ? cvSwitchOrDenied : cvCannotRemove;
    });
    ZYR_TRACE("leaving rpc_deletefile()...\n");
    return &gvIntReply;
}

int* zyr_rpc_deletefiles_6_svc(zyr_file_name* argument, svc_req* request) {
    if ((gvIntReply = decode(argument->name.name_val, argument->name.name_len, argument->user)) !=
        0)
        return &gvIntReply;
    Admitted caller;
    caller.name = orEmpty(zyrFieldText(argument->name.name_val, argument->name.name_len));
    ZYR_TRACE("rpc_deletefiles() called for files %s\n", zyrTraceText(caller.name).c_str());
    if ((gvIntReply = admit(request, argument->user, "", caller)) != 0)
        return &gvIntReply;
    const std::string path = caller.name;
    // The last slash splits the path: /data/run gives directory /data and prefix run, and /run
    // gives / and run. A name without a slash leaves the directory empty, which is answered with 2
    // below.
    const size_t slash = path.rfind('/');
    const std::string directory =
        slash == std::string::npos ? std::string() : (slash == 0 ? "/" : path.substr(0, slash));
    const std::string prefix = slash == std::string::npos ? path : path.substr(slash + 1);
    // An empty prefix would match every file of the directory.
    if (prefix.empty()) {
        gvIntReply = cvCannotRemove;
        return &gvIntReply;
    }
    gvIntReply = asCaller(caller, [&directory, &prefix] {
        DIR* stream = directory.empty() ? nullptr : openClientDir(directory.c_str());
        if (stream == nullptr) {
            ZYR_TRACE("cannot open directory \"%s\"\n", zyrTraceText(directory).c_str());
            return cvCannotOpenDir;
        }
        // Files only, as the local form removes them: a directory that
        // shares the prefix stays.
        std::vector<std::string> matching;
        // Names are collected first and removed after the scan, because it is unspecified whether
        // readdir still returns an entry that was removed meanwhile.
        while (const dirent* entry = readdir(stream)) {
            const std::string name = entry->d_name;
            // Links are not followed, so a link to a directory counts as a file and the link
            // itself is removed. An entry whose status cannot be read also stays in the list, and
            // unlink decides.
            struct stat status;
            if (name != "." && name != ".." && name.compare(0, prefix.size(), prefix) == 0 &&
                !(fstatat(dirfd(stream), name.c_str(), &status, AT_SYMLINK_NOFOLLOW) == 0 &&
                  S_ISDIR(status.st_mode)))
                matching.push_back(name);
        }
        closedir(stream);
        int rc = 0;
        for (const std::string& name : matching) {
            const std::string file = (directory == "/" ? "" : directory) + "/" + name;
            ZYR_TRACE("Removing file:  %s\n", zyrTraceText(file).c_str());
            const int removed = unlink(file.c_str());
            const int error = errno;
            ZYR_TRACE("  remove() rc is: %d\n", removed);
            if (removed != 0) {
                // A failure does not stop the loop, and the last one decides the reply: EACCES on
                // the first file and EBUSY on the second give 4. If nothing matched, the answer is
                // 0.
                rc = (error == EACCES || error == EPERM) ? cvSwitchOrDenied : cvCannotRemove;
                ZYR_TRACE("  cannot remove file \"%s\", Msg: %s\n", zyrTraceText(file).c_str(),
                          std::strerror(error));
            }
        }
        return rc;
    });
    ZYR_TRACE("leaving rpc_deletefiles()...\n");
    return &gvIntReply;
}

zyr_rc_int* zyr_rpc_getplatform_6_svc(zyr_user* argument, svc_req* request) {
    gvRcInt.value = 0;
    gvRcInt.rc = 0;
    // Judged on the lengths as received, before decoding converts the fields in place. With a
    // shorter user name or password the request is answered without authentication.
    const bool identified =
        argument->user_name.user_name_len >= 3 && argument->password.password_len >= 3;
    if (!zyrDecodeUser(*argument)) {
        gvRcInt.rc = cvConversion;
        return &gvRcInt;
    }
    ZYR_TRACE("rpc_getplatform() called...\n");
    if (identified) {
        Admitted caller;
        if ((gvRcInt.rc = admit(request, *argument, "", caller)) != 0)
            return &gvRcInt;
    }
    zyrWipePassword(*argument);
    // The default answer, raised to 8 when zyrassocp exists in the directory that ZYR_BIN_DIR
    // names. The test runs under the daemon's identity, as no asCaller is involved.
    gvRcInt.value = 6;
    if (const char* bin = std::getenv("ZYR_BIN_DIR")) {
        const std::string parallel = std::string(bin) + "/zyrassocp";
        struct stat status;
        if (stat(parallel.c_str(), &status) == 0)
            gvRcInt.value = 8;
    }
    return &gvRcInt;
}

zyr_rc_int* zyr_rpc_fl_partitions_6_svc(zyr_file_name* argument, svc_req* request) {
    gvRcInt.value = 0;
    gvRcInt.rc = 0;
    if ((gvRcInt.rc = decode(argument->name.name_val, argument->name.name_len, argument->user)) !=
        0)
        return &gvRcInt;
    Admitted caller;
    caller.name = orEmpty(zyrFieldText(argument->name.name_val, argument->name.name_len));
    ZYR_TRACE("rpc_fl_partitions() called for file %s\n", zyrTraceText(caller.name).c_str());
    if ((gvRcInt.rc = admit(request, argument->user, " ", caller)) != 0)
        return &gvRcInt;
    int found = 0;
    gvRcInt.rc = asCaller(caller, [&] {
        // With zyrStatClientPath the names are examined as in the checkfile procedure. Finding no
        // partition is no error: rc is 0 and the value 0.
        found = zyrCountFilePartitions(caller.name, [](const char* path, struct stat& status) {
            return zyrStatClientPath(path, status);
        });
        return 0;
    });
    gvRcInt.value = found;
    ZYR_TRACE("leaving rpc_fl_partitions()...\n");
    ZYR_TRACE("#partitions = %d\n", found);
    return &gvRcInt;
}

namespace {
// The last listing, kept until the next one.
std::vector<zyr_dir_entry> gvEntries;

void freeListing() {
    // gvEntries owns the names and the last reply points into it, so that reply is invalid after
    // this. Entries not yet converted hold null, which std::free accepts.
    for (zyr_dir_entry& entry : gvEntries)
        std::free(entry.name.name_val);
    gvEntries.clear();
}
} // namespace

zyr_dir_result* zyr_rpc_listdir_6_svc(zyr_dir_name* argument, svc_req* request) {
    static zyr_dir_result reply;
    freeListing();
    reply.entries = nullptr;
    reply.rc = 0;
    if ((reply.rc = decode(argument->name.name_val, argument->name.name_len, argument->user)) != 0)
        return &reply;
    Admitted caller;
    caller.name = orEmpty(zyrFieldText(argument->name.name_val, argument->name.name_len));
    ZYR_TRACE("rpc_listdir() called for dir=%s\n", zyrTraceText(caller.name).c_str());
    if ((reply.rc = admit(request, argument->user, "  ", caller)) != 0)
        return &reply;
    std::vector<std::pair<std::string, unsigned>> listed;
    reply.rc = asCaller(caller, [&caller, &listed] {
        DIR* directory = openClientDir(caller.name);
        if (directory == nullptr)
            return cvCannotOpenDir;
        int rc = 0;
        while (const dirent* entry = readdir(directory)) {
            // One reply holds a bounded number of entries.
            if (listed.size() >= ZYR_DIR_LIST_MAX) {
                ZYR_TRACE("  more than %u entries\n", static_cast<unsigned>(ZYR_DIR_LIST_MAX));
                // A listing that is too long is refused whole, not cut. Exactly ZYR_DIR_LIST_MAX
                // entries still pass, with . and .. counted among them; one more gives 2.
                rc = cvCannotOpenDir;
                break;
            }
            struct stat status;
            // 0 is unknown, 1 anything but a directory, 2 a directory. Links are followed, so a
            // link to a directory gives 2 and a dangling one stays 0.
            unsigned kind = 0;
            if (fstatat(dirfd(directory), entry->d_name, &status, 0) == 0)
                kind = S_ISDIR(status.st_mode) ? 2 : 1;
            listed.emplace_back(entry->d_name, kind);
        }
        closedir(directory);
        return rc;
    });
    if (reply.rc != 0)
        return &reply;
    // Sized once, before addresses are taken: growing the vector later could move the entries and
    // break the chain of next pointers.
    gvEntries.resize(listed.size());
    for (size_t i = 0; i < listed.size(); ++i) {
        zyr_dir_entry& entry = gvEntries[i];
        entry = zyr_dir_entry{};
        entry.kind = listed[i].second;
        entry.name.name_val = networkText(listed[i].first, entry.name.name_len);
        if (entry.name.name_val == nullptr) {
            // Gives back the names converted so far. reply.entries is still null at this point, so
            // no partial list goes out with the 12.
            freeListing();
            reply.rc = cvConversion;
            return &reply;
        }
    }
    // The test adds to i because size() - 1 would wrap to a huge number for an empty vector. The
    // last entry keeps its null next, which ends the chain.
    for (size_t i = 0; i + 1 < gvEntries.size(); ++i)
        gvEntries[i].next = &gvEntries[i + 1];
    reply.entries = gvEntries.empty() ? nullptr : &gvEntries[0];
    ZYR_TRACE("leaving rpc_listdir()...\n");
    return &reply;
}

int* zyr_rpc_settrace_6_svc(int*, svc_req*) {
    static int reply;
    // Both arguments are ignored and no trace setting changes; the answer is 999 whatever was
    // asked.
    reply = 999;
    return &reply;
}
