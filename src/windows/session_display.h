#pragma once

#include <QPoint>
#include <QString>

#include <functional>

class QWidget;

namespace quillrank {

// What the environment and Qt's own command-line options say about the desktop
// session. Qt takes -platform and -display from the command line before
// QT_QPA_PLATFORM and DISPLAY, so they are read the same way here.
struct session_environment {
    QString platform;            // -platform, else QT_QPA_PLATFORM: the user's choice
    QString x_display;           // -display, else DISPLAY
    QString wayland_display;     // WAYLAND_DISPLAY
    bool wayland_socket = false; // WAYLAND_SOCKET: the compositor handed over a connection
    QString runtime_dir;         // XDG_RUNTIME_DIR, where a relative WAYLAND_DISPLAY lives
};

// The questions the choice asks of the real system; the tests answer them.
struct session_probe {
    std::function<bool(const QString &x_display)> x_display_answers;
    std::function<bool(const QString &socket_path)> wayland_socket_answers;
    std::function<bool(const QString &platform)> platform_plugin_installed;
};

// Either the platform for Qt to start on (empty: Qt's own choice, that is the
// user's) or, when no window can open, the line that says why.
struct display_choice {
    QString platform;
    QString failure;
};

// Where a session offers both X11 and Wayland, X11 (through XWayland on a Wayland
// desktop) is chosen: there a window can place itself in the middle of the screen
// and gets the desktop's own title bar, while a native Wayland window gets neither.
// With only Wayland, Wayland. A platform the user names is always kept, and only
// checked when it is X11 or Wayland.
display_choice choose_display(const session_environment &env, const session_probe &probe);

// The Wayland socket a WAYLAND_DISPLAY name means, or empty when there is none.
QString wayland_socket_path(const QString &wayland_display, const QString &runtime_dir);

session_environment read_session_environment(int argc, char *argv[]);
session_probe system_session_probe();

// The status the program ends with when it cannot open a window.
constexpr int no_display_status = 1;

// How far the X server has a top-level window's client area from where Qt last heard
// it was: a reparenting window manager may keep it elsewhere (weston's X window
// manager: lower by its title bar). Nothing off X11, or when the server does not say.
QPoint x11_window_offset(const QWidget *window);

// Run by main before the application is made, since Qt ends the program when it
// finds no display. Returns 0 with the platform chosen, or prints why no window
// can open and returns no_display_status.
int prepare_display(int argc, char *argv[]);

} // namespace quillrank
