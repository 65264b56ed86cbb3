#include "session_display.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <cstdio>
#include <cstring>
#include <vector>

#ifdef QUILLRANK_SESSION_CHECKS
#include <QGuiApplication>
#include <QWidget>
#include <QWindow>

#include <cstdlib>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <xcb/xcb.h>
#endif

namespace quillrank {

namespace {

QString advice()
{
    return QCoreApplication::translate("session_display",
                                       " Start Quillrank from a desktop session.");
}

// One platform tried: whether a window can open on it, and if not, why.
struct attempt {
    bool works = true;
    QString why;
    bool display_missing = false; // the session lacks the display, not Qt a plugin
};

attempt try_x11(const session_environment &env, const session_probe &probe)
{
    if (env.x_display.isEmpty())
        return {false, QCoreApplication::translate("session_display", "DISPLAY is not set"), true};
    if (!probe.x_display_answers(env.x_display))
        return {false,
                QCoreApplication::translate("session_display",
                                            "the X display \"%1\" could not be opened")
                    .arg(env.x_display),
                true};
    if (!probe.platform_plugin_installed(QStringLiteral("xcb")))
        return {false,
                QCoreApplication::translate(
                    "session_display", "Qt's X11 platform plugin is not installed (Debian package "
                                       "libqt6gui6)"),
                false};
    return {};
}

// Wayland's own default when WAYLAND_DISPLAY is not set.
attempt try_wayland(const session_environment &env, const session_probe &probe,
                    bool check_plugin = true)
{
    if (!env.wayland_socket) {
        const QString name =
            env.wayland_display.isEmpty() ? QStringLiteral("wayland-0") : env.wayland_display;
        const QString path = wayland_socket_path(name, env.runtime_dir);
        if (path.isEmpty())
            return {false,
                    QCoreApplication::translate("session_display",
                                                "the Wayland display \"%1\" could not be found "
                                                "(XDG_RUNTIME_DIR is not set)")
                        .arg(name),
                    true};
        if (!probe.wayland_socket_answers(path))
            return {false,
                    QCoreApplication::translate("session_display",
                                                "the Wayland display \"%1\" could not be reached")
                        .arg(name),
                    true};
    }
    if (check_plugin && !probe.platform_plugin_installed(QStringLiteral("wayland")))
        return {false,
                QCoreApplication::translate(
                    "session_display",
                    "Qt's Wayland platform plugin is not installed (Debian package "
                    "qt6-wayland)"),
                false};
    return {};
}

// platform: the one the user asked for, if any.
QString failure_line(const QString &platform, const std::vector<attempt> &tried)
{
    QStringList why;
    bool display_missing = false;
    for (const attempt &a : tried) {
        why << a.why;
        display_missing = display_missing || a.display_missing;
    }
    const QString reasons = why.join(QCoreApplication::translate("session_display", ", and "));
    const QString end = display_missing ? advice() : QString();
    if (platform.isEmpty())
        return QCoreApplication::translate("session_display",
                                           "quillrank: cannot open a window: %1.%2")
            .arg(reasons, end);
    return QCoreApplication::translate(
               "session_display", "quillrank: cannot open a window on the platform \"%1\" asked "
                                  "for: %2.%3")
        .arg(platform, reasons, end);
}

// The user's platform, or list of platforms to try in turn, is kept. Only X11 and
// Wayland are checked; of any other platform Qt itself knows best.
display_choice check_users_platform(const session_environment &env, const session_probe &probe)
{
    std::vector<attempt> tried;
    for (const QString &entry : env.platform.split(u';', Qt::SkipEmptyParts)) {
        // Options may follow the name after a colon.
        const QString name = entry.section(u':', 0, 0);
        attempt a;
        if (name == QLatin1String("xcb"))
            a = try_x11(env, probe);
        else if (name == QLatin1String("wayland") || name.startsWith(QLatin1String("wayland-")))
            a = try_wayland(env, probe, name == QLatin1String("wayland"));
        if (a.works)
            return {};
        tried.push_back(a);
    }
    if (tried.empty())
        return {};
    return {{}, failure_line(env.platform, tried)};
}

} // namespace

QString wayland_socket_path(const QString &wayland_display, const QString &runtime_dir)
{
    if (wayland_display.startsWith(u'/'))
        return wayland_display;
    if (runtime_dir.isEmpty())
        return {};
    return runtime_dir + u'/' + wayland_display;
}

display_choice choose_display(const session_environment &env, const session_probe &probe)
{
    if (!env.platform.isEmpty())
        return check_users_platform(env, probe);

    const bool x11 = !env.x_display.isEmpty();
    const bool wayland = !env.wayland_display.isEmpty() || env.wayland_socket;
    if (!x11 && !wayland)
        return {{},
                QCoreApplication::translate(
                    "session_display",
                    "quillrank: cannot open a window: no graphical display (DISPLAY "
                    "and WAYLAND_DISPLAY are not set).") +
                    advice()};

    std::vector<attempt> tried;
    if (x11) {
        tried.push_back(try_x11(env, probe));
        if (tried.back().works)
            return {QStringLiteral("xcb"), {}};
    }
    if (wayland) {
        tried.push_back(try_wayland(env, probe));
        if (tried.back().works)
            return {QStringLiteral("wayland"), {}};
    }
    return {{}, failure_line({}, tried)};
}

session_environment read_session_environment(int argc, char *argv[])
{
    session_environment env;
    env.platform = qEnvironmentVariable("QT_QPA_PLATFORM");
    env.x_display = qEnvironmentVariable("DISPLAY");
    env.wayland_display = qEnvironmentVariable("WAYLAND_DISPLAY");
    env.wayland_socket = !qEnvironmentVariableIsEmpty("WAYLAND_SOCKET");
    env.runtime_dir = qEnvironmentVariable("XDG_RUNTIME_DIR");
    // As Qt reads its own options: one or two dashes, the value in the next argument.
    for (int i = 1; i + 1 < argc; ++i) {
        const char *arg = argv[i];
        if (arg[0] != '-')
            continue;
        if (arg[1] == '-')
            ++arg;
        if (std::strcmp(arg, "-platform") == 0)
            env.platform = QString::fromLocal8Bit(argv[++i]);
        else if (std::strcmp(arg, "-display") == 0)
            env.x_display = QString::fromLocal8Bit(argv[++i]);
    }
    return env;
}

#ifdef QUILLRANK_SESSION_CHECKS

namespace {

bool x_display_answers(const QString &name)
{
    // The same connection Qt's X11 platform makes, authentication included.
    xcb_connection_t *connection = xcb_connect(name.toLocal8Bit().constData(), nullptr);
    const bool answers = xcb_connection_has_error(connection) == 0;
    xcb_disconnect(connection);
    return answers;
}

bool wayland_socket_answers(const QString &path)
{
    const QByteArray bytes = QFile::encodeName(path);
    sockaddr_un address{};
    if (bytes.isEmpty() || std::size_t(bytes.size()) >= sizeof address.sun_path)
        return false;
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, bytes.constData(), std::size_t(bytes.size()));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    const bool answers =
        ::connect(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) == 0;
    ::close(fd);
    return answers;
}

// Qt names a missing plugin only as it aborts, so the plugin file is looked for
// where Qt looks. Where none of those folders exists, Qt is left to find it.
bool platform_plugin_installed(const QString &platform)
{
    const QString file = platform == QLatin1String("xcb")
                             ? QStringLiteral("libqxcb.so")
                             : QStringLiteral("libqwayland-generic.so");
    QStringList folders;
    if (const QString own = qEnvironmentVariable("QT_QPA_PLATFORM_PLUGIN_PATH"); !own.isEmpty())
        folders << own;
    for (const QString &path : QCoreApplication::libraryPaths())
        folders << path + QStringLiteral("/platforms");
    bool any_folder = false;
    for (const QString &folder : folders) {
        if (QFileInfo::exists(folder + u'/' + file))
            return true;
        any_folder = any_folder || QFileInfo(folder).isDir();
    }
    return !any_folder;
}

} // namespace

session_probe system_session_probe()
{
    return {x_display_answers, wayland_socket_answers, platform_plugin_installed};
}

QPoint x11_window_offset(const QWidget *window)
{
    const auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (QGuiApplication::platformName() != QLatin1String("xcb") || !x11 || !window->windowHandle())
        return {};
    xcb_connection_t *connection = x11->connection();
    if (!connection)
        return {};
    const xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    if (!screen)
        return {};
    const xcb_translate_coordinates_cookie_t asked = xcb_translate_coordinates(
        connection, static_cast<xcb_window_t>(window->winId()), screen->root, 0, 0);
    xcb_translate_coordinates_reply_t *reply =
        xcb_translate_coordinates_reply(connection, asked, nullptr);
    if (!reply)
        return {};
    const QPointF client = QPointF(reply->dst_x, reply->dst_y) / window->devicePixelRatioF();
    std::free(reply);
    return client.toPoint() - window->mapToGlobal(QPoint());
}

int prepare_display(int argc, char *argv[])
{
    const display_choice choice =
        choose_display(read_session_environment(argc, argv), system_session_probe());
    if (!choice.failure.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(choice.failure));
        return no_display_status;
    }
    if (!choice.platform.isEmpty())
        qputenv("QT_QPA_PLATFORM", choice.platform.toLatin1());
    return 0;
}

#else

// Elsewhere the platform is the system's own and always there.
session_probe system_session_probe()
{
    const auto yes = [](const QString &) { return true; };
    return {yes, yes, yes};
}

QPoint x11_window_offset(const QWidget *)
{
    return {};
}

int prepare_display(int, char *[])
{
    return 0;
}

#endif

} // namespace quillrank
