// SPDX-License-Identifier: MIT
// Preloaded into the program by the end-to-end tests: every open of a path that contains the text in
// ZESTORY_TEST_STALL_PATH first waits ZESTORY_TEST_STALL_MS milliseconds, so that a command working
// on such files runs long enough to be interrupted from outside, as on a slow medium.
#define _GNU_SOURCE
#include <dlfcn.h>
#include <fcntl.h>
#include <stdarg.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

// The marker is looked for anywhere in the path exactly as the caller passed it. An empty marker
// has to be ruled out first, because strstr finds the empty text in every path and would stall all
// opens.
static void StallFor(const char* path) {
    const char* marker = getenv("ZESTORY_TEST_STALL_PATH");
    if (path == NULL || marker == NULL || *marker == '\0' || strstr(path, marker) == NULL) return;
    const char* ms = getenv("ZESTORY_TEST_STALL_MS");
    long wait = ms != NULL ? atol(ms) : 50;
    // The nanosecond field must stay below one second, hence the split: 1500 ms become 1 s and
    // 500000000 ns.
    struct timespec t = {wait / 1000, (wait % 1000) * 1000000L};
    // A signal ends nanosleep early and leaves the remaining time in t, so the loop sleeps on for
    // just that rest.
    while (nanosleep(&t, &t) != 0) {
    }
}

static mode_t ModeOf(int flags, va_list args) {
    // The mode argument exists only when a file may be created. O_TMPFILE includes the bits of
    // O_DIRECTORY, so the whole mask is compared; otherwise a plain directory open would read an
    // argument nobody passed.
    return (flags & O_CREAT) || (flags & O_TMPFILE) == O_TMPFILE ? (mode_t)va_arg(args, int) : 0;
}

// RTLD_NEXT finds the next definition of the name after this library; a direct call would come
// straight back here. The pointer is kept for later calls.
#define STALLING_OPEN(name)                                                   \
    int name(const char* path, int flags, ...) {                              \
        va_list args;                                                         \
        va_start(args, flags);                                                \
        mode_t mode = ModeOf(flags, args);                                    \
        va_end(args);                                                         \
        static int (*real)(const char*, int, ...);                            \
        if (real == NULL) *(void**)&real = dlsym(RTLD_NEXT, #name);               \
        StallFor(path);                                                       \
        return real(path, flags, mode);                                       \
    }

// A relative path is matched without the directory that dir stands for.
#define STALLING_OPENAT(name)                                                 \
    int name(int dir, const char* path, int flags, ...) {                     \
        va_list args;                                                         \
        va_start(args, flags);                                                \
        mode_t mode = ModeOf(flags, args);                                    \
        va_end(args);                                                         \
        static int (*real)(int, const char*, int, ...);                       \
        if (real == NULL) *(void**)&real = dlsym(RTLD_NEXT, #name);               \
        StallFor(path);                                                       \
        return real(dir, path, flags, mode);                                  \
    }

// The 64 variants are symbols of their own, so each needs its own wrapper.
STALLING_OPEN(open)
STALLING_OPEN(open64)
STALLING_OPENAT(openat)
STALLING_OPENAT(openat64)
