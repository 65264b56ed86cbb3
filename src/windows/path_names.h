#pragma once

// How the system writes paths, as completion reads what is typed: one file per system
// (path_names_posix.cpp, path_names_windows.cpp).

#include <QString>
#include <QStringList>

namespace quillrank {

// Whether c ends a folder's name in a path: "/", on Windows "\" too.
bool is_path_separator(QChar c);

// How much of a typed path is its folder: up to its last separator, or on Windows up
// to a drive's colon ("C:SCORES.CK1" is SCORES.CK1 in the working folder of C:).
qsizetype folder_part_length(const QString &text);

// Whether a typed name is the entry's name: on Windows letter case aside, as its file
// systems compare names.
bool is_entry_name(const QString &typed, const QString &name);

// The names the working folder's listing offers besides its entries, as folders: on
// Windows the drives ("C:"), from which every path starts.
QStringList root_names();

} // namespace quillrank
