/*
 * Reads the last-write time, writes the bytes, then stamps the time through a separate handle: one
 * second later for a write in place, unchanged for a replacement. The replacement is stamped under
 * its temporary name and only then moved over the path.
 */
#include "file_change.h"

#include <QDir>
#include <QFile>

#include <windows.h>

namespace quillrank::testing {

namespace {

std::wstring native(const QString &path)
{
    return QDir::toNativeSeparators(path).toStdWString();
}

// Fills written from the file when set is false, and stamps the file with it when true.
bool file_time(const QString &path, FILETIME &written, bool set)
{
    const HANDLE file = CreateFileW(
        native(path).c_str(), FILE_READ_ATTRIBUTES | FILE_WRITE_ATTRIBUTES,
        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    const bool done = set ? SetFileTime(file, nullptr, nullptr, &written)
                          : GetFileTime(file, nullptr, nullptr, &written);
    CloseHandle(file);
    return done;
}

} // namespace

bool change_behind_our_back(const QString &path, outside_change how, const QByteArray &bytes)
{
    FILETIME time{};
    if (!file_time(path, time, false))
        return false;
    QString written = path;
    if (how == outside_change::in_place_new_time) {
        QFile file(path);
        if (!file.open(QIODevice::ReadWrite) || file.write(bytes) != bytes.size())
            return false;
        // Closed first, so that buffered bytes are not flushed after the time is set.
        file.close();
        // One second on, in the system's 100 ns steps.
        ULARGE_INTEGER later{};
        // The 64-bit sum carries between the halves: a low part of 0xFFFFFFFF becomes 9,999,999
        // and the high part rises by one.
        later.LowPart = time.dwLowDateTime;
        later.HighPart = time.dwHighDateTime;
        later.QuadPart += 10'000'000;
        time.dwLowDateTime = later.LowPart;
        time.dwHighDateTime = later.HighPart;
    } else {
        written = path + QStringLiteral(".new");
        QFile file(written);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            return false;
    }
    if (!file_time(written, time, true))
        return false;
    return written == path ||
           MoveFileExW(native(written).c_str(), native(path).c_str(), MOVEFILE_REPLACE_EXISTING);
}

} // namespace quillrank::testing
