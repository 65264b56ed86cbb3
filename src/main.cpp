#include "command_line.h"
#include "screen_png.h"
#include "session_display.h"
#include "start_up.h"
#include "translations.h"

#include <QApplication>
#include <QCoreApplication>

#include <cstdio>
#include <optional>

namespace {

// Everything before the first window, which needs no display: the command line (--help,
// --version and usage errors end the run here), the screen as a picture, and whether a
// display answers. Its texts are translated too, so a core application, which needs
// no display, holds the translations meanwhile; it ends before the windows' one starts.
// It is handed only the program's name: Qt's options are for the windows' application.
std::optional<int> before_the_windows(int argc, char *argv[], quillrank::command_line &command)
{
    int core_argc = 1;
    char *core_argv[] = {argv[0], nullptr};
    const QCoreApplication core(core_argc, core_argv);
    const quillrank::installed_translations translations = quillrank::install_translations();

    command = quillrank::read_command_line(argc, argv);
    if (command.exit_status)
        return *command.exit_status;
    if (command.screen_png) {
        const quillrank::screen_png_run run =
            quillrank::write_screen_png(*command.file, *command.screen_png, command.game_folder);
        std::fputs(run.out.toLocal8Bit().constData(), stdout);
        std::fputs(run.err.toLocal8Bit().constData(), stderr);
        return run.status;
    }
    // Qt sees its own options only: not the file, nor anything after "--".
    quillrank::argument_vector qt(command.qt_arguments);
    if (const int status = quillrank::prepare_display(qt.argc(), qt.argv()))
        return status;
    return std::nullopt;
}

} // namespace

int main(int argc, char *argv[])
{
    quillrank::keep_writes_past_a_size_limit_from_ending_the_run();
    quillrank::command_line command;
    if (const std::optional<int> status = before_the_windows(argc, argv, command))
        return *status;
    quillrank::argument_vector qt(command.qt_arguments);
    QApplication app(qt.argc(), qt.argv());
    quillrank::program program(app);
    if (command.file)
        program.show_load_window_with(*command.file);
    else
        program.show_main_window();
    return app.exec();
}
