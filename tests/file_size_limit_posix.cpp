#include "file_size_limit.h"

#include <csignal>

#include <sys/resource.h>

namespace quillrank::testing {

file_size_limit::file_size_limit(std::uint64_t bytes)
{
    rlimit old_limit{};
    ::getrlimit(RLIMIT_FSIZE, &old_limit);
    old_soft_ = old_limit.rlim_cur;
    old_hard_ = old_limit.rlim_max;
    // A write past the limit then fails with EFBIG instead of ending the process.
    old_handler_ = std::signal(SIGXFSZ, SIG_IGN);
    rlimit lowered = old_limit;
    lowered.rlim_cur = bytes;
    active = ::setrlimit(RLIMIT_FSIZE, &lowered) == 0;
}

file_size_limit::~file_size_limit()
{
    const rlimit old_limit{rlim_t(old_soft_), rlim_t(old_hard_)};
    ::setrlimit(RLIMIT_FSIZE, &old_limit);
    std::signal(SIGXFSZ, old_handler_);
}

} // namespace quillrank::testing
