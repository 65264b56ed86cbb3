#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace quillrank {

// What the command line asks for: run, with or without a file to open, or end at once
// with a status after printing help, the version or a usage error.
struct command_line {
    std::optional<int> exit_status;
    std::optional<QString> file;
    QString out; // for standard output
    QString err; // for standard error
};

// Reads `quillrank [FILE]`, --help and --version. The first argument is the program.
// Qt's own options (-platform, -style, ...) are let through for the application to
// take. A usage error gets one line and status 2.
command_line parse_command_line(const QStringList &arguments);

// The same for main's arguments, with what it says printed: needs no display, so it
// runs before the application is made.
command_line read_command_line(int argc, char *argv[]);

// The episode choice a file's name points to by its extension: 0, 1 or 2 for .CK1,
// .CK2 and .CK3 in any letter case; none for any other name.
std::optional<int> choice_of_file_name(const QString &path);

} // namespace quillrank
