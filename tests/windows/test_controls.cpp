// What the program's own controls add to Qt's in the main and load windows: the Tab
// chain and the first focus, the arrow keys on the episode choices, and Esc.

#include "gui_test_support.h"

#include "window_flow.h"

#include <QTest>

using namespace quillrank;
using namespace quillrank::testing;

class test_controls : public QObject {
    Q_OBJECT

private slots:
    void cleanup();

    void tab_chain_and_initial_focus_data();
    void tab_chain_and_initial_focus();
    void arrow_keys_move_the_choice_and_its_tab_stop();
    void escape_does_nothing_data();
    void escape_does_nothing();
};

namespace {

// Presses Tab from the current focus and returns the controls it passes through.
QWidgetList tab_stops(QWidget *window, int presses)
{
    QWidgetList stops{focused()};
    for (int i = 0; i < presses; ++i) {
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

} // namespace

void test_controls::cleanup()
{
    const QStringList left = discard_windows();
    QVERIFY2(left.isEmpty(), qPrintable(left.join(u' ')));
}

void test_controls::tab_chain_and_initial_focus_data()
{
    // The chain starts where the window puts the focus, and comes round to it again.
    QTest::addColumn<window_id>("window");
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

void test_controls::tab_chain_and_initial_focus()
{
    QFETCH(window_id, window);
    QFETCH(QStringList, chain);
    QFETCH(QStringList, spoken);
    gui_fixture f;
    QWidget *w = build_shown(f, window);
    QStringList names, spoken_names;
    for (QWidget *stop : tab_stops(w, int(chain.size()) - 1)) {
        names << describe(stop);
        spoken_names << (stop ? stop->accessibleName() : QString());
    }
    QCOMPARE(names, chain);
    QCOMPARE(spoken_names, spoken);
    // Shift+Tab from the first stop goes back to the last.
    QTest::keyClick(w, Qt::Key_Backtab);
    QCOMPARE(describe(focused()), chain.at(chain.size() - 2));
    w->close();
}

void test_controls::arrow_keys_move_the_choice_and_its_tab_stop()
{
    gui_fixture f;
    QWidget *main = build_shown(f, window_id::main);
    QTest::keyClick(main, Qt::Key_Tab);
    QCOMPARE(describe(focused()), QStringLiteral("keen_option(0)"));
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
    QTest::keyClick(focused(), Qt::Key_Left);
    QCOMPARE(checked_choice(main), 0);
    QCOMPARE(describe(focused()), QStringLiteral("keen_option(0)"));
    QTest::keyClick(focused(), Qt::Key_Down);

    // Tab from New lands on the choice now selected, and leaves the group in one step.
    control<QWidget>(main, "new_button")->setFocus();
    QCOMPARE(tab_chain(main, 2), (QStringList{"new_button", "keen_option(1)", "load_button"}));

    // A click on the selected choice never clears it.
    choose(main, 1);
    QCOMPARE(checked_choice(main), 1);
    main->close();
}

void test_controls::escape_does_nothing_data()
{
    QTest::addColumn<window_id>("window");
    QTest::newRow("main_form") << window_id::main;
    QTest::newRow("load_form") << window_id::load;
}

void test_controls::escape_does_nothing()
{
    QFETCH(window_id, window);
    gui_fixture f;
    QWidget *w = build_shown(f, window);
    QTest::keyClick(focused(), Qt::Key_Escape);
    QCOMPARE(only_open_window(), w);
    w->close();
}

QTEST_MAIN(test_controls)
#include "test_controls.moc"
