// The RPC client against a stand-in peer that takes every request and
// closes the connection without a reply: which requests are sent again on
// a new client, the results of the remote calls before and after a call,
// and what the cached client is left as.
#include "api/rpc/ZYRCodePage.h"
#include "api/rpc/ZYRRemoteCalls.h"
#include "api/rpc/ZYRRpcClient.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <atomic>
#include <cstdlib>
#include <netinet/in.h>
#include <poll.h>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

// Accepts connections on a loopback address; reads one whole call record
// from each, counts it and closes the connection.
class SilentPeer {
public:
    // The port is left zero, so bind picks a free one and getsockname reads back which; the tests
    // put it into ZYR_SERVER_PORT. The thread starts last because serve() uses fd_ at once.
    explicit SilentPeer(const char* address = "127.0.0.1") {
        fd_ = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in in{};
        in.sin_family = AF_INET;
        inet_aton(address, &in.sin_addr);
        int on = 1;
        setsockopt(fd_, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
        bound_ = bind(fd_, reinterpret_cast<sockaddr*>(&in), sizeof in) == 0 && listen(fd_, 8) == 0;
        socklen_t length = sizeof in;
        getsockname(fd_, reinterpret_cast<sockaddr*>(&in), &length);
        port_ = ntohs(in.sin_port);
        thread_ = std::thread([this] { serve(); });
    }
    // shutdown makes the waiting accept fail, which ends serve(). The descriptor is closed only
    // after the join, so its number cannot be reused while the thread may still pass it to accept.
    // The join also needs the clients' connections closed: serve() may be waiting in a read on one
    // of them.
    ~SilentPeer() {
        shutdown(fd_, SHUT_RDWR);
        thread_.join();
        close(fd_);
    }
    bool bound() const { return bound_; }
    std::string port() const { return std::to_string(port_); }
    int requests() const { return requests_.load(); }

private:
    void serve() {
        for (;;) {
            int connection = accept(fd_, nullptr, nullptr);
            if (connection < 0)
                return;
            unsigned char mark[4];
            if (readAll(connection, mark, 4)) {
                // The four bytes are the record mark of RPC over TCP: the top bit flags the last
                // fragment and the other 31 bits hold the length, high byte first. The bytes 80 00
                // 00 28 announce 40 bytes.
                size_t length =
                    ((mark[0] & 0x7fu) << 24) | (mark[1] << 16) | (mark[2] << 8) | mark[3];
                std::string body(length, '\0');
                // Counts only a record that arrived whole. A connection that was merely opened, as
                // by openCachedClient(), adds nothing.
                if (readAll(connection, body.data(), length))
                    ++requests_;
            }
            close(connection);
        }
    }
    // One read may deliver less than was asked for, so it goes on until the length is reached. End
    // of stream and an error both give false.
    static bool readAll(int fd, void* buffer, size_t length) {
        char* at = static_cast<char*>(buffer);
        while (length > 0) {
            ssize_t n = read(fd, at, length);
            if (n <= 0)
                return false;
            at += n;
            length -= static_cast<size_t>(n);
        }
        return true;
    }

    int fd_ = -1;
    bool bound_ = false;
    unsigned short port_ = 0;
    // Atomic because serve() counts in its own thread while the test reads the number.
    std::atomic<int> requests_{0};
    std::thread thread_;
};

// Answers the platform query with a value the test chooses, in a thread of
// its own, under a program number nobody else uses.
class ScriptedPeer {
public:
    ScriptedPeer() {
        // The process id spreads test processes running side by side over different numbers: id
        // 70000 leaves 4465 (0x1171) and gives 0x5ffe1171.
        program_ = 0x5ffe0000u + static_cast<unsigned>(getpid() % 0xffff);
        fd_ = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in in{};
        in.sin_family = AF_INET;
        in.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(fd_, reinterpret_cast<sockaddr*>(&in), sizeof in);
        listen(fd_, 8);
        socklen_t length = sizeof in;
        getsockname(fd_, reinterpret_cast<sockaddr*>(&in), &length);
        port_ = ntohs(in.sin_port);
        transport_ = svctcp_create(fd_, 0, 0);
        // Protocol 0 keeps svc_register from making a port-mapper entry, so a client finds this
        // peer only through ZYR_SERVER_PORT. The 6 is the version that the stubs carry in their
        // names.
        ok_ = transport_ != nullptr && svc_register(transport_, program_, 6, dispatch, 0);
        thread_ = std::thread([this] { serve(); });
    }
    ~ScriptedPeer() {
        // The thread sees the flag after its current poll, at most about 50 ms later. The
        // transport is destroyed only after the join, because serve() works on it through the RPC
        // library until then.
        stop_ = true;
        thread_.join();
        if (transport_ != nullptr)
            svc_destroy(transport_);
    }
    bool ok() const { return ok_; }
    std::string port() const { return std::to_string(port_); }
    std::string program() const { return std::to_string(program_); }
    // Static because svc_register takes a plain function: dispatch() has no object to read the
    // value from.
    static std::atomic<int> platform;

private:
    static void dispatch(svc_req* request, SVCXPRT* transport) {
        if (request->rq_proc != ZYR_RPC_GETPLATFORM) {
            svcerr_noproc(transport);
            return;
        }
        // The record starts zeroed so that decoding allocates its buffers itself; svc_freeargs
        // releases them after the reply. The user is decoded but not checked.
        zyr_user user{};
        svc_getargs(transport, reinterpret_cast<xdrproc_t>(xdr_zyr_user),
                    reinterpret_cast<char*>(&user));
        zyr_rc_int reply{platform.load(), 0};
        svc_sendreply(transport, reinterpret_cast<xdrproc_t>(xdr_zyr_rc_int),
                      reinterpret_cast<char*>(&reply));
        svc_freeargs(transport, reinterpret_cast<xdrproc_t>(xdr_zyr_user),
                     reinterpret_cast<char*>(&user));
    }
    void serve() {
        while (!stop_) {
            // Works on a fresh copy in each round, since handling a request can accept or drop a
            // connection and so change the library's own array during the loop. Free slots hold a
            // negative descriptor, which poll ignores.
            std::vector<pollfd> fds(svc_pollfd, svc_pollfd + svc_max_pollfd);
            if (poll(fds.data(), fds.size(), 50) <= 0)
                continue;
            for (const pollfd& p : fds)
                if (p.fd >= 0 && p.revents != 0)
                    svc_getreq_common(p.fd);
        }
    }

    unsigned long program_ = 0;
    int fd_ = -1;
    unsigned short port_ = 0;
    SVCXPRT* transport_ = nullptr;
    bool ok_ = false;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};
std::atomic<int> ScriptedPeer::platform{6};

TEST(RpcPlatform, OnlyPlatformNumbersOneToNineAreTaken) {
    std::string failed;
    ASSERT_EQ(setConverter(failed), 0);
    ScriptedPeer peer;
    ASSERT_TRUE(peer.ok());
    setenv("ZYR_SERVER_PORT", peer.port().c_str(), 1);
    setenv("ZYR_SERVER_PROGRAM", peer.program().c_str(), 1);
    struct Case {
        int reply;
        // A reply of 0 or 10 must end in 203 (ZYR_RPC_BAD_REPLY) and leave the caller's 6 in
        // place; 8 and 1 must come through with rc 0.
        int rc;
        int platform;
    } cases[] = {{0, 203, 6}, {10, 203, 6}, {8, 0, 8}, {1, 0, 1}};
    for (const Case& c : cases) {
        ScriptedPeer::platform = c.reply;
        int platform = 6;
        char* errorText = nullptr;
        EXPECT_EQ(getPlatform(&platform, "127.0.0.1", &errorText, "zyrt1", "pw"), c.rc) << c.reply;
        EXPECT_EQ(platform, c.platform) << c.reply;
    }
    // Closes the client before the peer goes away, so that no later test finds a cached client
    // connected to it.
    closeConnection();
    unsetenv("ZYR_SERVER_PORT");
    unsetenv("ZYR_SERVER_PROGRAM");
}

class RpcClient : public ::testing::Test {
protected:
    void SetUp() override {
        std::string failed;
        ASSERT_EQ(setConverter(failed), 0);
        ASSERT_TRUE(peer_.bound());
        setenv("ZYR_SERVER_PORT", peer_.port().c_str(), 1);
        unsetenv("ZYR_CS_TIMEOUT");
        // The cached client belongs to the process and may be left over from another test. Each
        // test gets a fixture, and so a peer and port, of its own, and must start without a client
        // to an earlier one.
        closeConnection();
    }
    void TearDown() override {
        // Must happen here: the peer's thread may be waiting in a read on this connection, and the
        // destructor of peer_, which runs after TearDown, joins that thread.
        closeConnection();
        unsetenv("ZYR_SERVER_PORT");
        unsetenv("ZYR_CS_TIMEOUT");
    }
    // A cached client that is connected and idle, as after an earlier call.
    void openCachedClient() {
        char* errorText = nullptr;
        // With cl set beforehand, zyrRpcCall starts with reopened false, so the branch that sends
        // a request again can be reached. The assertion below leaves only this helper, not the
        // calling test.
        openRpc(&cl, 1, "127.0.0.1", "zyrt1", &errorText);
        ASSERT_NE(cl, nullptr) << (errorText ? errorText : "");
    }

    SilentPeer peer_;
};

TEST_F(RpcClient, EmptyHostAndEmptyNamesAreRefusedBeforeAnyCall) {
    std::set<std::string> files, dirs;
    std::string value;
    int n = 0;
    char* e = nullptr;
    // The calls run while the array is being filled, in the order of its rows; the loop below only
    // compares. No request at the peer and a null cl show that the arguments were refused before a
    // client was even opened.
    struct Case {
        const char* what;
        int rc;
        int expected;
    } cases[] = {
        {"listDir host", listDir("d", "", files, dirs, &e, "u", "p"), 211},
        {"listDir name", listDir("", "h", files, dirs, &e, "u", "p"), 243},
        {"getFilePartitions", getFilePartitions(&n, "", "h", &e, "u", "p"), 213},
        {"getPlatform host", getPlatform(&n, "", &e, "u", "p"), 211},
        {"deleteRemoteFiles", deleteRemoteFiles("", "h", &e, "u", "p"), 213},
        {"deleteRemoteFile", deleteRemoteFile("", "h", &e, "u", "p"), 213},
        {"checkRemoteFile", checkRemoteFile("", "h", &n, &e, "u", "p"), 213},
        {"makeDir", makeDir("", "h", &e, "u", "p"), 243},
        {"checkDir", checkDir("", "h", &n, &e, "u", "p"), 243},
        {"getRemoteEnv host", getRemoteEnv(value, "ZYR_MNB_DIR", "", &e, "u", "p"), 211},
        {"getRemoteEnv name", getRemoteEnv(value, "", "h", &e, "u", "p"), 244},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.rc, c.expected) << c.what;
    EXPECT_EQ(peer_.requests(), 0);
    EXPECT_EQ(cl, nullptr);
}

TEST_F(RpcClient, RequestsThatChangeStateAreNotSentTwice) {
    openCachedClient();
    char* errorText = nullptr;
    // The peer has read the whole request, so a daemon could already have carried it out. The call
    // must therefore end in 204 after one request instead of trying a new client.
    EXPECT_EQ(deleteRemoteFile("/tmp/x", "127.0.0.1", &errorText, "zyrt1", "pw"), 204);
    ASSERT_NE(errorText, nullptr);
    EXPECT_NE(std::string(errorText).find("RPC"), std::string::npos) << errorText;
    EXPECT_EQ(peer_.requests(), 1);
    EXPECT_EQ(cl, nullptr);
}

TEST_F(RpcClient, HarmlessRequestsAreSentOnceMoreThenFail) {
    for (int round = 0; round < 2; ++round) {
        openCachedClient();
        // The peer's counter runs on through both rounds, so each round compares with its own
        // start: 0 to 2, then 2 to 4. The first request goes out on the cached client, the second
        // on the one zyrRpcCall reopens, and its failure is final.
        const int before = peer_.requests();
        char* errorText = nullptr;
        std::string value;
        int rc = round == 0
                     ? getRemoteEnv(value, "ZYR_MNB_DIR", "127.0.0.1", &errorText, "zyrt1", "pw")
                     : makeDir("/tmp/d", "127.0.0.1", &errorText, "zyrt1", "pw");
        EXPECT_EQ(rc, 204);
        EXPECT_NE(errorText, nullptr);
        EXPECT_EQ(peer_.requests() - before, 2) << "round " << round;
        EXPECT_EQ(cl, nullptr);
    }
}

TEST_F(RpcClient, WithoutACachedClientTheOpenIsTheOnlyRetry) {
    char* errorText = nullptr;
    std::string value;
    // The same call is sent twice when a cached client exists. Here zyrRpcCall opens the client
    // itself and sets reopened, which rules out the repeat, so the peer sees one request.
    EXPECT_EQ(getRemoteEnv(value, "ZYR_MNB_DIR", "127.0.0.1", &errorText, "zyrt1", "pw"), 204);
    EXPECT_EQ(peer_.requests(), 1);
    EXPECT_EQ(cl, nullptr);
}

// The arguments cannot be encoded, so the call is tried once more on a new
// client and then given up.
TEST_F(RpcClient, PasswordTooLongForItsFieldEndsTheCall) {
    openCachedClient();
    char* errorText = nullptr;
    // Seventeen characters and the terminator make 36 bytes in the network code page, too many for
    // the field. This procedure is not repeated once the peer has its request, so the second try
    // rests on zyrRpcCallNotSent alone.
    EXPECT_EQ(deleteRemoteFile("/tmp/x", "127.0.0.1", &errorText, "zyrt1", std::string(17, 'p')),
              204);
    ASSERT_NE(errorText, nullptr);
    EXPECT_NE(std::string(errorText).find("encode"), std::string::npos) << errorText;
    EXPECT_EQ(cl, nullptr);
}

TEST_F(RpcClient, NoListenerGivesNoClientWithTheCreationError) {
    int platform = 6;
    {
        // The peer lives only for this block. It yields a port number that was free a moment ago
        // and on which nobody listens afterwards, so connecting is refused.
        SilentPeer gone;
        setenv("ZYR_SERVER_PORT", gone.port().c_str(), 1);
    }
    char* errorText = nullptr;
    EXPECT_EQ(getPlatform(&platform, "127.0.0.1", &errorText, "zyrt1", "pw"), 201);
    ASSERT_NE(errorText, nullptr);
    EXPECT_NE(std::string(errorText).find("127.0.0.1"), std::string::npos) << errorText;
    EXPECT_EQ(platform, 6);
    EXPECT_EQ(cl, nullptr);
}

TEST_F(RpcClient, DottedAddressWithoutANameStillYieldsAClient) {
    SilentPeer other("127.0.0.2");
    ASSERT_TRUE(other.bound());
    setenv("ZYR_SERVER_PORT", other.port().c_str(), 1);
    CLIENT* client = nullptr;
    char* errorText = nullptr;
    openRpc(&client, 0, "127.0.0.2", nullptr, &errorText);
    EXPECT_NE(client, nullptr) << (errorText ? errorText : "");
    // This client is not the cached one, so TearDown would not close it. It has to be closed
    // before the local peer is destroyed, whose destructor waits for the thread reading this
    // connection.
    closeRpc(&client);
    EXPECT_EQ(client, nullptr);
}

TEST_F(RpcClient, TimeoutComesFromTheEnvironmentAtCreation) {
    // Has to be set before the client is created. The later setTimeoutInt shows that the value of
    // an existing client can still be replaced.
    setenv("ZYR_CS_TIMEOUT", "3", 1);
    openCachedClient();
    EXPECT_EQ(getTimeout(cl), 3);
    setTimeoutInt(cl, 180);
    EXPECT_EQ(getTimeout(cl), 180);
}

TEST_F(RpcClient, DebugLineNamesHostUserAndCredentialsButNoPassword) {
    setenv("ZYR_DEBUG", "1", 1);
    testing::internal::CaptureStdout();
    char* errorText = nullptr;
    // The result does not matter: the peer never replies, so the call fails. What counts is that
    // no client is cached and the call has to open one, which prints the line.
    deleteRemoteFile("/tmp/x", "127.0.0.1", &errorText, "zyrt1", "s3cret-pw");
    const std::string out = testing::internal::GetCapturedStdout();
    unsetenv("ZYR_DEBUG");
    EXPECT_NE(out.find("openRpc: host=127.0.0.1, user=zyrt1, creds=1\n"), std::string::npos) << out;
    // Searches for the start of the password only, so that a shortened copy in the output would be
    // found too.
    EXPECT_EQ(out.find("s3cret"), std::string::npos);
}

TEST(RpcProgram, NumberComesFromTheEnvironmentOrIsTheSystemsOwn) {
    unsetenv("ZYR_SERVER_PROGRAM");
    EXPECT_EQ(zyrRpcProgram(), 300361u);
    setenv("ZYR_SERVER_PROGRAM", "0x40001234", 1);
    EXPECT_EQ(zyrRpcProgram(), 0x40001234u);
    // Text that is no number falls back to the default, just as an unset variable does.
    setenv("ZYR_SERVER_PROGRAM", "junk", 1);
    EXPECT_EQ(zyrRpcProgram(), 300361u);
    unsetenv("ZYR_SERVER_PROGRAM");
}

} // namespace
