/*
 * Reads files through a QFile that open prepares and the readable_file then owns, so each read
 * goes on from the QFile's own position.
 */
#include "file_access.h"

#include "system_calls.h"

#include <QFile>

namespace quillrank {

struct readable_file::state {
    // A QFile can't be moved, so it stays behind the pointer that moves instead.
    QFile file;
};

readable_file::readable_file(std::unique_ptr<state> opened) : d(std::move(opened)) {}
readable_file::readable_file(readable_file &&) noexcept = default;
readable_file &readable_file::operator=(readable_file &&) noexcept = default;
// Defaulted here, where state is complete, as unique_ptr needs to delete it.
readable_file::~readable_file() = default;

std::variant<readable_file, QString> readable_file::open(const QString &path)
{
    auto opened = std::make_unique<state>();
    // Qt takes a path that starts with ':' for one of its built-in resources.
    opened->file.setFileName(path.startsWith(u':') ? QStringLiteral("./") + path : path);
    if (!opened->file.open(QIODevice::ReadOnly))
        return opened->file.errorString();
    // Checked on the opened file; returning here destroys the QFile, which closes it.
    if (opened->file.isSequential())
        return translated("system_calls", not_regular_text);
    return readable_file(std::move(opened));
}

std::int64_t readable_file::size() const
{
    return d->file.size();
}

qsizetype readable_file::read(std::span<char> buffer, QString &reason)
{
    const qint64 got = d->file.read(buffer.data(), qint64(buffer.size()));
    if (got < 0)
        reason = d->file.errorString();
    return qsizetype(got);
}

} // namespace quillrank
