#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace quillrank {

// The program's arguments and its printed lines, as the system it runs on hands them
// over and shows them. One file per system: program_io_posix.cpp and
// program_io_windows.cpp.

// The arguments as the system gives them: on POSIX systems bytes (text read in the
// locale's encoding), on Windows UTF-16 text as the command line holds it, with no
// bytes. The first is the program.
struct program_arguments {
    QStringList text;
    QList<QByteArray> bytes; // empty where the system gives text
};
program_arguments arguments_of(int argc, char *argv[]);

// Prints to standard output or standard error. A terminal or a console shows the
// text in its characters; a pipe or a file gets the locale's encoding on POSIX
// systems and UTF-8 on Windows. A Windows program without a console of its own
// prints into the console of the program that started it, if that has one.
void print_out(const QString &text);
void print_err(const QString &text);

} // namespace quillrank
