// The login workers of the daemon.
#include "server/ZYRLoginWorkers.h"

#include <algorithm>
#include <condition_variable>
#include <csignal>
#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <pthread.h>
#include <sys/eventfd.h>
#include <thread>
#include <unistd.h>

namespace {
// Hashings at once: each takes a core and, for the memory-hard kinds, many
// megabytes.
constexpr unsigned cvMostWorkers = 4;

struct Pool {
    std::mutex lock;
    std::condition_variable work;
    // Peers with checks waiting, in their turn, and their checks.
    std::deque<std::string> turns;
    std::map<std::string, std::deque<std::shared_ptr<ZYRLoginCheck>>> waiting;
    std::vector<std::shared_ptr<ZYRLoginCheck>> done;
    int event = -1;
};

// Never destroyed: the workers live until the process ends.
Pool& pool() {
    static Pool* instance = new Pool;
    return *instance;
}

void work() {
    Pool& p = pool();
    for (;;) {
        std::shared_ptr<ZYRLoginCheck> check;
        {
            std::unique_lock<std::mutex> hold(p.lock);
            p.work.wait(hold, [&] { return !p.turns.empty(); });
            const std::string peer = p.turns.front();
            p.turns.pop_front();
            auto& queue = p.waiting[peer];
            check = std::move(queue.front());
            queue.pop_front();
            if (queue.empty())
                p.waiting.erase(peer);
            else
                p.turns.push_back(peer);
        }
        zyrHashLoginCheck(*check);
        {
            std::lock_guard<std::mutex> hold(p.lock);
            p.done.push_back(std::move(check));
        }
        const std::uint64_t one = 1;
        // A full counter is readable already.
        [[maybe_unused]] const ssize_t written = write(p.event, &one, sizeof one);
    }
}
} // namespace

int ZYRLoginWorkers::start() {
    Pool& p = pool();
    if (p.event >= 0)
        return p.event;
    p.event = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (p.event < 0)
        return -1;
    // The workers take no signal: the child-exit handler and the stop
    // signals stay with the loop.
    sigset_t all, previous;
    sigfillset(&all);
    pthread_sigmask(SIG_SETMASK, &all, &previous);
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    const unsigned workers = std::clamp(cores / 2, 1u, cvMostWorkers);
    unsigned started = 0;
    for (unsigned i = 0; i < workers; ++i) {
        try {
            std::thread(work).detach();
            ++started;
        } catch (...) {
            break;
        }
    }
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    if (started == 0) {
        close(p.event);
        p.event = -1;
    }
    return p.event;
}

void ZYRLoginWorkers::submit(const std::string& peer, std::shared_ptr<ZYRLoginCheck> check) {
    Pool& p = pool();
    {
        std::lock_guard<std::mutex> hold(p.lock);
        auto& queue = p.waiting[peer];
        if (queue.empty())
            p.turns.push_back(peer);
        queue.push_back(std::move(check));
    }
    p.work.notify_one();
}

std::vector<std::shared_ptr<ZYRLoginCheck>> ZYRLoginWorkers::finished() {
    Pool& p = pool();
    std::uint64_t count = 0;
    [[maybe_unused]] const ssize_t got = read(p.event, &count, sizeof count);
    std::lock_guard<std::mutex> hold(p.lock);
    std::vector<std::shared_ptr<ZYRLoginCheck>> ended;
    ended.swap(p.done);
    return ended;
}
