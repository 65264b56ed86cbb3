// The episode 2 editor's cities bars and the numbers beside them, driven by keys,
// clicks and drags.

#include "gui_test_support.h"
#include "score_test_support.h"

#include <QLabel>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionSlider>

using namespace quillrank;
using namespace quillrank::testing;
using namespace quillrank::testing::editors;
using namespace Qt::Literals::StringLiterals;

namespace {

// Drives the cities scroll bars with clicks, keys and a drag, and checks that a bar moves one step
// at a time within 0 to 8 and that its label shows the value. The mouse needs real positions, so
// scroll_part asks the running style where a piece of the bar lies, and both tests aim through it.
// Each test builds its own fixture and editor and shares no state with the other; cleanup runs
// after each and fails it if a widget was left.
QRect scroll_part(QScrollBar *bar, QStyle::SubControl part)
{
    // QScrollBar's own initStyleOption is protected, so the option is filled from the public
    // getters.
    QStyleOptionSlider opt;
    opt.initFrom(bar);
    opt.subControls = QStyle::SC_All;
    opt.orientation = bar->orientation();
    opt.minimum = bar->minimum();
    opt.maximum = bar->maximum();
    // The thumb is placed from sliderPosition, which runs ahead of value during a drag.
    opt.sliderPosition = bar->sliderPosition();
    opt.sliderValue = bar->value();
    opt.singleStep = bar->singleStep();
    opt.pageStep = bar->pageStep();
    opt.upsideDown = bar->invertedAppearance();
    if (bar->orientation() == Qt::Horizontal)
        opt.state |= QStyle::State_Horizontal;
    return bar->style()->subControlRect(QStyle::CC_ScrollBar, &opt, part, bar);
}

void click_scroll_part(QScrollBar *bar, QStyle::SubControl part)
{
    // The rectangle is asked for at every click, because the thumb and the track areas beside it
    // move with the value.
    QTest::mouseClick(bar, Qt::LeftButton, {}, scroll_part(bar, part).center());
}

} // namespace

class test_keen2_form : public QObject {
    Q_OBJECT

private slots:
    void cleanup();

    void cities_scroll_moves_by_one_from_0_to_8();
    void cities_label_follows_a_drag_on_release();
};

void test_keen2_form::cleanup()
{
    const QStringList left = delete_widgets_left();
    QVERIFY2(left.isEmpty(), qPrintable(left.value(0)));
}

void test_keen2_form::cities_scroll_moves_by_one_from_0_to_8()
{
    gui_fixture f;
    f.table.new_table = true;
    editor_driver editor(f, game_kind::k2);
    QScrollBar *bar = cities_scroll(editor.window(), 1);
    QLabel *label = cities_label(editor.window(), 1);

    for (int click = 1; click <= 7; ++click)
        click_scroll_part(bar, QStyle::SC_ScrollBarAddLine);
    QCOMPARE(bar->value(), 7);
    QCOMPARE(label->text(), QStringLiteral("7"));
    // Three clicks from 7 reach 8 and then must stay there.
    for (int click = 0; click < 3; ++click)
        click_scroll_part(bar, QStyle::SC_ScrollBarAddLine);
    QCOMPARE(bar->value(), 8);
    QCOMPARE(label->text(), QStringLiteral("8"));

    // A page step is one too: 8 goes to 7.
    click_scroll_part(bar, QStyle::SC_ScrollBarSubPage); // the track left of the thumb
    QCOMPARE(bar->value(), 7);
    // Seven of the nine clicks reach 0, and the other two must change nothing.
    for (int click = 0; click < 9; ++click)
        click_scroll_part(bar, QStyle::SC_ScrollBarSubLine);
    QCOMPARE(bar->value(), 0);
    QCOMPARE(label->text(), QStringLiteral("0"));
    click_scroll_part(bar, QStyle::SC_ScrollBarAddPage);
    QCOMPARE(bar->value(), 1);

    // The keys go the way they point: Right up, Left down.
    bar->setFocus();
    QTest::keyClick(bar, Qt::Key_Right);
    QTest::keyClick(bar, Qt::Key_Right);
    QCOMPARE(bar->value(), 3);
    QCOMPARE(label->text(), QStringLiteral("3"));
    QTest::keyClick(bar, Qt::Key_Left);
    QCOMPARE(bar->value(), 2);
    QTest::keyClick(bar, Qt::Key_End);
    QTest::keyClick(bar, Qt::Key_Right);
    QCOMPARE(bar->value(), 8);

    // Only that row moved.
    for (int r = 0; r < row_count; ++r) {
        if (r != 1)
            QCOMPARE(cities_label(editor.window(), r)->text(), QStringLiteral("0"));
    }
}

void test_keen2_form::cities_label_follows_a_drag_on_release()
{
    gui_fixture f;
    f.table.new_table = true;
    editor_driver editor(f, game_kind::k2);
    QScrollBar *bar = cities_scroll(editor.window(), 3);
    QLabel *label = cities_label(editor.window(), 3);

    const QRect thumb = scroll_part(bar, QStyle::SC_ScrollBarSlider);
    // Just inside the right arrow, so the drag pulls the thumb to the end of its track.
    const QPoint end = scroll_part(bar, QStyle::SC_ScrollBarAddLine).topLeft() + QPoint(-2, 2);
    QTest::mousePress(bar, Qt::LeftButton, {}, thumb.center());
    QTest::mouseMove(bar, QPoint((thumb.center().x() + end.x()) / 2, thumb.center().y()));
    QTest::mouseMove(bar, QPoint(end.x(), thumb.center().y()));
    // The thumb has moved but the value has not: the bar commits its value, and the label with it,
    // only on release.
    QVERIFY(bar->sliderPosition() > 0);
    QCOMPARE(bar->value(), 0);
    QCOMPARE(label->text(), QStringLiteral("0"));
    QTest::mouseRelease(bar, Qt::LeftButton, {}, QPoint(end.x(), thumb.center().y()));
    QCOMPARE(bar->value(), 8);
    QCOMPARE(label->text(), QStringLiteral("8"));
}

QTEST_MAIN(test_keen2_form)
#include "test_keen2_form.moc"
