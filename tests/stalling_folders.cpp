// Preloaded (LD_PRELOAD) into a process under test: opening a folder whose path holds
// "stalled-folder" never returns, as on a dead network mount. Qt lists folders with
// opendir and readdir64. The process can ask how many opens are stuck so far.

#include <dirent.h>
#include <dlfcn.h>
#include <unistd.h>

#include <atomic>
#include <cstring>

namespace {

std::atomic<int> stalled{0};

} // namespace

extern "C" {

__attribute__((visibility("default"))) int quillrank_stalled_opens()
{
    return stalled.load();
}

__attribute__((visibility("default"))) DIR *opendir(const char *name)
{
    if (std::strstr(name, "stalled-folder")) {
        ++stalled;
        for (;;)
            pause();
    }
    using opendir_type = DIR *(*)(const char *);
    static const auto next = reinterpret_cast<opendir_type>(dlsym(RTLD_NEXT, "opendir"));
    return next(name);
}
}
