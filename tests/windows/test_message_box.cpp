// The program's message boxes and its question before a replace: title, icon,
// text, buttons, the window they stand over, and their width.

#include "gui_test_support.h"

#include "window_flow.h"

#include <QLabel>
#include <QMessageBox>
#include <QTest>

using namespace quillrank;
using namespace quillrank::testing;
using namespace quillrank::testing::editors;
using namespace Qt::Literals::StringLiterals;

// Checks the modal boxes the program opens through show_message_box and message_box_presenter,
// from inside while they are open. Both calls hold the test up until the box is answered, so a
// test first gives when_modal_opens a lambda that copies what it sees into locals and then answers
// the box. The assertions run after the call has returned and read those locals, not the box. One
// test also measures a plain QMessageBox as the reference for the program's layout.
class test_message_box : public QObject {
    Q_OBJECT

private slots:
    void cleanup();

    void message_box_shows_title_icon_text_and_ok_data();
    void message_box_shows_title_icon_text_and_ok();
    void message_box_is_wide_enough_for_its_title_data();
    void message_box_is_wide_enough_for_its_title();
    void replace_question_box_data();
    void replace_question_box();
};

// Qt Test runs this after each data row, also after one that failed. A failed check returns from
// the test before its closing close() call, so windows may still be open here; what
// discard_windows lists ends up in the failure text.
void test_message_box::cleanup()
{
    const QStringList left = discard_windows();
    QVERIFY2(left.isEmpty(), qPrintable(left.join(u' ')));
}

void test_message_box::message_box_shows_title_icon_text_and_ok_data()
{
    // The enums travel as int, a type that QFETCH knows without registration; the test casts kind
    // back to message_kind.
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("icon");
    QTest::newRow("notice") << int(message_kind::notice) << int(QMessageBox::Information);
    QTest::newRow("warning") << int(message_kind::warning) << int(QMessageBox::Warning);
}

void test_message_box::message_box_shows_title_icon_text_and_ok()
{
    QFETCH(int, kind);
    QFETCH(int, icon);
    gui_fixture f;
    QWidget *main = build_shown(f, window_id::main);

    // The lambda fills these by reference while show_message_box is still running, so they must be
    // declared before it and outlive the call.
    QMessageBox *seen_box = nullptr;
    QMessageBox::Icon seen_icon{};
    QString seen_title, seen_text;
    QList<QAbstractButton *> seen_buttons;
    QWidget *seen_parent = nullptr;
    bool modal = false;
    bool kept_by_escape = false;
    bool closed_by_return = false;
    when_modal_opens([&](QWidget *w) {
        // Another kind of modal window is closed at once, so that the call returns. seen_box then
        // stays null and the check after the call fails instead of the test hanging.
        seen_box = qobject_cast<QMessageBox *>(w);
        if (!seen_box)
            return w->close();
        seen_icon = seen_box->icon();
        seen_title = seen_box->windowTitle();
        seen_text = seen_box->text();
        seen_buttons = seen_box->buttons();
        seen_parent = seen_box->parentWidget();
        modal = seen_box->isModal();
        // QMessageBox takes a lone button as the one for Esc, so a plain box with just OK would
        // close here. The program's box has to stay open.
        QTest::keyClick(focus_in(seen_box), Qt::Key_Escape);
        kept_by_escape = seen_box->isVisible();
        if (!kept_by_escape)
            return true;
        QTest::keyClick(focus_in(seen_box), Qt::Key_Return);
        closed_by_return = !seen_box->isVisible();
        // If Return did not close the box, a click on OK does, so that the call returns and the
        // failure is reported.
        if (!closed_by_return)
            QTest::mouseClick(seen_box->button(QMessageBox::Ok), Qt::LeftButton);
        return true;
    });
    show_message_box(main, message_kind(kind), QStringLiteral("Data saved!"));
    // The pointer is only compared with null from here on: the box need not exist any more once
    // the call has returned.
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
    QPoint icon;
    QPoint text;
    QSize ok;
    // QRect::right() is left + width - 1, so the distance is one more than the gap. In a box 300
    // wide, OK at x 200 and 80 wide has right() 279, which gives 21. Both boxes are measured
    // alike, so the extra pixel does not matter.
    QPoint ok_from_corner;
};

// Finds the two labels by the object names Qt gives them inside QMessageBox. The box must have
// been shown, as its layout has not placed the children before that.
box_shape shape_of(QMessageBox *box)
{
    const QLabel *icon = box->findChild<QLabel *>(QStringLiteral("qt_msgboxex_icon_label"));
    const QLabel *text = box->findChild<QLabel *>(QStringLiteral("qt_msgbox_label"));
    const QAbstractButton *ok = box->button(QMessageBox::Ok);
    // The empty result has an invalid size, which the caller's isEmpty() check catches. Without
    // it, two boxes that both could not be measured would compare as equal.
    if (!icon || !text || !ok)
        return {};
    const QRect at(ok->mapTo(box, QPoint()), ok->size());
    return {box->size(), icon->mapTo(box, QPoint()), text->mapTo(box, QPoint()), ok->size(),
            QPoint(box->width() - at.right(), box->height() - at.bottom())};
}

} // namespace

void test_message_box::message_box_is_wide_enough_for_its_title_data()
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
    // A larger font needs a wider title bar, so the needed width must follow the font and cannot
    // be a constant.
    QTest::newRow("Data saved! at a large font") << notice << QStringLiteral("Data saved!") << 1.8;
}

// Wide enough for the title bar; otherwise the box Qt would make: the icon, the
// text and OK stand where they stand in a plain message box.
void test_message_box::message_box_is_wide_enough_for_its_title()
{
    QFETCH(int, kind);
    QFETCH(QString, text);
    QFETCH(double, font_scale);
    // The font belongs to the whole application. It is set before the windows are built and put
    // back before the first check, because a failed check returns at once and would leave later
    // rows with the large font.
    const QFont normal = QApplication::font();
    QFont font = normal;
    font.setPointSizeF(normal.pointSizeF() * font_scale);
    QApplication::setFont(font);
    const int needed = title_bar_width(font);

    gui_fixture f;
    QWidget *main = build_shown(f, window_id::main);
    const auto icon =
        kind == int(message_kind::notice) ? QMessageBox::Information : QMessageBox::Warning;
    // The reference box has the same icon, text, button and parent. It is opened with show(),
    // which does not wait for an answer, and hidden again before the program's box appears.
    QMessageBox plain(icon, QStringLiteral("Quillrank"), text, QMessageBox::Ok, main);
    plain.show();
    const box_shape qt_shape = shape_of(&plain);
    plain.hide();

    box_shape shape;
    when_modal_opens([&](QWidget *w) {
        if (auto *box = qobject_cast<QMessageBox *>(w))
            shape = shape_of(box);
        w->close();
    });
    show_message_box(main, message_kind(kind), text);
    main->close();
    QApplication::setFont(normal);

    QVERIFY(!qt_shape.size.isEmpty());
    QVERIFY2(shape.size.width() >= needed,
             qPrintable(QStringLiteral("%1 wide, needs %2").arg(shape.size.width()).arg(needed)));
    // The width is exactly the larger of the two: with a plain box of 180 and 260 needed it is
    // 260, with a plain box of 400 it stays 400.
    QCOMPARE(shape.size.width(), qMax(qt_shape.size.width(), needed));
    QCOMPARE(shape.size.height(), qt_shape.size.height());
    QCOMPARE(shape.icon, qt_shape.icon);
    QCOMPARE(shape.text, qt_shape.text);
    QCOMPARE(shape.ok, qt_shape.ok);
    QCOMPARE(shape.ok_from_corner, qt_shape.ok_from_corner);
}

void test_message_box::replace_question_box_data()
{
    // The answer is either the label of a button to click or one of the words Return, Esc and
    // close, which the test turns into a key press or a close().
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("replaces");
    QTest::newRow("Replace") << u"Replace"_s << true;
    QTest::newRow("Cancel") << u"Cancel"_s << false;
    // Cancel is the default button and Esc's: a key pressed out of habit keeps the file.
    QTest::newRow("Return") << u"Return"_s << false;
    QTest::newRow("Esc") << u"Esc"_s << false;
    QTest::newRow("the close box") << u"close"_s << false;
}

// The question the program shows: title, icon, text, the two buttons with Cancel
// the default, modal over the editor, and as wide as its title bar needs.
void test_message_box::replace_question_box()
{
    QFETCH(QString, answer);
    QFETCH(bool, replaces);
    gui_fixture f;
    f.table.new_table = true;
    editor_driver editor(f, game_kind::k1);
    const QString text =
        u"/games/keen/SCORES.CK1 is not a high score file (0 bytes). Replace it?"_s;

    QMessageBox *seen = nullptr;
    QString title, shown_text, default_text;
    QStringList buttons;
    QMessageBox::Icon icon{};
    QWidget *parent = nullptr;
    bool modal = false;
    int width = 0;
    when_modal_opens([&](QWidget *w) {
        seen = qobject_cast<QMessageBox *>(w);
        if (!seen)
            return w->close();
        title = seen->windowTitle();
        shown_text = seen->text();
        icon = seen->icon();
        parent = seen->parentWidget();
        modal = seen->isModal();
        width = seen->width();
        // Qt marks a button's shortcut letter with an ampersand, which is removed to compare the
        // visible label alone.
        for (QAbstractButton *b : seen->buttons())
            buttons << b->text().remove(u'&');
        if (seen->defaultButton())
            default_text = seen->defaultButton()->text().remove(u'&');
        if (answer == u"Return"_s)
            QTest::keyClick(focus_in(seen), Qt::Key_Return);
        else if (answer == u"Esc"_s)
            QTest::keyClick(focus_in(seen), Qt::Key_Escape);
        else if (answer == u"close"_s)
            seen->close();
        else
            for (QAbstractButton *b : seen->buttons())
                if (b->text().remove(u'&') == answer)
                    QTest::mouseClick(b, Qt::LeftButton);
        return true;
    });
    // The call returns only after the lambda has answered the box, and its result must be true for
    // Replace alone.
    QCOMPARE(message_box_presenter().ask_to_replace(editor.window(), text), replaces);
    QVERIFY(seen);
    QCOMPARE(title, QStringLiteral("Quillrank"));
    QCOMPARE(shown_text, text);
    QCOMPARE(icon, QMessageBox::Warning);
    // QMessageBox orders its buttons by the platform's convention, so the labels are sorted before
    // they are compared.
    buttons.sort();
    QCOMPARE(buttons, (QStringList{u"Cancel"_s, u"Replace"_s}));
    QCOMPARE(default_text, u"Cancel"_s);
    QCOMPARE(parent, editor.window());
    QVERIFY(modal);
    QVERIFY(width >= title_bar_width(QApplication::font()));
    QCOMPARE(only_open_window(), editor.window());
}

// Supplies main() with a QApplication. The .moc file is included because the Q_OBJECT class is
// declared in this source file.
QTEST_MAIN(test_message_box)
#include "test_message_box.moc"
