#include "command_line.h"
#include "screen_png.h"
#include "session_display.h"
#include "start_up.h"

#include <QApplication>

#include <cstdio>

int main(int argc, char *argv[])
{
    // --help, --version and usage errors end here, before any display is needed.
    const quillrank::command_line command = quillrank::read_command_line(argc, argv);
    if (command.exit_status)
        return *command.exit_status;
    // The screen as a picture needs no display either, nor any application object.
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
    QApplication app(qt.argc(), qt.argv());
    quillrank::program program(app);
    if (command.file)
        program.show_load_window_with(*command.file);
    else
        program.show_main_window();
    return app.exec();
}
