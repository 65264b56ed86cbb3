// The main window, the load window, the about box and the way from one window to
// the next, driven through the real widgets.

#include "gui_test_support.h"

#include "about_form.h"
#include "controls.h"
#include "episode_choices.h"
#include "stuff_module.h"
#include "window_flow.h"

#include <QButtonGroup>
#include <QDialog>
#include <QFile>
#include <QFontDatabase>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <bit>
#include <memory>
#include <optional>
#include <set>

using namespace quillrank;
using namespace quillrank::testing;

// Drives the real windows with synthetic clicks and key presses, then checks which window is open,
// what it shows, and what the score table and the recorded messages hold. A typical test makes its
// own gui_fixture, builds a window from the fixture's ctx, acts on it and asks only_open_window()
// where the program went. A slot ending in _data supplies the rows that the slot of the same name
// reads through QFETCH. A modal box holds up the call that opens it, so what is done inside it is
// registered with when_modal_opens() before that call. cleanup() fails a test that leaves a window
// open, so tests close what they opened before returning.
class test_windows : public QObject {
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
    void tab_chain_and_initial_focus_data();
    void tab_chain_and_initial_focus();
    void arrow_keys_move_the_choice_and_its_tab_stop();
    void escape_does_nothing_data();
    void escape_does_nothing();
    void about_box_is_modal_and_closes_by_ok_or_close_box();
    void about_box_closes_by_a_key_on_ok_data();
    void about_box_closes_by_a_key_on_ok();
    void exit_and_close_boxes_end_the_run_data();
    void exit_and_close_boxes_end_the_run();

    void load_ignores_empty_or_missing_path_data();
    void load_ignores_empty_or_missing_path();
    void load_of_a_score_file_data();
    void load_of_a_score_file();
    void failed_load_keeps_load_form_open();
    void return_in_path_box_does_nothing();

    void message_box_shows_title_icon_text_and_ok_data();
    void message_box_shows_title_icon_text_and_ok();
    void message_box_is_wide_enough_for_its_title_data();
    void message_box_is_wide_enough_for_its_title();

    void captions_fit_at_a_large_font();
    void twips_scale_is_the_same_as_with_a_widget_per_caption_data();
    void twips_scale_is_the_same_as_with_a_widget_per_caption();
};

namespace {

// Every window the flow builds, by its design name, for tests that go over them all.
struct program_window {
    // Doubles as the row name in exit_and_close_boxes_end_the_run_data().
    const char *name;
    window_id id;
};

// An entry added here gets its close box tested as well, since the close box rows are made from
// this table. The about box is not listed: it opens over the main window and does not replace it.
constexpr program_window program_windows[] = {
    {"main_form", window_id::main},   {"load_form", window_id::load},
    {"keen1_form", window_id::keen1}, {"keen2_form", window_id::keen2},
    {"keen3_form", window_id::keen3},
};

// The fixture must outlive the use of the window, because clicks change f.table and add to
// f.messages. The window has to be active before keys are sent: without an active window Qt
// reports no focus widget, and focused() would be null.
QWidget *build_shown(gui_fixture &f, window_id id)
{
    QWidget *w = build_window(f.ctx, id);
    show_active(w);
    return w;
}

// The click is handled before this returns, so the caller can ask for the next window straight
// away. If the button opens a modal box, the return comes only after that box has closed.
void click(QWidget *window, const char *button)
{
    QAbstractButton *b = control<QAbstractButton>(window, button);
    // A failed check returns from this helper only: the test is marked as failed but its body runs
    // on.
    QVERIFY2(b, button);
    QTest::mouseClick(b, Qt::LeftButton);
}

// Selects an episode choice as the user does, by a click on it.
void choose(QWidget *window, int choice)
{
    // The choice counts from 0 and Keen Dreams takes place 3. So Keen 1 to 3 are choices 0 to 2,
    // while Keen 4 to 6 have their own numbers.
    QRadioButton *option = control<QRadioButton>(window, "keen_option", choice);
    QVERIFY2(option, qPrintable(QStringLiteral("keen_option(%1)").arg(choice)));
    QTest::mouseClick(option, Qt::LeftButton);
}

QWidget *focused()
{
    return QApplication::focusWidget();
}

// Presses Tab from the current focus and returns the controls it passes through.
QWidgetList tab_stops(QWidget *window, int presses)
{
    // The control that has the focus beforehand comes first, so the list is one longer than the
    // number of presses: 5 presses give 6 stops.
    QWidgetList stops{focused()};
    for (int i = 0; i < presses; ++i) {
        // The key goes to the window, not to the focused control. Qt then moves the focus on from
        // whichever child has it.
        QTest::keyClick(window, Qt::Key_Tab);
        stops << focused();
    }
    return stops;
}

// The design names of the controls Tab passes through.
QStringList tab_chain(QWidget *window, int presses)
{
    QStringList chain;
    for (QWidget *stop : tab_stops(window, presses))
        chain << describe(stop);
    return chain;
}

// Needs a window with the full group of episode choices, which are main_form and load_form in
// these tests. With nothing checked the answer is -1, which matches no expected choice.
int checked_choice(QWidget *window)
{
    for (int i = 0; i < choice_count; ++i) {
        if (control<QRadioButton>(window, "keen_option", i)->isChecked())
            return i;
    }
    return -1;
}

QString write_file(const QTemporaryDir &dir, const QByteArray &bytes)
{
    // The name is the same whatever format the bytes are in, and a second call on the same
    // directory replaces the first file.
    const QString path = dir.filePath(QStringLiteral("SCORES.CK2"));
    QFile file(path);
    // A short write counts as a failure too. The caller sees a failure as an empty path.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        return {};
    // The file object is closed on return, which flushes the bytes before a window reads the path.
    return path;
}

// What the control of a described name ("score_box(0)") shows, as "score_box(0)=12345":
// a text box its text, a scroll bar its value, a check box or option whether it is checked.
QString shown_in(QWidget *window, const QString &described)
{
    // Stays in place when nothing matches, or when the match is of a type not handled below, so
    // the comparison fails with a readable text instead of a null pointer.
    QString value = QStringLiteral("(no such control)");
    for (QWidget *w : window->findChildren<QWidget *>()) {
        if (describe(w) != described)
            continue;
        // The first type that fits decides. Options and check boxes both come under
        // QAbstractButton, so one branch serves the two.
        if (const auto *box = qobject_cast<QLineEdit *>(w))
            value = box->text();
        else if (const auto *bar = qobject_cast<QScrollBar *>(w))
            value = QString::number(bar->value());
        else if (const auto *button = qobject_cast<QAbstractButton *>(w))
            value = button->isChecked() ? QStringLiteral("checked") : QStringLiteral("unchecked");
    }
    return described + u'=' + value;
}

} // namespace

// QTest runs this after each row, including one that failed halfway. The order therefore matters:
// note what is still open, destroy it, and only then report, so that a failure here leaves no
// window over for the next row.
void test_windows::cleanup()
{
    QStringList left;
    for (QWidget *w : open_windows())
        left << describe(w);
    for (QWidget *w : QApplication::topLevelWidgets())
        w->deleteLater();
    // deleteLater() only posts an event. Handling the posted deletions here destroys the windows
    // now, before the next test builds its own; the null receiver stands for all objects.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY2(left.isEmpty(), qPrintable(left.join(u' ')));
}

void test_windows::start_up_shows_main_form_with_episode_1_and_new_focused()
{
    gui_fixture f;
    QWidget *main = build_shown(f, window_id::main);
    QCOMPARE(main->objectName(), QStringLiteral("main_form"));
    QCOMPARE(main->windowTitle(), QStringLiteral("Quillrank"));
    QCOMPARE(checked_choice(main), 0);
    QCOMPARE(describe(focused()), QStringLiteral("new_button"));
    // Opening the main window must not touch the table, so it still equals a newly made one, with
    // new_table false.
    QCOMPARE(f.table, score_table{});
    main->close();
}

void test_windows::new_button_data()
{
    QTest::addColumn<int>("choice");
    QTest::addColumn<QString>("opens");
    // Empty for the episodes that have an editor. new_button() uses that to decide whether the
    // main window should be gone or still open under a message.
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

void test_windows::new_button()
{
    QFETCH(int, choice);
    QFETCH(QString, opens);
    QFETCH(QString, message);
    gui_fixture f;
    // A guarded pointer, because the window may be destroyed during the test. It turns null then,
    // where a plain pointer would dangle.
    QPointer<QWidget> main = build_shown(f, window_id::main);
    choose(main, choice);
    click(main, "new_button");

    // Set for each of the choices, also those that end in a message and open no editor.
    QVERIFY(f.table.new_table);
    QWidget *now = only_open_window();
    QVERIFY(now);
    QCOMPARE(now->objectName(), opens);
    // The new window must stand on its own. As a child of the main window it would be destroyed
    // together with it.
    QVERIFY(!now->parentWidget());
    if (message.isEmpty()) {
        QVERIFY(f.messages.shown.empty());
        // The deletion waits for the event loop, so the check has to run the loop and try again
        // instead of looking once.
        QTRY_VERIFY(main.isNull()); // closed windows are discarded
    } else {
        // Comparing the whole list first also proves that there is exactly one message, so index 0
        // below is valid: a failed QCOMPARE leaves the test at once.
        QCOMPARE(f.messages.texts(), QStringList{message});
        QCOMPARE(f.messages.shown[0].kind, message_kind::notice);
        QCOMPARE(f.messages.shown[0].over, main);
        QCOMPARE(checked_choice(main), choice);
    }
    now->close();
}

void test_windows::return_on_focused_new_opens_episode_1_editor()
{
    gui_fixture f;
    const QPointer<QWidget> main = build_shown(f, window_id::main);
    QTest::keyClick(focused(), Qt::Key_Return);
    QWidget *now = only_open_window();
    QVERIFY(now);
    QCOMPARE(now->objectName(), QStringLiteral("keen1_form"));
    // Either outcome will do here, already destroyed or just hidden. That it is destroyed in the
    // end is checked in new_button().
    QVERIFY(main.isNull() || !main->isVisible());
    now->close();
}

void test_windows::new_opens_empty_editor_after_a_load()
{
    gui_fixture f;
    // Fills each row, so a value carried over into the editor would show up wherever it landed.
    // Row 3, for example, holds "Row3" and 300.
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
        // The table still holds the rows, but New has set new_table, and the editor shows blanks
        // on account of that flag.
        QCOMPARE(control<QLineEdit>(editor, "name_box", row)->text(), QString());
        QCOMPARE(control<QLineEdit>(editor, "score_box", row)->text(), QString());
    }
    QCOMPARE(f.table.names[3], QStringLiteral("Row3")); // New clears nothing
    editor->close();
}

void test_windows::load_and_main_buttons_move_between_windows()
{
    gui_fixture f;
    // The flag is false by default. It is set here so that a change made by opening the load
    // window could be noticed below.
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

// Goes round main, load, main, load. The choices made on the way, 5 and then 4, differ from each
// other and from 0, so a choice kept from either earlier window would be caught.
void test_windows::main_form_opens_with_episode_1_again()
{
    gui_fixture f;
    QWidget *first_main = build_shown(f, window_id::main);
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
    // The path typed into the first load window is gone too: the second visit starts from an empty
    // box.
    QCOMPARE(control<QLineEdit>(load, "file_path")->text(), QString());
    load->close();
}

void test_windows::tab_chain_and_initial_focus_data()
{
    // The chain starts where the window puts the focus, and comes round to it again.
    QTest::addColumn<window_id>("window");
    // The first name is repeated at the end to show that the chain closes. The episode choices
    // count as one stop, because Tab enters the group only at its checked option.
    QTest::addColumn<QStringList>("chain");
    QTest::addColumn<QStringList>("spoken"); // what a screen reader says at each stop
    QTest::newRow("main_form") << window_id::main
                               << QStringList{"new_button",   "keen_option(0)", "load_button",
                                              "about_button", "exit_button",    "new_button"}
                               << QStringList{"New", "Commander Keen 1", "Load", "About", "Exit",
                                              "New"};
    QTest::newRow("load_form") << window_id::load
                               << QStringList{"keen_option(0)", "file_path", "load_button",
                                              "main_button", "keen_option(0)"}
                               << QStringList{"Commander Keen 1", "High score file path", "Load",
                                              "Main", "Commander Keen 1"};
}

void test_windows::tab_chain_and_initial_focus()
{
    QFETCH(window_id, window);
    QFETCH(QStringList, chain);
    QFETCH(QStringList, spoken);
    gui_fixture f;
    QWidget *w = build_shown(f, window);
    QStringList names, spoken_names;
    // One press fewer than there are names, since tab_stops() puts the starting control first: the
    // 6 names of main_form take 5 presses.
    for (QWidget *stop : tab_stops(w, int(chain.size()) - 1)) {
        names << describe(stop);
        // With no focus the stop is null. An empty name then fails the comparison, where calling
        // through the pointer would crash.
        spoken_names << (stop ? stop->accessibleName() : QString());
    }
    QCOMPARE(names, chain);
    QCOMPARE(spoken_names, spoken);
    // Shift+Tab from the first stop goes back to the last.
    QTest::keyClick(w, Qt::Key_Backtab);
    // The last name repeats the first, so the last real stop is the one before it: index 4 of 6
    // for main_form, which is exit_button.
    QCOMPARE(describe(focused()), chain.at(chain.size() - 2));
    w->close();
}

void test_windows::arrow_keys_move_the_choice_and_its_tab_stop()
{
    gui_fixture f;
    QWidget *main = build_shown(f, window_id::main);
    QTest::keyClick(main, Qt::Key_Tab);
    QCOMPARE(describe(focused()), QStringLiteral("keen_option(0)"));
    // Each key goes to whatever has the focus at that moment, because the focus travels with the
    // choice. Two presses lead from choice 0 to 2.
    QTest::keyClick(focused(), Qt::Key_Down);
    QTest::keyClick(focused(), Qt::Key_Down);
    QCOMPARE(describe(focused()), QStringLiteral("keen_option(2)"));
    QCOMPARE(checked_choice(main), 2);
    QTest::keyClick(focused(), Qt::Key_Up);
    QCOMPARE(checked_choice(main), 1);
    // The choices stand in one column: Right and Left move down and up as well.
    QTest::keyClick(focused(), Qt::Key_Right);
    QCOMPARE(checked_choice(main), 2);
    QTest::keyClick(focused(), Qt::Key_Left);
    // Two presses lead from choice 2 back to 0, and the focus has to arrive there as well.
    QTest::keyClick(focused(), Qt::Key_Left);
    QCOMPARE(checked_choice(main), 0);
    QCOMPARE(describe(focused()), QStringLiteral("keen_option(0)"));
    // Leaves choice 1 selected, so that the Tab check below can tell the selected option from the
    // first one in the group.
    QTest::keyClick(focused(), Qt::Key_Down);

    // Tab from New lands on the choice now selected, and leaves the group in one step.
    control<QWidget>(main, "new_button")->setFocus();
    QCOMPARE(tab_chain(main, 2), (QStringList{"new_button", "keen_option(1)", "load_button"}));

    // A click on the selected choice never clears it.
    choose(main, 1);
    QCOMPARE(checked_choice(main), 1);
    main->close();
}

void test_windows::escape_does_nothing_data()
{
    QTest::addColumn<window_id>("window");
    QTest::newRow("main_form") << window_id::main;
    QTest::newRow("load_form") << window_id::load;
}

void test_windows::escape_does_nothing()
{
    QFETCH(window_id, window);
    gui_fixture f;
    QWidget *w = build_shown(f, window);
    // Sent to the focused control, as a real key press would be. If the control ignores it, Qt
    // passes it up to the window, so both get their chance to react.
    QTest::keyClick(focused(), Qt::Key_Escape);
    QCOMPARE(only_open_window(), w);
    w->close();
}

void test_windows::about_box_is_modal_and_closes_by_ok_or_close_box()
{
    gui_fixture f;
    QWidget *main = build_shown(f, window_id::main);
    // Any choice but the first will serve: it shows afterwards that the about box left the main
    // window as it was.
    choose(main, 4);

    // Filled inside the box and compared after it has closed. A failing check inside the handler
    // would only leave the handler, with the box still open and the click below still waiting.
    QStringList seen;
    bool escape_kept_it_open = false;
    when_modal_opens([&](QWidget *box) {
        seen << box->objectName() << box->windowTitle();
        seen << describe(QApplication::focusWidget());
        // The label texts start at index 3 of the list, after the object name, the title and the
        // focused control.
        for (QLabel *label : box->findChildren<QLabel *>())
            seen << label->text();
        // The main window takes no input meanwhile.
        seen << (QApplication::activeModalWidget() == box ? "modal" : "not modal");
        // Escape is tried first, while the box is still up. The click on OK then ends the modal
        // state and lets the outer click return.
        QTest::keyClick(box, Qt::Key_Escape);
        escape_kept_it_open = box->isVisible();
        QTest::mouseClick(control<QPushButton>(box, "ok_button"), Qt::LeftButton);
    });
    // Returns only once the box is closed, so all that the handler recorded is ready for the
    // checks that follow.
    click(main, "about_button");
    QVERIFY(escape_kept_it_open);
    QCOMPARE(seen.mid(0, 3), (QStringList{"about_form", "Quillrank", "ok_button"}));
    QCOMPARE(seen.at(3), QStringLiteral("Quillrank (version 1.0)"));
    QVERIFY(seen.at(4).startsWith('"') && seen.at(4).endsWith('"'));
    QCOMPARE(seen.at(6), QStringLiteral("Please read readme.txt!"));
    QCOMPARE(seen.last(), QStringLiteral("modal"));
    QCOMPARE(only_open_window(), main);
    QCOMPARE(checked_choice(main), 4);

    // The close box does what Ok does.
    when_modal_opens([](QWidget *box) { box->close(); });
    click(main, "about_button");
    QCOMPARE(only_open_window(), main);
    main->close();
}

void test_windows::about_box_closes_by_a_key_on_ok_data()
{
    QTest::addColumn<int>("key");
    QTest::newRow("Return") << int(Qt::Key_Return);
    QTest::newRow("Enter") << int(Qt::Key_Enter);
    QTest::newRow("Space") << int(Qt::Key_Space);
}

void test_windows::about_box_closes_by_a_key_on_ok()
{
    QFETCH(int, key);
    gui_fixture f;
    QWidget *main = build_shown(f, window_id::main);
    QString focus;
    when_modal_opens([&](QWidget *box) {
        // Recorded before the key is sent, as closing the box moves the focus away.
        focus = describe(QApplication::focusWidget());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(key));
        // Should the key not close it, the test fails here instead of hanging.
        if (box->isVisible())
            box->close();
    });
    click(main, "about_button");
    QCOMPARE(focus, QStringLiteral("ok_button"));
    QCOMPARE(only_open_window(), main);
    main->close();
}

void test_windows::exit_and_close_boxes_end_the_run_data()
{
    QTest::addColumn<window_id>("window");
    QTest::addColumn<bool>("by_exit");
    // The Exit button is on the main window, so it gets one row. The close box gets a row for each
    // window in the table.
    QTest::newRow("Exit") << window_id::main << true;
    for (const program_window &w : program_windows)
        QTest::newRow(w.name) << w.id << false;
}

void test_windows::exit_and_close_boxes_end_the_run()
{
    QFETCH(window_id, window);
    QFETCH(bool, by_exit);
    gui_fixture f;
    // Unsaved data gives the program a reason to ask before it ends. The last check of the test
    // shows that it does not.
    f.table.names[0] = QStringLiteral("Unsaved");
    QWidget *w = build_shown(f, window);
    // The run is the application's event loop: it must end by itself.
    QTimer deadline;
    // After five seconds the loop is ended with code 1, so a run that does not end by itself fails
    // the comparison with 0 instead of hanging.
    deadline.setSingleShot(true);
    connect(&deadline, &QTimer::timeout, qApp, [] { QCoreApplication::exit(1); });
    deadline.start(5000);
    // Put off until the event loop runs. An exit asked for before exec() has started has no
    // effect, and the run would then last until the deadline.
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

void test_windows::load_ignores_empty_or_missing_path_data()
{
    QTest::addColumn<QString>("path");
    // Rows use both values, so a load that set the flag would be noticed as well as one that
    // cleared it.
    QTest::addColumn<bool>("new_table");
    QTest::addColumn<int>("choice");
    QTest::newRow("empty") << "" << true << 0;
    QTest::newRow("missing") << "/nonexistent/SCORES.CK1" << true << 1;
    // The path exists but is no file, and is passed over in the same silence as a missing one.
    QTest::newRow("directory") << "/tmp" << false << 2;
    // The path is looked at before the choice: no "support" message either.
    QTest::newRow("empty, Keen Dreams") << "" << false << 3;
    QTest::newRow("missing, Keen 6") << "/nonexistent/SCORES.CK6" << true << 6;
}

void test_windows::load_ignores_empty_or_missing_path()
{
    QFETCH(QString, path);
    QFETCH(bool, new_table);
    QFETCH(int, choice);
    gui_fixture f;
    f.table.new_table = new_table;
    QWidget *load = build_shown(f, window_id::load);
    choose(load, choice);
    control<QLineEdit>(load, "file_path")->setText(path);
    click(load, "load_button");
    QCOMPARE(only_open_window(), load);
    QVERIFY(f.messages.shown.empty());
    // Clicking Load with such a path changes nothing: same window, no message, and the flag as it
    // was.
    QCOMPARE(f.table.new_table, new_table);
    load->close();
}

namespace {

// The one score file the load tests write, in the format of the file's episode:
// names and scores go into every format, the saved cities only into Keen 2's and
// the parts only into Keen 1's.
score_table written_scores()
{
    // The remaining rows keep their defaults, and load_of_a_score_file() compares the whole table,
    // so a value read into the wrong row would fail too.
    score_table t;
    t.names[0] = QStringLiteral("Keen");
    t.scores[0] = 12345;
    t.names[1] = QStringLiteral("Vorticon");
    t.cities_saved[6] = 8;
    return t;
}

part_states written_parts()
{
    part_states parts{};
    // Comes back as item1_flags[1] when the file is read as Keen 1, and shows in the editor as a
    // checked item1_check(1).
    parts[1][joystick] = true;
    return parts;
}

// An empty table once that file is read as `kind`: the names and scores always, the
// parts only as Keen 1, the saved cities only as Keen 2.
score_table read_as(game_kind kind)
{
    const score_table written = written_scores();
    // new_table keeps its default of false, so comparing against this table also checks that the
    // load cleared the flag.
    score_table t;
    t.names = written.names;
    t.scores = written.scores;
    if (kind == game_kind::k1)
        t.item1_flags[1] = true;
    if (kind == game_kind::k2)
        t.cities_saved = written.cities_saved;
    return t;
}

} // namespace

void test_windows::load_of_a_score_file_data()
{
    QTest::addColumn<game_kind>("file_kind");
    QTest::addColumn<int>("choice");
    QTest::addColumn<QString>("opens");
    QTest::addColumn<QString>("message");
    // In rows where nothing is read this is a new table. Even there new_table must end up false,
    // although the test starts with it true.
    QTest::addColumn<score_table>("after"); // the table, after the load
    // Each entry is a control's described name, an equals sign and the value it should show, the
    // same form that shown_in() returns.
    QTest::addColumn<QStringList>("shows"); // by the window that opens
    const QString loaded = QStringLiteral("Data loaded!");
    QTest::newRow("Keen 2 file as Keen 2")
        << game_kind::k2 << 1 << "keen2_form" << loaded << read_as(game_kind::k2)
        << QStringList{"name_box(0)=Keen", "score_box(0)=12345", "cities_scroll(6)=8"};
    // The parts are expected twice over, as a flag in the table and as a checked box in the
    // editor.
    QTest::newRow("Keen 1 file as Keen 1")
        << game_kind::k1 << 0 << "keen1_form" << loaded << read_as(game_kind::k1)
        << QStringList{"name_box(1)=Vorticon", "score_box(0)=12345", "item1_check(1)=checked"};
    // The choice, not the file, says how the file is read: no parts as Keen 3.
    QTest::newRow("Keen 1 file as Keen 3")
        << game_kind::k1 << 2 << "keen3_form" << loaded << read_as(game_kind::k3)
        << QStringList{"name_box(1)=Vorticon", "score_box(0)=12345"};
    // An episode without an editor reads nothing; the load window keeps choice and path.
    QTest::newRow("Keen 1 file as Keen Dreams")
        << game_kind::k1 << 3 << "load_form"
        << "Keen Dreams support will be in version 2.0!" << score_table{} << QStringList{};
    // The message names the episode chosen in the window, not the one whose format the file has.
    QTest::newRow("Keen 2 file as Keen 6")
        << game_kind::k2 << 6 << "load_form"
        << "Commander Keen 6 support will be in version 2.0!" << score_table{} << QStringList{};
}

void test_windows::load_of_a_score_file()
{
    QFETCH(game_kind, file_kind);
    QFETCH(int, choice);
    QFETCH(QString, opens);
    QFETCH(QString, message);
    QFETCH(score_table, after);
    QFETCH(QStringList, shows);
    QTemporaryDir dir;
    // The file is called SCORES.CK2 in each row, also when it holds Keen 1's format, so the
    // expected results cannot depend on its name.
    const QString path =
        write_file(dir, encode_scores(written_scores(), file_kind, written_parts()));
    QVERIFY(!path.isEmpty());

    gui_fixture f;
    f.table.new_table = true;
    // An editor that opens in its place discards the load window.
    const QPointer<QWidget> load = build_shown(f, window_id::load);
    choose(load, choice);
    control<QLineEdit>(load, "file_path")->setText(path);
    // Set by the handler while the message is being shown. It holds only if the load window is
    // still visible, is the one open window and is the one the message stands over: the editor
    // must open after the message, not before.
    bool load_open_under_message = false;
    f.messages.on_message = [&](const shown_message &m) {
        load_open_under_message = m.over == load && load->isVisible() && open_windows().size() == 1;
    };
    click(load, "load_button");

    QCOMPARE(f.messages.texts(), QStringList{message});
    QCOMPARE(f.messages.shown[0].kind, message_kind::notice);
    QVERIFY(load_open_under_message);
    QCOMPARE(f.table, after); // new_table is false again: the editors show the table
    QWidget *now = only_open_window();
    QVERIFY(now);
    QCOMPARE(now->objectName(), opens);
    QStringList seen;
    // Takes the part before the equals sign, "score_box(0)" from "score_box(0)=12345", and looks
    // up what that control really shows. The two lists then compare text for text.
    for (const QString &shown : shows)
        seen << shown_in(now, shown.section(u'=', 0, 0));
    QCOMPARE(seen, shows);
    // True in the rows without an editor, where the user can correct the choice without entering
    // the path again.
    if (now == load) {
        QCOMPARE(checked_choice(load), choice);
        QCOMPARE(control<QLineEdit>(load, "file_path")->text(), path);
    } else {
        QTRY_VERIFY(load.isNull()); // closed windows are discarded
    }
    now->close();
}

void test_windows::failed_load_keeps_load_form_open()
{
    // Opening succeeds, but reading fails with an I/O error, as root too.
    const QString path = QStringLiteral("/proc/self/mem");
    // Only some systems have this file, and without it there is no read error to test.
    if (!file_exists(path))
        QSKIP("no /proc/self/mem here");
    gui_fixture f;
    // A mark to recognise the old table by: a failed read that had already emptied or overwritten
    // the names would lose it.
    f.table.names[0] = QStringLiteral("Before");
    // The table expected afterwards is the present one with new_table false, whatever the flag was
    // at the start.
    const score_table before = [&] {
        score_table t = f.table;
        t.new_table = false;
        return t;
    }();
    QWidget *load = build_shown(f, window_id::load);
    control<QLineEdit>(load, "file_path")->setText(path);
    click(load, "load_button");

    QCOMPARE(f.messages.shown.size(), std::size_t(1));
    // A failed read is told as a warning, where a finished load gives a notice.
    QCOMPARE(f.messages.shown[0].kind, message_kind::warning);
    // Only the path is looked for, so the rest of the wording is free to change.
    QVERIFY(f.messages.shown[0].text.contains(path));
    QCOMPARE(f.table, before);
    QCOMPARE(only_open_window(), load);
    QCOMPARE(control<QLineEdit>(load, "file_path")->text(), path);
    load->close();
}

void test_windows::return_in_path_box_does_nothing()
{
    QTemporaryDir dir;
    // The file has to exist. A missing path is ignored without a word even by the Load button, so
    // with one the test could not tell whether Return had started a load.
    const QString path = write_file(dir, QByteArray(204, '\0'));
    gui_fixture f;
    QWidget *load = build_shown(f, window_id::load);
    auto *box = control<QLineEdit>(load, "file_path");
    box->setText(path);
    box->setFocus();
    QTest::keyClick(box, Qt::Key_Return);
    QTest::keyClick(box, Qt::Key_Enter);
    QCOMPARE(only_open_window(), load);
    QVERIFY(f.messages.shown.empty());
    load->close();
}

void test_windows::message_box_shows_title_icon_text_and_ok_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("icon");
    QTest::newRow("notice") << int(message_kind::notice) << int(QMessageBox::Information);
    QTest::newRow("warning") << int(message_kind::warning) << int(QMessageBox::Warning);
}

void test_windows::message_box_shows_title_icon_text_and_ok()
{
    QFETCH(int, kind);
    QFETCH(int, icon);
    gui_fixture f;
    QWidget *main = build_shown(f, window_id::main);

    // Only compared with null once the box has closed, as it may be destroyed by then. Whatever
    // else is checked later is copied out while the box is open.
    QMessageBox *seen_box = nullptr;
    QMessageBox::Icon seen_icon{};
    QString seen_title, seen_text;
    QList<QAbstractButton *> seen_buttons;
    QWidget *seen_parent = nullptr;
    bool modal = false;
    bool kept_by_escape = false;
    bool closed_by_return = false;
    // The returns must agree on one type for the lambda to compile. close() gives a bool, which is
    // why the other paths return true.
    when_modal_opens([&](QWidget *w) {
        seen_box = qobject_cast<QMessageBox *>(w);
        if (!seen_box)
            return w->close();
        seen_icon = seen_box->icon();
        seen_title = seen_box->windowTitle();
        seen_text = seen_box->text();
        seen_buttons = seen_box->buttons();
        seen_parent = seen_box->parentWidget();
        modal = seen_box->isModal();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        kept_by_escape = seen_box->isVisible();
        // If Escape has closed the box there is nothing left to send Return to. The flag stays
        // false and the test fails after the call.
        if (!kept_by_escape)
            return true;
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        closed_by_return = !seen_box->isVisible();
        // Should Return not work, a click on OK closes the box, so the test fails on the flag
        // instead of waiting for ever.
        if (!closed_by_return)
            QTest::mouseClick(seen_box->button(QMessageBox::Ok), Qt::LeftButton);
        return true;
    });
    show_message_box(main, message_kind(kind), QStringLiteral("Data saved!"));
    QVERIFY(seen_box);
    QCOMPARE(int(seen_icon), icon);
    QCOMPARE(seen_title, QStringLiteral("Quillrank"));
    QCOMPARE(seen_text, QStringLiteral("Data saved!"));
    QCOMPARE(seen_buttons.size(), 1);
    QVERIFY(modal);
    QVERIFY(kept_by_escape);
    QVERIFY(closed_by_return);
    QCOMPARE(seen_parent, main);
    QCOMPARE(only_open_window(), main);
    main->close();
}

namespace {

// What the user sees of a message box: its size, where its icon and text stand,
// and OK's size and distance from the bottom right corner.
struct box_shape {
    QSize size;
    // This and the text position are measured from the top left corner, which stays the reference
    // when the box gets wider.
    QPoint icon;
    QPoint text;
    QSize ok;
    // Measured from the other corner because OK moves along with the right edge: in a widened box
    // its distance from the left would differ though nothing looks wrong.
    QPoint ok_from_corner;
};

box_shape shape_of(QMessageBox *box)
{
    // These are the object names Qt itself gives the labels inside a message box. If one is not
    // found the shape comes back empty, and the test stops at its check that the plain box has a
    // size.
    const QLabel *icon = box->findChild<QLabel *>(QStringLiteral("qt_msgboxex_icon_label"));
    const QLabel *text = box->findChild<QLabel *>(QStringLiteral("qt_msgbox_label"));
    const QAbstractButton *ok = box->button(QMessageBox::Ok);
    if (!icon || !text || !ok)
        return {};
    const QRect at(ok->mapTo(box, QPoint()), ok->size());
    // right() and bottom() of a QRect name its last pixel, so the distances are one more than the
    // visible gap: OK at 200, 80 wide, in a box of 300 gives 300 - 279 = 21. Both boxes are
    // measured alike, so the comparison holds.
    return {box->size(), icon->mapTo(box, QPoint()), text->mapTo(box, QPoint()), ok->size(),
            QPoint(box->width() - at.right(), box->height() - at.bottom())};
}

} // namespace

void test_windows::message_box_is_wide_enough_for_its_title_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("font_scale");
    const int notice = int(message_kind::notice);
    QTest::newRow("Data saved!") << notice << QStringLiteral("Data saved!") << 1.0;
    QTest::newRow("Data loaded!") << notice << QStringLiteral("Data loaded!") << 1.0;
    QTest::newRow("version 2.0") << notice
                                 << QStringLiteral("Keen Dreams support will be in version 2.0!")
                                 << 1.0;
    QTest::newRow("warning") << int(message_kind::warning)
                             << QStringLiteral("Something's wrong, probably with the scores.")
                             << 1.0;
    // The larger font widens the text and the title together, so the width has to be worked out
    // from the font in use.
    QTest::newRow("Data saved! at a large font") << notice << QStringLiteral("Data saved!") << 1.8;
}

// Wide enough for the title bar; otherwise the box Qt would make: the icon, the
// text and OK stand where they stand in a plain message box.
void test_windows::message_box_is_wide_enough_for_its_title()
{
    QFETCH(int, kind);
    QFETCH(QString, text);
    QFETCH(double, font_scale);
    // Kept so that it can be put back. The application font is shared by all tests in the program.
    const QFont normal = QApplication::font();
    QFont font = normal;
    font.setPointSizeF(normal.pointSizeF() * font_scale);
    // Must come before the fixture and both boxes are made, so that they and the needed width all
    // go by the same font.
    QApplication::setFont(font);
    const int needed = title_bar_width(font);

    gui_fixture f;
    QWidget *main = build_shown(f, window_id::main);
    const auto icon =
        kind == int(message_kind::notice) ? QMessageBox::Information : QMessageBox::Warning;
    QMessageBox plain(icon, QStringLiteral("Quillrank"), text, QMessageBox::Ok, main);
    // Shown without blocking, because a message box settles its size and layout when it is shown.
    // It is hidden again before the box under test opens.
    plain.show();
    const box_shape qt_shape = shape_of(&plain);
    plain.hide();

    box_shape shape;
    when_modal_opens([&](QWidget *w) {
        if (auto *box = qobject_cast<QMessageBox *>(w))
            shape = shape_of(box);
        // Outside the type check, so that a window of another type is closed too and the call
        // below can return.
        w->close();
    });
    show_message_box(main, message_kind(kind), text);
    main->close();
    // Put back before the checks, since a failing one returns at once and would leave the scaled
    // font to the tests that follow.
    QApplication::setFont(normal);

    QVERIFY(!qt_shape.size.isEmpty());
    QVERIFY2(shape.size.width() >= needed,
             qPrintable(QStringLiteral("%1 wide, needs %2").arg(shape.size.width()).arg(needed)));
    // Exactly the larger of the two, no spare room: with 300 needed, a plain box of 250 becomes
    // 300 and one of 350 stays 350.
    QCOMPARE(shape.size.width(), qMax(qt_shape.size.width(), needed));
    QCOMPARE(shape.size.height(), qt_shape.size.height());
    QCOMPARE(shape.icon, qt_shape.icon);
    QCOMPARE(shape.text, qt_shape.text);
    QCOMPARE(shape.ok, qt_shape.ok);
    QCOMPARE(shape.ok_from_corner, qt_shape.ok_from_corner);
}

void test_windows::captions_fit_at_a_large_font()
{
    const QFont normal = QApplication::font();
    QFont large = normal;
    large.setPointSizeF(normal.pointSizeF() * 1.8);
    const double small_scale = choose_twips_scale(normal);
    const double large_scale = choose_twips_scale(large);
    // Less than the factor 1.8 of the font is asked for. The scale does not go below the design's
    // own, so at the normal font it may already be larger than the captions need.
    QVERIFY(large_scale > small_scale * 1.4);

    QApplication::setFont(large);
    gui_fixture f;
    // Holds only because the fixture is made after the font is set: its ctx takes the scale from
    // the application font.
    QCOMPARE(f.ctx.px_per_twip, large_scale);
    // The windows here are built but not shown. Sizes are already fixed by then, and the test
    // deletes the windows itself.
    QWidget *editor = build_window(f.ctx, window_id::keen1);
    for (auto *box : editor->findChildren<QCheckBox *>())
        QVERIFY2(box->sizeHint().width() <= box->width(), qPrintable(box->text()));
    // The smallest window still shows its whole title.
    QWidget *main = build_window(f.ctx, window_id::main);
    const auto *about = new about_form(f.ctx, main);
    QVERIFY(about->width() >= title_bar_width(large));
    // The about box is a child of the main window and is deleted with it.
    delete main;
    delete editor;
    QApplication::setFont(normal);
}

namespace {

// The scale worked out the plain way: a new widget for every caption measured.
double scale_from_a_widget_per_caption(const QFont &font)
{
    // Gives the pixels a caption needs. A direction that does not matter for the kind is 0, which
    // makes a ratio of 0 and so cannot raise the scale.
    auto natural = [&font](control_kind kind, const QString &caption) -> QSize {
        // Takes temporaries: each widget lives just long enough to be given the font and measured,
        // so nothing carries over to the next caption.
        auto measured = [&font](auto &&widget) {
            widget.setFont(font);
            return widget.sizeHint();
        };
        switch (kind) {
        case control_kind::frame: {
            QGroupBox frame(caption);
            frame.setFont(font);
            // A frame's height is set by what it surrounds, so only the width its title needs is
            // counted.
            return {frame.minimumSizeHint().width(), 0};
        }
        case control_kind::option_button:
            return measured(QRadioButton(caption));
        case control_kind::command_button:
            return measured(QPushButton(caption));
        case control_kind::check_box:
            return measured(QCheckBox(caption));
        case control_kind::text_box:
            // What is typed in a text box can scroll, so its width sets no limit, but a line of
            // text must fit its height.
            return {0, measured(QLineEdit()).height()};
        case control_kind::scroll_bar:
            return {0, measured(QScrollBar(Qt::Horizontal)).height()};
        case control_kind::label:
            break;
        }
        // A default QSize is -1 by -1. The ratios come out negative, so labels have no say in the
        // scale.
        return {};
    };
    // Pixels needed divided by twips available, the stricter direction winning. A caption of 90 by
    // 20 pixels in a control of 1200 by 250 twips needs 0.075 across and 0.08 down, so 0.08.
    auto needed = [&natural](const control_design &c, const char *caption) {
        const QSize size = natural(c.kind, QString::fromLatin1(caption));
        return std::max(double(size.width()) / c.width, double(size.height()) / c.height);
    };
    // The starting value is also the lower limit: a small font leaves the windows at their design
    // size instead of shrinking them.
    double scale = design_px_per_twip;
    for (const window_design *window : all_window_designs()) {
        for (const control_design &c : window->controls) {
            // An option without a caption of its own is an episode choice. It is measured with
            // each of the episode captions, so the longest one decides.
            if (c.kind == control_kind::option_button && !c.caption) {
                for (const char *caption : episode_captions)
                    scale = std::max(scale, needed(c, caption));
            } else {
                scale = std::max(scale, needed(c, c.caption));
            }
        }
    }
    return scale;
}

} // namespace

void test_windows::twips_scale_is_the_same_as_with_a_widget_per_caption_data()
{
    QTest::addColumn<QString>("family");
    // An empty family means that the font keeps the application's own.
    QTest::newRow("application font") << QString();
    // One row for each family installed, so the number of rows depends on the machine.
    for (const QString &family : QFontDatabase::families())
        QTest::newRow(qPrintable(family)) << family;
}

void test_windows::twips_scale_is_the_same_as_with_a_widget_per_caption()
{
    QFETCH(QString, family);
    // Collects the different results. If each font came out at the lower limit there would be one
    // value only, and the two ways would agree without a caption having counted.
    std::set<double> scales;
    for (const double points :
         {5.0, 6.0, 7.5, 8.0, 9.0, 10.0, 11.0, 12.0, 14.0, 17.5, 24.0, 36.0}) {
        for (const bool bold : {false, true}) {
            QFont font = QApplication::font();
            if (!family.isEmpty())
                font.setFamily(family);
            font.setPointSizeF(points);
            font.setBold(bold);
            // Italic goes along with bold, so each size is tried in two styles: 12 sizes make 24
            // fonts for a family.
            font.setItalic(bold);
            const double scale = choose_twips_scale(font);
            // Both results are printed with 17 significant digits on failure, enough to tell apart
            // any two different doubles.
            const double plain = scale_from_a_widget_per_caption(font);
            // Bit for bit: the windows must come out exactly as large.
            QVERIFY2(std::bit_cast<quint64>(scale) == std::bit_cast<quint64>(plain),
                     qPrintable(QStringLiteral("%1 pt%2: %3, plainly %4")
                                    .arg(points)
                                    .arg(bold ? QStringLiteral(" bold italic") : QString())
                                    .arg(scale, 0, 'g', 17)
                                    .arg(plain, 0, 'g', 17)));
            scales.insert(scale);
        }
    }
    // The sizes reach beyond the design's own scale, so the captions were measured.
    QVERIFY(scales.size() > 1);
}

// Supplies main() with the application object that the widgets need. The include after it is
// required because a class with Q_OBJECT is defined in this source file itself and not in a
// header.
QTEST_MAIN(test_windows)
#include "test_windows.moc"
