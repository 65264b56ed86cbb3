#pragma once

// What the game, or a copy, does to a score file while it is open in an editor, done
// with the system's own calls so that the times are exact. One file per system:
// file_change_posix.cpp and file_change_windows.cpp.

#include <QByteArray>
#include <QString>

namespace quillrank::testing {

// Written where it stands with a new time, or a new file of the same length and
// time moved over it (a new file only: a new inode, a new file index).
enum class outside_change { in_place_new_time, renamed_over };

bool change_behind_our_back(const QString &path, outside_change how, const QByteArray &bytes);

} // namespace quillrank::testing
