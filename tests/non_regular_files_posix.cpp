#include "non_regular_files.h"

#include <QFile>

#include <sys/stat.h>
#include <unistd.h>

namespace quillrank::testing {

bool folders_hold_pipes()
{
    return true;
}

bool make_pipe(const QString &path)
{
    return ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0;
}

bool make_hard_link(const QString &target, const QString &link)
{
    return ::link(QFile::encodeName(target).constData(), QFile::encodeName(link).constData()) == 0;
}

} // namespace quillrank::testing
