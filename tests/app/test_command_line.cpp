// The command line: the options, what goes on to Qt, and the load of a file named
// there. File names that are no UTF-8, which only a system that hands over bytes
// has, are in test_command_line_posix.

#include "gui_test_support.h"

#include "command_line.h"
#include "load_form.h"

#include <QDir>
#include <QLineEdit>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

using namespace quillrank;
using namespace quillrank::testing;

class test_command_line : public QObject {
    Q_OBJECT

private slots:
    void cleanup();

    void parse_command_line_data();
    void parse_command_line();
    void screen_png_options_data();
    void screen_png_options();
    void qt_is_handed_only_its_own_options_data();
    void qt_is_handed_only_its_own_options();
    void given_score_file_is_loaded_data();
    void given_score_file_is_loaded();
    void given_other_path_waits_in_load_window_data();
    void given_other_path_waits_in_load_window();
};

void test_command_line::cleanup()
{
    const QStringList left = discard_windows();
    QVERIFY2(left.isEmpty(), qPrintable(left.join(u' ')));
}

void test_command_line::parse_command_line_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("status"); // -1: the program runs
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("out");
    QTest::addColumn<QString>("err");
    QTest::newRow("nothing") << QStringList{} << -1 << ""
                             << ""
                             << "";
    QTest::newRow("a file") << QStringList{"SCORES.CK1"} << -1 << "SCORES.CK1"
                            << ""
                            << "";
    QTest::newRow("a path with blanks")
        << QStringList{"/my games/SCORES.CK2"} << -1 << "/my games/SCORES.CK2"
        << ""
        << "";
    QTest::newRow("after --") << QStringList{"--", "-odd.CK3"} << -1 << "-odd.CK3"
                              << ""
                              << "";
    QTest::newRow("Qt's own options")
        << QStringList{"-platform", "xcb", "-style=fusion", "a.CK1"} << -1 << "a.CK1"
        << ""
        << "";
    QTest::newRow("--help") << QStringList{"--help"} << 0 << ""
                            << "Usage: quillrank [options] [file]"
                            << "";
    QTest::newRow("-h with a file") << QStringList{"-h", "SCORES.CK1"} << 0 << ""
                                    << "Usage: quillrank [options] [file]"
                                    << "";
    QTest::newRow("--version") << QStringList{"--version"} << 0 << ""
                               << "Quillrank 1.0\n"
                               << "";
    QTest::newRow("-v") << QStringList{"-v"} << 0 << ""
                        << "Quillrank 1.0\n"
                        << "";
    QTest::newRow("unknown option")
        << QStringList{"--bogus"} << 2 << ""
        << ""
        << "quillrank: Unknown option 'bogus'. Try 'quillrank --help'.\n";
    QTest::newRow("missing value")
        << QStringList{"-style"} << 2 << ""
        << ""
        << "quillrank: Missing value after '-style'. Try 'quillrank --help'.\n";
    QTest::newRow("two files")
        << QStringList{"a.CK1", "b.CK2"} << 2 << ""
        << ""
        << "quillrank: 2 files given; give at most one. Try 'quillrank --help'.\n";
    // Every option Qt 6 takes itself, its X11 platform's included.
    QTest::newRow("all of Qt's options") << QStringList{"-platform",
                                                        "xcb",
                                                        "-platformpluginpath",
                                                        "/p",
                                                        "-platformtheme",
                                                        "gtk3",
                                                        "-plugin",
                                                        "evdevtouch",
                                                        "-qmljsdebugger",
                                                        "port:1234",
                                                        "-qwindowgeometry",
                                                        "10x10",
                                                        "-qwindowicon",
                                                        "q",
                                                        "-qwindowtitle",
                                                        "Q",
                                                        "-reverse",
                                                        "-session",
                                                        "s_k",
                                                        "-style",
                                                        "fusion",
                                                        "-stylesheet",
                                                        "a.qss",
                                                        "-widgetcount",
                                                        "-geometry",
                                                        "10x10+5+5",
                                                        "-title",
                                                        "T",
                                                        "-icon",
                                                        "i",
                                                        "-display",
                                                        ":1",
                                                        "-name",
                                                        "n",
                                                        "-visual",
                                                        "0x21",
                                                        "-nograb",
                                                        "-dograb",
                                                        "a.CK1"}
                                         << -1 << "a.CK1"
                                         << ""
                                         << "";
    QTest::newRow("Qt's options with =")
        << QStringList{"-title=T", "--platform=offscreen", "-name=", "a.CK1"} << -1 << "a.CK1"
        << ""
        << "";
    QTest::newRow("an X geometry that starts with a dash")
        << QStringList{"-geometry", "-10+20"} << -1 << ""
        << ""
        << "";
    QTest::newRow("after --, Qt's option is the file")
        << QStringList{"--", "-reverse"} << -1 << "-reverse"
        << ""
        << "";
    QTest::newRow("a file before -- and one after")
        << QStringList{"a.CK1", "--", "-reverse"} << 2 << ""
        << ""
        << "quillrank: 2 files given; give at most one. Try 'quillrank --help'.\n";
    // Some of Qt would take the value as the option it looks like.
    QTest::newRow("a value that is one of Qt's options")
        << QStringList{"-title", "-reverse"} << 2 << ""
        << ""
        << "quillrank: The value of '-title' cannot be the option '-reverse'. Try 'quillrank "
           "--help'.\n";
    QTest::newRow("one after =")
        << QStringList{"--name=--platform=xcb"} << 2 << ""
        << ""
        << "quillrank: The value of '--name' cannot be the option '--platform=xcb'. Try "
           "'quillrank --help'.\n";
    QTest::newRow("-- as a value")
        << QStringList{"-title", "--", "a.CK1"} << 2 << ""
        << ""
        << "quillrank: The value of '-title' cannot be the option '--'. Try 'quillrank "
           "--help'.\n";
    QTest::newRow("a value after a flag")
        << QStringList{"-reverse=yes"} << 2 << ""
        << ""
        << "quillrank: Unexpected value after '-reverse'. Try 'quillrank --help'.\n";
    QTest::newRow("a file holding U+0000")
        << QStringList{QStringLiteral("a") + QChar(u'\0') + QStringLiteral("b.CK1")} << 2 << ""
        << ""
        << "quillrank: cannot open a\\x00b.CK1: The path contains a character that no file name "
           "can hold.\n";
}

void test_command_line::parse_command_line()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, status);
    QFETCH(QString, file);
    QFETCH(QString, out);
    QFETCH(QString, err);
    const command_line command =
        quillrank::parse_command_line(QStringList{"quillrank"} + arguments);
    QCOMPARE(command.exit_status.value_or(-1), status);
    QCOMPARE(command.file.value_or(QString()), file);
    QCOMPARE(command.file.has_value(), !file.isEmpty());
    if (out.isEmpty())
        QCOMPARE(command.out, QString());
    else
        QVERIFY2(command.out.startsWith(out), qPrintable(command.out));
    QCOMPARE(command.err, err);
}

void test_command_line::screen_png_options_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("status"); // -1: the program runs
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("screen_png"); // empty: not asked for
    QTest::addColumn<QString>("game_folder");
    QTest::addColumn<QString>("err");
    QTest::newRow("without it") << QStringList{"a.CK1"} << -1 << "a.CK1"
                                << ""
                                << ""
                                << "";
    QTest::newRow("the picture of a file")
        << QStringList{"--screen-png", "out.png", "SCORES.CK1"} << -1 << "SCORES.CK1"
        << "out.png"
        << ""
        << "";
    QTest::newRow("the file first, any letter case")
        << QStringList{"/g/scores.ck2", "--screen-png", "/p/out.png"} << -1 << "/g/scores.ck2"
        << "/p/out.png"
        << ""
        << "";
    QTest::newRow("with a game folder, with =")
        << QStringList{"--screen-png=out.png", "--game-folder=/games/keen", "S.CK3"} << -1
        << "S.CK3"
        << "out.png"
        << "/games/keen"
        << "";
    QTest::newRow("one dash, among Qt's options")
        << QStringList{"-platform", "xcb", "-screen-png", "o.png", "-game-folder", "g", "a.CK1"}
        << -1 << "a.CK1"
        << "o.png"
        << "g"
        << "";
    // The values are no files, even when they look like score files.
    QTest::newRow("a value named like a score file")
        << QStringList{"--screen-png", "x.CK1", "--game-folder", "y.CK2", "a.CK3"} << -1 << "a.CK3"
        << "x.CK1"
        << "y.CK2"
        << "";
    QTest::newRow("the file after --")
        << QStringList{"--screen-png", "o.png", "--", "-odd.CK1"} << -1 << "-odd.CK1"
        << "o.png"
        << ""
        << "";
    QTest::newRow("no file") << QStringList{"--screen-png", "o.png"} << 2 << ""
                             << ""
                             << ""
                             << "quillrank: '--screen-png' needs a score file. Try 'quillrank "
                                "--help'.\n";
    QTest::newRow("no episode in the name")
        << QStringList{"--screen-png", "o.png", "SCORES.CK4"} << 2 << ""
        << ""
        << ""
        << "quillrank: The episode of SCORES.CK4 is not known: its name must end in .CK1, .CK2 "
           "or .CK3. Try 'quillrank --help'.\n";
    QTest::newRow("a game folder alone")
        << QStringList{"--game-folder", "/g", "a.CK1"} << 2 << ""
        << ""
        << ""
        << "quillrank: '--game-folder' goes with '--screen-png'. Try 'quillrank --help'.\n";
    QTest::newRow("two pictures")
        << QStringList{"--screen-png", "a.png", "--screen-png=b.png", "a.CK1"} << 2 << ""
        << ""
        << ""
        << "quillrank: '--screen-png' given 2 times; give it once. Try 'quillrank --help'.\n";
    QTest::newRow("two game folders")
        << QStringList{"--screen-png",  "a.png", "--game-folder", "/g",
                       "--game-folder", "/h",    "a.CK1"}
        << 2 << ""
        << ""
        << ""
        << "quillrank: '--game-folder' given 2 times; give it once. Try 'quillrank --help'.\n";
    QTest::newRow("an empty picture name")
        << QStringList{"--screen-png=", "a.CK1"} << 2 << ""
        << ""
        << ""
        << "quillrank: '--screen-png' needs a path. Try 'quillrank --help'.\n";
    QTest::newRow("no value")
        << QStringList{"a.CK1", "--screen-png"} << 2 << ""
        << ""
        << ""
        << "quillrank: Missing value after '--screen-png'. Try 'quillrank --help'.\n";
    QTest::newRow("two files")
        << QStringList{"--screen-png", "o.png", "a.CK1", "b.CK1"} << 2 << ""
        << ""
        << ""
        << "quillrank: 2 files given; give at most one. Try 'quillrank --help'.\n";
    QTest::newRow("a picture name holding U+0000")
        << QStringList{"--screen-png", QStringLiteral("o") + QChar(u'\0') + QStringLiteral(".png"),
                       "a.CK1"}
        << 2 << ""
        << ""
        << ""
        << "quillrank: cannot write o\\x00.png: The path contains a character that no file name "
           "can hold.\n";
    QTest::newRow("a game folder holding U+0000")
        << QStringList{"--screen-png", "o.png",
                       QStringLiteral("--game-folder=/g") + QChar(u'\0') + QStringLiteral("h"),
                       "a.CK1"}
        << 2 << ""
        << ""
        << ""
        << "quillrank: cannot open /g\\x00h: The path contains a character that no file name "
           "can hold.\n";
}

void test_command_line::screen_png_options()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, status);
    QFETCH(QString, file);
    QFETCH(QString, screen_png);
    QFETCH(QString, game_folder);
    QFETCH(QString, err);
    const command_line command =
        quillrank::parse_command_line(QStringList{"quillrank"} + arguments);
    QCOMPARE(command.err, err);
    QCOMPARE(command.exit_status.value_or(-1), status);
    QCOMPARE(command.out, QString());
    QCOMPARE(command.file.value_or(QString()), file);
    QCOMPARE(command.screen_png.value_or(QString()), screen_png);
    QCOMPARE(command.screen_png.has_value(), !screen_png.isEmpty());
    QCOMPARE(command.game_folder.value_or(QString()), game_folder);
    QCOMPARE(command.game_folder.has_value(), !game_folder.isEmpty());
}

void test_command_line::qt_is_handed_only_its_own_options_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QStringList>("qt");
    QTest::newRow("nothing") << QStringList{} << QStringList{};
    QTest::newRow("a file") << QStringList{"SCORES.CK1"} << QStringList{};
    QTest::newRow("nothing after --")
        << QStringList{"-style", "fusion", "--", "-reverse"} << QStringList{"-style", "fusion"};
    QTest::newRow("= split in two")
        << QStringList{"-platform=offscreen", "--style=fusion", "-stylesheet=a=b.qss"}
        << QStringList{"-platform", "offscreen", "-style", "fusion", "-stylesheet", "a=b.qss"};
    QTest::newRow("an empty value") << QStringList{"-title="} << QStringList{"-title", ""};
    QTest::newRow("one dash, in their order")
        << QStringList{"--title", "T", "a.CK1", "-nograb", "--reverse"}
        << QStringList{"-title", "T", "-nograb", "-reverse"};
    QTest::newRow("not the picture's options")
        << QStringList{"--screen-png",          "-reverse", "-style", "fusion",
                       "--game-folder=-nograb", "a.CK1"}
        << QStringList{"-style", "fusion"};
}

void test_command_line::qt_is_handed_only_its_own_options()
{
    QFETCH(QStringList, arguments);
    QFETCH(QStringList, qt);
    const command_line command =
        quillrank::parse_command_line(QStringList{"/usr/bin/quillrank"} + arguments);
    QVERIFY2(!command.exit_status, qPrintable(command.err));
    const QStringList expected = QStringList{"/usr/bin/quillrank"} + qt;
    QCOMPARE(command.qt_arguments, expected);

    argument_vector vector(command.qt_arguments);
    QCOMPARE(qsizetype(vector.argc()), expected.size());
    for (int i = 0; i < vector.argc(); ++i)
        QCOMPARE(QString::fromLocal8Bit(vector.argv()[i]), expected[i]);
    QVERIFY(!vector.argv()[vector.argc()]);
}

void test_command_line::given_score_file_is_loaded_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("editor");
    QTest::addColumn<bool>("relative");
    QTest::newRow("SCORES.CK2") << "SCORES.CK2" << int(game_kind::k2) << "keen2_form" << false;
    QTest::newRow("scores.ck1") << "scores.ck1" << int(game_kind::k1) << "keen1_form" << false;
    QTest::newRow("relative SCORES.CK3")
        << "SCORES.CK3" << int(game_kind::k3) << "keen3_form" << true;
}

void test_command_line::given_score_file_is_loaded()
{
    QFETCH(QString, name);
    QFETCH(int, kind);
    QFETCH(QString, editor);
    QFETCH(bool, relative);
    QTemporaryDir dir;
    QVERIFY(!write_scores(dir.filePath(name), game_kind(kind), QStringLiteral("Given")).isEmpty());
    const QString before = QDir::currentPath();
    if (relative)
        QDir::setCurrent(dir.path());
    const QString path = relative ? name : dir.filePath(name);

    gui_fixture f;
    f.table.new_table = true;
    QPointer<load_form> load = new load_form(f.ctx);
    bool load_open_under_message = false;
    f.messages.on_message = [&](const shown_message &m) {
        load_open_under_message = load && m.over == load && load->isVisible();
    };
    load->take_file(path);
    // The load runs from the event loop once the window is up: it is not waited for.
    load->show();
    const bool moved = QTest::qWaitFor([&] {
        QWidget *w = only_open_window();
        return w && w->objectName() == editor;
    });
    QDir::setCurrent(before);
    QVERIFY(moved);
    QCOMPARE(f.messages.texts(), QStringList{"Data loaded!"});
    QVERIFY(load_open_under_message);
    QVERIFY(!f.table.new_table);
    QWidget *opened = only_open_window();
    QCOMPARE(control<QLineEdit>(opened, "name_box", 0)->text(), QStringLiteral("Given"));
    QCOMPARE(control<QLineEdit>(opened, "score_box", 0)->text(), QStringLiteral("4242"));
    opened->close();
}

void test_command_line::given_other_path_waits_in_load_window_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("choice");
    QTest::newRow("missing SCORES.CK3") << "missing/SCORES.CK3" << 2;
    QTest::newRow("missing, lower case") << "scores.ck2" << 1;
    QTest::newRow("a file of no episode") << "notes.txt" << 0;
    QTest::newRow("a folder named .CK1") << "folder.CK1" << 0;
    QTest::newRow("empty") << "" << 0;
}

void test_command_line::given_other_path_waits_in_load_window()
{
    QFETCH(QString, name);
    QFETCH(int, choice);
    QTemporaryDir dir;
    QVERIFY(make_file(dir.filePath(QStringLiteral("notes.txt")), "some notes"));
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("folder.CK1")));
    const QString path = name.isEmpty() ? QString() : dir.filePath(name);

    gui_fixture f;
    f.table.new_table = true;
    auto *load = new load_form(f.ctx);
    load->take_file(path);
    show_active(load);
    // A Load queued when the window was given the file would run before this.
    bool queue_ran = false;
    QTimer::singleShot(0, load, [&queue_ran] { queue_ran = true; });
    QTRY_VERIFY(queue_ran);
    QCOMPARE(only_open_window(), static_cast<QWidget *>(load));
    QVERIFY(f.messages.shown.empty());
    QVERIFY(f.table.new_table);
    QCOMPARE(path_box(load)->text(), path);
    QVERIFY(control<QRadioButton>(load, "keen_option", choice)->isChecked());
    QCOMPARE(describe(QApplication::focusWidget()), QStringLiteral("load_button"));
    load->close();
}

QTEST_MAIN(test_command_line)
#include "test_command_line.moc"
