// The daemon under floods from loopback: connections that reopen as soon as
// the daemon closes them keep no user out, neither from the attacker's own
// address nor on the local socket; wrong passwords sent back to back hold
// up no other caller; and a second daemon of the program number refuses to
// start while the first one's table is full or the first one answers
// nothing at all.
#include "tests/rpc/FloodClients.h"
#include "tests/rpc/RpcServerTest.h"

#include <atomic>
#include <future>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/un.h>

namespace {

// A client of the instance's local socket with this process's credential.
CLIENT* localClient(const Instance& instance) {
    sockaddr_un address{};
    address.sun_family = AF_LOCAL;
    std::snprintf(address.sun_path, sizeof address.sun_path, "%s", instance.socket.c_str());
    int socket = RPC_ANYSOCK;
    CLIENT* client = clntunix_create(&address, std::strtoul(instance.program.c_str(), nullptr, 10),
                                     6, &socket, 0, 0);
    if (client == nullptr)
        return nullptr;
    // The library leaves a socket it made itself open unless told.
    clnt_control(client, CLSET_FD_CLOSE, nullptr);
    auth_destroy(client->cl_auth);
    client->cl_auth = authunix_create_default();
    return client;
}

using DaemonFlood = FloodServer;

TEST_F(DaemonFlood, ReopenedConnectionsKeepNoUserOut) {
    const Instance flood = start("flood");
    {
        // From the victim's own address, one share's worth.
        Flood attack(flood, 1, 16);
        ASSERT_TRUE(attack.opened());
        int served = 0;
        for (int i = 0; i < 20; ++i)
            served += servedOnce(flood, "zyrt1") == 0;
        EXPECT_GE(served, 19);
        // The victims' connections took places the flood then wanted back.
        EXPECT_GT(attack.reopened(), 0);
    }
    {
        // The whole TCP table, from sixteen addresses.
        Flood attack(flood, 16, 16);
        ASSERT_TRUE(attack.opened());
        int served = 0;
        for (int i = 0; i < 20; ++i)
            served += probe("zyrt1", flood, "raw ZYR_MNB_DIR") == "0 " + homeOf("zyrt1") + "\n";
        EXPECT_GE(served, 19);
        served = 0;
        for (int i = 0; i < 20; ++i)
            served += servedOnce(flood, "zyrt2") == 0;
        EXPECT_GE(served, 19);
    }
}

// The reply code of a getenv whose argument was converted before; -100
// when no reply came.
int getenvCode(CLIENT* client, zyr_envvar_name& argument) {
    zyr_envvar_contents* reply = zyr_rpc_getenv_6(&argument, client);
    if (reply == nullptr)
        return -100;
    const int rc = reply->rc;
    clnt_freeres(client, reinterpret_cast<xdrproc_t>(xdr_zyr_envvar_contents),
                 reinterpret_cast<char*>(reply));
    return rc;
}

TEST_F(DaemonFlood, WrongPasswordsHoldUpNoOtherCaller) {
    // The local caller is this process, root.
    const Instance flood = start("storm", "ZYR_SERVER_ALLOW_ROOT=1");
    // Every argument is converted here, before the threads run: the
    // client's converters are the process's.
    Wire wire;
    const auto argument = [&](const std::string& user, const std::string& password) {
        zyr_envvar_name made{};
        made.name.name_val = wire.text("ZYR_BIN_DIR", made.name.name_len);
        wire.user(made.user, user, password);
        return made;
    };
    zyr_envvar_name wrong = argument("zyrt2", "not-the-password");
    zyr_envvar_name pendingWrong = argument("zyrt1", "not-the-password");
    zyr_envvar_name local = argument("", "");
    std::atomic<bool> stop{false};
    std::atomic<long> refused{0};
    std::vector<std::thread> attackers;
    for (int a = 0; a < 8; ++a) {
        attackers.emplace_back([&, mine = wrong]() mutable {
            CLIENT* client = tcpClient(flood);
            if (client == nullptr)
                return;
            ClientCloser closer{client};
            while (!stop && getenvCode(client, mine) == 7)
                ++refused;
        });
    }
    int first = 0;
    for (int i = 0; i < 20; ++i) {
        // A refusal on its way: sent, its answer not waited for.
        CLIENT* pending = tcpClient(flood);
        ASSERT_NE(pending, nullptr);
        ClientCloser closePending{pending};
        zyr_envvar_contents reply{};
        const timeval now{0, 0};
        ASSERT_EQ(clnt_call(pending, ZYR_RPC_GETENV,
                            reinterpret_cast<xdrproc_t>(xdr_zyr_envvar_name),
                            reinterpret_cast<char*>(&pendingWrong),
                            reinterpret_cast<xdrproc_t>(xdr_zyr_envvar_contents),
                            reinterpret_cast<char*>(&reply), now),
                  RPC_TIMEDOUT);
        // Another user, on a connection opened after it.
        CLIENT* other = localClient(flood);
        ASSERT_NE(other, nullptr);
        ClientCloser closeOther{other};
        EXPECT_EQ(getenvCode(other, local), 0) << clnt_sperror(other, "local");
        pollfd answer{-1, POLLIN, 0};
        clnt_control(pending, CLGET_FD, reinterpret_cast<char*>(&answer.fd));
        first += poll(&answer, 1, 0) == 0;
        // The refusal does come, within the client's time.
        EXPECT_EQ(poll(&answer, 1, 25000), 1);
    }
    stop = true;
    for (std::thread& attacker : attackers)
        attacker.join();
    EXPECT_GE(first, 19);
    EXPECT_GT(refused.load(), 0);
}

TEST_F(DaemonFlood, ASecondDaemonRefusesWhileTheFirstsTableIsFull) {
    const Instance full = start("full");
    const std::string daemon = buildDir() + "/bin/zyrsrvdnt";
    const auto second = [&](int& status) {
        return shell("timeout 30 env -i PATH=/usr/bin:/bin ZYR_SERVER_PROGRAM=" + full.program +
                         " ZYR_SERVER_SOCKET=" + quoted(full.dir + "/second.sock") +
                         " ZYR_BIN_DIR=" + full.bin + " " + daemon + " 2>&1",
                     &status);
    };
    Flood attack(full, 16, 16);
    ASSERT_TRUE(attack.opened());
    int status = 0;
    std::string out = second(status);
    EXPECT_EQ(status, 1) << out;
    EXPECT_NE(out.find(": 260 The RPC program number " + full.program), std::string::npos) << out;
    // Alive but answering nothing.
    ASSERT_EQ(kill(full.pid, SIGSTOP), 0);
    out = second(status);
    kill(full.pid, SIGCONT);
    EXPECT_EQ(status, 1) << out;
    EXPECT_NE(out.find(": 260 The RPC program number " + full.program), std::string::npos) << out;
    EXPECT_FALSE(fs::exists(full.dir + "/second.sock"));
    EXPECT_EQ(probe("zyrt1", full, "raw ZYR_MNB_DIR"), "0 " + homeOf("zyrt1") + "\n");
}

} // namespace
