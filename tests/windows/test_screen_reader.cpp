// What a screen reader is told: the accessibility events of the real windows, recorded
// in the order Qt sends them to the AT-SPI bridge, and the names it reads.
//
// One test of several units at once (the path box's completion list, the program's
// own controls and frames): a screen reader hears the events of all of them in one
// stream, and what matters is their order there.

#include "game_files_support.h"
#include "gui_test_support.h"
#include "path_completion.h"
#include "preview_form.h"
#include "screen_model.h"

#include <QAccessible>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPointer>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <private/qguiapplication_p.h>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>

#include <vector>

using namespace quillrank;
using namespace quillrank::testing;

Q_DECLARE_METATYPE(quillrank::window_id)

namespace {

struct heard_event {
    QAccessible::Event type;
    QPointer<QObject> target; // null once gone
    QString text;             // inserted text, or the name a shown object has
};

std::vector<heard_event> heard;

void record(QAccessibleEvent *event)
{
    if (event->type() == QAccessible::ObjectDestroyed)
        return;
    QString text;
    if (event->type() == QAccessible::TextUpdated)
        text = static_cast<QAccessibleTextUpdateEvent *>(event)->textInserted();
    else if (event->type() == QAccessible::TextInserted)
        text = static_cast<QAccessibleTextInsertEvent *>(event)->textInserted();
    else if (const auto *widget = qobject_cast<const QWidget *>(event->object()))
        text = widget->accessibleName();
    heard.push_back({event->type(), event->object(), text});
}

// The first event of a type on a target, by index into `heard`; -1 for none.
qsizetype first_index(QObject *target, QAccessible::Event type, qsizetype from = 0)
{
    for (auto i = std::size_t(from); i < heard.size(); ++i) {
        if (heard[i].target == target && heard[i].type == type)
            return qsizetype(i);
    }
    return -1;
}

// What a window's announcer said: the names it showed with, in order.
QStringList announced_in(QWidget *window)
{
    QStringList said;
    for (const heard_event &e : heard) {
        const auto *target = qobject_cast<const QWidget *>(e.target);
        if (e.type == QAccessible::ObjectShow && target && target->parentWidget() == window &&
            target->objectName() == QLatin1String("reader_announcer")) {
            QAccessibleInterface *as_heard =
                QAccessible::queryAccessibleInterface(const_cast<QWidget *>(target));
            if (as_heard && as_heard->role() == QAccessible::Notification)
                said << e.text;
        }
    }
    return said;
}

// What the box's announcer said: the names it showed with, in order.
QStringList announced(QLineEdit *box)
{
    QStringList said;
    for (const heard_event &e : heard) {
        const auto *target = qobject_cast<const QWidget *>(e.target);
        if (e.type == QAccessible::ObjectShow && target && target->parentWidget() == box &&
            target->objectName() == QLatin1String("completion_announcer"))
            said << e.text;
    }
    return said;
}

// Whether the reader is brought back to the box, which it then reads with the text
// put in: a focus event first, no caret event before it, and the text after.
QString heard_back_in_box(QLineEdit *box, const QString &text)
{
    const qsizetype focus = first_index(box, QAccessible::Focus);
    if (focus < 0)
        return QStringLiteral("no focus event");
    const qsizetype caret = first_index(box, QAccessible::TextCaretMoved);
    if (caret >= 0 && caret < focus)
        return QStringLiteral("caret event before the focus");
    if (text.isEmpty())
        return {};
    for (auto i = std::size_t(focus); i < heard.size(); ++i) {
        if (heard[i].target == box && heard[i].text == text &&
            (heard[i].type == QAccessible::TextUpdated ||
             heard[i].type == QAccessible::TextInserted))
            return {};
    }
    return QStringLiteral("no text %1 after the focus").arg(text);
}

} // namespace

class test_screen_reader : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void first_tab_into_path_box_is_heard_as_focus_data();
    void first_tab_into_path_box_is_heard_as_focus();
    void completion_announces_the_list_and_the_picked_path();
    void completion_announces_the_count_as_typing_changes_it();
    void preview_notes_and_saved_picture_are_heard();
    void frame_caption_is_heard_once_data();
    void frame_caption_is_heard_once();
};

void test_screen_reader::initTestCase()
{
    // As a screen reader's bridge would: events flow once accessibility is on, and
    // the recorder takes them in the bridge's place.
    QAccessible::installUpdateHandler(record);
    QPlatformAccessibility *platform =
        QGuiApplicationPrivate::platformIntegration()->accessibility();
    QVERIFY(platform);
    platform->setActive(true);
    QVERIFY(QAccessible::isActive());
}

void test_screen_reader::cleanup()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        w->deleteLater();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    heard.clear();
}

void test_screen_reader::first_tab_into_path_box_is_heard_as_focus_data()
{
    QTest::addColumn<window_id>("window");
    QTest::newRow("load_form") << window_id::load;
    QTest::newRow("keen1_form") << window_id::keen1;
    QTest::newRow("keen2_form") << window_id::keen2;
    QTest::newRow("keen3_form") << window_id::keen3;
}

void test_screen_reader::first_tab_into_path_box_is_heard_as_focus()
{
    // A reader that hears the caret move in the box before the focus comes takes the
    // focus as already had and says nothing.
    QFETCH(window_id, window);
    gui_fixture f;
    QWidget *w = build_shown(f, window);
    auto *box = control<QLineEdit>(w, "file_path");
    QVERIFY(box);
    for (int presses = 0; presses < 60 && QApplication::focusWidget() != box; ++presses) {
        heard.clear();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    QCOMPARE(QApplication::focusWidget(), box);
    const qsizetype focus = first_index(box, QAccessible::Focus);
    const qsizetype caret = first_index(box, QAccessible::TextCaretMoved);
    QVERIFY(focus >= 0);
    QVERIFY2(caret < 0 || caret > focus,
             qPrintable(QStringLiteral("caret event %1, focus event %2").arg(caret).arg(focus)));
    w->close();
}

void test_screen_reader::completion_announces_the_list_and_the_picked_path()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString root = dir.path() + u'/';
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("KEEN1")));
    QVERIFY(make_file(root + QStringLiteral("KEEN1/SCORES.CK1")));
    QVERIFY(make_file(root + QStringLiteral("KEEN1/SCORES.BAK")));
    QVERIFY(make_file(root + QStringLiteral("kite.txt")));
    const QString offered = QStringLiteral("2 names offered, Down to choose");

    gui_fixture f;
    QWidget *w = build_shown(f, window_id::load);
    auto *box = control<QLineEdit>(w, "file_path");
    box->setFocus();
    QTest::keyClicks(box, root + QStringLiteral("k"));
    QVERIFY(QTest::qWaitFor([box] { return !announced(box).isEmpty(); }));
    QCOMPARE(announced(box), QStringList{offered});
    // The box keeps its own name: it is what is read on every later visit.
    QCOMPARE(box->accessibleName(), QStringLiteral("High score file path"));

    // A picked folder: the box with its new path, then the folder's list once read.
    heard.clear();
    QTest::keyClick(box, Qt::Key_Down);
    QTest::keyClick(box, Qt::Key_Return);
    const QString folder = root + QStringLiteral("KEEN1/");
    QCOMPARE(box->text(), folder);
    QCOMPARE(heard_back_in_box(box, folder), QString());
    QVERIFY(QTest::qWaitFor([box] { return !announced(box).isEmpty(); }));
    QCOMPARE(announced(box).last(), offered);

    // A picked file is the end of it: the box with the path, and nothing to announce.
    heard.clear();
    QTest::keyClick(box, Qt::Key_Down);
    QTest::keyClick(box, Qt::Key_Return);
    const QString picked = root + QStringLiteral("KEEN1/SCORES.BAK");
    QCOMPARE(box->text(), picked);
    QCOMPARE(heard_back_in_box(box, picked), QString());
    QCOMPARE(announced(box), QStringList());

    // Each opening is announced, and Esc from an entry brings the reader back too.
    heard.clear();
    QTest::keyClick(box, Qt::Key_Backspace);
    QCOMPARE(announced(box), QStringList{QStringLiteral("1 name offered, Down to choose")});
    QTest::keyClick(box, Qt::Key_Down);
    heard.clear();
    QTest::keyClick(box, Qt::Key_Escape);
    QCOMPARE(heard_back_in_box(box, QString()), QString());
    w->close();
}

void test_screen_reader::completion_announces_the_count_as_typing_changes_it()
{
    // A reader still speaking the count the list opened with must not leave the user
    // with a list that has since shrunk: each change of the count is said anew, and
    // only a change.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString folder = dir.path() + QStringLiteral("/k1/");
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("k1")));
    for (const char *name :
         {"SCORES.CK1", "LEVEL01.CK1", "LEVEL02.CK1", "EGAHEAD.CK1", "KEEN1.EXE"})
        QVERIFY(make_file(folder + QLatin1String(name)));

    gui_fixture f;
    QWidget *w = build_shown(f, window_id::load);
    auto *box = control<QLineEdit>(w, "file_path");
    box->setFocus();
    QTest::keyClicks(box, folder);
    QVERIFY(QTest::qWaitFor([box] { return !announced(box).isEmpty(); }));
    QCOMPARE(announced(box), QStringList{QStringLiteral("5 names offered, Down to choose")});

    // Said once typing pauses, and only the count the list then has.
    const auto after_a_pause = [box] {
        QTest::qWait(2 * path_completer::count_pause);
        return announced(box);
    };
    heard.clear();
    QTest::keyClick(box, Qt::Key_S, Qt::ShiftModifier);
    QCOMPARE(announced(box), QStringList());
    QCOMPARE(after_a_pause(), QStringList{QStringLiteral("1 name offered, Down to choose")});
    heard.clear();
    QTest::keyClick(box, Qt::Key_C, Qt::ShiftModifier);
    QCOMPARE(after_a_pause(), QStringList());
    QTest::keyClick(box, Qt::Key_Backspace);
    QTest::keyClick(box, Qt::Key_Backspace);
    QCOMPARE(after_a_pause(), QStringList{QStringLiteral("5 names offered, Down to choose")});
    heard.clear();
    QTest::keyClick(box, Qt::Key_L, Qt::ShiftModifier);
    QTest::keyClick(box, Qt::Key_E, Qt::ShiftModifier);
    QCOMPARE(after_a_pause(), QStringList{QStringLiteral("2 names offered, Down to choose")});
    w->close();
}

void test_screen_reader::preview_notes_and_saved_picture_are_heard()
{
    // The notes are read as the label's description under its name "Notes", each
    // change is announced without taking the reader from the cell being typed in,
    // and a saved picture says where it went, on the screen as to the reader.
    QTemporaryDir dir;
    QVERIFY(write_game_files(dir.path(), game_of(game_kind::k1)));
    gui_fixture f;
    std::unique_ptr<QWidget> editor(build_window(f.ctx, window_id::keen1));
    editor->show();
    auto *preview = new preview_form(f.ctx, game_kind::k1, editor.get());
    QByteArray file(204, '\0');
    preview->show_cells({make_screen_model(file, game_kind::k1), {}, dir.path()});
    preview->show();
    QVERIFY(QTest::qWaitFor([preview] { return !preview->reading(); }, 10000));
    QVERIFY(!preview->picture().isNull());
    auto *notes = control<QLabel>(preview, "notes_label");
    QAccessibleInterface *notes_heard = QAccessible::queryAccessibleInterface(notes);
    QVERIFY(notes_heard);
    QCOMPARE(notes_heard->text(QAccessible::Name), QStringLiteral("Notes"));
    QCOMPARE(notes_heard->text(QAccessible::Description), notes->text());
    QVERIFY(!notes->text().isEmpty());

    // Two edits in a row, as typing makes them: once typing pauses, the last notes,
    // once.
    heard.clear();
    const QString first = notes->text();
    set_score(file, 1, 500); // above row 1's: out of score order
    preview->show_cells({make_screen_model(file, game_kind::k1), {}, dir.path()});
    set_score(file, 2, 600);
    preview->show_cells({make_screen_model(file, game_kind::k1), {}, dir.path()});
    const QString changed = notes->text();
    QVERIFY(changed != first);
    QCOMPARE(notes_heard->text(QAccessible::Description), changed);
    QCOMPARE(announced_in(preview), QStringList());
    QVERIFY(QTest::qWaitFor([preview] { return !announced_in(preview).isEmpty(); }, 5000));
    QTest::qWait(2 * preview_form::notes_pause);
    QCOMPARE(announced_in(preview), QStringList{changed});
    // Notes that come back to what was said before the pause: nothing to say.
    heard.clear();
    set_score(file, 2, 0);
    preview->show_cells({make_screen_model(file, game_kind::k1), {}, dir.path()});
    QVERIFY(notes->text() != changed);
    set_score(file, 2, 600);
    preview->show_cells({make_screen_model(file, game_kind::k1), {}, dir.path()});
    QTest::qWait(2 * preview_form::notes_pause);
    QCOMPARE(announced_in(preview), QStringList());

    const QString picture = dir.filePath(QStringLiteral("screen.png"));
    QVERIFY(preview->save_picture_to(picture));
    const QString saved = QStringLiteral("Picture saved to ") + QDir::toNativeSeparators(picture);
    QCOMPARE(announced_in(preview), QStringList{saved});
    auto *saved_line = control<QLabel>(preview, "picture_saved_label");
    QVERIFY(saved_line->isVisible());
    QCOMPARE(saved_line->text(), saved);
    QCOMPARE(saved_line->accessibleName(), saved);
    // Once the picture shown is another, the line goes.
    set_name(file, 0, "KEEN");
    preview->show_cells({make_screen_model(file, game_kind::k1), {}, dir.path()});
    QVERIFY(!saved_line->isVisible());
}

void test_screen_reader::frame_caption_is_heard_once_data()
{
    QTest::addColumn<window_id>("window");
    QTest::addColumn<QString>("caption");
    QTest::newRow("load_form") << window_id::load << "Load existing high score file";
    QTest::newRow("main_form") << window_id::main << "Make a new high score file";
}

void test_screen_reader::frame_caption_is_heard_once()
{
    // Entering an option, a reader says the containers around it that have names and
    // the option's labels: the frame's caption must be among them once.
    QFETCH(window_id, window);
    QFETCH(QString, caption);
    gui_fixture f;
    QWidget *w = build_shown(f, window);
    auto *option = control<QRadioButton>(w, "keen_option", 0);
    QVERIFY(option);
    QAccessibleInterface *heard_on = QAccessible::queryAccessibleInterface(option);
    QVERIFY(heard_on);
    QStringList read;
    for (QAccessibleInterface *up = heard_on->parent();
         up && up->object() != w && up->role() != QAccessible::Application; up = up->parent())
        read << up->text(QAccessible::Name);
    for (const auto &[label, relation] : heard_on->relations(QAccessible::Label))
        read << label->text(QAccessible::Name);
    QCOMPARE(read.count(caption), 1);
    w->close();
}

QTEST_MAIN(test_screen_reader)
#include "test_screen_reader.moc"
