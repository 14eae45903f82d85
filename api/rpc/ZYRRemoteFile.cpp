// ZYRRemoteFile: the remote-file client over the daemon's procedures 1 to 5.
#include "api/rpc/ZYRRemoteFile.h"

#include "api/core/ZYRFileOperations.h"
#include "api/rpc/ZYRCodePage.h"
#include "api/rpc/ZYRPassword.h"
#include "api/rpc/ZYRRpcClient.h"
#include "api/rpc/ZYRRpcRequest.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

struct ZYRRemoteFile::ZYRRFObject {
    ZYRRFMode mode = ZYR_RF_BINARY;
    std::string localFile;
    std::string remoteFile;
    std::string host;
    std::string user;
    std::string password;
};

namespace {
constexpr int cvNotAuthenticated = 202;
constexpr int cvNoWorkBuffer = 203;
constexpr int cvBadMode = 210;
constexpr int cvEmptyHost = 211;
constexpr int cvEmptyLocalName = 212;
constexpr int cvEmptyRemoteName = 213;
constexpr int cvLocalCannotOpen = 214;
constexpr int cvLocalCannotRead = 215;
constexpr int cvLocalCannotWrite = 216;
constexpr int cvRemoteCannotOpen = 217;
constexpr int cvRemoteCannotRead = 218;
constexpr int cvRemoteCannotWrite = 219;
constexpr int cvRemoteCannotRename = 220;
constexpr int cvRemoteCannotClose = 221;
constexpr int cvEmptyUser = 222;
constexpr int cvEmptyPassword = 223;
constexpr int cvAccessDenied = 224;
constexpr int cvFileExists = 225;
constexpr int cvNameTooLong = 226;
constexpr int cvOutcomeUnknown = 227;

// Bytes of a name the protocol carries (network form, terminator included).
constexpr u_int cvMaxNameBytes = 514;
// How long the close of a put waits for its reply: the connection breaking
// ends the wait sooner.
constexpr int cvCloseWaitSeconds = 24 * 60 * 60;

// Daemon reply codes of the file procedures.
constexpr int cvReplySwitchFailed = 1;
constexpr int cvReplyExists = 3;
constexpr int cvReplyLastBlock = 4;
constexpr int cvReplyRenameFailed = 9;
constexpr int cvReplyRefused = 10;
constexpr int cvReplyConversion = 12;

constexpr int cvReadMode = 1;
constexpr int cvWriteMode = 2;

// Size of a block on the wire, and the most characters of a text block.
constexpr size_t cvBlockSize = 8192;
constexpr size_t cvMaxTextCharacters = 4095;
// Work buffer of put: a block and room for the longest multibyte character.
constexpr size_t cvWorkBufferSize = 8392;

// A block or close call on the cached client as it is: the handle belongs to
// the connection that opened the file, so the call is never sent again on
// another one. Null with 204 (client closed) when there is no reply, or
// when the daemon closed the connection already: its files went with it.
template <class Arg, class Res>
Res* blockCall(Res* (*stub)(Arg*, CLIENT*), Arg* argument, char** errorText, int& rc) {
    static char cvConnectionClosed[] = "the server closed the connection of the transfer";
    rc = 0;
    if (cl == nullptr || !zyrRpcConnectionAlive(cl)) {
        closeRpc(&cl);
        if (errorText != nullptr)
            *errorText = cvConnectionClosed;
        rc = ZYR_RPC_CALL_FAILED;
        return nullptr;
    }
    Res* result = stub(argument, cl);
    if (result == nullptr) {
        if (errorText != nullptr)
            *errorText = clnt_sperror(cl, "");
        closeRpc(&cl);
        rc = ZYR_RPC_CALL_FAILED;
    }
    return result;
}

void clearErrorText(char** errorText) {
    if (errorText != nullptr)
        *errorText = nullptr;
}

// A FILE that is closed with its scope.
class LocalFile {
public:
    explicit LocalFile(std::FILE* file) : file_(file) {}
    LocalFile(const LocalFile&) = delete;
    LocalFile& operator=(const LocalFile&) = delete;
    ~LocalFile() { close(); }
    std::FILE* get() const { return file_; }
    // fclose's result; 0 when already closed.
    int close() {
        int rc = 0;
        if (file_ != nullptr)
            rc = std::fclose(file_);
        file_ = nullptr;
        return rc;
    }

private:
    std::FILE* file_;
};

// True when an existing file can be opened for writing (it is not changed);
// a missing file passes.
bool existingFileWritable(const std::string& name) {
    std::FILE* f = std::fopen(name.c_str(), "r+");
    if (f != nullptr) {
        std::fclose(f);
        return true;
    }
    return errno == ENOENT;
}

// Sends open-file (or create-file) on the library's call pattern: the
// converted name, user and (scrambled) password. 0 with the reply, else 254,
// 201 or 204.
template <class Res>
int openCall(Res* (*stub)(zyr_ft_file*, CLIENT*), int procedure,
             const ZYRRemoteFile::ZYRRFObject& object, short kind, int mode, char** errorText,
             Res*& reply) {
    reply = nullptr;
    ZYRRpcRequest request;
    zyr_ft_file argument;
    std::memset(&argument, 0, sizeof argument);
    argument.kind = kind;
    argument.mode = mode;
    if (!request.convert(object.remoteFile, argument.name.name_val, argument.name.name_len) ||
        !request.convertUser(argument.user, object.user, object.password))
        return ZYR_RPC_CLIENT_CONVERSION;
    // A name the request cannot carry would only fail to encode, again and
    // again: it is refused before any call.
    if (argument.name.name_len > cvMaxNameBytes)
        return cvNameTooLong;
    int rc = 0;
    reply = zyrRpcCall(stub, &argument, procedure, 1, object.host.c_str(), object.user.c_str(),
                       errorText, rc);
    return rc;
}

// Splits off the next text block of pending characters (at most 4095, its
// multibyte form with its terminator within a block, its network form too)
// and converts it: multibyte text into work, network form into *network.
// 0, 215 or 254.
int cutTextBlock(const std::wstring& pending, char* work, size_t& characters, size_t& bytes,
                 char*& network, unsigned& networkLength) {
    network = nullptr;
    std::vector<size_t> ends;
    ends.reserve(std::min(pending.size(), cvMaxTextCharacters));
    std::mbstate_t state{};
    size_t used = 0;
    char one[MB_LEN_MAX];
    for (size_t i = 0; i < pending.size() && i < cvMaxTextCharacters; ++i) {
        const size_t n = std::wcrtomb(one, pending[i], &state);
        if (n == static_cast<size_t>(-1))
            return cvLocalCannotRead;
        if (used + n > cvBlockSize - 1)
            break;
        std::memcpy(work + used, one, n);
        used += n;
        ends.push_back(used);
    }
    characters = ends.size();
    while (true) {
        bytes = characters == 0 ? 0 : ends[characters - 1];
        // Counted: a NUL character of the file travels like any other.
        char* converted = work;
        unsigned length = 0;
        const int rc = toUCS(converted, length, bytes);
        if (rc != 0 || converted == work)
            return ZYR_RPC_CLIENT_CONVERSION;
        if (length <= cvBlockSize) {
            // The multibyte text stays NUL-terminated for the count.
            work[bytes] = '\0';
            network = converted;
            networkLength = length;
            return 0;
        }
        std::free(converted);
        // The network form takes more bytes than the local one: fewer
        // characters, in proportion, at least one fewer.
        size_t fewer = characters * cvBlockSize / length;
        characters = fewer < characters ? fewer : characters - 1;
    }
}
} // namespace

ZYRRemoteFile::ZYRRemoteFile() : pivObject(new ZYRRFObject) {}

ZYRRemoteFile::ZYRRemoteFile(int& rc, ZYRRFMode mode, std::string localFile, std::string remoteFile,
                             std::string host, std::string user, std::string password)
    : pivObject(new ZYRRFObject) {
    if (mode < 0 || mode > ZYR_RF_TEXT) {
        rc = cvBadMode;
        return;
    }
    pivObject->mode = mode;
    pivObject->localFile = localFile;
    if (remoteFile.empty()) {
        rc = cvEmptyRemoteName;
        return;
    }
    pivObject->remoteFile = remoteFile;
    if (host.empty()) {
        rc = cvEmptyHost;
        return;
    }
    pivObject->host = host;
    pivObject->user = user;
    pivObject->password = password;
    rc = 0;
}

ZYRRemoteFile::~ZYRRemoteFile() {
    delete pivObject;
}

int ZYRRemoteFile::setLocalFileName(std::string name) {
    if (name.empty())
        return cvEmptyLocalName;
    pivObject->localFile = name;
    return 0;
}

int ZYRRemoteFile::setRemoteFileName(std::string name) {
    if (name.empty())
        return cvEmptyRemoteName;
    pivObject->remoteFile = name;
    return 0;
}

int ZYRRemoteFile::setHostName(std::string host) {
    if (host.empty())
        return cvEmptyHost;
    pivObject->host = host;
    return 0;
}

int ZYRRemoteFile::setUserID(std::string user) {
    if (user.empty())
        return cvEmptyUser;
    pivObject->user = user;
    return 0;
}

int ZYRRemoteFile::setPassWord(std::string password) {
    if (password.empty())
        return cvEmptyPassword;
    pivObject->password = password;
    return 0;
}

int ZYRRemoteFile::setMode(ZYRRFMode mode) {
    if (mode < 0 || mode > ZYR_RF_TEXT)
        return cvBadMode;
    pivObject->mode = mode;
    return 0;
}

int ZYRRemoteFile::create(char** errorText) {
    clearErrorText(errorText);
    if (pivObject->host.empty())
        return cvEmptyHost;
    if (pivObject->remoteFile.empty())
        return cvEmptyRemoteName;
    try {
        int* reply = nullptr;
        const int rc = openCall(zyr_rpc_createfile_6, ZYR_RPC_CREATEFILE, *pivObject, 0,
                                cvWriteMode, errorText, reply);
        if (rc != 0)
            return rc;
        switch (*reply) {
        case 0:
            return 0;
        case cvReplyRefused:
            return cvNotAuthenticated;
        case cvReplySwitchFailed:
            return cvAccessDenied;
        case cvReplyExists:
            return cvFileExists;
        default:
            return cvRemoteCannotWrite;
        }
    } catch (const std::exception&) {
        return ZYR_RPC_CLASS_LIBRARY_EXCEPTION;
    }
}

int ZYRRemoteFile::put(char** errorText) {
    clearErrorText(errorText);
    std::vector<char> work;
    try {
        work.resize(cvWorkBufferSize);
    } catch (const std::exception&) {
        return cvNoWorkBuffer;
    }
    const ZYRRFMode mode = pivObject->mode;
    if (mode != ZYR_RF_BINARY && mode != ZYR_RF_TEXT)
        return cvBadMode;
    if (pivObject->host.empty())
        return cvEmptyHost;
    if (pivObject->remoteFile.empty())
        return cvEmptyRemoteName;
    LocalFile local(std::fopen(pivObject->localFile.c_str(), mode == ZYR_RF_TEXT ? "r" : "rb"));
    if (local.get() == nullptr)
        return cvLocalCannotOpen;

    try {
        zyr_ft_context* opened = nullptr;
        int rc = openCall(zyr_rpc_openfile_6, ZYR_RPC_OPENFILE, *pivObject,
                          static_cast<short>(mode), cvWriteMode, errorText, opened);
        if (rc != 0)
            return rc;
        if (opened->rc == cvReplyRefused)
            return cvNotAuthenticated;
        if (opened->rc == cvReplySwitchFailed)
            return cvAccessDenied;
        if (opened->rc != 0)
            return cvRemoteCannotOpen;
        const zyr_ft_context context = *opened;

        // A failure after the open never sends close-file, which would move
        // a truncated file into place: closing the connection makes the
        // daemon drop the half-written temporary.
        auto abandon = [](int number) {
            if (number != ZYR_RPC_CALL_FAILED)
                closeRpc(&cl);
            return number;
        };

        std::wstring pending;
        bool atEnd = false;
        bool last = false;
        while (!last) {
            zyr_ft_context_buffer argument;
            std::memset(&argument, 0, sizeof argument);
            argument.file = context;
            argument.block.block.kind = static_cast<short>(mode);
            char* network = nullptr;
            if (mode == ZYR_RF_BINARY) {
                const size_t n = std::fread(work.data(), 1, cvBlockSize, local.get());
                if (n < cvBlockSize) {
                    if (std::ferror(local.get()))
                        return abandon(cvLocalCannotRead);
                    last = std::feof(local.get()) != 0;
                }
                argument.block.count = static_cast<int>(n);
                argument.block.block.zyr_buffertype_u.binary.binary_len = static_cast<u_int>(n);
                argument.block.block.zyr_buffertype_u.binary.binary_val = work.data();
            } else {
                while (!atEnd && pending.size() < cvMaxTextCharacters) {
                    const wint_t c = std::fgetwc(local.get());
                    if (c == WEOF) {
                        if (!std::feof(local.get()))
                            return abandon(cvLocalCannotRead);
                        atEnd = true;
                        break;
                    }
                    pending.push_back(static_cast<wchar_t>(c));
                }
                size_t characters = 0, bytes = 0;
                unsigned networkLength = 0;
                rc = cutTextBlock(pending, work.data(), characters, bytes, network, networkLength);
                if (rc != 0)
                    return abandon(rc);
                if (characters == 0 && !pending.empty()) {
                    std::free(network);
                    return abandon(cvLocalCannotRead);
                }
                pending.erase(0, characters);
                last = atEnd && pending.empty();
                argument.block.count = static_cast<int>(bytes);
                argument.block.block.zyr_buffertype_u.text.text_len = networkLength;
                argument.block.block.zyr_buffertype_u.text.text_val = network;
            }
            zyr_ft_context* written = blockCall(zyr_rpc_writefile_6, &argument, errorText, rc);
            std::free(network);
            if (written == nullptr)
                return rc;
            if (written->rc != 0)
                return abandon(cvRemoteCannotWrite);
        }
        local.close();

        // The daemon renames the file in the close, so a reply that is only
        // slow must not pass for a failure: the close waits as long as the
        // connection lives. Without a reply nobody knows whether the file
        // was replaced.
        zyr_ft_context closing = context;
        const int timeout = getTimeout(cl);
        setTimeoutInt(cl, cvCloseWaitSeconds);
        zyr_ft_context* closed = blockCall(zyr_rpc_closefile_6, &closing, errorText, rc);
        if (cl != nullptr)
            setTimeoutInt(cl, timeout);
        if (closed == nullptr)
            return rc == ZYR_RPC_CALL_FAILED ? cvOutcomeUnknown : rc;
        if (closed->rc == 0)
            return 0;
        if (closed->rc == cvReplySwitchFailed)
            return cvAccessDenied;
        return closed->rc == cvReplyRenameFailed ? cvRemoteCannotRename : cvRemoteCannotClose;
    } catch (const std::exception&) {
        closeRpc(&cl);
        return ZYR_RPC_CLASS_LIBRARY_EXCEPTION;
    }
}

int ZYRRemoteFile::fetch(char** errorText) {
    clearErrorText(errorText);
    const ZYRRFMode mode = pivObject->mode;
    if (mode != ZYR_RF_BINARY && mode != ZYR_RF_TEXT)
        return cvBadMode;
    if (pivObject->host.empty())
        return cvEmptyHost;
    if (pivObject->remoteFile.empty())
        return cvEmptyRemoteName;
    const std::string target = pivObject->localFile;
    if (target.empty() || !existingFileWritable(target))
        return cvLocalCannotOpen;
    // The blocks go into a new file beside the target, which takes the
    // target's place only when all of it arrived.
    const std::string temporary = zyrNewTemporary(zyrReplacementDirectory(target), ".zyr_");
    if (temporary.empty())
        return cvLocalCannotOpen;
    LocalFile local(std::fopen(temporary.c_str(), mode == ZYR_RF_TEXT ? "w" : "wb"));
    if (local.get() == nullptr) {
        zyrRemoveTemporary(temporary);
        return cvLocalCannotOpen;
    }

    bool opened = false;
    zyr_ft_context context{-1, 0};
    auto finish = [&](int number) {
        local.close();
        if (number != 0)
            zyrRemoveTemporary(temporary);
        if (opened && cl != nullptr) {
            zyr_ft_context closing = context;
            int ignored = 0;
            blockCall(zyr_rpc_closefile_6, &closing, nullptr, ignored);
        }
        return number;
    };

    try {
        zyr_ft_context* reply = nullptr;
        int rc = openCall(zyr_rpc_openfile_6, ZYR_RPC_OPENFILE, *pivObject,
                          static_cast<short>(mode), cvReadMode, errorText, reply);
        if (rc != 0)
            return finish(rc);
        switch (reply->rc) {
        case 0:
            break;
        case cvReplyRefused:
            return finish(cvNotAuthenticated);
        case cvReplySwitchFailed:
            return finish(cvAccessDenied);
        case cvReplyConversion:
            return finish(ZYR_RPC_SERVER_CONVERSION);
        default:
            return finish(cvRemoteCannotOpen);
        }
        context = *reply;
        opened = true;

        long long written = 0;
        bool last = false;
        while (!last) {
            zyr_ft_context request = context;
            zyr_ft_buffer* block = blockCall(zyr_rpc_readfile_6, &request, errorText, rc);
            if (block == nullptr)
                return finish(rc);
            int number = 0;
            if (block->rc != 0 && block->rc != cvReplyLastBlock) {
                number = cvRemoteCannotRead;
            } else if (block->block.kind != static_cast<short>(mode)) {
                number = cvRemoteCannotRead;
            } else if (mode == ZYR_RF_BINARY) {
                const auto& bytes = block->block.zyr_buffertype_u.binary;
                // A count that the bytes received do not back is refused
                // whole.
                if (block->count < 0 || static_cast<u_int>(block->count) > bytes.binary_len)
                    number = cvRemoteCannotRead;
                else if (block->count > 0 &&
                         std::fwrite(bytes.binary_val, 1, block->count, local.get()) !=
                             static_cast<size_t>(block->count))
                    number = cvLocalCannotWrite;
                else
                    written += block->count;
            } else {
                const auto& bytes = block->block.zyr_buffertype_u.text;
                if (bytes.text_len > 0) {
                    char* text = static_cast<char*>(std::malloc(bytes.text_len + 2));
                    if (text == nullptr) {
                        number = cvLocalCannotWrite;
                    } else {
                        std::memcpy(text, bytes.text_val, bytes.text_len);
                        text[bytes.text_len] = '\0';
                        text[bytes.text_len + 1] = '\0';
                        size_t n = 0;
                        if (fromUCS(text, bytes.text_len, n) != 0) {
                            number = ZYR_RPC_CLIENT_CONVERSION;
                        } else {
                            if (n > 0 && std::fwrite(text, 1, n, local.get()) != n)
                                number = cvLocalCannotWrite;
                            else
                                written += static_cast<long long>(n);
                        }
                        std::free(text);
                    }
                }
            }
            last = block->rc == cvReplyLastBlock;
            zyrRpcFreeResult(reinterpret_cast<xdrproc_t>(xdr_zyr_ft_buffer), block,
                             "zyr_rpc_readfile");
            if (number != 0)
                return finish(number);
        }

        if (std::fflush(local.get()) != 0 || std::ferror(local.get()) || local.close() != 0)
            return finish(cvLocalCannotWrite);
        struct stat status;
        if (::stat(temporary.c_str(), &status) != 0 || status.st_size != written)
            return finish(cvLocalCannotWrite);
        if (zyrMoveIntoPlace(temporary, target) != 0)
            return finish(cvLocalCannotWrite);
        return finish(0);
    } catch (const std::exception&) {
        return finish(ZYR_RPC_CLASS_LIBRARY_EXCEPTION);
    }
}
