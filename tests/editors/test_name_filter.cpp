// What the name boxes of the three editors take, however the text arrives (typed,
// pasted, dropped, from an input method), and how undo and redo step through it.

#include "gui_test_support.h"
#include "score_test_support.h"

#include <QClipboard>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>

using namespace quillrank;
using namespace quillrank::testing;
using namespace quillrank::testing::editors;
using namespace Qt::Literals::StringLiterals;

namespace {

// One step of a user's editing, "verb" or "verb text": typing, the three pastes
// (Ctrl+V, the context menu's Paste, a drop), an input method's text, the undo and
// redo keys, and moves and deletions.
bool edit_step(QLineEdit *box, const QString &step)
{
    // Only the first space separates, so later ones belong to the text: "paste  IV" pastes " IV"
    // with its leading space, and "undo" has an empty text.
    const QString verb = step.section(u' ', 0, 0);
    const QString text = step.section(u' ', 1);
    // Returns true so that a key verb can hand the result straight back as the step's success.
    const auto key = [box](Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) {
        QTest::keyClick(box, k, m);
        return true;
    };
    if (verb == u"type") {
        type_text(box, text);
    } else if (verb == u"paste") {
        QGuiApplication::clipboard()->setText(text);
        key(Qt::Key_V, Qt::ControlModifier);
    } else if (verb == u"menu-paste") {
        QGuiApplication::clipboard()->setText(text);
        QContextMenuEvent open(QContextMenuEvent::Mouse, QPoint(2, 2),
                               box->mapToGlobal(QPoint(2, 2)));
        // QLineEdit shows its context menu without blocking, so sendEvent returns with the menu
        // open and it can be found as the active popup.
        QApplication::sendEvent(box, &open);
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (!menu)
            return false;
        QAction *paste = nullptr;
        for (QAction *action : menu->actions()) {
            // The entry may carry its shortcut after a tab, as in "&Paste\tCtrl+V", so only the
            // part before the tab is compared. Going through QLineEdit::tr keeps the match when
            // Qt's own texts are translated.
            if (action->text().section(u'\t', 0, 0) == QLineEdit::tr("&Paste"))
                paste = action;
        }
        if (paste)
            paste->trigger();
        // Closed whether or not Paste was found, so that no popup stays open for the next step.
        // After this the action pointer is only compared with null, not followed, since the menu
        // owns it.
        menu->close();
        return paste != nullptr;
    } else if (verb == u"drop") {
        // Lets go at the box's right end, past the text.
        QMimeData data;
        data.setText(text);
        const QPoint end(box->width() - 2, box->height() / 2);
        // The events are sent straight to the box with no QDrag running, so the drop has no source
        // widget and counts as text from outside. The data must outlive both events, which only
        // point to it.
        QDragEnterEvent enter(end, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(box, &enter);
        QDropEvent drop(end, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(box, &drop);
    } else if (verb == u"input") {
        // Only a commit string is set, with no preedit text before it, as when an input method
        // delivers a finished word.
        QInputMethodEvent input;
        input.setCommitString(text);
        QApplication::sendEvent(box, &input);
    } else if (verb == u"undo") {
        return key(Qt::Key_Z, Qt::ControlModifier);
    } else if (verb == u"redo") {
        return key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    } else if (verb == u"redo-y") {
        // Ctrl+Y and Ctrl+Shift+Z are separate verbs because both must redo; the row with a paste
        // the filter takes from uses each once.
        return key(Qt::Key_Y, Qt::ControlModifier);
    } else if (verb == u"select-all") {
        return key(Qt::Key_A, Qt::ControlModifier);
    } else if (verb == u"backspace") {
        return key(Qt::Key_Backspace);
    } else if (verb == u"delete") {
        return key(Qt::Key_Delete);
    } else if (verb == u"left") {
        return key(Qt::Key_Left);
    } else if (verb == u"right") {
        return key(Qt::Key_Right);
    } else if (verb == u"home") {
        return key(Qt::Key_Home);
    } else if (verb == u"end") {
        return key(Qt::Key_End);
    } else {
        // An unknown verb counts as a step that could not be done, and edit_steps lists it as
        // "(cannot ...)".
        return false;
    }
    return true;
}

// The text after each step, with the cursor when asked.
QStringList edit_steps(QLineEdit *box, const QStringList &steps, bool with_cursor)
{
    QStringList seen;
    for (const QString &step : steps) {
        // Each branch adds exactly one entry, so entry n of the result belongs to step n even
        // after a step that failed.
        if (!edit_step(box, step))
            seen << u"(cannot %1)"_s.arg(step);
        else if (with_cursor)
            seen << box->text() + u" (cursor %1)"_s.arg(box->cursorPosition());
        else
            seen << box->text();
    }
    return seen;
}

} // namespace

// The first data-driven test puts one input into a box and looks at the final text and cursor; the
// second runs a list of steps and looks at the text after each. Qt Test pairs a test with its rows
// through the _data suffix, so the two names must change together.
class test_name_filter : public QObject {
    Q_OBJECT

private slots:
    void cleanup();

    void name_box_takes_what_a_file_can_store_data();
    void name_box_takes_what_a_file_can_store();
    void name_box_keeps_a_loaded_name_while_edited();
    void undo_and_redo_take_each_edit_as_a_step_data();
    void undo_and_redo_take_each_edit_as_a_step();
};

void test_name_filter::cleanup()
{
    // This runs after each data row, so a widget left behind is charged to the row that left it.
    const QStringList left = delete_widgets_left();
    QVERIFY2(left.isEmpty(), qPrintable(left.value(0)));
}

void test_name_filter::name_box_takes_what_a_file_can_store_data()
{
    // A row reads in order: type before, put the cursor at cursor, bring input in by the way named
    // in how, then expect after and cursor_after.
    QTest::addColumn<QString>("before");
    QTest::addColumn<int>("cursor");
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("after");
    QTest::addColumn<int>("cursor_after");

    // Latin-1 and the letters Windows-1252 adds in 0x80 to 0x9F.
    QTest::newRow("typed, code page letters") << "" << 0 << "type"
                                              << "Zo\u00EB \u00C6 \u20AC\u0160\u2122\u0178"
                                              << "Zo\u00EB \u00C6 \u20AC\u0160\u2122\u0178" << 10;
    // Three of the six characters have no place in the code page, so only a, b and c remain.
    QTest::newRow("typed, beyond the code page") << "" << 0 << "type"
                                                 << "a\u0100b\u6F22c\u2212"
                                                 << "abc" << 3;
    QTest::newRow("typed, past 12") << "" << 0 << "type"
                                    << "abcdefghijklmno"
                                    << "abcdefghijkl" << 12;
    // The tab, U+0001, the emoji, U+0081 and the newline drop out, which leaves four characters.
    // U+0081 is refused here although a loaded name may hold it.
    QTest::newRow("pasted, controls and more") << "" << 0 << "paste"
                                               << "x\ty\u0001z\U0001F600\u00E9\u0081\n"
                                               << "xyz\u00E9" << 4;
    // Shows that filtering comes before the cut. Of 19 characters, 16 can be stored and the first
    // 12 are kept; cutting to 12 first would leave only the ten letters up to j.
    QTest::newRow("pasted, dropped ones take no room") << "" << 0 << "paste"
                                                       << "ab\tcd\u0100efghij\nklmnop"
                                                       << "abcdefghijkl" << 12;
    // The cursor moves by what was kept, not by what was pasted: 2 plus X and Y gives 4.
    QTest::newRow("pasted, in the middle") << "abcd" << 2 << "paste"
                                           << "X\u0100Y"
                                           << "abXYcd" << 4;
    // A paste that is filtered away entirely must leave both the text and the cursor alone.
    QTest::newRow("pasted, nothing fits") << "abcd" << 2 << "paste"
                                          << "\u0100\t"
                                          << "abcd" << 2;
    // There is room for two: the refused letter uses none of it, X and Y fill it, and Z is cut.
    QTest::newRow("pasted, to the limit") << "abcdefghij" << 10 << "paste"
                                          << "\u0100XYZ"
                                          << "abcdefghijXY" << 12;
    // The context menu's Paste goes round the key handling.
    QTest::newRow("menu paste, in the middle") << "abcd" << 2 << "menu paste"
                                               << "X\u0001Y\U0001F600"
                                               << "abXYcd" << 4;

    // Every way in gives the same name: composed, then filtered, then cut to 12.
    for (const char *how : {"type", "paste", "menu paste", "insert", "drop"}) {
        // The three emoji are six UTF-16 units. If they counted towards the 12, only six letters
        // would fit; filtered first, twelve of the fourteen do.
        QTest::addRow("%s, what no file holds comes first", how)
            << "" << 0 << how << "\U0001F600\U0001F600\U0001F600ABCDEFGHIJKLMN"
            << "ABCDEFGHIJKL" << 12;
        // U+0301 is a combining accent with no code page letter of its own. It must be joined to
        // the e before the filter runs, or the result would be plain "Jose"; five characters
        // become four.
        QTest::addRow("%s, a letter and its accent apart", how) << "" << 0 << how << "Jose\u0301"
                                                                << "Jos\u00E9" << 4;
        // Here the e is already in the box and only the accent arrives, so composing has to look
        // at the text before the cursor. The length and the cursor stay at 4.
        QTest::addRow("%s, an accent for the letter before", how) << "Jose" << 4 << how << "\u0301"
                                                                  << "Jos\u00E9" << 4;
        // A drop lands where the mouse lets go; this test lets go at the end.
        if (QByteArrayView(how) != "drop") {
            // The accent joins the o before the cursor, so the text stays four letters long and
            // the cursor stays at 2.
            QTest::addRow("%s, an accent in the middle", how) << "Jose" << 2 << how << "\u0301"
                                                              << "J\u00F3se" << 2;
        }
    }
}

void test_name_filter::name_box_takes_what_a_file_can_store()
{
    QFETCH(QString, before);
    QFETCH(int, cursor);
    QFETCH(QString, how);
    QFETCH(QString, input);
    QFETCH(QString, after);
    QFETCH(int, cursor_after);

    gui_fixture f;
    f.table.new_table = true;
    editor_driver editor(f, game_kind::k3);
    QLineEdit *box = editor.name_box(2);
    box->setFocus();
    // The starting text is typed through the same filter, so before may hold only what the filter
    // lets through unchanged.
    type_text(box, before);
    box->setCursorPosition(cursor);

    if (how == QLatin1String("type")) {
        type_text(box, input);
    } else if (how == QLatin1String("insert")) {
        // insert() reaches the box from code, past both the key handling and the clipboard.
        box->insert(input);
    } else if (how == QLatin1String("drop")) {
        // As a drag does it: it enters the box, then lets go at its right end.
        QMimeData data;
        data.setText(input);
        const QPoint end(box->width() - 2, box->height() / 2);
        QDragEnterEvent enter(end, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(box, &enter);
        QDropEvent drop(end, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(box, &drop);
    } else {
        // Both pastes read the clipboard: "paste" presses Ctrl+V, and "menu paste" calls paste()
        // directly.
        QGuiApplication::clipboard()->setText(input);
        if (how == QLatin1String("paste"))
            QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
        else
            box->paste();
    }
    QCOMPARE(box->text(), after);
    // The cursor is checked on its own, because setting a corrected text on a QLineEdit would move
    // it to the end and still leave the right text.
    QCOMPARE(box->cursorPosition(), cursor_after);
}

void test_name_filter::name_box_keeps_a_loaded_name_while_edited()
{
    gui_fixture f;
    f.table.names[0] = QStringLiteral("a\u0001b\u0081"); // bytes 61 01 62 81 in a file
    editor_driver editor(f, game_kind::k3);
    QLineEdit *box = editor.name_box(0);
    // A loaded name is shown with its control characters; the filter applies to what comes in, not
    // to what is there.
    QCOMPARE(box->text(), f.table.names[0]);

    box->setFocus();
    box->end(false);
    // The c is kept and U+0100 refused, while the U+0001 and U+0081 already in the name survive
    // the edit.
    type_text(box, QStringLiteral("c\u0100"));
    QCOMPARE(box->text(), QStringLiteral("a\u0001b\u0081c"));
    box->setCursorPosition(1);
    // With the cursor after the a, Delete takes out the U+0001, and only that.
    QTest::keyClick(box, Qt::Key_Delete);
    QCOMPARE(box->text(), QStringLiteral("ab\u0081c"));
    // The tab is refused and Z lands at cursor 1, between a and b.
    QGuiApplication::clipboard()->setText(QStringLiteral("\tZ"));
    QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(box->text(), QStringLiteral("aZb\u0081c"));
}

void test_name_filter::undo_and_redo_take_each_edit_as_a_step_data()
{
    QTest::addColumn<QString>("cell");
    QTest::addColumn<QString>("loaded");
    QTest::addColumn<QStringList>("steps");
    // The text after each step; none where the filter changes nothing: then it is
    // what a plain QLineEdit shows, driven the same way, with its cursor.
    QTest::addColumn<QStringList>("texts");

    // Steps the filter lets through as they are.
    const QStringList plain_edits = {
        "type Keen", "paste  IV", "type !!", "undo",         "undo",   "redo", "redo-y",
        "left",      "backspace", "undo",    "menu-paste 4", "undo",   "redo", "drop x",
        "undo",      "input y",   "undo",    "select-all",   "type Z", "undo", "redo",
        "undo",      "undo",      "undo",    "undo",         "redo-y", "redo", "redo"};
    for (const char *cell : {"name_box", "score_box"})
        QTest::addRow("%s, edits that fit", cell)
            << cell << QString() << plain_edits << QStringList();
    // The score box takes U+0100 and a tab, which a name box refuses, so here too it must behave
    // like a plain QLineEdit.
    QTest::newRow("score_box, what a name could not take")
        << "score_box" << QString()
        << QStringList{"type 1\u00A0000", "paste \u0100\t", "undo", "undo", "redo", "redo"}
        << QStringList();
    // The texts go Kn, Keen, Keen!, een!. That is four edits parted by cursor moves, followed by
    // four undos and four redos.
    QTest::newRow("name_box, typed between and deleted")
        << "name_box" << QString()
        << QStringList{"type Kn", "left", "type ee", "end",  "type !", "home", "delete", "undo",
                       "undo",    "undo", "undo",    "redo", "redo",   "redo", "redo"}
        << QStringList();
    // Undo brings back what only a file could put in the cell.
    QTest::newRow("name_box, a loaded name's control characters")
        << "name_box" << u"a\u0001b\u0081"_s
        << QStringList{"home", "right", "delete", "end", "backspace",
                       "undo", "undo",  "redo",   "redo"}
        << QStringList();

    // Where the filter changes what comes in, the steps are still each edit.
    QTest::newRow("name_box, a paste the filter takes from")
        << "name_box" << QString()
        << QStringList{"type abc", "paste \u0100d", "undo", "undo", "redo",
                       "redo-y",   "type e",        "undo", "undo"}
        << QStringList{"abc", "abcd", "abc", "", "abc", "abcd", "abcde", "abcd", "abc"};
    // Replacing a selection is a deletion and an insertion, yet one undo must bring back "Keen"
    // whole, without stopping at an empty box.
    QTest::newRow("name_box, a paste over a selection")
        << "name_box" << QString()
        << QStringList{"type Keen", "select-all", "paste \tBilly\u0100", "undo", "redo"}
        << QStringList{"Keen", "Keen", "Billy", "Keen", "Billy"};
    // The emptied cell is a state of its own: undo goes from x to empty and then to ab, and redo
    // passes through the same states.
    QTest::newRow("name_box, a paste into an emptied cell")
        << "name_box" << QString()
        << QStringList{"type ab", "select-all", "backspace", "paste \u0100\tx",
                       "undo",    "undo",       "redo",      "redo"}
        << QStringList{"ab", "ab", "", "x", "", "ab", "", "x"};
    // Q meets a full box and changes nothing, so it must add no undo step: the undo after it
    // already takes back the paste.
    QTest::newRow("name_box, a paste cut at 12")
        << "name_box" << QString()
        << QStringList{"type abcdefghij", "paste XYZ", "type Q", "undo", "redo", "undo", "undo"}
        << QStringList{"abcdefghij",
                       "abcdefghijXY",
                       "abcdefghijXY",
                       "abcdefghij",
                       "abcdefghijXY",
                       "abcdefghij",
                       ""};
    // Fourteen letters are typed and twelve kept. Reaching the limit does not split the typing, so
    // one undo empties the box.
    QTest::newRow("name_box, typed past 12")
        << "name_box" << QString() << QStringList{"type abcdefghijklmn", "undo", "redo"}
        << QStringList{"abcdefghijkl", "", "abcdefghijkl"};
    // Typed text is one step until the cursor moves, as in any text box.
    QTest::newRow("name_box, an accent typed after its letter")
        << "name_box" << QString()
        << QStringList{"type Jose", "type \u0301", "type !", "undo", "undo", "redo", "redo"}
        << QStringList{"Jose", "Jos\u00E9", "Jos\u00E9!", "Jose", "", "Jose", "Jos\u00E9!"};
    // A letter refused in the middle must not split the typing into two steps.
    QTest::newRow("name_box, typed what no file holds")
        << "name_box" << QString() << QStringList{"type ab\u0100c", "undo", "redo"}
        << QStringList{"abc", "", "abc"};
    // The menu's paste is a step apart from the typing on either side: undo stops at ab, and
    // undoing the d stops at abc.
    QTest::newRow("name_box, the context menu's Paste")
        << "name_box" << QString()
        << QStringList{"type ab", "menu-paste \u0001c", "undo", "redo", "type d", "undo"}
        << QStringList{"ab", "abc", "ab", "abc", "abcd", "abc"};
    // A drop and an input method's text go with the typing before, as in any text box.
    QTest::newRow("name_box, a drop")
        << "name_box" << QString() << QStringList{"type ab", "drop c\u0100", "undo", "redo"}
        << QStringList{"ab", "abc", "", "abc"};
    QTest::newRow("name_box, an input method's text")
        << "name_box" << QString() << QStringList{"type ab", "input \u0100c", "undo", "redo"}
        << QStringList{"ab", "abc", "", "abc"};
}

void test_name_filter::undo_and_redo_take_each_edit_as_a_step()
{
    QFETCH(QString, cell);
    QFETCH(QString, loaded);
    QFETCH(QStringList, steps);
    QFETCH(QStringList, texts);

    gui_fixture f;
    // A row with a name to load marks the table as loaded; the others open the editor as for a new
    // table.
    f.table.new_table = loaded.isEmpty();
    f.table.names[0] = loaded;
    editor_driver editor(f, game_kind::k1);
    QLineEdit *box = cell == u"name_box" ? editor.name_box(0) : editor.score_box(0);
    box->setFocus();
    box->end(false);

    // Rows that spell out their texts are compared without the cursor; the rest go on to the
    // comparison with a plain box.
    if (!texts.isEmpty()) {
        QCOMPARE(edit_steps(box, steps, false), texts);
        return;
    }
    // Declared after the editor, so it is destroyed first and leaves its parent's list of
    // children. The other way round, the window would try to delete an object on the stack.
    QLineEdit plain(box->text(), editor.window());
    // With the same size, the drop steps, which aim by width and height, hit the same point in
    // both boxes.
    plain.setGeometry(box->geometry());
    plain.show();
    // The cell runs through all its steps before the plain box takes the focus, because both use
    // the one clipboard and the one keyboard focus.
    const QStringList in_cell = edit_steps(box, steps, true);
    plain.setFocus();
    plain.end(false);
    QCOMPARE(in_cell, edit_steps(&plain, steps, true));
}

QTEST_MAIN(test_name_filter)
#include "test_name_filter.moc"
