// Clients that flood a test daemon from loopback addresses, for the tests
// of the daemon under floods.
#ifndef ZYR_TESTS_RPC_FLOODCLIENTS_H
#define ZYR_TESTS_RPC_FLOODCLIENTS_H

#include "tests/rpc/RpcServerTest.h"

#include <atomic>
#include <condition_variable>
#include <future>
#include <mutex>
#include <poll.h>
#include <sys/eventfd.h>

namespace {

// A TCP connection to the daemon's port on 127.0.0.1 from the loopback
// address source (network order); -1 when it fails.
inline int connectToFrom(int port, uint32_t source) {
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return -1;
    sockaddr_in from{};
    from.sin_family = AF_INET;
    from.sin_addr.s_addr = source;
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    to.sin_port = htons(static_cast<unsigned short>(port));
    if (bind(fd, reinterpret_cast<sockaddr*>(&from), sizeof from) != 0 ||
        connect(fd, reinterpret_cast<sockaddr*>(&to), sizeof to) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

// The loopback address 127.0.0.n in network order.
inline uint32_t loopback(int n) {
    return htonl(INADDR_LOOPBACK - 1 + static_cast<uint32_t>(n));
}

// Connections from the given loopback addresses, so many from each, opened
// again as soon as the daemon closes one, until the flood is stopped.
class Flood {
public:
    Flood(const Instance& instance, int addresses, int each) : port_(instance.port) {
        stop_ = eventfd(0, EFD_CLOEXEC);
        for (int a = 1; a <= addresses; ++a)
            for (int i = 0; i < each; ++i)
                sources_.push_back(loopback(a));
        std::promise<bool> opened;
        ready_ = opened.get_future();
        thread_ = std::thread([this, promise = std::move(opened)]() mutable { run(promise); });
    }
    Flood(const Flood&) = delete;
    Flood& operator=(const Flood&) = delete;
    ~Flood() {
        const std::uint64_t one = 1;
        [[maybe_unused]] const ssize_t n = ::write(stop_, &one, sizeof one);
        thread_.join();
        close(stop_);
    }
    // True once every connection is open.
    bool opened() { return ready_.get(); }
    long reopened() const { return reopened_.load(); }

private:
    int connectFrom(uint32_t source) const { return connectToFrom(port_, source); }

    void run(std::promise<bool>& opened) {
        std::vector<pollfd> fds;
        bool all = true;
        for (const uint32_t source : sources_) {
            const int fd = connectFrom(source);
            all = all && fd >= 0;
            fds.push_back(pollfd{fd, POLLIN, 0});
        }
        opened.set_value(all);
        fds.push_back(pollfd{stop_, POLLIN, 0});
        for (;;) {
            if (poll(fds.data(), fds.size(), -1) < 0 && errno != EINTR)
                break;
            if (fds.back().revents != 0)
                break;
            for (size_t i = 0; i + 1 < fds.size(); ++i) {
                if (fds[i].revents == 0)
                    continue;
                close(fds[i].fd);
                fds[i].fd = connectFrom(sources_[i]);
                ++reopened_;
            }
        }
        for (size_t i = 0; i + 1 < fds.size(); ++i)
            if (fds[i].fd >= 0)
                close(fds[i].fd);
    }

    int port_;
    int stop_ = -1;
    std::vector<uint32_t> sources_;
    std::future<bool> ready_;
    std::atomic<long> reopened_{0};
    std::thread thread_;
};

// Connections that each send a login with a wrong password as their first
// call and open again as soon as it is answered or the connection closes,
// one thread a connection, until the flood is stopped (a call in flight
// then ends within its time-out).
class PasswordFlood {
public:
    // argument: a getenv whose user record holds the wrong password,
    // converted before (the converters are the process's).
    PasswordFlood(const Instance& instance, const zyr_envvar_name& argument,
                  const std::vector<uint32_t>& sources)
        : port_(instance.port), program_(std::strtoul(instance.program.c_str(), nullptr, 10)) {
        for (const uint32_t source : sources)
            threads_.emplace_back([this, source, mine = argument]() mutable { run(source, mine); });
    }
    PasswordFlood(const PasswordFlood&) = delete;
    PasswordFlood& operator=(const PasswordFlood&) = delete;
    ~PasswordFlood() {
        stop_ = true;
        for (std::thread& thread : threads_)
            thread.join();
    }
    long refused() const { return refused_.load(); }
    long reopened() const { return reopened_.load(); }
    // Waits until n logins have been refused, at most the bound; false when
    // they were not.
    bool waitRefused(long n, std::chrono::seconds bound) {
        std::unique_lock<std::mutex> hold(lock_);
        return counted_.wait_for(hold, bound, [&] { return refused_.load() >= n; });
    }

private:
    void run(uint32_t source, zyr_envvar_name& argument) {
        sockaddr_in to{};
        to.sin_family = AF_INET;
        to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        to.sin_port = htons(static_cast<unsigned short>(port_));
        while (!stop_) {
            int fd = connectToFrom(port_, source);
            if (fd < 0) {
                std::this_thread::yield();
                continue;
            }
            CLIENT* client = clnttcp_create(&to, program_, 6, &fd, 0, 0);
            if (client == nullptr) {
                close(fd);
                continue;
            }
            clnt_control(client, CLSET_FD_CLOSE, nullptr);
            timeval wait{60, 0};
            clnt_control(client, CLSET_TIMEOUT, reinterpret_cast<char*>(&wait));
            // The generated stub's reply is static: each thread has its own.
            zyr_envvar_contents reply{};
            if (clnt_call(client, ZYR_RPC_GETENV, reinterpret_cast<xdrproc_t>(xdr_zyr_envvar_name),
                          reinterpret_cast<char*>(&argument),
                          reinterpret_cast<xdrproc_t>(xdr_zyr_envvar_contents),
                          reinterpret_cast<char*>(&reply), wait) == RPC_SUCCESS) {
                if (reply.rc == 7) {
                    std::lock_guard<std::mutex> hold(lock_);
                    ++refused_;
                    counted_.notify_all();
                }
                clnt_freeres(client, reinterpret_cast<xdrproc_t>(xdr_zyr_envvar_contents),
                             reinterpret_cast<char*>(&reply));
            }
            clnt_destroy(client);
            ++reopened_;
        }
    }

    int port_;
    unsigned long program_;
    std::atomic<bool> stop_{false};
    std::atomic<long> refused_{0};
    std::atomic<long> reopened_{0};
    std::mutex lock_;
    std::condition_variable counted_;
    std::vector<std::thread> threads_;
};

// A fixture that starts instances of its own and stops them at its end.
class FloodServer : public RpcServer {
protected:
    void TearDown() override {
        stopStarted();
        RpcServer::TearDown();
    }

    void stopStarted() {
        for (const std::string& name : started_)
            stopInstance(name);
        started_.clear();
    }

    // The build without trace lines: a flood would fill the log.
    Instance start(const std::string& name, const std::string& settings = "") {
        Instance instance;
        EXPECT_TRUE(startInstance(name, "--nt " + settings, instance));
        started_.push_back(name);
        return instance;
    }

    int servedOnce(const Instance& instance, const std::string& user) {
        CLIENT* client = tcpClient(instance);
        if (client == nullptr)
            return -100;
        ClientCloser closer{client};
        return getenvRaw(client, "ZYR_BIN_DIR", user, pw(user)).first;
    }

    // As servedOnce, from the loopback address source (network order).
    int servedFrom(const Instance& instance, const std::string& user, uint32_t source) {
        int fd = connectToFrom(instance.port, source);
        if (fd < 0)
            return -101;
        sockaddr_in to{};
        to.sin_family = AF_INET;
        to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        to.sin_port = htons(static_cast<unsigned short>(instance.port));
        CLIENT* client =
            clnttcp_create(&to, std::strtoul(instance.program.c_str(), nullptr, 10), 6, &fd, 0, 0);
        if (client == nullptr) {
            close(fd);
            return -100;
        }
        clnt_control(client, CLSET_FD_CLOSE, nullptr);
        ClientCloser closer{client};
        return getenvRaw(client, "ZYR_BIN_DIR", user, pw(user)).first;
    }

    std::vector<std::string> started_;
};

// A flood fixture with a directory of root's own under /tmp, for the
// directories of the daemon's environment (the test directory is a test
// user's).
class RootDirectoryServer : public FloodServer {
protected:
    void SetUp() override {
        FloodServer::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        char pattern[] = "/tmp/zyrrootdir_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        root_ = pattern;
        chmod(root_.c_str(), 0755);
    }

    void TearDown() override {
        stopStarted();
        if (!root_.empty()) {
            std::error_code ignored;
            fs::remove_all(root_, ignored);
        }
        FloodServer::TearDown();
    }

    // A directory under root_ with the mode and owner (empty: root).
    std::string directory(const std::string& name, mode_t mode, const std::string& owner = "") {
        const std::string path = root_ + "/" + name;
        fs::create_directories(path);
        chmod(path.c_str(), mode);
        if (!owner.empty())
            chown(path.c_str(), uidOf(owner), uidOf(owner));
        return path;
    }

    std::string root_;
};

} // namespace

#endif
