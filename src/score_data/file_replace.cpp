#include "file_replace.h"

// What the saves of every system share; the replace itself is file_replace_posix.cpp
// or file_replace_windows.cpp, one of them built.

namespace quillrank {

replace_outcome replace_file(const QString &path, const QByteArray &bytes, QString &reason)
{
    auto found = find_save_place(path);
    if (auto *refused = std::get_if<QString>(&found)) {
        reason = *refused;
        return replace_outcome::failed;
    }
    return replace_file(std::get<save_place>(found), bytes, reason);
}

} // namespace quillrank
