#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace quillrank {

// What the command line asks for: run, with or without a file to open, or end at once
// with a status after printing help, the version or a usage error.
struct command_line {
    std::optional<int> exit_status;
    std::optional<QString> file;
    // --screen-png OUT: draw the file's HIGH SCORES screen into OUT, with no display,
    // from the game's files in --game-folder or else the file's folder.
    std::optional<QString> screen_png;
    std::optional<QString> game_folder;
    // What QApplication is handed: the program and Qt's own options, each value in an
    // argument of its own, as every part of Qt reads them. Never the file, nor
    // anything after "--".
    QStringList qt_arguments;
    QString out; // for standard output
    QString err; // for standard error
};

// Reads `quillrank [FILE]`, `quillrank --screen-png OUT [--game-folder DIR] FILE`,
// --help and --version. The first argument is the program.
// Qt's own options (-platform, -style, -title, ..., as `-opt value` or `-opt=value`)
// are accepted for the application to take. After "--" every argument is a file.
// A usage error gets one line and status 2.
command_line parse_command_line(const QStringList &arguments);

// The same for the arguments as the system hands them over. A file whose name is not
// UTF-8 cannot be opened through a QString: that ends the run with one line and
// status 2, the bytes that are not UTF-8 shown as \xHH.
command_line parse_command_line_bytes(const QList<QByteArray> &arguments);

// The same for main's arguments, with what it says printed: needs no display, so it
// runs before the application is made.
command_line read_command_line(int argc, char *argv[]);

// Arguments in the form QApplication takes them. Qt keeps the count and the vector
// for the life of the application, so this must outlive it.
class argument_vector {
public:
    explicit argument_vector(const QStringList &arguments);
    argument_vector(const argument_vector &) = delete;
    argument_vector &operator=(const argument_vector &) = delete;

    int &argc() { return argc_; }
    char **argv() { return pointers_.data(); }

private:
    std::vector<QByteArray> bytes_;
    std::vector<char *> pointers_;
    int argc_ = 0;
};

// Text as a message shows it on one line: each byte that is not part of a UTF-8
// character, and each control character, written \xHH as a shell's $'...' writes it.
QString shown_name(QByteArrayView bytes);

} // namespace quillrank
