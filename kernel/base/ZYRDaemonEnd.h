// Ends a launcher daemon that still runs after a wait: the daemon's end
// ends the wait, and the signal goes to the very process given (its start
// time unchanged), never to one that took its number. Raw system calls
// alone, so that a child forked from a threaded process can run it.
#pragma once

#include <cerrno>
#include <csignal>
#include <cstddef>
#include <ctime>
#include <fcntl.h>
#include <poll.h>
#include <sys/syscall.h>
#include <sys/types.h>
#include <unistd.h>

namespace zyr_daemon_end {

// Field 22 of /proc/<pid>/stat (the start time) into out, counted after the
// command name's closing parenthesis; false when it cannot be read.
inline bool startTime(pid_t pid, char* out, size_t size) {
    char path[48] = "/proc/";
    size_t at = 6;
    char digits[24];
    size_t n = 0;
    for (unsigned long v = static_cast<unsigned long>(pid); n == 0 || v != 0; v /= 10) {
        digits[n++] = static_cast<char>('0' + v % 10);
    }
    while (n > 0) {
        path[at++] = digits[--n];
    }
    for (const char* s = "/stat"; *s != '\0'; ++s) {
        path[at++] = *s;
    }
    path[at] = '\0';
    char text[1024];
    const int fd = open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    const ssize_t got = read(fd, text, sizeof text - 1);
    close(fd);
    if (got <= 0) {
        return false;
    }
    text[got] = '\0';
    const char* p = nullptr;
    for (ssize_t k = got - 1; k >= 0 && p == nullptr; --k) {
        if (text[k] == ')') {
            p = text + k;
        }
    }
    for (int field = 2; field < 22 && p != nullptr; ++field) {
        do {
            ++p;
        } while (*p != '\0' && *p != ' ');
        p = *p == ' ' ? p : nullptr;
    }
    if (p == nullptr) {
        return false;
    }
    size_t k = 0;
    for (++p; *p != '\0' && *p != ' ' && k + 1 < size; ++p) {
        out[k++] = *p;
    }
    out[k] = '\0';
    return k > 0 && (*p == ' ' || *p == '\0' || *p == '\n');
}

inline bool sameText(const char* a, const char* b) {
    while (*a != '\0' && *a == *b) {
        ++a;
        ++b;
    }
    return *a == *b;
}

// Waits up to seconds for the end of daemon, the process started at start
// (as startTime gives it), and sends it SIGTERM if it still runs then.
inline void endAfter(pid_t daemon, const char* start, long seconds) {
    const int fd = static_cast<int>(syscall(SYS_pidfd_open, daemon, 0));
    char now[32];
    if (fd < 0 || !startTime(daemon, now, sizeof now) || !sameText(now, start)) {
        return;
    }
    pollfd ended{fd, POLLIN, 0};
    const long limit = seconds > 2000000 ? 2000000000L : seconds * 1000;
    timespec until{};
    clock_gettime(CLOCK_MONOTONIC, &until);
    until.tv_sec += limit / 1000;
    for (;;) {
        timespec t{};
        clock_gettime(CLOCK_MONOTONIC, &t);
        const long left = (until.tv_sec - t.tv_sec) * 1000 + (until.tv_nsec - t.tv_nsec) / 1000000;
        if (left <= 0) {
            break;
        }
        const int got = poll(&ended, 1, static_cast<int>(left));
        if (got > 0) {
            return;
        }
        if (got == 0) {
            break;
        }
        if (errno != EINTR) {
            return;
        }
    }
    syscall(SYS_pidfd_send_signal, fd, SIGTERM, nullptr, 0);
}

} // namespace zyr_daemon_end
