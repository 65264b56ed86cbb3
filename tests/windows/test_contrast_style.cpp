// The windows drawn in other styles and palettes than the default: what must stay
// visible, measured in the pictures the real windows draw.

#include "gui_test_support.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QRadioButton>
#include <QScrollBar>
#include <QStyle>
#include <QStyleFactory>
#include <QStyleOption>
#include <QTest>

#include <cmath>
#include <memory>

using namespace quillrank;
using namespace quillrank::testing;

// Shows real windows under a chosen style or palette, grabs them as pictures and measures contrast
// where the style says a part lies. Rectangles come from asking the style, not from fixed
// positions, so a rectangle and its picture must share one origin. The scroll bar test measures in
// a picture of the whole window, the indicator test in one of the button alone. Both set the style
// before building the window and want a ratio of at least 3. The metatype lets a window id be a
// test data column.
Q_DECLARE_METATYPE(quillrank::window_id)

namespace {

// WCAG's contrast of two colours, 1 to 21.
double contrast_ratio(const QColor &a, const QColor &b)
{
    const auto luminance = [](const QColor &c) {
        const auto linear = [](double v) {
            // Undoes the sRGB curve, which is a straight line near black: a channel of 10/255
            // (0.039) is divided, 11/255 (0.043) takes the power.
            return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * linear(c.redF()) + 0.7152 * linear(c.greenF()) + 0.0722 * linear(c.blueF());
    };
    const double la = luminance(a.toRgb());
    const double lb = luminance(b.toRgb());
    // The larger luminance goes on top, so the order of the arguments does not matter. White on
    // black gives 1.05 / 0.05 = 21, equal colours give 1.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The strongest contrast against the background among the picture's pixels in a rectangle.
double strongest_contrast(const QImage &picture, const QRect &rect, const QColor &background)
{
    // 1 is the lowest possible ratio, so a rectangle that is empty or outside the picture fails a
    // check for 3.
    double strongest = 1;
    const QRect inside = rect.intersected(picture.rect());
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x)
            strongest = std::max(strongest, contrast_ratio(picture.pixelColor(x, y), background));
    }
    return strongest;
}

// Rebuilds by hand what the style needs to place a bar's parts, as QScrollBar's own
// initStyleOption() is protected. It holds for horizontal bars only.
QStyleOptionSlider option_of(const QScrollBar *bar)
{
    QStyleOptionSlider option;
    option.initFrom(bar);
    option.subControls = QStyle::SC_All;
    option.orientation = Qt::Horizontal;
    option.state |= QStyle::State_Horizontal;
    // initFrom() knows only general widget state; without range, page step and position the style
    // could not work out the knob's size and place.
    option.minimum = bar->minimum();
    option.maximum = bar->maximum();
    option.sliderPosition = bar->value();
    option.sliderValue = bar->value();
    option.singleStep = bar->singleStep();
    option.pageStep = bar->pageStep();
    return option;
}

// A bar's part as its own style places it, in the window.
QRect part_of(const QScrollBar *bar, QStyle::SubControl part)
{
    const QStyleOptionSlider option = option_of(bar);
    const QRect rect = bar->style()->subControlRect(QStyle::CC_ScrollBar, &option, part, bar);
    // The style answers in the bar's own coordinates. For a bar at (40, 100) in the window, a part
    // at x = 5 comes out at x = 45.
    return rect.isEmpty() ? rect : rect.translated(bar->mapTo(bar->window(), QPoint()));
}

QPalette dark_palette()
{
    // The constructor derives a whole palette from the button colour; the roles not set below keep
    // those derived colours.
    QPalette dark(QColor(53, 53, 53));
    dark.setColor(QPalette::Window, QColor(53, 53, 53));
    dark.setColor(QPalette::WindowText, Qt::white);
    dark.setColor(QPalette::Base, QColor(42, 42, 42));
    dark.setColor(QPalette::Text, Qt::white);
    dark.setColor(QPalette::Button, QColor(53, 53, 53));
    dark.setColor(QPalette::ButtonText, Qt::white);
    return dark;
}

} // namespace

class test_contrast_style : public QObject {
    Q_OBJECT

private slots:
    void cleanup();
    void cities_bars_stay_readable_in_adwaita_dark();
    void indicators_stand_out_on_a_dark_palette_data();
    void indicators_stand_out_on_a_dark_palette();
};

void test_contrast_style::cleanup()
{
    // Deferred deletion keeps the listed pointers valid during the loop, even if one window's
    // deletion would take another with it.
    for (QWidget *w : QApplication::topLevelWidgets())
        w->deleteLater();
    // Carries out the deletions now, so that no window is left over for the next test or data row.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void test_contrast_style::cities_bars_stay_readable_in_adwaita_dark()
{
    QStyle *adwaita = QStyleFactory::create(QStringLiteral("Adwaita-Dark"));
    if (!adwaita)
        QSKIP("the Adwaita-Dark style is not installed (Debian package adwaita-qt6)");
    // Declared before the fixture and the window, so it is destroyed after both.
    const style_in_use style(adwaita);
    gui_fixture f;
    std::unique_ptr<QWidget> w(build_window(f.ctx, window_id::keen2));
    QVERIFY(show_active(w.get()));
    const QImage picture = w->grab().toImage();
    const QColor background = w->palette().color(QPalette::Window);

    for (int row = 0; row < row_count; ++row) {
        const auto *bar = control<QScrollBar>(w.get(), "cities_scroll", row);
        const auto *label = control<QLabel>(w.get(), "cities_label", row);
        QVERIFY(bar && label);
        const QString where = QStringLiteral("row %1").arg(row + 1);
        // Both arrows and the track beside the knob can be seen.
        const QRect knob = part_of(bar, QStyle::SC_ScrollBarSlider);
        for (const QStyle::SubControl arrow :
             {QStyle::SC_ScrollBarSubLine, QStyle::SC_ScrollBarAddLine}) {
            const QRect rect = part_of(bar, arrow);
            // Checked apart from the contrast, so that a style that places no arrow is reported as
            // such.
            QVERIFY2(!rect.isEmpty(), qPrintable(where + QStringLiteral(": no arrow")));
            QVERIFY2(strongest_contrast(picture, rect, background) >= 3, qPrintable(where));
        }
        QRect track = part_of(bar, QStyle::SC_ScrollBarGroove);
        // The groove can run beneath the knob, whose own pixels might then pass for the track.
        // right() is the last column inside: a knob ending at 59 leaves a track from 60.
        track.setLeft(knob.right() + 1);
        QVERIFY2(!track.isEmpty(), qPrintable(where));
        QVERIFY2(strongest_contrast(picture, track, background) >= 3,
                 qPrintable(where + QStringLiteral(": no track")));
        // The number stands level with the knob.
        const int text_centre = label->mapTo(w.get(), label->contentsRect().center()).y();
        // Both centres are in window coordinates: 110 against 112 passes, 110 against 113 fails.
        QVERIFY2(qAbs(text_centre - knob.center().y()) <= 2,
                 qPrintable(where + QStringLiteral(": number at %1, knob at %2")
                                        .arg(text_centre)
                                        .arg(knob.center().y())));
    }
}

void test_contrast_style::indicators_stand_out_on_a_dark_palette_data()
{
    QTest::addColumn<window_id>("window");
    QTest::addColumn<QString>("control");
    // The style's enum value travels as an int and is cast back where the indicator is looked up.
    QTest::addColumn<int>("element");
    QTest::newRow("option button")
        << window_id::main << "keen_option" << int(QStyle::SE_RadioButtonIndicator);
    QTest::newRow("check box") << window_id::keen1 << "item1_check"
                               << int(QStyle::SE_CheckBoxIndicator);
}

void test_contrast_style::indicators_stand_out_on_a_dark_palette()
{
    QFETCH(window_id, window);
    QFETCH(QString, control);
    QFETCH(int, element);
    const style_in_use style(QStyleFactory::create(QStringLiteral("Fusion")));
    QApplication::setPalette(dark_palette());
    gui_fixture f;
    std::unique_ptr<QWidget> w(build_window(f.ctx, window));
    QVERIFY(show_active(w.get()));
    // An unchecked one: its outline alone shows where it is.
    QAbstractButton *button = nullptr;
    // Several buttons can share the name; the last unchecked one is kept, and if all are checked
    // the test fails below.
    for (QAbstractButton *b : w->findChildren<QAbstractButton *>(control)) {
        if (!b->isChecked())
            button = b;
    }
    QVERIFY(button);
    // Grabbing the button alone puts the picture's origin at the button's, so the style's
    // rectangle needs no translation.
    const QImage picture = button->grab().toImage();
    QStyleOptionButton option;
    option.initFrom(button);
    const QRect indicator =
        button->style()->subElementRect(QStyle::SubElement(element), &option, button);
    QVERIFY(!indicator.isEmpty());
    const QColor background = button->palette().color(QPalette::Window);
    const double contrast = strongest_contrast(picture, indicator, background);
    // Against a background of (53, 53, 53), luminance about 0.036, grey 126 just passes with 3.02
    // and grey 125 fails with 2.98. Black reaches only about 1.7, so a darker outline cannot pass.
    QVERIFY2(contrast >= 3, qPrintable(QStringLiteral("contrast %1").arg(contrast)));
}

QTEST_MAIN(test_contrast_style)
#include "test_contrast_style.moc"
