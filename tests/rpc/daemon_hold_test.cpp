// The daemon against local users and unauthenticated clients: another
// user's open file through /proc, huge directories, FIFOs, secrets in the
// environment, planted upload targets, a stop in the middle of an upload,
// one user taking every handle, account checks, and forged trace lines.
#include "tests/rpc/RpcServerTest.h"

#include <gtest/gtest.h>

#include <crypt.h>
#include <sys/resource.h>

namespace {

class DaemonHold : public RpcServer {
protected:
    // A raw listing of a directory as zyrt1: reply code and entry count.
    std::pair<int, size_t> listRaw(CLIENT* client, const std::string& directory) {
        Wire wire;
        zyr_dir_result* reply =
            nameCall<zyr_dir_name, zyr_dir_result>(zyr_rpc_listdir_6, client, directory, wire);
        if (reply == nullptr) {
            ADD_FAILURE() << clnt_sperror(client, "listdir");
            return {-100, 0};
        }
        size_t n = 0;
        for (const zyr_dir_entry* e = reply->entries; e != nullptr; e = e->next)
            ++n;
        const std::pair<int, size_t> result{reply->rc, n};
        clnt_freeres(client, reinterpret_cast<xdrproc_t>(xdr_zyr_dir_result),
                     reinterpret_cast<char*>(reply));
        return result;
    }

    int checkFileRaw(CLIENT* client, const std::string& path) {
        Wire wire;
        int* reply = nameCall<zyr_file_name, int>(zyr_rpc_checkfile_6, client, path, wire);
        return reply != nullptr ? *reply : -100;
    }

    int partitionsRaw(CLIENT* client, const std::string& base) {
        Wire wire;
        zyr_rc_int* reply =
            nameCall<zyr_file_name, zyr_rc_int>(zyr_rpc_fl_partitions_6, client, base, wire);
        return reply != nullptr && reply->rc == 0 ? reply->value : -100;
    }

    // The daemon still answers a call.
    void answers(const Instance& instance) {
        CLIENT* client = tcpClient(instance);
        ClientCloser closer{client};
        EXPECT_EQ(getenvRaw(client, "ZYR_MNB_DIR", "zyrt1", pw("zyrt1")).first, 0);
    }
};

TEST_F(DaemonHold, AnotherUsersOpenFileIsNotReachableThroughProc) {
    const std::string privateDir = dir_ + "/private";
    ASSERT_EQ(mkdir(privateDir.c_str(), 0700), 0);
    chown(privateDir.c_str(), uidOf("zyrt1"), uidOf("zyrt1"));
    const std::string secret = "the secret of zyrt1";
    writeFile(privateDir + "/data", secret);
    chown((privateDir + "/data").c_str(), uidOf("zyrt1"), uidOf("zyrt1"));
    chmod((privateDir + "/data").c_str(), 0600);
    CLIENT* a = tcpClient(main_);
    ClientCloser closeA{a};
    int handle = -1;
    ASSERT_EQ(open(a, privateDir + "/data", 0, 1, handle), 0);

    // zyrt2, on a connection of its own, tries every descriptor link and a
    // symbolic link of its own that leads to one.
    const std::string own = dir_ + "/zyrt2";
    ASSERT_EQ(mkdir(own.c_str(), 0700), 0);
    chown(own.c_str(), uidOf("zyrt2"), uidOf("zyrt2"));
    ASSERT_EQ(symlink("/proc/self/fd", (own + "/fds").c_str()), 0);
    lchown((own + "/fds").c_str(), uidOf("zyrt2"), uidOf("zyrt2"));
    CLIENT* b = tcpClient(main_);
    ClientCloser closeB{b};
    std::vector<std::string> paths = {"/proc/self/status", "/proc/self/maps", "/proc/self/cmdline",
                                      "/proc/self/environ"};
    for (int fd = 0; fd < 64; ++fd) {
        paths.push_back("/proc/self/fd/" + std::to_string(fd));
        paths.push_back(own + "/fds/" + std::to_string(fd));
    }
    for (const std::string& path : paths) {
        int other = -1;
        const int rc = open(b, path, 0, 1, other, "zyrt2");
        if (rc == 0) {
            const Block block = read(b, other);
            EXPECT_EQ(block.bytes.find(secret), std::string::npos) << path;
            closeFile(b, other);
        }
        EXPECT_NE(rc, 0) << path;
    }
    EXPECT_NE(listRaw(b, "/proc/self/fd").first, 0);
    EXPECT_NE(checkFileRaw(b, "/proc/self/status"), 0);
    closeFile(a, handle);
}

TEST_F(DaemonHold, AHugeDirectoryGetsTheBoundedAnswer) {
    CLIENT* client = tcpClient(main_);
    ClientCloser closer{client};
    // Exactly at the bound, "." and ".." included, and one past it.
    const std::string full = dir_ + "/full";
    ASSERT_EQ(mkdir(full.c_str(), 0755), 0);
    for (int i = 0; i < ZYR_DIR_LIST_MAX - 2; ++i)
        writeFile(full + "/f" + std::to_string(i), "");
    EXPECT_EQ(listRaw(client, full), (std::pair<int, size_t>(0, ZYR_DIR_LIST_MAX)));
    writeFile(full + "/one-more", "");
    EXPECT_EQ(listRaw(client, full).first, 2);

    const std::string huge = dir_ + "/huge";
    ASSERT_EQ(mkdir(huge.c_str(), 0755), 0);
    for (int i = 0; i < 100000; ++i)
        writeFile(huge + "/" + std::to_string(i), "");
    EXPECT_EQ(listRaw(client, huge).first, 2);
    answers(main_);
}

TEST_F(DaemonHold, AFifoIsRefusedAtOnce) {
    CLIENT* client = tcpClient(main_);
    ClientCloser closer{client};
    const std::string fifo = dir_ + "/fifo";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0666), 0);
    chown(fifo.c_str(), uidOf("zyrt1"), uidOf("zyrt1"));
    int handle = -1;
    EXPECT_NE(open(client, fifo, 0, 1, handle), 0);
    // The partition count stops at the first file that is not a regular one.
    userFile("x.I0", "record\n");
    ASSERT_EQ(mkfifo((dir_ + "/x.I1").c_str(), 0666), 0);
    EXPECT_EQ(partitionsRaw(client, dir_ + "/x"), 1);
    ASSERT_EQ(mkfifo((dir_ + "/y.I0").c_str(), 0666), 0);
    EXPECT_EQ(partitionsRaw(client, dir_ + "/y"), 0);
    answers(main_);
}

TEST_F(DaemonHold, TheEnvironmentTellsNoSecret) {
    const std::map<std::string, std::string> secrets = {{"ZYR_DB_PWD", "pw-one-1234"},
                                                        {"ZYR_API_TOKEN", "token-two-5678"},
                                                        {"ZYR_DB_SECRET", "secret-three"},
                                                        {"ZYR_DB_PASSWD", "passwd-four"},
                                                        {"ZYR_DSN", "DSN=x;PWD=pw-five"}};
    std::string settings;
    for (const auto& [name, value] : secrets)
        settings += " " + name + "=" + quoted(value);
    Instance instance;
    ASSERT_TRUE(startInstance("secrets", settings, instance));
    CLIENT* client = tcpClient(instance);
    ClientCloser closer{client};
    for (const auto& [name, value] : secrets) {
        const auto reply = getenvRaw(client, name, "zyrt1", pw("zyrt1"));
        EXPECT_EQ(reply.first, 1) << name;
        EXPECT_EQ(reply.second, "") << name;
    }
    EXPECT_EQ(getenvRaw(client, "ZYR_BIN_DIR", "zyrt1", pw("zyrt1")).first, 0);
    const std::string log = readFile(instance.log);
    for (const auto& [name, value] : secrets)
        EXPECT_EQ(log.find(value), std::string::npos) << name;
    struct stat status;
    ASSERT_EQ(stat(instance.log.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0600u);
    stopInstance("secrets");
}

TEST_F(DaemonHold, APlantedTargetGivesNeitherItsModeNorItsSetIdBits) {
    const std::string shared = dir_ + "/shared";
    ASSERT_EQ(mkdir(shared.c_str(), 0777), 0);
    chmod(shared.c_str(), 0777);
    const std::string planted = shared + "/planted.dat";
    writeFile(planted, "planted");
    chown(planted.c_str(), uidOf("zyrt2"), uidOf("zyrt2"));
    chmod(planted.c_str(), 04777);
    const std::string ownFile = userFile("own.dat", "own", 04750);
    chmod(ownFile.c_str(), 04750);
    CLIENT* client = tcpClient(main_);
    ClientCloser closer{client};
    for (const auto& [path, mode] :
         std::vector<std::pair<std::string, mode_t>>{{planted, 0644}, {ownFile, 0750}}) {
        int handle = -1;
        ASSERT_EQ(RpcServer::open(client, path, 0, 2, handle), 0) << path;
        ASSERT_EQ(write(client, handle, 0, "new", 3), 0);
        ASSERT_EQ(closeFile(client, handle), 0);
        struct stat status;
        ASSERT_EQ(stat(path.c_str(), &status), 0);
        EXPECT_EQ(status.st_mode & 07777, mode) << path;
        EXPECT_EQ(status.st_uid, uidOf("zyrt1")) << path;
        EXPECT_EQ(readFile(path), "new");
    }
}

TEST_F(DaemonHold, AStopInTheMiddleOfAnUploadLeavesNoTemporary) {
    Instance instance;
    ASSERT_TRUE(startInstance("stopped", "", instance));
    CLIENT* client = tcpClient(instance);
    ClientCloser closer{client};
    const std::string target = userFile("target.dat", "old");
    int handle = -1;
    ASSERT_EQ(open(client, target, 0, 2, handle), 0);
    ASSERT_EQ(write(client, handle, 0, std::string(5000, 'x'), 5000), 0);
    ASSERT_TRUE(hasTemporary(dir_));
    ASSERT_EQ(kill(instance.pid, SIGTERM), 0);
    EXPECT_TRUE(eventually([&] { return kill(instance.pid, 0) != 0; }));
    EXPECT_FALSE(hasTemporary(dir_));
    EXPECT_EQ(readFile(target), "old");
    stopInstance("stopped");
}

TEST_F(DaemonHold, AnUploadPastWhatTheUserMayUseFails) {
    // A small file system whose blocks are half reserved for root.
    const std::string image = dir_ + "/disk.img", disk = dir_ + "/disk";
    ASSERT_EQ(mkdir(disk.c_str(), 0755), 0);
    int status = 0;
    shell("truncate -s 8M " + quoted(image) + " && mkfs.ext4 -q -F -m 50 " + quoted(image) +
              " && mount -o loop " + quoted(image) + " " + quoted(disk) + " 2>&1",
          &status);
    if (status != 0)
        GTEST_SKIP() << "no loop mount of an ext4 image here";
    struct Unmount {
        std::string command;
        ~Unmount() { shell(command); }
    } unmount{"umount " + quoted(disk) + " 2>&1"};
    ASSERT_EQ(chown(disk.c_str(), uidOf("zyrt1"), uidOf("zyrt1")), 0);
    CLIENT* client = tcpClient(main_);
    ClientCloser closer{client};
    int handle = -1;
    ASSERT_EQ(open(client, disk + "/big.dat", 0, 2, handle), 0);
    const std::string block(8192, 'b');
    int rc = 0;
    for (int i = 0; i < 512 && rc == 0; ++i)
        rc = write(client, handle, 0, block, 8192);
    const int closed = closeFile(client, handle);
    EXPECT_TRUE(rc == 6 || closed == 6) << rc << " " << closed;
    EXPECT_FALSE(fs::exists(disk + "/big.dat"));
    EXPECT_FALSE(hasTemporary(disk));
}

// The number of descriptors a process holds.
size_t descriptorsOf(pid_t pid) {
    size_t n = 0;
    for ([[maybe_unused]] const auto& entry :
         fs::directory_iterator("/proc/" + std::to_string(pid) + "/fd"))
        ++n;
    return n;
}

TEST_F(DaemonHold, SlowAndSilentClientsHoldUpNoOneElse) {
    // Half a record: a header that promises 100 bytes, and one of them.
    const int slow = rawConnection(main_);
    ASSERT_GE(slow, 0);
    const unsigned char half[] = {0x00, 0x00, 0x00, 0x64, 0x00};
    ASSERT_EQ(send(slow, half, sizeof half, 0), static_cast<ssize_t>(sizeof half));
    // Calls sent, replies never read: a getenv record repeated.
    CLIENT* probeClient = tcpClient(main_);
    ClientCloser closeProbe{probeClient};
    const int silent = rawConnection(main_);
    ASSERT_GE(silent, 0);
    const int small = 4096;
    setsockopt(silent, SOL_SOCKET, SO_RCVBUF, &small, sizeof small);
    // Another client is answered while both are connected; a stalled daemon
    // would let the call time out.
    for (int i = 0; i < 20; ++i) {
        const unsigned char call[] = {
            0x80, 0x00, 0x00, 0x28, 0, 0, 0, static_cast<unsigned char>(i), 0, 0, 0, 0, 0, 0, 0, 2};
        send(silent, call, sizeof call, MSG_NOSIGNAL | MSG_DONTWAIT);
        answers(main_);
    }
    close(slow);
    close(silent);
    answers(main_);
}

TEST_F(DaemonHold, AFloodOfConnectionsIsCappedAndServingGoesOn) {
    const size_t before = descriptorsOf(main_.pid);
    std::vector<int> flood;
    for (int i = 0; i < 300; ++i) {
        const int fd = rawConnection(main_);
        if (fd >= 0)
            flood.push_back(fd);
    }
    // A caller from another peer is still served, and the daemon keeps a
    // bounded share of the flood.
    EXPECT_EQ(probe("zyrt1", main_, "raw ZYR_MNB_DIR"), "0 " + homeOf("zyrt1") + "\n");
    EXPECT_LE(descriptorsOf(main_.pid), before + 20);
    for (const int fd : flood)
        close(fd);
    EXPECT_TRUE(eventually([&] { return descriptorsOf(main_.pid) <= before + 1; }));
    answers(main_);
}

TEST_F(DaemonHold, OneUserCannotTakeEveryHandle) {
    const std::string file = userFile("shared.dat", "data", 0644);
    // Each connection is made when it is used: one that sits without a
    // login is closed after the login time.
    std::vector<CLIENT*> clients;
    // A connection holds at most 32 files, a user at most 64.
    int handle = -1, opened = 0;
    clients.push_back(tcpClient(main_));
    while (open(clients[0], file, 0, 1, handle) == 0 && opened < 100)
        ++opened;
    EXPECT_EQ(opened, 32);
    clients.push_back(tcpClient(main_));
    while (open(clients[1], file, 0, 1, handle) == 0 && opened < 100)
        ++opened;
    EXPECT_EQ(opened, 64);
    clients.push_back(tcpClient(main_));
    EXPECT_NE(open(clients[2], file, 0, 1, handle), 0);
    // Another user still opens.
    EXPECT_EQ(open(clients[2], file, 0, 1, handle, "zyrt2"), 0);
    for (CLIENT*& c : clients)
        closeRpc(&c);
    answers(main_);
}

TEST_F(DaemonHold, AccountChecksTellNothingAndHoldOnTheLocalSocket) {
    // A refusal of an unknown name costs at least one hashing, like that of
    // a real account with a wrong password.
    char setting[CRYPT_GENSALT_OUTPUT_SIZE];
    ASSERT_NE(crypt_gensalt_rn(nullptr, 0, nullptr, 0, setting, sizeof setting), nullptr);
    auto seconds = [](auto call) {
        const auto start = std::chrono::steady_clock::now();
        call();
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    };
    double oneHashing = 1e9;
    for (int i = 0; i < 3; ++i) {
        crypt_data data{};
        oneHashing = std::min(oneHashing,
                              seconds([&] { crypt_rn("password", setting, &data, sizeof data); }));
    }
    CLIENT* client = tcpClient(main_);
    ClientCloser closer{client};
    double unknown = 1e9;
    for (int i = 0; i < 3; ++i)
        unknown =
            std::min(unknown, seconds([&] {
                         EXPECT_EQ(getenvRaw(client, "ZYR_MNB_DIR", "zyrnobody", "guess").first, 7);
                     }));
    EXPECT_GE(unknown, 0.3 * oneHashing);

    // Locked and expired accounts are refused without a password too.
    const std::string mnb = "raw ZYR_MNB_DIR";
    EXPECT_EQ(probe("zyrt1", main_, mnb), "0 " + homeOf("zyrt1") + "\n");
    EXPECT_EQ(probe("zyrt3", main_, mnb), "7 \n");
    EXPECT_EQ(probe("zyrt4", main_, mnb), "7 \n");
}

TEST_F(DaemonHold, ClientTextCannotForgeTraceLines) {
    CLIENT* client = tcpClient(main_);
    ClientCloser closer{client};
    const std::string forged = "rpc_getenv() called for FORGED ...";
    const std::string name = "evil\n" + forged;
    const std::string refusal = "Cannot authenticate the caller";
    const int before = countOf(readFile(main_.log), refusal);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(getenvRaw(client, "ZYR_MNB_DIR", name, "wrong").first, 7);
    int handle = -1;
    open(client, dir_ + "/a\n" + forged, 0, 1, handle);
    const std::string log = readFile(main_.log);
    EXPECT_EQ(log.find("\n" + forged), std::string::npos);
    EXPECT_EQ(log.find("evil"), std::string::npos);
    EXPECT_NE(log.find("a\\x0a" + forged), std::string::npos);
    // One refusal line for the five refused requests of this connection.
    EXPECT_EQ(countOf(log, refusal) - before, 1);
}

} // namespace
