// The main window and the window flow from it, driven through the real widgets:
// what it shows at start, New, Load and Main between the windows, and Exit and the
// close boxes that end the run.

#include "gui_test_support.h"

#include "stuff_module.h"
#include "window_flow.h"

#include <QLineEdit>
#include <QPointer>
#include <QTest>

using namespace quillrank;
using namespace quillrank::testing;

// Drives the main window through its own controls and checks which window is open afterwards, what
// the shared score table holds and which messages were recorded. Each test makes a gui_fixture,
// shows a starting window with build_shown() and presses its controls; the tests that move on ask
// only_open_window() for the window that took over. A test has its last window closed before it
// returns, because cleanup() fails when something is left. Slots ending in _data supply rows to
// the slot they are named after, and the last test runs the event loop itself to see that it ends.
class test_main_form : public QObject {
    Q_OBJECT

private slots:
    void cleanup();

    void start_up_shows_main_form_with_episode_1_and_new_focused();
    void new_button_data();
    void new_button();
    void return_on_focused_new_opens_episode_1_editor();
    void new_opens_empty_editor_after_a_load();
    void load_and_main_buttons_move_between_windows();
    void main_form_opens_with_episode_1_again();
    void exit_and_close_boxes_end_the_run_data();
    void exit_and_close_boxes_end_the_run();
};

namespace {

// Every window the flow builds, by its design name, for tests that go over them all.
struct program_window {
    const char *name;
    window_id id;
};

constexpr program_window program_windows[] = {
    {"main_form", window_id::main},   {"load_form", window_id::load},
    {"keen1_form", window_id::keen1}, {"keen2_form", window_id::keen2},
    {"keen3_form", window_id::keen3},
};

} // namespace

// Qt Test runs this after each test function and each data row, so a leftover window is blamed on
// the case that caused it and cannot upset only_open_window() in the next one.
void test_main_form::cleanup()
{
    const QStringList left = discard_windows();
    QVERIFY2(left.isEmpty(), qPrintable(left.join(u' ')));
}

void test_main_form::start_up_shows_main_form_with_episode_1_and_new_focused()
{
    gui_fixture f;
    QWidget *main = build_shown(f, window_id::main);
    QCOMPARE(main->objectName(), QStringLiteral("main_form"));
    QCOMPARE(main->windowTitle(), QStringLiteral("Quillrank"));
    QCOMPARE(checked_choice(main), 0);
    QCOMPARE(describe(focused()), QStringLiteral("new_button"));
    // A default-built table is the reference: showing the window must not write to the table.
    QCOMPARE(f.table, score_table{});
    main->close();
}

// An empty message marks the rows where New opens an editor, choices 0 to 2. For choices 3 to 6
// the main window must stay and show the text. new_button() picks its checks by that column.
void test_main_form::new_button_data()
{
    QTest::addColumn<int>("choice");
    QTest::addColumn<QString>("opens");
    QTest::addColumn<QString>("message");
    QTest::newRow("Keen 1") << 0 << "keen1_form"
                            << "";
    QTest::newRow("Keen 2") << 1 << "keen2_form"
                            << "";
    QTest::newRow("Keen 3") << 2 << "keen3_form"
                            << "";
    QTest::newRow("Dreams") << 3 << "main_form"
                            << "Keen Dreams support will be in version 2.0!";
    QTest::newRow("Keen 4") << 4 << "main_form"
                            << "Commander Keen 4 support will be in version 2.0!";
    QTest::newRow("Keen 5") << 5 << "main_form"
                            << "Commander Keen 5 support will be in version 2.0!";
    QTest::newRow("Keen 6") << 6 << "main_form"
                            << "Commander Keen 6 support will be in version 2.0!";
}

void test_main_form::new_button()
{
    QFETCH(int, choice);
    QFETCH(QString, opens);
    QFETCH(QString, message);
    gui_fixture f;
    // A QPointer turns null when its widget is destroyed, which is how the editor rows see that
    // the main window has gone.
    QPointer<QWidget> main = build_shown(f, window_id::main);
    choose(main, choice);
    click(main, "new_button");

    // Holds for every row: New marks the table as new even when the choice only brings up a
    // message.
    QVERIFY(f.table.new_table);
    QWidget *now = only_open_window();
    QVERIFY(now);
    QCOMPARE(now->objectName(), opens);
    // A child window would be destroyed together with its parent, so the window now open must not
    // hang on the one it replaced.
    QVERIFY(!now->parentWidget());
    if (message.isEmpty()) {
        QVERIFY(f.messages.shown.empty());
        QTRY_VERIFY(main.isNull()); // closed windows are discarded
    } else {
        QCOMPARE(f.messages.texts(), QStringList{message});
        QCOMPARE(f.messages.shown[0].kind, message_kind::notice);
        QCOMPARE(f.messages.shown[0].over, main);
        // Choice 4, for example, must still be checked after its message; the refusal does not
        // reset the window to Keen 1.
        QCOMPARE(checked_choice(main), choice);
    }
    now->close();
}

void test_main_form::return_on_focused_new_opens_episode_1_editor()
{
    gui_fixture f;
    const QPointer<QWidget> main = build_shown(f, window_id::main);
    // The key goes to whatever has the focus, not to a button looked up by name, so this fails if
    // the window opens with the focus elsewhere.
    QTest::keyClick(focused(), Qt::Key_Return);
    QWidget *now = only_open_window();
    QVERIFY(now);
    QCOMPARE(now->objectName(), QStringLiteral("keen1_form"));
    // The closed window may be destroyed already or still be waiting for the event loop; either
    // will do, as long as it is not visible.
    QVERIFY(main.isNull() || !main->isVisible());
    now->close();
}

void test_main_form::new_opens_empty_editor_after_a_load()
{
    gui_fixture f;
    // Fills every row, such as "Row3" with 300, so that an editor box wrongly filled from the
    // table would show text.
    for (int row = 0; row < row_count; ++row) {
        f.table.names[row] = QStringLiteral("Row%1").arg(row);
        f.table.scores[row] = 100 * row;
    }
    QWidget *main = build_shown(f, window_id::main);
    choose(main, 2);
    click(main, "new_button");
    QWidget *editor = only_open_window();
    QVERIFY(editor);
    for (int row = 0; row < row_count; ++row) {
        QCOMPARE(control<QLineEdit>(editor, "name_box", row)->text(), QString());
        QCOMPARE(control<QLineEdit>(editor, "score_box", row)->text(), QString());
    }
    QCOMPARE(f.table.names[3], QStringLiteral("Row3")); // New clears nothing
    editor->close();
}

void test_main_form::load_and_main_buttons_move_between_windows()
{
    gui_fixture f;
    f.table.new_table = true;
    QWidget *main = build_shown(f, window_id::main);
    click(main, "load_button");
    QWidget *load = only_open_window();
    QVERIFY(load);
    QCOMPARE(load->objectName(), QStringLiteral("load_form"));
    QVERIFY(f.table.new_table); // going to the load window changes nothing

    click(load, "main_button");
    QWidget *back = only_open_window();
    QVERIFY(back);
    QCOMPARE(back->objectName(), QStringLiteral("main_form"));
    back->close();
}

void test_main_form::main_form_opens_with_episode_1_again()
{
    gui_fixture f;
    QWidget *first_main = build_shown(f, window_id::main);
    // Choice 5 here, and choice 4 and a path in the load window, all differ from the opening
    // state, so a window that kept its old state would be caught.
    choose(first_main, 5);
    click(first_main, "load_button");
    QWidget *first_load = only_open_window();
    QVERIFY(first_load);
    choose(first_load, 4);
    control<QLineEdit>(first_load, "file_path")->setText(QStringLiteral("somewhere"));
    click(first_load, "main_button");
    QWidget *main = only_open_window();
    QVERIFY(main);
    QCOMPARE(checked_choice(main), 0);
    click(main, "load_button");
    QWidget *load = only_open_window();
    QVERIFY(load);
    QCOMPARE(checked_choice(load), 0);
    QCOMPARE(control<QLineEdit>(load, "file_path")->text(), QString());
    load->close();
}

void test_main_form::exit_and_close_boxes_end_the_run_data()
{
    QTest::addColumn<window_id>("window");
    QTest::addColumn<bool>("by_exit");
    // The one row that uses the Exit button, which is looked up in the main window; the loop below
    // adds a close box row for each window.
    QTest::newRow("Exit") << window_id::main << true;
    for (const program_window &w : program_windows)
        QTest::newRow(w.name) << w.id << false;
}

void test_main_form::exit_and_close_boxes_end_the_run()
{
    QFETCH(window_id, window);
    QFETCH(bool, by_exit);
    gui_fixture f;
    // Gives the table unsaved data, so that a question about it on the way out would turn up in
    // the recorded messages.
    f.table.names[0] = QStringLiteral("Unsaved");
    QWidget *w = build_shown(f, window);
    // The run is the application's event loop: it must end by itself.
    QTimer deadline;
    // Without this limit a run that fails to end would hang the test. After 5 s the loop is ended
    // with code 1, which the check for 0 tells apart from a normal end.
    deadline.setSingleShot(true);
    connect(&deadline, &QTimer::timeout, qApp, [] { QCoreApplication::exit(1); });
    deadline.start(5000);
    // A zero timer fires only once exec() is processing events, so the window closes while the
    // loop is running and not before it starts.
    QTimer::singleShot(0, w, [w, by_exit] {
        if (by_exit)
            click(w, "exit_button");
        else
            w->close();
    });
    QCOMPARE(QCoreApplication::exec(), 0);
    QVERIFY(open_windows().isEmpty());
    QVERIFY(f.messages.shown.empty()); // nothing is asked on the way out
}

QTEST_MAIN(test_main_form)
#include "test_main_form.moc"
