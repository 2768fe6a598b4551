/* Preloaded into a program to make its folders behave as those without
   unnamed temporary files (many FUSE mounts, as USB sticks and network
   folders often are): every open with O_TMPFILE fails with EOPNOTSUPP, so
   writers fall back on named temporary files. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <stdarg.h>

#ifndef O_TMPFILE
/* Holds the bit of O_DIRECTORY besides its own, so a test for it has to compare the whole value,
   as refused() does. */
#define O_TMPFILE (020000000 | O_DIRECTORY)
#endif

/* Sets errno as a failing system call would, so the caller has only to return -1. */
static int refused(int flags)
{
    /* Every bit has to match. With a plain flags & O_TMPFILE, an ordinary open of a folder with
       O_DIRECTORY would be refused too, and the program could no longer list folders. */
    if ((flags & O_TMPFILE) == O_TMPFILE) {
        errno = EOPNOTSUPP;
        return 1;
    }
    return 0;
}

/* Defines a replacement for the function called name. The refusal depends on the flags alone and
   comes first, so a refused open never reaches the real function. RTLD_NEXT finds the definition
   that comes after this library; a lookup from the start could find the replacement again and
   recurse. Each expansion keeps its own next, looked up at its first forwarded call. */
#define FORWARD_OPEN(name)                                                            \
    int name(const char *path, int flags, ...)                                        \
    {                                                                                 \
        static int (*next)(const char *, int, ...);                                   \
        va_list args;                                                                 \
        mode_t mode = 0;                                                              \
        va_start(args, flags);                                                        \
        if (flags & (O_CREAT | O_TMPFILE))                                            \
            mode = va_arg(args, mode_t);                                              \
        va_end(args);                                                                 \
        if (refused(flags))                                                           \
            return -1;                                                                \
        if (!next)                                                                    \
            next = (int (*)(const char *, int, ...))dlsym(RTLD_NEXT, #name);          \
        return next(path, flags, mode);                                               \
    }

/* The same for the functions that take a folder descriptor: dir goes through unchanged, so the
   real function resolves relative paths. */
#define FORWARD_OPENAT(name)                                                          \
    int name(int dir, const char *path, int flags, ...)                               \
    {                                                                                 \
        static int (*next)(int, const char *, int, ...);                              \
        va_list args;                                                                 \
        mode_t mode = 0;                                                              \
        va_start(args, flags);                                                        \
        if (flags & (O_CREAT | O_TMPFILE))                                            \
            mode = va_arg(args, mode_t);                                              \
        va_end(args);                                                                 \
        if (refused(flags))                                                           \
            return -1;                                                                \
        if (!next)                                                                    \
            next = (int (*)(int, const char *, int, ...))dlsym(RTLD_NEXT, #name);     \
        return next(dir, path, flags, mode);                                          \
    }

/* The 64 names are needed as well: programs built for large file offsets call those instead of the
   plain ones. */
FORWARD_OPEN(open)
FORWARD_OPEN(open64)
FORWARD_OPENAT(openat)
FORWARD_OPENAT(openat64)
