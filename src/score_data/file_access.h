#pragma once

// file_access: opening, checking and reading regular files, the one way the score
// data reads the disk. Each system's calls live in a file of their own:
// file_access_posix.cpp on Unix, file_access_qt.cpp elsewhere.

#include <QString>

#include <cstdint>
#include <memory>
#include <span>
#include <variant>

namespace quillrank {

// A regular file open for reading, closed when it goes.
class readable_file {
public:
    // The regular file at path, opened for reading, or the reason it cannot be (the
    // system's, or that a folder or no regular file is there). What was opened is
    // what is checked: a pipe or device that took a file's place meanwhile is
    // refused, and never waited on. A path starting with ':' names a file too.
    static std::variant<readable_file, QString> open(const QString &path);

    readable_file(readable_file &&) noexcept;
    readable_file &operator=(readable_file &&) noexcept;
    ~readable_file();

    // The file's size when it was opened.
    std::int64_t size() const;
    // Reads on from where the last read ended until the buffer is full or the file
    // ends, and gives the count, or -1 with the system's reason.
    qsizetype read(std::span<char> buffer, QString &reason);

    struct state;

private:
    explicit readable_file(std::unique_ptr<state> opened);
    std::unique_ptr<state> d;
};

// The start of the regular file at path, as much as fills buffer: the count of bytes
// read, or -1 with the reason.
inline qsizetype read_start(const QString &path, std::span<char> buffer, QString &reason)
{
    auto opened = readable_file::open(path);
    if (auto *why = std::get_if<QString>(&opened)) {
        reason = std::move(*why);
        return -1;
    }
    return std::get<readable_file>(opened).read(buffer, reason);
}

} // namespace quillrank
