// The fixture of the server daemon's end-to-end tests: the real zyrsrvd on
// loopback (started by scripts/zyrsrvd-test), the test users of
// scripts/test-users, raw clients of the protocol and helpers for files of
// a test directory. Each test program includes it once.
#ifndef ZYR_TESTS_RPC_RPCSERVERTEST_H
#define ZYR_TESTS_RPC_RPCSERVERTEST_H

#include "api/core/ZYRBase.h"
#include "api/core/ZYRException.h"
#include "api/rpc/ZYRCodePage.h"
#include "api/rpc/ZYRPassword.h"
#include "api/rpc/ZYRRemoteCalls.h"
#include "api/rpc/ZYRRpcClient.h"
#include "tests/support/api/ZYRDaemonTestHelpers.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <netinet/in.h>
#include <pwd.h>
#include <set>
#include <signal.h>
#include <sstream>
#include <string>
#include <sys/socket.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;
using namespace zyrtest;

namespace {

inline std::string buildDir() {
    return environment("ZYR_BUILD_DIR");
}

inline std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

inline void writeFile(const std::string& path, const std::string& content) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << content;
}

inline std::string quoted(const std::string& text) {
    return shellWord(text);
}

// A free TCP port of the loopback address (for a daemon to bind next).
inline int freePort() {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in in{};
    in.sin_family = AF_INET;
    in.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(fd, reinterpret_cast<sockaddr*>(&in), sizeof in);
    socklen_t length = sizeof in;
    getsockname(fd, reinterpret_cast<sockaddr*>(&in), &length);
    close(fd);
    return ntohs(in.sin_port);
}

inline std::string skipReason() {
    if (getuid() != 0)
        return "the server tests need root";
    const std::string marker = buildDir() + "/rpc-state/main/skip";
    if (fs::exists(marker))
        return readFile(marker);
    if (testPasswords().size() < 4)
        return "the test users are missing (scripts/test-users create)";
    return "";
}

inline uid_t uidOf(const std::string& user) {
    const passwd* entry = getpwnam(user.c_str());
    return entry != nullptr ? entry->pw_uid : static_cast<uid_t>(-1);
}

inline std::string homeOf(const std::string& user) {
    const passwd* entry = getpwnam(user.c_str());
    return entry != nullptr ? entry->pw_dir : "";
}

inline std::string ownerOf(const std::string& path) {
    struct stat status;
    if (stat(path.c_str(), &status) != 0)
        return "";
    const passwd* entry = getpwuid(status.st_uid);
    return entry != nullptr ? entry->pw_name : std::to_string(status.st_uid);
}

inline std::vector<std::string> entriesOf(const std::string& directory) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(directory))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

inline bool hasTemporary(const std::string& directory) {
    for (const std::string& name : entriesOf(directory))
        if (name.rfind(".zyr_", 0) == 0)
            return true;
    return false;
}

// Converted request strings, freed with the holder.
class Wire {
public:
    Wire() = default;
    Wire(const Wire&) = delete;
    Wire& operator=(const Wire&) = delete;
    ~Wire() {
        for (char* p : owned_)
            std::free(p);
    }
    char* text(const std::string& local, u_int& length) {
        char* bytes = const_cast<char*>(local.c_str());
        unsigned n = 0;
        EXPECT_EQ(toUCS(bytes, n), 0) << local;
        owned_.push_back(bytes);
        length = n;
        return bytes;
    }
    void user(zyr_user& record, const std::string& name, const std::string& password) {
        record.user_name.user_name_val = text(name, record.user_name.user_name_len);
        record.password.password_val = text(password, record.password.password_len);
        encodePwd(record.password.password_val, record.password.password_len);
    }

private:
    std::vector<char*> owned_;
};

inline std::string localText(const char* bytes, u_int length) {
    if (length == 0)
        return "";
    char* buffer = static_cast<char*>(std::malloc(length + 1));
    std::memcpy(buffer, bytes, length);
    buffer[length] = '\0';
    std::string text = fromUCS(buffer, length) == 0 ? buffer : "<unconvertible>";
    std::free(buffer);
    return text;
}

// A raw client of the instance over TCP (AUTH_NONE).
inline CLIENT* tcpClient(const Instance& instance) {
    sockaddr_in in{};
    in.sin_family = AF_INET;
    in.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    in.sin_port = htons(static_cast<unsigned short>(instance.port));
    int socket = RPC_ANYSOCK;
    CLIENT* client =
        clnttcp_create(&in, std::strtoul(instance.program.c_str(), nullptr, 10), 6, &socket, 0, 0);
    EXPECT_NE(client, nullptr) << clnt_spcreateerror("test client");
    return client;
}

// A TCP connection of the test's own to the instance; -1 when it fails.
inline int rawConnection(const Instance& instance) {
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in in{};
    in.sin_family = AF_INET;
    in.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    in.sin_port = htons(static_cast<unsigned short>(instance.port));
    if (fd >= 0 && connect(fd, reinterpret_cast<sockaddr*>(&in), sizeof in) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

struct ClientCloser {
    CLIENT* client;
    ~ClientCloser() { closeRpc(&client); }
};

class RpcServer : public ::testing::Test {
protected:
    void SetUp() override {
        reason_ = skipReason();
        if (!reason_.empty())
            GTEST_SKIP() << reason_;
        ASSERT_TRUE(loadInstance("main", main_)) << "the daemon fixture did not start";
        passwords_ = testPasswords();
        setenv("LC_ALL", "C.UTF-8", 1);
        std::string failed;
        ASSERT_EQ(setConverter(failed), 0) << failed;
        use(main_);
        char pattern[] = "/tmp/zyrrpc_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
        ASSERT_EQ(chown(dir_.c_str(), uidOf("zyrt1"), uidOf("zyrt1")), 0);
        chmod(dir_.c_str(), 0755);
    }

    void TearDown() override {
        closeConnection();
        unsetenv("ZYR_SERVER_PORT");
        unsetenv("ZYR_CS_TIMEOUT");
        unsetenv("ZYR_DEBUG");
        if (!dir_.empty()) {
            std::error_code ignored;
            fs::remove_all(dir_, ignored);
        }
    }

    void use(const Instance& instance) {
        setenv("ZYR_SERVER_PROGRAM", instance.program.c_str(), 1);
        setenv("ZYR_SERVER_SOCKET", instance.socket.c_str(), 1);
        unsetenv("ZYR_SERVER_PORT");
        closeConnection();
    }

    const std::string& pw(const std::string& user) { return passwords_[user]; }

    // A file of the test directory owned by zyrt1.
    std::string userFile(const std::string& name, const std::string& content, mode_t mode = 0644) {
        const std::string path = dir_ + "/" + name;
        writeFile(path, content);
        chown(path.c_str(), uidOf("zyrt1"), uidOf("zyrt1"));
        chmod(path.c_str(), mode);
        return path;
    }

    // Raw file procedures as a user.
    int open(CLIENT* client, const std::string& path, short kind, int mode, int& handle,
             const std::string& user = "zyrt1", const std::string* password = nullptr) {
        Wire wire;
        zyr_ft_file argument{};
        argument.name.name_val = wire.text(path, argument.name.name_len);
        argument.kind = kind;
        argument.mode = mode;
        wire.user(argument.user, user, password != nullptr ? *password : pw(user));
        zyr_ft_context* reply = zyr_rpc_openfile_6(&argument, client);
        if (reply == nullptr) {
            ADD_FAILURE() << clnt_sperror(client, "openfile");
            return -100;
        }
        handle = reply->handle;
        return reply->rc;
    }

    // A block's count, reply code and bytes (network bytes for text).
    struct Block {
        int count = 0;
        int rc = -100;
        std::string bytes;
    };

    Block read(CLIENT* client, int handle) {
        zyr_ft_context argument{handle, 0};
        zyr_ft_buffer* reply = zyr_rpc_readfile_6(&argument, client);
        Block block;
        if (reply == nullptr) {
            ADD_FAILURE() << clnt_sperror(client, "readfile");
            return block;
        }
        block.count = reply->count;
        block.rc = reply->rc;
        if (reply->block.kind == 1)
            block.bytes.assign(reply->block.zyr_buffertype_u.text.text_val,
                               reply->block.zyr_buffertype_u.text.text_len);
        else
            block.bytes.assign(reply->block.zyr_buffertype_u.binary.binary_val,
                               reply->block.zyr_buffertype_u.binary.binary_len);
        clnt_freeres(client, reinterpret_cast<xdrproc_t>(xdr_zyr_ft_buffer),
                     reinterpret_cast<char*>(reply));
        return block;
    }

    int write(CLIENT* client, int handle, short kind, const std::string& bytes, int count) {
        zyr_ft_context_buffer argument{};
        argument.file.handle = handle;
        argument.block.count = count;
        argument.block.block.kind = kind;
        std::string copy = bytes;
        if (kind == 1) {
            argument.block.block.zyr_buffertype_u.text.text_val = copy.data();
            argument.block.block.zyr_buffertype_u.text.text_len = static_cast<u_int>(copy.size());
        } else {
            argument.block.block.zyr_buffertype_u.binary.binary_val = copy.data();
            argument.block.block.zyr_buffertype_u.binary.binary_len =
                static_cast<u_int>(copy.size());
        }
        zyr_ft_context* reply = zyr_rpc_writefile_6(&argument, client);
        if (reply == nullptr) {
            ADD_FAILURE() << clnt_sperror(client, "writefile");
            return -100;
        }
        return reply->rc;
    }

    int closeFile(CLIENT* client, int handle) {
        zyr_ft_context argument{handle, 0};
        zyr_ft_context* reply = zyr_rpc_closefile_6(&argument, client);
        if (reply == nullptr) {
            ADD_FAILURE() << clnt_sperror(client, "closefile");
            return -100;
        }
        return reply->rc;
    }

    int create(CLIENT* client, const std::string& path) {
        Wire wire;
        zyr_ft_file argument{};
        argument.name.name_val = wire.text(path, argument.name.name_len);
        argument.mode = 2;
        wire.user(argument.user, "zyrt1", pw("zyrt1"));
        int* reply = zyr_rpc_createfile_6(&argument, client);
        return reply != nullptr ? *reply : -100;
    }

    // A raw getenv with a user record; reply code and value.
    std::pair<int, std::string> getenvRaw(CLIENT* client, const std::string& name,
                                          const std::string& user, const std::string& password) {
        Wire wire;
        zyr_envvar_name argument{};
        argument.name.name_val = wire.text(name, argument.name.name_len);
        wire.user(argument.user, user, password);
        zyr_envvar_contents* reply = zyr_rpc_getenv_6(&argument, client);
        if (reply == nullptr)
            return {-100, clnt_sperror(client, "getenv")};
        std::pair<int, std::string> result{
            reply->rc, localText(reply->value.value_val, reply->value.value_len)};
        clnt_freeres(client, reinterpret_cast<xdrproc_t>(xdr_zyr_envvar_contents),
                     reinterpret_cast<char*>(reply));
        return result;
    }

    // A raw call of a procedure that takes a name and a user.
    template <class Arg, class Res>
    Res* nameCall(Res* (*stub)(Arg*, CLIENT*), CLIENT* client, const std::string& name,
                  Wire& wire) {
        Arg argument{};
        argument.name.name_val = wire.text(name, argument.name.name_len);
        wire.user(argument.user, "zyrt1", pw("zyrt1"));
        return stub(&argument, client);
    }

    std::string probe(const std::string& asUser, const Instance& instance,
                      const std::string& arguments, const std::string& extra = "") {
        const std::string run =
            (asUser.empty()
                 ? std::string()
                 : "setpriv --reuid=" + asUser + " --regid=" + asUser + " --init-groups ") +
            "env ZYR_SERVER_PROGRAM=" + instance.program +
            " ZYR_SERVER_SOCKET=" + quoted(instance.socket) + " LD_LIBRARY_PATH=" + instance.exec +
            "/lib " + extra + " " + instance.exec + "/zyrrpc_probe " + arguments + " 2>&1";
        return shell(run);
    }

    std::string reason_;
    Instance main_;
    std::map<std::string, std::string> passwords_;
    std::string dir_;
};

} // namespace

#endif
