#include "file_access.h"

#include "file_access_posix.h"
#include "system_calls.h"

#include <QFile>

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quillrank {

struct readable_file::state {
    int fd = -1;
    std::int64_t size = 0;

    ~state()
    {
        if (fd >= 0)
            ::close(fd);
    }
};

readable_file::readable_file(std::unique_ptr<state> opened) : d(std::move(opened)) {}
readable_file::readable_file(readable_file &&) noexcept = default;
readable_file &readable_file::operator=(readable_file &&) noexcept = default;
readable_file::~readable_file() = default;

std::variant<readable_file, QString> readable_file::open(const QString &path)
{
    // Plain system calls: QFile adds two status look-ups that nearly double the time
    // for a file as small as a score file. O_NONBLOCK keeps a pipe that took the
    // file's place from holding up the program.
    const QByteArray native = QFile::encodeName(path);
    auto opened = std::make_unique<state>();
    opened->fd =
        retry([&] { return ::open(native.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK); });
    if (opened->fd < 0)
        return system_reason(errno);
    // What was opened is what counts: a pipe or device can take the file's place
    // after it was looked at, and read as an empty file it would pass for one.
    struct stat info {};
    if (::fstat(opened->fd, &info) != 0)
        return system_reason(errno);
    if (!S_ISREG(info.st_mode))
        return not_a_file_reason(S_ISDIR(info.st_mode));
    opened->size = std::int64_t(info.st_size);
    return readable_file(std::move(opened));
}

std::int64_t readable_file::size() const
{
    return d->size;
}

qsizetype readable_file::read(std::span<char> buffer, QString &reason)
{
    int error = 0;
    const qsizetype got = read_fully(d->fd, buffer, std::nullopt, error);
    if (got < 0)
        reason = system_reason(error);
    return got;
}

qsizetype read_fully(int fd, std::span<char> buffer, std::optional<std::int64_t> at, int &error)
{
    std::size_t done = 0;
    while (done < buffer.size()) {
        const ssize_t got = retry([&] {
            return at ? ::pread(fd, buffer.data() + done, buffer.size() - done,
                                off_t(*at + std::int64_t(done)))
                      : ::read(fd, buffer.data() + done, buffer.size() - done);
        });
        if (got < 0) {
            error = errno;
            return -1;
        }
        if (got == 0)
            break;
        done += std::size_t(got);
    }
    return qsizetype(done);
}

} // namespace quillrank
