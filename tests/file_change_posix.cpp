/*
 * Notes the file's modification time, writes the bytes, then sets that time explicitly, so the
 * result does not depend on the clock. A replacement is completed beside the path before a rename
 * puts it there.
 */
#include "file_change.h"

#include <QFile>

#include <cstdio>

#include <fcntl.h>
#include <sys/stat.h>

namespace quillrank::testing {

bool change_behind_our_back(const QString &path, outside_change how, const QByteArray &bytes)
{
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return false;
    // UTIME_OMIT leaves the access time alone.
    timespec times[2] = {{0, UTIME_OMIT}, info.st_mtim};
    QString written = path;
    if (how == outside_change::in_place_new_time) {
        QFile file(path);
        if (!file.open(QIODevice::ReadWrite) || file.write(bytes) != bytes.size())
            return false;
        times[1].tv_sec += 1;
    } else {
        written = path + QStringLiteral(".new");
        QFile file(written);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            return false;
    }
    // The QFile is closed by now, so no late flush can replace the time set here.
    if (::utimensat(AT_FDCWD, QFile::encodeName(written).constData(), times, 0) != 0)
        return false;
    return written == path || std::rename(QFile::encodeName(written).constData(),
                                          QFile::encodeName(path).constData()) == 0;
}

} // namespace quillrank::testing
