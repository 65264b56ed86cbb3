#pragma once

#include "app_context.h"
#include "command_line.h"
#include "message_box.h"
#include "score_table.h"
#include "translations.h"

#include <QString>

#include <optional>

class QApplication;
class QWidget;

namespace quillrank {

// Everything before the first window, which needs no display: the command line
// (--help, --version and usage errors end the run here), the screen as a picture, and
// whether a display answers; a write past a file-size limit fails from here on. The
// exit status when the run ends here; otherwise the command line read, for the
// windows' application.
std::optional<int> before_the_windows(int argc, char *argv[], command_line &command);

// Gives the application its name and its icon, which every window shows, and keeps
// a file-size limit from ending the run in the middle of a save, and a Wayland
// compositor from ending it when a window is maximised: a busy compositor, or a
// message box of a size Qt fixed.
void set_up_application(QApplication &app);

// What main holds for the whole run: the translations of the system's language, the
// one score table, the message boxes and the context every window is handed, scaled
// for the application font and that language's captions. Making one sets the
// application up; the start-up benchmark runs this same code.
class program {
public:
    explicit program(QApplication &app);
    program(const program &) = delete;
    program &operator=(const program &) = delete;

    // Builds the main window and shows it; the event loop takes it from there.
    QWidget *show_main_window();

    // Starts with a file named on the command line instead: the load window takes it
    // (and loads it when it is an episode's score file).
    QWidget *show_load_window_with(const QString &file);

private:
    installed_translations translations_;
    score_table table_;
    message_box_presenter messages_;
    app_context ctx_;
};

} // namespace quillrank
