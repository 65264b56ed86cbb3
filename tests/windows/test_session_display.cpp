// The choice of X11 or Wayland before Qt starts, and the program's own message
// when no display can be reached: the choice against a table of sessions, the
// real probes against sockets made here, and the real program run without a
// display.

#include "session_display.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <cstring>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

using namespace quillrank;
using namespace Qt::Literals::StringLiterals;

// Tests the choice between X11 and Wayland at three levels. The choice table feeds choose_display
// a made-up session and lambdas that give fixed answers, so its rows need no real server. The
// probe tests call system_session_probe against a socket, an unused X display number and a plugin
// folder prepared on the spot. The last tests start QUILLRANK_PROGRAM as a child process with an
// edited environment and check what it prints and how it ends. Qt Test runs a slot once for each
// row of the slot with the same name ending in _data, and the order of the columns there must
// match the order in which values are streamed.
class test_session_display : public QObject {
    Q_OBJECT

private slots:
    void choice_data();
    void choice();
    void wayland_socket_path_data();
    void wayland_socket_path();
    void qt_options_on_the_command_line_win_data();
    void qt_options_on_the_command_line_win();

    void wayland_probe_connects_to_the_socket();
    void x11_probe_finds_no_server();
    void plugin_probe_looks_where_qt_looks();

    void program_without_display_data();
    void program_without_display();
    void program_hands_qt_nothing_after_double_dash();
};

namespace {

// Shared by the choice table and the child process rows. It has no newline, because a failure text
// never holds one; program_without_display adds the line end when it compares stderr.
const QString no_display =
    u"quillrank: cannot open a window: no graphical display (DISPLAY and WAYLAND_DISPLAY "
    u"are not set). Start Quillrank from a desktop session."_s;

// A listening Unix socket at a path, as a compositor makes one; closed on
// destruction, leaving the file behind like a compositor that has ended.
class listening_socket {
public:
    // Reports no error by itself: when the path is too long or a system call fails, fd_ stays or
    // becomes -1, so a caller has to check listening() before relying on the server.
    explicit listening_socket(const QString &path)
    {
        const QByteArray bytes = QFile::encodeName(path);
        // Zero-filled, so that the path copied below without its terminator is still followed by a
        // zero byte.
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        // Uses >= because the terminating zero needs a place too: with a sun_path of 108 bytes, a
        // path of 107 bytes is the longest accepted.
        if (std::size_t(bytes.size()) >= sizeof address.sun_path)
            return;
        std::memcpy(address.sun_path, bytes.constData(), std::size_t(bytes.size()));
        fd_ = ::socket(AF_UNIX, SOCK_STREAM, 0);
        // The order matters: bind creates the socket file, and only listen makes connecting to it
        // succeed. Once listening, the kernel queues connections, so a client can connect although
        // accept is not called here.
        if (fd_ >= 0 &&
            (::bind(fd_, reinterpret_cast<const sockaddr *>(&address), sizeof address) != 0 ||
             ::listen(fd_, 4) != 0)) {
            ::close(fd_);
            // Without this, listening() would report a server that does not exist and the
            // destructor would close the same descriptor number a second time.
            fd_ = -1;
        }
    }
    ~listening_socket() { close(); }
    // A copy would hold the same descriptor, and both destructors would close it.
    listening_socket(const listening_socket &) = delete;
    listening_socket &operator=(const listening_socket &) = delete;

    bool listening() const { return fd_ >= 0; }
    // May be called early and again by the destructor: the second call sees -1 and does nothing.
    // The socket file is not removed.
    void close()
    {
        if (fd_ >= 0)
            ::close(fd_);
        fd_ = -1;
    }

private:
    // -1 means no open socket. 0 is a valid descriptor, which is why the tests above compare with
    // >= 0.
    int fd_ = -1;
};

// An X display number with no server on this machine: neither its socket nor its
// lock file exists.
QString free_x_display()
{
    // Tries the hundred numbers from 4242 to 4341, well above those desktop sessions usually take,
    // and returns the first free one in DISPLAY form, such as ":4242".
    for (int n = 4242; n < 4342; ++n) {
        // Both files must be absent, so a leftover lock without a socket, or the reverse, also
        // rules the number out.
        if (!QFileInfo::exists(u"/tmp/.X11-unix/X%1"_s.arg(n)) &&
            !QFileInfo::exists(u"/tmp/.X%1-lock"_s.arg(n)))
            return u":%1"_s.arg(n);
    }
    // An empty string means that no number in the range was free.
    return {};
}

} // namespace

// The first five columns make up the session, the next three are the answers the probes give, and
// the last two are the expected result. An empty "chosen" together with an empty "failure" means
// that the platform the user asked for stands as it is.
void test_session_display::choice_data()
{
    QTest::addColumn<QString>("platform");
    QTest::addColumn<QString>("x_display");
    QTest::addColumn<QString>("wayland_display");
    QTest::addColumn<bool>("wayland_socket");
    QTest::addColumn<QString>("runtime_dir");
    QTest::addColumn<bool>("x_answers");
    QTest::addColumn<bool>("wayland_answers");
    QTest::addColumn<QStringList>("plugins");
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("failure");

    const QString run = u"/run/user/1000"_s;
    // Used wherever a missing plugin is not the point of the row.
    const QStringList both{u"xcb"_s, u"wayland"_s};
    // A null string. It stands for an unset variable as well as for no choice or no failure, since
    // QCOMPARE finds null and empty strings equal.
    const QString nothing;

    QTest::newRow("no session") << nothing << nothing << nothing << false << run << false << false
                                << both << nothing << no_display;
    QTest::newRow("X11 session") << nothing << u":0"_s << nothing << false << run << true << false
                                 << both << u"xcb"_s << nothing;
    QTest::newRow("X display with no server")
        << nothing << u":5"_s << nothing << false << run << false << false << both << nothing
        << u"quillrank: cannot open a window: the X display \":5\" could not be opened. Start "
           u"Quillrank from a desktop session."_s;
    // The server answers here, so the plugin alone is at fault: the message names the package and
    // leaves out the advice about a desktop session.
    QTest::newRow("X11 plugin missing")
        << nothing << u":0"_s << nothing << false << run << true << false << QStringList{}
        << nothing
        << u"quillrank: cannot open a window: Qt's X11 platform plugin is not installed (Debian "
           u"package libqt6gui6)."_s;
    // A Wayland desktop with XWayland beside it: X11 keeps the windows centred and
    // gives them the desktop's title bars.
    QTest::newRow("Wayland session with XWayland")
        << nothing << u":0"_s << u"wayland-0"_s << false << run << true << true << both << u"xcb"_s
        << nothing;
    // A dead X display is no failure as long as Wayland answers; the failure text stays empty.
    QTest::newRow("Wayland session, XWayland not answering")
        << nothing << u":0"_s << u"wayland-0"_s << false << run << false << true << both
        << u"wayland"_s << nothing;
    QTest::newRow("Wayland only") << nothing << nothing << u"wayland-0"_s << false << run << false
                                  << true << both << u"wayland"_s << nothing;
    // A full path needs no runtime folder, so an empty runtime_dir must not lead to the message of
    // the row "Wayland display without a runtime folder".
    QTest::newRow("Wayland socket by its full path")
        << nothing << nothing << u"/tmp/compositor-socket"_s << false << nothing << false << true
        << both << u"wayland"_s << nothing;
    // The connection is already open, so Wayland is chosen although no display is named and the
    // socket probe would answer false.
    QTest::newRow("Wayland connection handed over")
        << nothing << nothing << nothing << true << nothing << false << false << both
        << u"wayland"_s << nothing;
    QTest::newRow("Wayland only, no Wayland plugin")
        << nothing << nothing << u"wayland-0"_s << false << run << false << true
        << QStringList{u"xcb"_s} << nothing
        << u"quillrank: cannot open a window: Qt's Wayland platform plugin is not installed "
           u"(Debian package qt6-wayland)."_s;
    QTest::newRow("Wayland display with no server")
        << nothing << nothing << u"wayland-1"_s << false << run << false << false << both << nothing
        << u"quillrank: cannot open a window: the Wayland display \"wayland-1\" could not be "
           u"reached. Start Quillrank from a desktop session."_s;
    // The probe would answer true here, so the failure can come only from the missing folder: a
    // bare name like "wayland-0" gives no path without it.
    QTest::newRow("Wayland display without a runtime folder")
        << nothing << nothing << u"wayland-0"_s << false << nothing << false << true << both
        << nothing
        << u"quillrank: cannot open a window: the Wayland display \"wayland-0\" could not be "
           u"found (XDG_RUNTIME_DIR is not set). Start Quillrank from a desktop session."_s;
    // Both reasons go into one sentence, X11 first, in the order in which the displays are
    // preferred.
    QTest::newRow("neither display answers")
        << nothing << u":0"_s << u"wayland-0"_s << false << run << false << false << both << nothing
        << u"quillrank: cannot open a window: the X display \":0\" could not be opened, and the "
           u"Wayland display \"wayland-0\" could not be reached. Start Quillrank from a desktop "
           u"session."_s;

    // The user's platform always wins, and is only checked.
    QTest::newRow("user's wayland beside X11") << u"wayland"_s << u":0"_s << u"wayland-0"_s << false
                                               << run << true << true << both << nothing << nothing;
    QTest::newRow("user's xcb on a Wayland desktop")
        << u"xcb"_s << u":0"_s << u"wayland-0"_s << false << run << true << true << both << nothing
        << nothing;
    // This platform needs no display, so unset variables and probes that answer false are no
    // failure.
    QTest::newRow("user's offscreen without a display")
        << u"offscreen"_s << nothing << nothing << false << run << false << false << both << nothing
        << nothing;
    // Qt takes a list separated by semicolons and tries its entries in turn. Wayland does not
    // answer here but X11 does, and one working entry is enough.
    QTest::newRow("user's list, the second answers")
        << u"wayland;xcb"_s << u":0"_s << u"wayland-0"_s << false << run << true << false << both
        << nothing << nothing;
    QTest::newRow("user's xcb with no server")
        << u"xcb"_s << u":7"_s << nothing << false << run << false << false << both << nothing
        << u"quillrank: cannot open a window on the platform \"xcb\" asked for: the X display "
           u"\":7\" could not be opened. Start Quillrank from a desktop session."_s;
    // Wayland would answer, but it must not stand in for the platform the user asked for. The
    // message names the missing variable, as there is no display name to quote.
    QTest::newRow("user's xcb without DISPLAY")
        << u"xcb"_s << nothing << u"wayland-0"_s << false << run << false << true << both << nothing
        << u"quillrank: cannot open a window on the platform \"xcb\" asked for: DISPLAY is not "
           u"set. Start Quillrank from a desktop session."_s;
}

void test_session_display::choice()
{
    QFETCH(QString, platform);
    QFETCH(QString, x_display);
    QFETCH(QString, wayland_display);
    QFETCH(bool, wayland_socket);
    QFETCH(QString, runtime_dir);
    QFETCH(bool, x_answers);
    QFETCH(bool, wayland_answers);
    QFETCH(QStringList, plugins);
    QFETCH(QString, chosen);
    QFETCH(QString, failure);

    // Filled by the lambdas while choose_display runs and read afterwards. Plugin lookups are not
    // recorded, so they may be repeated freely.
    QStringList asked;
    const session_probe probe{
        [&](const QString &display) {
            asked << u"x11 "_s + display;
            return x_answers;
        },
        [&](const QString &path) {
            asked << u"wayland "_s + path;
            return wayland_answers;
        },
        [&](const QString &name) { return plugins.contains(name); },
    };
    // The values are positional and four of them are strings, so two swapped names would still
    // compile and quietly test another session.
    const session_environment env{platform, x_display, wayland_display, wayland_socket,
                                  runtime_dir};
    const display_choice choice = choose_display(env, probe);
    QCOMPARE(choice.platform, chosen);
    QCOMPARE(choice.failure, failure);
    QVERIFY(!choice.failure.contains(u'\n'));
    // Only displays the session names are tried, each at most once.
    for (const QString &question : asked) {
        // A probe can be slow on a display that does not answer. Asking twice about ":0" would put
        // "x11 :0" in the list twice and give a count of 2.
        QCOMPARE(asked.count(question), 1);
        // The prefix is four characters long, so mid(4) turns "x11 :0" back into ":0". Wayland
        // entries hold a socket path instead of the display's name and are checked only for
        // repeats.
        if (question.startsWith(u"x11 "_s))
            QCOMPARE(question.mid(4), x_display);
    }
}

void test_session_display::wayland_socket_path_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("runtime_dir");
    QTest::addColumn<QString>("path");
    QTest::newRow("in the runtime folder")
        << u"wayland-0"_s << u"/run/user/1000"_s << u"/run/user/1000/wayland-0"_s;
    // A name that is already a full path is used unchanged, even when a runtime folder is set.
    QTest::newRow("a full path") << u"/tmp/w"_s << u"/run/user/1000"_s << u"/tmp/w"_s;
    QTest::newRow("a full path, no runtime folder") << u"/tmp/w"_s << QString() << u"/tmp/w"_s;
    // An empty path says that the socket cannot be located, which is a different failure from a
    // socket that does not answer.
    QTest::newRow("no runtime folder") << u"wayland-0"_s << QString() << QString();
}

void test_session_display::wayland_socket_path()
{
    QFETCH(QString, name);
    QFETCH(QString, runtime_dir);
    QFETCH(QString, path);
    // The namespace has to be written out: inside this class the bare name would find the test
    // slot.
    QCOMPARE(quillrank::wayland_socket_path(name, runtime_dir), path);
}

// The test sets the environment to "wayland" and ":1" before each row, so a row that expects one
// of these values says that the command line did not change it.
void test_session_display::qt_options_on_the_command_line_win_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("platform");
    QTest::addColumn<QString>("x_display");
    QTest::newRow("none") << QStringList{u"SCORES.CK1"_s} << u"wayland"_s << u":1"_s;
    QTest::newRow("-platform") << QStringList{u"-platform"_s, u"offscreen"_s} << u"offscreen"_s
                               << u":1"_s;
    // Covers both dash forms, two options in one call and a file name after them, which must not
    // be taken for a value.
    QTest::newRow("--platform and -display")
        << QStringList{u"--platform"_s, u"xcb"_s, u"-display"_s, u":3"_s, u"SCORES.CK2"_s}
        << u"xcb"_s << u":3"_s;
    // The option is the last argument, so there is no value to take; the environment's ":1" must
    // remain.
    QTest::newRow("-display without its value")
        << QStringList{u"-display"_s} << u"wayland"_s << u":1"_s;
}

void test_session_display::qt_options_on_the_command_line_win()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, platform);
    QFETCH(QString, x_display);

    const QByteArray old_platform = qgetenv("QT_QPA_PLATFORM");
    const QByteArray old_display = qgetenv("DISPLAY");
    // Both values differ from those given on the command lines of the rows, so an option that is
    // ignored shows up in the comparison.
    qputenv("QT_QPA_PLATFORM", "wayland");
    qputenv("DISPLAY", ":1");
    // Holds the characters that argv points to, so it has to outlive the call below and stay
    // unchanged once data() has been taken. The first entry is the program name, as in main.
    std::vector<QByteArray> bytes{"quillrank"};
    for (const QString &a : arguments)
        bytes.push_back(a.toLocal8Bit());
    std::vector<char *> argv;
    // By reference, because data() of a copy would point into an array destroyed at the end of
    // each pass.
    for (QByteArray &b : bytes)
        argv.push_back(b.data());
    // Ends the list as main's argv does. It is not part of the count, which is taken from bytes: a
    // lone "-display" gives 2.
    argv.push_back(nullptr);
    const session_environment env = read_session_environment(int(bytes.size()), argv.data());
    // Comes before the comparisons, because a failing QCOMPARE leaves the function at once.
    qputenv("QT_QPA_PLATFORM", old_platform);
    qputenv("DISPLAY", old_display);

    QCOMPARE(env.platform, platform);
    QCOMPARE(env.x_display, x_display);
}

void test_session_display::wayland_probe_connects_to_the_socket()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(u"wayland-9"_s);
    const session_probe probe = system_session_probe();
    QVERIFY(!probe.wayland_socket_answers(path)); // nothing there

    listening_socket server(path);
    QVERIFY(server.listening());
    QVERIFY(probe.wayland_socket_answers(path));

    server.close(); // the socket file stays, with no server behind it
    // The file is still there, so the next check can pass only if the probe tries to connect;
    // looking for the file would not be enough.
    QVERIFY(QFileInfo::exists(path));
    QVERIFY(!probe.wayland_socket_answers(path));
}

void test_session_display::x11_probe_finds_no_server()
{
    const QString display = free_x_display();
    // An empty result from free_x_display names no display, and the probe would then be tested on
    // something else.
    QVERIFY(!display.isEmpty());
    const session_probe probe = system_session_probe();
    QVERIFY(!probe.x_display_answers(display));
    // A malformed name has to count as no answer.
    QVERIFY(!probe.x_display_answers(u"not a display name"_s));
}

void test_session_display::plugin_probe_looks_where_qt_looks()
{
    const session_probe probe = system_session_probe();
    // This Qt was built with its X11 platform, which the program links against.
    QVERIFY(probe.platform_plugin_installed(u"xcb"_s));

    // A plugin folder of the user's own is searched as well.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // The file is empty and could not be loaded as a plugin, so only its name can make the probe
    // find it. The name asked for later is plain "wayland", without the rest of the file name.
    QFile plugin(dir.filePath(u"libqwayland-generic.so"_s));
    QVERIFY(plugin.open(QIODevice::WriteOnly));
    plugin.close();
    const QByteArray old = qgetenv("QT_QPA_PLATFORM_PLUGIN_PATH");
    // Set after the probe was made, so the probe has to read the variable when it is called.
    qputenv("QT_QPA_PLATFORM_PLUGIN_PATH", QFile::encodeName(dir.path()));
    // Kept in a variable so that the environment is put back before QVERIFY can leave the
    // function.
    const bool found = probe.platform_plugin_installed(u"wayland"_s);
    qputenv("QT_QPA_PLATFORM_PLUGIN_PATH", old);
    QVERIFY(found);
}

void test_session_display::program_without_display_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("x_display");
    QTest::addColumn<QString>("wayland_display");
    QTest::addColumn<QString>("message");

    // Looked up once, so that the DISPLAY value and the message expected for it carry the same
    // number.
    const QString free_display = free_x_display();
    QTest::newRow("nothing set") << QStringList{} << QString() << QString() << no_display;
    QTest::newRow("a DISPLAY with no server")
        << QStringList{} << free_display << QString()
        << u"quillrank: cannot open a window: the X display \"%1\" could not be opened. Start "
           u"Quillrank from a desktop session."_s.arg(free_display);
    QTest::newRow("Wayland and X11 names with no server")
        << QStringList{} << free_display << u"wayland-none"_s
        << u"quillrank: cannot open a window: the X display \"%1\" could not be opened, and the "
           u"Wayland display \"wayland-none\" could not be reached. Start Quillrank from a "
           u"desktop session."_s.arg(free_display);
    // The display check reads Qt's options in either form, as Qt is handed them.
    const QString no_x11 = u"quillrank: cannot open a window on the platform \"xcb\" asked for: "
                           u"DISPLAY is not set. Start Quillrank from a desktop session."_s;
    // The name and value in one argument; the rows for read_session_environment cover the form
    // with two arguments.
    QTest::newRow("-platform=xcb")
        << QStringList{u"-platform=xcb"_s} << QString() << QString() << no_x11;
    // The Wayland name is set but must not be mentioned, since xcb was asked for. The argument
    // after the double dash is a file name and leaves the message as in the row above.
    QTest::newRow("--platform=xcb, then a file after --")
        << QStringList{u"--platform=xcb"_s, u"--"_s, u"-reverse"_s} << QString()
        << u"wayland-none"_s << no_x11;
}

// The real program, started as from a terminal with no graphical session: one
// line on stderr, status 1, no crash.
void test_session_display::program_without_display()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, x_display);
    QFETCH(QString, wayland_display);
    QFETCH(QString, message);

    // An empty folder of its own keeps the program away from the socket of a compositor that runs
    // on the test machine.
    QTemporaryDir runtime;
    QVERIFY(runtime.isValid());
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The tests may themselves run on a desktop, and its variables would let the program open a
    // window. WAYLAND_SOCKET counts too, as it alone stands for an open connection.
    for (const char *name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY", "WAYLAND_SOCKET"})
        env.remove(QString::fromLatin1(name));
    env.insert(u"XDG_RUNTIME_DIR"_s, runtime.path());
    // An empty column leaves the variable unset, so that "not set" in the messages is literally
    // true.
    if (!x_display.isEmpty())
        env.insert(u"DISPLAY"_s, x_display);
    if (!wayland_display.isEmpty())
        env.insert(u"WAYLAND_DISPLAY"_s, wayland_display);

    QProcess program;
    program.setProcessEnvironment(env);
    program.start(QStringLiteral(QUILLRANK_PROGRAM), arguments);
    QVERIFY2(program.waitForStarted(), qPrintable(program.errorString()));
    // A program that does open its window would run on, so after a minute it is killed and the row
    // fails. The second wait lets the child end before QProcess is destroyed.
    if (!program.waitForFinished(60000)) {
        program.kill();
        program.waitForFinished();
        QFAIL("the program did not end by itself");
    }
    const QString err = QString::fromLocal8Bit(program.readAllStandardError());
    // Checked before the exit code, which means nothing after a crash.
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), no_display_status);
    // Compares the whole stream, so one more line, such as a warning from Qt, fails the row.
    QCOMPARE(err, message + u'\n');
    // A word from Qt's own message about a platform plugin it cannot start, which the program's
    // message is there to replace.
    QVERIFY(!err.contains(u"Reinstall"_s));
    QCOMPARE(program.readAllStandardOutput(), QByteArray());
}

// Qt reads -style=NAME at start-up, and names a style it does not have in a warning:
// the one style named before "--" must be the only one Qt sees. The program is
// ended once Qt has spoken.
void test_session_display::program_hands_qt_nothing_after_double_dash()
{
    QTemporaryDir runtime;
    QVERIFY(runtime.isValid());
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(u"XDG_RUNTIME_DIR"_s, runtime.path());
    // This variable names a style as well; without it, a style in the warning can come only from
    // the command line.
    env.remove(u"QT_STYLE_OVERRIDE"_s);
    QProcess program;
    program.setProcessEnvironment(env);
    // waitForReadyRead waits on the current read channel, which is standard output by default; the
    // warning arrives on the error stream.
    program.setReadChannel(QProcess::StandardError);
    program.start(QStringLiteral(QUILLRANK_PROGRAM),
                  {u"-platform=offscreen"_s, u"-style=before"_s, u"--"_s, u"-style=after"_s});
    QVERIFY2(program.waitForStarted(), qPrintable(program.errorString()));
    QByteArray err;
    // The warning may arrive in pieces, so they are gathered until its closing list of styles
    // begins. The loop also stops when the program ends or stays silent for a minute.
    while (!err.contains("Available styles") && program.waitForReadyRead(60000))
        err += program.readAllStandardError();
    program.kill();
    program.waitForFinished();
    // Picks up what arrived after the last read, so that a late mention of the second style is not
    // missed.
    err += program.readAllStandardError();
    QVERIFY2(err.contains("invalid style override 'before'"), err.constData());
    QVERIFY2(!err.contains("'after'"), err.constData());
}

// Runs with a QCoreApplication, so the tests themselves work on a machine without a display.
QTEST_GUILESS_MAIN(test_session_display)
#include "test_session_display.moc"
