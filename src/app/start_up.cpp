#include "start_up.h"

#include "controls.h"
#include "load_form.h"
#include "program_io.h"
#include "screen_png.h"
#include "session_display.h"
#include "window_design.h"
#include "window_designs.h"
#include "window_flow.h"

#include <QApplication>
#include <QCoreApplication>
#include <QIcon>
#include <QImageReader>
#include <QPixmap>
#include <QWidget>

#include <csignal>

namespace quillrank {

namespace {

void keep_writes_past_a_size_limit_from_ending_the_run()
{
#ifdef SIGXFSZ
    // Under a file-size limit (ulimit -f) a write past it would end the program on
    // the spot, with every unsaved cell. Ignored, the write fails with EFBIG, and the
    // save (or the picture of --screen-png) says so and keeps the old file.
    std::signal(SIGXFSZ, SIG_IGN);
#endif
}

} // namespace

std::optional<int> before_the_windows(int argc, char *argv[], command_line &command)
{
    keep_writes_past_a_size_limit_from_ending_the_run();
    // Its texts are translated too, so a core application, which needs no display,
    // holds the translations meanwhile; it ends before the windows' one starts. It is
    // handed only the program's name: Qt's options are for the windows' application.
    int core_argc = 1;
    char *core_argv[] = {argv[0], nullptr};
    const QCoreApplication core(core_argc, core_argv);
    const installed_translations translations = install_translations();

    command = read_command_line(argc, argv);
    if (command.exit_status)
        return *command.exit_status;
    if (command.screen_png) {
        const screen_png_run run =
            write_screen_png(*command.file, *command.screen_png, command.game_folder);
        print_out(run.out);
        print_err(run.err);
        return run.status;
    }
    // Qt sees its own options only: not the file, nor anything after "--".
    argument_vector qt(command.qt_arguments);
    if (const int status = prepare_display(qt.argc(), qt.argv()))
        return status;
    return std::nullopt;
}

void set_up_application(QApplication &app)
{
    keep_writes_past_a_size_limit_from_ending_the_run();
    QApplication::setApplicationName(QStringLiteral("Quillrank"));
    QApplication::setApplicationVersion(QStringLiteral(QUILLRANK_VERSION));
    QApplication::setDesktopFileName(QStringLiteral("quillrank"));
    // Read as PNG straight away: letting Qt guess the format loads every image plugin.
    QImageReader icon(QStringLiteral(":/quillrank/quillrank.png"), "png");
    icon.setAutoDetectImageFormat(false);
    app.setWindowIcon(QIcon(QPixmap::fromImage(icon.read())));
    // Qt 6.4 on Wayland takes a window whose frame the compositor has not answered
    // within 100 ms for hidden, and then leaves out the window geometry when it takes a
    // new size: after a maximise the compositor sees the old geometry and ends the
    // program. A busy compositor is not a hidden window, so Qt waits for the answer.
    // Read as each window is made; a value the user set is kept.
    if (on_wayland() && !qEnvironmentVariableIsSet("QT_WAYLAND_FRAME_CALLBACK_TIMEOUT"))
        qputenv("QT_WAYLAND_FRAME_CALLBACK_TIMEOUT", "0");
    let_message_boxes_grow(app);
}

namespace {

// The scale needs the application's font, so the application is set up first.
double set_up_and_scale(QApplication &app)
{
    set_up_application(app);
    return choose_twips_scale(QApplication::font());
}

} // namespace

// The translations come first: the scale measures the captions in their language.
program::program(QApplication &app)
    : translations_(install_translations()), ctx_{table_, messages_, set_up_and_scale(app),
                                                  program_window_flow()}
{
}

QWidget *program::show_main_window()
{
    QWidget *window = build_window(ctx_, window_id::main);
    window->show();
    return window;
}

QWidget *program::show_load_window_with(const QString &file)
{
    auto *window = new load_form(ctx_);
    window->take_file(file);
    window->show();
    return window;
}

} // namespace quillrank
