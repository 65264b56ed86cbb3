#include "start_up.h"

#include "controls.h"
#include "load_form.h"
#include "window_design.h"
#include "window_flow.h"

#include <QApplication>
#include <QIcon>
#include <QImageReader>
#include <QPixmap>
#include <QWidget>

#include <csignal>

namespace quillrank {

void keep_writes_past_a_size_limit_from_ending_the_run()
{
#ifdef SIGXFSZ
    // Under a file-size limit (ulimit -f) a write past it would end the program on
    // the spot, with every unsaved cell. Ignored, the write fails with EFBIG, and the
    // save says so and keeps the old file.
    std::signal(SIGXFSZ, SIG_IGN);
#endif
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
    : translations_(install_translations()), ctx_{table_, messages_, set_up_and_scale(app)}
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
