/* A watcher of large allocations, loaded into a program with LD_PRELOAD:
 * every request above ZYR_ALLOC_WATCH_MB mebibytes (default 256) is noted in
 * the file ZYR_ALLOC_WATCH_LOG (appended, one line a request, with the pid)
 * and refused (a null pointer), so that a damaged count shows up as the
 * request it makes instead of the memory it eats. The requests go through
 * glibc's own allocator otherwise. */
#define _GNU_SOURCE
#include <errno.h>
#include <fcntl.h>
#include <stddef.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

extern void* __libc_malloc(size_t size);
extern void* __libc_calloc(size_t n, size_t size);
extern void* __libc_realloc(void* p, size_t size);
extern void* __libc_memalign(size_t alignment, size_t size);

static size_t limit_bytes(void) {
    static size_t limit = 0;
    if (limit == 0) {
        const char* mb = getenv("ZYR_ALLOC_WATCH_MB");
        size_t n = mb != NULL ? (size_t)strtoul(mb, NULL, 10) : 0;
        limit = (n > 0 ? n : 256) << 20;
    }
    return limit;
}

/* 1 when the request is too large (and noted); only write(2) and a stack
 * buffer here, since the allocator may be the caller. */
static int refused(size_t size) {
    if (size <= limit_bytes()) {
        return 0;
    }
    const char* log = getenv("ZYR_ALLOC_WATCH_LOG");
    int fd = log != NULL ? open(log, O_WRONLY | O_APPEND | O_CREAT, 0600) : 2;
    if (fd >= 0) {
        char line[96];
        int n = snprintf(line, sizeof line, "pid %ld asked for %zu bytes\n", (long)getpid(), size);
        if (n > 0) {
            ssize_t w = write(fd, line, (size_t)n);
            (void)w;
        }
        if (fd != 2) {
            close(fd);
        }
    }
    errno = ENOMEM;
    return 1;
}

void* malloc(size_t size) {
    return refused(size) ? NULL : __libc_malloc(size);
}

void* calloc(size_t n, size_t size) {
    if (size != 0 && n > (size_t)-1 / size) {
        errno = ENOMEM;
        return NULL;
    }
    return refused(n * size) ? NULL : __libc_calloc(n, size);
}

void* realloc(void* p, size_t size) {
    return refused(size) ? NULL : __libc_realloc(p, size);
}

void* memalign(size_t alignment, size_t size) {
    return refused(size) ? NULL : __libc_memalign(alignment, size);
}

void* aligned_alloc(size_t alignment, size_t size) {
    return refused(size) ? NULL : __libc_memalign(alignment, size);
}

int posix_memalign(void** out, size_t alignment, size_t size) {
    if (refused(size)) {
        return ENOMEM;
    }
    void* p = __libc_memalign(alignment, size);
    if (p == NULL) {
        return ENOMEM;
    }
    *out = p;
    return 0;
}
