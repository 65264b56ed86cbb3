#pragma once

// A lowered file-size limit for this process, so that a write past it fails as on a
// full disk. One file per system: file_size_limit_posix.cpp and
// file_size_limit_windows.cpp (Windows has no such limit: never active there).

#include <cstdint>

namespace quillrank::testing {

class file_size_limit {
public:
    // The old limit comes back on scope exit.
    explicit file_size_limit(std::uint64_t bytes);
    ~file_size_limit();
    file_size_limit(const file_size_limit &) = delete;
    file_size_limit &operator=(const file_size_limit &) = delete;
    bool active = false;

private:
    std::uint64_t old_soft_ = 0;
    std::uint64_t old_hard_ = 0;
    void (*old_handler_)(int) = nullptr;
};

} // namespace quillrank::testing
