// Files dropped on a window: the path a drop gives, the box it fills and the
// episode it chooses, and the drops that change nothing.

#include "gui_test_support.h"

#include "load_form.h"
#include "path_drop.h"
#include "window_flow.h"

#include <QLineEdit>
#include <QMimeData>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

using namespace quillrank;
using namespace quillrank::testing;

// Sends made-up drags to the program's real windows and checks what changes. A test builds a
// window with a gui_fixture, puts known text in its path box, notes the text of the boxes, and
// passes a drag from file_drag to drag_and_drop, whose result tells whether the drop was taken.
// The box texts, the focus, the recorded messages or the checked option are then compared with
// what was expected. The window has to be shown and its boxes filled before the drop, since the
// comparison rests on that earlier state.
class test_path_drop : public QObject {
    Q_OBJECT

private slots:
    void cleanup();

    // Qt Test runs a slot ending in _data first, then the slot of the same name once for each row
    // it added.
    void dropped_path_data();
    void dropped_path();
    void drop_fills_the_path_box_data();
    void drop_fills_the_path_box();
    void drop_of_no_local_file_changes_nothing_data();
    void drop_of_no_local_file_changes_nothing();
    void drop_of_a_path_no_file_can_have_is_refused_data();
    void drop_of_a_path_no_file_can_have_is_refused();
    void dragged_text_still_goes_into_a_name_box();
    void drop_closes_the_popup();
    void drop_chooses_the_episode_data();
    void drop_chooses_the_episode();
};

void test_path_drop::cleanup()
{
    // A failed check returns from its test before the closing w->close(), so windows can still be
    // open here. Qt Test calls this after each row, which keeps one row's windows from reaching
    // the next.
    const QStringList left = discard_windows();
    QVERIFY2(left.isEmpty(), qPrintable(left.join(u' ')));
}

void test_path_drop::dropped_path_data()
{
    QTest::addColumn<QStringList>("urls");
    QTest::addColumn<QString>("path");
    QTest::newRow("one file") << QStringList{"file:///games/KEEN2/SCORES.CK2"}
                              << "/games/KEEN2/SCORES.CK2";
    QTest::newRow("several: the first")
        << QStringList{"file:///a/SCORES.CK1", "file:///b/SCORES.CK2"} << "/a/SCORES.CK1";
    QTest::newRow("escaped blank")
        << QStringList{"file:///my%20games/SCORES.CK3"} << "/my games/SCORES.CK3";
    // An empty path stands for no path at all: the test turns a missing result into an empty
    // string.
    QTest::newRow("web address") << QStringList{"https://example.com/SCORES.CK1"} << "";
    QTest::newRow("share") << QStringList{"smb://server/keen/SCORES.CK1"} << "";
    QTest::newRow("first local one")
        << QStringList{"http://x/a", "file:///b/SCORES.CK2"} << "/b/SCORES.CK2";
    QTest::newRow("none") << QStringList{} << "";
}

void test_path_drop::dropped_path()
{
    QFETCH(QStringList, urls);
    QFETCH(QString, path);
    QList<QUrl> list;
    for (const QString &url : urls)
        list << QUrl(url);
    // The qualified name is needed: inside this class a bare dropped_path is the test slot, which
    // hides the function under test.
    QCOMPARE(quillrank::dropped_path(list).value_or(QString()), path);
}

namespace {

// A drag from a file manager, entering `target`, then dropped on it. True when the
// drop was taken.
bool drag_and_drop(QWidget *target, QMimeData *mime, Qt::DropActions actions)
{
    const QPoint at = target->rect().center();
    // The enter has to come first. Qt offers it to the target and then to its parents until one
    // accepts, and sends the later move and drop to the widget that did. So a drop aimed at a
    // button can be taken by the window around it.
    QDragEnterEvent enter(at, actions, mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    if (!enter.isAccepted())
        return false;
    QDragMoveEvent move(at, actions, mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &move);
    QDropEvent drop(QPointF(at), actions, mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &drop);
    // Being accepted is not enough. A drop that ends as a move tells the source it may remove its
    // file, so that counts as not taken.
    return drop.isAccepted() && drop.dropAction() != Qt::MoveAction;
}

// The text of every box, the path box last.
// Where a drop lands: the window itself for an empty name, else the named control
// (the one in the given row where there are seven).
QWidget *drop_target(QWidget *window, const QString &name, int row)
{
    if (name.isEmpty())
        return window;
    // The row is tried first, then the name alone, so one call serves controls in rows and
    // controls that come once. The result can be null, which callers check before using it.
    QWidget *on = control<QWidget>(window, qPrintable(name), row);
    return on ? on : control<QWidget>(window, qPrintable(name));
}

// The path box goes last wherever it stands among the children, so a test can replace just that
// entry through last() and compare the whole list.
QStringList box_texts(QWidget *window)
{
    QStringList texts;
    for (QLineEdit *box : window->findChildren<QLineEdit *>()) {
        if (box != path_box(window))
            texts << box->text();
    }
    return texts << path_box(window)->text();
}

// The caller owns the result; the tests hold it in a unique_ptr that outlives the events pointing
// to it.
QMimeData *file_drag(const QStringList &urls)
{
    auto *mime = new QMimeData;
    QList<QUrl> list;
    for (const QString &url : urls)
        list << QUrl(url);
    mime->setUrls(list);
    // File managers send the addresses as text too.
    mime->setText(urls.join(u'\n'));
    return mime;
}

} // namespace

void test_path_drop::drop_fills_the_path_box_data()
{
    // The number is an index into window_ids, and an empty target means the window itself.
    QTest::addColumn<int>("window");
    QTest::addColumn<QString>("target");
    QTest::newRow("load_form, on the path box") << 0 << "file_path";
    QTest::newRow("load_form, on Load") << 0 << "load_button";
    QTest::newRow("load_form, on a choice") << 0 << "keen_option";
    QTest::newRow("load_form, on the window") << 0 << "";
    QTest::newRow("keen1_form, on a part box") << 1 << "item2_check";
    QTest::newRow("keen2_form, on a name box") << 2 << "name_box";
    QTest::newRow("keen2_form, on a cities bar") << 2 << "cities_scroll";
    QTest::newRow("keen3_form, on a score box") << 3 << "score_box";
    QTest::newRow("keen3_form, on Save") << 3 << "save_button";
}

void test_path_drop::drop_fills_the_path_box()
{
    QFETCH(int, window);
    QFETCH(QString, target);
    QTemporaryDir dir;
    const QString path = write_scores(dir.filePath(QStringLiteral("SCORES.CK1")), game_kind::k1,
                                      QStringLiteral("Dropped"));
    gui_fixture f;
    f.table.new_table = true;
    QWidget *w = build_shown(f, window_ids[window]);
    QWidget *on = drop_target(w, target, 3);
    QVERIFY(on);
    // Old text in the box tells replacing from inserting: a path merely added to it would fail the
    // comparison below.
    path_box(w)->setText(QStringLiteral("replaced"));
    // Focus starts on another control, so finding it in the path box afterwards shows that the
    // drop moved it.
    control<QWidget>(w, "main_button")->setFocus();
    QStringList before = box_texts(w);

    std::unique_ptr<QMimeData> mime(
        file_drag({QUrl::fromLocalFile(path).toString(), QStringLiteral("file:///other")}));
    QVERIFY(drag_and_drop(on, mime.get(), Qt::CopyAction | Qt::MoveAction | Qt::LinkAction));
    QCOMPARE(path_box(w)->text(), path);
    QCOMPARE(QApplication::focusWidget(), path_box(w));
    // Only the box is filled: nothing is loaded or saved, no other cell changes.
    QCOMPARE(only_open_window(), w);
    QVERIFY(f.messages.shown.empty());
    QVERIFY(f.table.new_table);
    // The expected texts are the old ones with the last entry, the path box, changed.
    before.last() = path;
    QCOMPARE(box_texts(w), before);
    w->close();
}

void test_path_drop::drop_of_no_local_file_changes_nothing_data()
{
    QTest::addColumn<QStringList>("urls");
    QTest::addColumn<int>("actions");
    QTest::addColumn<QString>("target");
    // With all three actions on offer, a refusal in these rows comes from the address and not from
    // the action.
    const int any = Qt::CopyAction | Qt::MoveAction | Qt::LinkAction;
    QTest::newRow("web address on the path box")
        << QStringList{"https://example.com/SCORES.CK1"} << any << "file_path";
    QTest::newRow("share on a name box")
        << QStringList{"smb://server/SCORES.CK1"} << any << "name_box";
    QTest::newRow("share on the window") << QStringList{"smb://server/SCORES.CK1"} << any << "";
    // A file that may only be moved is refused: taking it would let the file manager
    // delete it.
    QTest::newRow("move only") << QStringList{"file:///tmp/SCORES.CK1"} << int(Qt::MoveAction)
                               << "file_path";
}

void test_path_drop::drop_of_no_local_file_changes_nothing()
{
    QFETCH(QStringList, urls);
    QFETCH(int, actions);
    QFETCH(QString, target);
    gui_fixture f;
    QWidget *w = build_shown(f, window_id::keen3);
    QWidget *on = drop_target(w, target, 0);
    QVERIFY(on);
    path_box(w)->setText(QStringLiteral("kept"));
    const QStringList before = box_texts(w);
    std::unique_ptr<QMimeData> mime(file_drag(urls));
    QVERIFY(!drag_and_drop(on, mime.get(), Qt::DropActions(actions)));
    // The drag also carries its address as text, which a plain QLineEdit would insert. Comparing
    // all the boxes catches a share's address landing in a name box.
    QCOMPARE(box_texts(w), before);
    QCOMPARE(path_box(w)->text(), QStringLiteral("kept"));
    w->close();
}

void test_path_drop::drop_of_a_path_no_file_can_have_is_refused_data()
{
    QTest::addColumn<int>("window");
    QTest::addColumn<QString>("target");
    QTest::newRow("load_form, on the path box") << 0 << "file_path";
    QTest::newRow("keen1_form, on a name box") << 1 << "name_box";
    QTest::newRow("keen3_form, on the window") << 3 << "";
}

// The system calls would cut the path at U+0000 and name another file.
void test_path_drop::drop_of_a_path_no_file_can_have_is_refused()
{
    QFETCH(int, window);
    QFETCH(QString, target);
    const QUrl url(QStringLiteral("file:///x%00y/SCORES.CK1"));
    // Checks the premise first: %00 decodes to a real U+0000 inside the path. Were it dropped or
    // kept as three characters, the rest would test an ordinary path.
    QCOMPARE(url.toLocalFile(),
             QStringLiteral("/x") + QChar(u'\0') + QStringLiteral("y/SCORES.CK1"));
    gui_fixture f;
    QWidget *w = build_shown(f, window_ids[window]);
    QWidget *on = drop_target(w, target, 0);
    QVERIFY(on);
    path_box(w)->setText(QStringLiteral("kept"));
    const QStringList before = box_texts(w);

    std::unique_ptr<QMimeData> mime(file_drag({url.toString()}));
    // A copy is on offer, so the refusal is due to the path alone.
    QVERIFY(!drag_and_drop(on, mime.get(), Qt::CopyAction | Qt::LinkAction));
    // Waits for the message, which need not be there yet when the drop event returns.
    QTRY_COMPARE(f.messages.shown.size(), std::size_t(1));
    QVERIFY(f.messages.shown[0].kind == message_kind::warning);
    QCOMPARE(f.messages.shown[0].text,
             QStringLiteral("The path contains a character that no file name can hold."));
    QCOMPARE(f.messages.shown[0].over.data(), w);
    QCOMPARE(box_texts(w), before);
    QCOMPARE(only_open_window(), w);
    w->close();
}

void test_path_drop::drop_chooses_the_episode_data()
{
    // The index of the option that must be checked after the drop, from 0 to 6.
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("choice");
    // Keen Dreams (choice 3) is chosen before each drop.
    QTest::newRow("SCORES.CK1") << "SCORES.CK1" << 0;
    // Letter case makes no difference, and the next row shows that the part before the extension
    // need not be SCORES.
    QTest::newRow("scores.ck2") << "scores.ck2" << 1;
    QTest::newRow("Saved.Ck3") << "Saved.Ck3" << 2;
    QTest::newRow("no episode's name") << "scores.txt" << 3;
    QTest::newRow("an episode the program does not edit") << "SCORES.CK4" << 3;
    QTest::newRow("an episode's name with more after it") << "SCORES.CK1.BAK" << 3;
}

void test_path_drop::drop_chooses_the_episode()
{
    QFETCH(QString, name);
    QFETCH(int, choice);
    QTemporaryDir dir;
    // The file holds a k2 table in all rows, whatever its name. SCORES.CK1 must still give choice
    // 0, so the name decides and not the content.
    const QString path = write_scores(dir.filePath(name), game_kind::k2, QStringLiteral("Dropped"));
    gui_fixture f;
    QWidget *w = build_shown(f, window_id::load);
    // Starting from 3 makes both outcomes visible: rows 0 to 2 need a change, while rows expecting
    // 3 need the choice left alone.
    control<QRadioButton>(w, "keen_option", 3)->click();
    std::unique_ptr<QMimeData> mime(file_drag({QUrl::fromLocalFile(path).toString()}));
    QVERIFY(drag_and_drop(w, mime.get(), Qt::CopyAction));
    QCOMPARE(path_box(w)->text(), path);
    // Checks all seven options, so a second checked one would fail too.
    for (int i = 0; i < 7; ++i)
        QCOMPARE(control<QRadioButton>(w, "keen_option", i)->isChecked(), i == choice);
    // The drop only chooses: nothing is loaded.
    QCOMPARE(only_open_window(), w);
    QVERIFY(f.messages.shown.empty());
    w->close();
}

void test_path_drop::dragged_text_still_goes_into_a_name_box()
{
    gui_fixture f;
    QWidget *w = build_shown(f, window_id::keen3);
    QLineEdit *name = control<QLineEdit>(w, "name_box", 2);
    QMimeData mime;
    // Text without any address is not a file drop, so the name box takes it as usual and the path
    // box stays empty.
    mime.setText(QStringLiteral("Yorp"));
    QVERIFY(drag_and_drop(name, &mime, Qt::CopyAction));
    QCOMPARE(name->text(), QStringLiteral("Yorp"));
    QCOMPARE(path_box(w)->text(), QString());
    w->close();
}

void test_path_drop::drop_closes_the_popup()
{
    sample_folder sample;
    gui_fixture f;
    QWidget *w = build_shown(f, window_id::keen2);
    QLineEdit *box = path_box(w);
    type_into(box, sample.root + QStringLiteral("s"));
    // The list must be up before the drop, or the last check would pass without anything having
    // been closed.
    QVERIFY(popup_shows(box));
    const QString dropped = sample.dir.filePath(QStringLiteral("Zeta"));
    std::unique_ptr<QMimeData> mime(file_drag({QUrl::fromLocalFile(dropped).toString()}));
    // The drop lands on the window and not on the box, so the list has to close even though its
    // own box got no drop event directly.
    QVERIFY(drag_and_drop(w, mime.get(), Qt::CopyAction));
    QCOMPARE(box->text(), dropped);
    QVERIFY(!popup_up(box));
    w->close();
}

// Supplies main with the application object the widgets need. The moc file is included below
// because the Q_OBJECT class is defined in this source and not in a header.
QTEST_MAIN(test_path_drop)
#include "test_path_drop.moc"
