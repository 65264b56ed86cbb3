#pragma once

// Files other than plain ones, made with each system's own calls. One file per
// system: non_regular_files_posix.cpp and non_regular_files_windows.cpp.

#include <QString>

namespace quillrank::testing {

// Whether a folder can hold a named pipe (a FIFO): POSIX systems only.
bool folders_hold_pipes();
bool make_pipe(const QString &path);

// A second name for the file at target.
bool make_hard_link(const QString &target, const QString &link);

} // namespace quillrank::testing
