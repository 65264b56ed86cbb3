// Preloaded (LD_PRELOAD) into a process under test: a folder whose path holds
// "stalled-folder" never answers, as on a dead network mount. Every call that looks up
// a path there never returns: opening the folder to list it, opening or making a file
// in it, asking for its status, following its links. Qt lists folders with opendir,
// asks for a file's status with statx, stat and lstat and finds a canonical path with
// realpath. A load opens and stats the file by its path; a save opens its folder with
// openat2 where no link is on the way, else each folder on the way with openat (the
// folder's own name then stands alone), looks with fstatat, faccessat and readlinkat
// and puts the file in place with linkat, renameat and unlinkat, as strace shows. glibc
// makes its own calls between these directly, so only what the program and Qt call can
// be held up, which is where a dead mount holds them up too.
//
// A path holding "slow-folder" answers late instead: the first such call of the
// process waits 2.5 s, as a mount that wakes up after a while, and every later one
// passes at once. The process can ask how many calls are stuck or were held so far.

#include <dirent.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <ctime>

namespace {

std::atomic<int> stalled{0};
std::atomic<bool> slow_waited{false};

// Holds the calling thread up when path names something in a folder that does not
// answer: for ever, or once for a while.
void hold_up(const char *path)
{
    if (!path)
        return;
    if (std::strstr(path, "stalled-folder")) {
        ++stalled;
        for (;;)
            pause();
    }
    if (std::strstr(path, "slow-folder") && !slow_waited.exchange(true)) {
        ++stalled;
        timespec left{2, 500'000'000};
        while (nanosleep(&left, &left) != 0) {
        }
    }
}

template <typename Function> Function next_of(const char *name)
{
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

// The mode an open passes only when it makes a file.
bool takes_mode(int flags)
{
    return (flags & O_CREAT) != 0 || (flags & O_TMPFILE) == O_TMPFILE;
}

} // namespace

#define QUILLRANK_HOLD_UP(name, result, params, path, args)                                        \
    __attribute__((visibility("default"))) result name params                                      \
    {                                                                                              \
        hold_up(path);                                                                             \
        using type = result(*) params;                                                             \
        static const auto next = next_of<type>(#name);                                             \
        return next args;                                                                          \
    }

#define QUILLRANK_HOLD_UP_OPEN(name)                                                               \
    __attribute__((visibility("default"))) int name(const char *path, int flags, ...)              \
    {                                                                                              \
        hold_up(path);                                                                             \
        mode_t mode = 0;                                                                           \
        if (takes_mode(flags)) {                                                                   \
            va_list rest;                                                                          \
            va_start(rest, flags);                                                                 \
            mode = va_arg(rest, mode_t);                                                           \
            va_end(rest);                                                                          \
        }                                                                                          \
        using type = int (*)(const char *, int, ...);                                              \
        static const auto next = next_of<type>(#name);                                             \
        return next(path, flags, mode);                                                            \
    }

#define QUILLRANK_HOLD_UP_OPENAT(name)                                                             \
    __attribute__((visibility("default"))) int name(int folder, const char *path, int flags, ...)  \
    {                                                                                              \
        hold_up(path);                                                                             \
        mode_t mode = 0;                                                                           \
        if (takes_mode(flags)) {                                                                   \
            va_list rest;                                                                          \
            va_start(rest, flags);                                                                 \
            mode = va_arg(rest, mode_t);                                                           \
            va_end(rest);                                                                          \
        }                                                                                          \
        using type = int (*)(int, const char *, int, ...);                                         \
        static const auto next = next_of<type>(#name);                                             \
        return next(folder, path, flags, mode);                                                    \
    }

extern "C" {

__attribute__((visibility("default"))) int quillrank_stalled_opens()
{
    return stalled.load();
}

// openat2, which the C library has no function for, is called through syscall: its
// path is the second argument. Every call passes the six argument registers on, as
// the C library's own syscall does.
__attribute__((visibility("default"))) long syscall(long number, ...)
{
    va_list rest;
    va_start(rest, number);
    long arguments[6];
    for (long &argument : arguments)
        argument = va_arg(rest, long);
    va_end(rest);
#ifdef SYS_openat2
    if (number == SYS_openat2)
        hold_up(reinterpret_cast<const char *>(arguments[1]));
#endif
    using type = long (*)(long, ...);
    static const auto next = next_of<type>("syscall");
    return next(number, arguments[0], arguments[1], arguments[2], arguments[3], arguments[4],
                arguments[5]);
}

QUILLRANK_HOLD_UP(opendir, DIR *, (const char *path), path, (path))
QUILLRANK_HOLD_UP_OPEN(open)
QUILLRANK_HOLD_UP_OPEN(open64)
QUILLRANK_HOLD_UP_OPENAT(openat)
QUILLRANK_HOLD_UP_OPENAT(openat64)
QUILLRANK_HOLD_UP(stat, int, (const char *path, struct stat *info), path, (path, info))
QUILLRANK_HOLD_UP(stat64, int, (const char *path, struct stat64 *info), path, (path, info))
QUILLRANK_HOLD_UP(lstat, int, (const char *path, struct stat *info), path, (path, info))
QUILLRANK_HOLD_UP(lstat64, int, (const char *path, struct stat64 *info), path, (path, info))
QUILLRANK_HOLD_UP(fstatat, int, (int folder, const char *path, struct stat *info, int flags), path,
                  (folder, path, info, flags))
QUILLRANK_HOLD_UP(fstatat64, int, (int folder, const char *path, struct stat64 *info, int flags),
                  path, (folder, path, info, flags))
QUILLRANK_HOLD_UP(statx, int,
                  (int folder, const char *path, int flags, unsigned mask, struct statx *info),
                  path, (folder, path, flags, mask, info))
QUILLRANK_HOLD_UP(access, int, (const char *path, int mode), path, (path, mode))
QUILLRANK_HOLD_UP(faccessat, int, (int folder, const char *path, int mode, int flags), path,
                  (folder, path, mode, flags))
QUILLRANK_HOLD_UP(readlink, ssize_t, (const char *path, char *target, size_t size), path,
                  (path, target, size))
QUILLRANK_HOLD_UP(readlinkat, ssize_t, (int folder, const char *path, char *target, size_t size),
                  path, (folder, path, target, size))
QUILLRANK_HOLD_UP(realpath, char *, (const char *path, char *resolved), path, (path, resolved))
QUILLRANK_HOLD_UP(canonicalize_file_name, char *, (const char *path), path, (path))
QUILLRANK_HOLD_UP(linkat, int,
                  (int from_folder, const char *from, int to_folder, const char *to, int flags), to,
                  (from_folder, from, to_folder, to, flags))
QUILLRANK_HOLD_UP(rename, int, (const char *from, const char *to), to, (from, to))
QUILLRANK_HOLD_UP(renameat, int, (int from_folder, const char *from, int to_folder, const char *to),
                  to, (from_folder, from, to_folder, to))
QUILLRANK_HOLD_UP(unlink, int, (const char *path), path, (path))
QUILLRANK_HOLD_UP(unlinkat, int, (int folder, const char *path, int flags), path,
                  (folder, path, flags))
}
