#pragma once

// The POSIX half of file_access, for the code that holds descriptors of its own.

#include <QtGlobal>

#include <cstdint>
#include <optional>
#include <span>

namespace quillrank {

// Reads from the descriptor until the buffer is full or the file ends, again where a
// signal cuts a read short: from offset `at` without moving the descriptor's own
// offset, or with none from where the descriptor stands. The count of bytes read,
// or -1 with the error number in `error`.
qsizetype read_fully(int fd, std::span<char> buffer, std::optional<std::int64_t> at, int &error);

} // namespace quillrank
