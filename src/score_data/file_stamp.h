#pragma once

#include <cstdint>

namespace quillrank {

// One version of a file on disk: the game's writing a new high score, or a copy
// over the file, changes at least one of these.
struct file_stamp {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::int64_t size = -1; // -1: no file was there to stamp
    std::int64_t modified_ns = 0;

    friend bool operator==(const file_stamp &, const file_stamp &) = default;
};

} // namespace quillrank
