#include "non_regular_files.h"

#include <QDir>

#include <windows.h>

namespace quillrank::testing {

// Windows keeps its named pipes in a namespace of their own, never in a folder.
bool folders_hold_pipes()
{
    return false;
}

bool make_pipe(const QString &)
{
    return false;
}

bool make_hard_link(const QString &target, const QString &link)
{
    return CreateHardLinkW(QDir::toNativeSeparators(link).toStdWString().c_str(),
                           QDir::toNativeSeparators(target).toStdWString().c_str(), nullptr);
}

} // namespace quillrank::testing
