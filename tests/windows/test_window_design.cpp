// The window scale chosen from the font: every caption fits its control at a large
// font, and the scale is the one its rule gives.

#include "gui_test_support.h"

#include "about_form.h"
#include "window_flow.h"

#include <QFontInfo>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QTest>

#include <optional>

using namespace quillrank;
using namespace quillrank::testing;
using namespace Qt::Literals::StringLiterals;

class test_window_design : public QObject {
    Q_OBJECT

private slots:
    void cleanup();

    void captions_fit_at_a_large_font();
    void twips_scale_is_worked_out_from_the_captions_data();
    void twips_scale_is_worked_out_from_the_captions();
};

void test_window_design::cleanup()
{
    const QStringList left = discard_windows();
    QVERIFY2(left.isEmpty(), qPrintable(left.join(u' ')));
}

void test_window_design::captions_fit_at_a_large_font()
{
    const QFont normal = QApplication::font();
    QFont large = normal;
    large.setPointSizeF(normal.pointSizeF() * 1.8);
    const double small_scale = choose_twips_scale(normal);
    const double large_scale = choose_twips_scale(large);
    QVERIFY(large_scale > small_scale * 1.4);

    QApplication::setFont(large);
    gui_fixture f;
    QCOMPARE(f.ctx.px_per_twip, large_scale);
    QWidget *editor = build_window(f.ctx, window_id::keen1);
    for (auto *box : editor->findChildren<QCheckBox *>())
        QVERIFY2(box->sizeHint().width() <= box->width(), qPrintable(box->text()));
    // The smallest window still shows its whole title.
    QWidget *main = build_window(f.ctx, window_id::main);
    const auto *about = new about_form(f.ctx, main);
    QVERIFY(about->width() >= title_bar_width(large));
    delete main;
    delete editor;
    QApplication::setFont(normal);
}

namespace {

// A style whose controls are only as large as what they show, with a pixel for each
// indicator, frame and margin: with a small font, every caption fits at less than
// the design's own scale.
class bare_style : public QProxyStyle {
public:
    bare_style() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}

    QSize sizeFromContents(ContentsType, const QStyleOption *, const QSize &contents,
                           const QWidget *) const override
    {
        return contents;
    }
    int pixelMetric(PixelMetric metric, const QStyleOption *option,
                    const QWidget *widget) const override
    {
        switch (metric) {
        case PM_IndicatorWidth:
        case PM_IndicatorHeight:
        case PM_ExclusiveIndicatorWidth:
        case PM_ExclusiveIndicatorHeight:
        case PM_CheckBoxLabelSpacing:
        case PM_RadioButtonLabelSpacing:
        case PM_DefaultFrameWidth:
        case PM_ButtonMargin:
        case PM_ScrollBarExtent:
            return 1;
        default:
            return QProxyStyle::pixelMetric(metric, option, widget);
        }
    }
};

} // namespace

void test_window_design::twips_scale_is_worked_out_from_the_captions_data()
{
    // Each figure is the size Qt 6.4's Fusion style (offscreen) gives the control
    // whose caption needs the most pixels per twip, over that control's size in the
    // design. The fonts are fonts-dejavu-core's, in pixels so that no screen's
    // resolution enters.
    QTest::addColumn<QString>("family");
    QTest::addColumn<int>("pixels");
    QTest::addColumn<bool>("bold");
    QTest::addColumn<bool>("bare"); // in bare_style rather than Fusion
    QTest::addColumn<double>("scale");
    // No caption is that wide: a text box is never less than 22 px high in Fusion,
    // on 285 twips, which is more than the 1/15 floor.
    QTest::newRow("DejaVu Sans 8 px: a text box's height")
        << u"DejaVu Sans"_s << 8 << false << false << 22.0 / 285;
    // "car battery" is 89 px wide by QFontMetrics; its check box with the indicator
    // 114 px, on 1095 twips.
    QTest::newRow("DejaVu Sans 16 px: car battery")
        << u"DejaVu Sans"_s << 16 << false << false << 114.0 / 1095;
    // "car battery" 151 px wide, its check box 176 px, on 1095 twips.
    QTest::newRow("DejaVu Sans 24 px bold: car battery")
        << u"DejaVu Sans"_s << 24 << true << false << 176.0 / 1095;
    // "car battery" 112 px wide, its check box 139 px, on 1095 twips.
    QTest::newRow("DejaVu Serif 20 px: car battery")
        << u"DejaVu Serif"_s << 20 << false << false << 139.0 / 1095;
    // Here the text box is the tallest control, at 16 px (the line of 14 px and a
    // pixel above and below) on 285 twips, 0.056: under the floor, which decides.
    QTest::newRow("bare style, DejaVu Sans 1 px: the 1/15 floor")
        << u"DejaVu Sans"_s << 1 << false << true << 1.0 / 15;
}

// The scale is the most pixels per twip that any caption needs to fit its control,
// every episode caption on the option buttons that show them, and never less than
// 1/15 of a pixel per twip.
void test_window_design::twips_scale_is_worked_out_from_the_captions()
{
    QFETCH(QString, family);
    QFETCH(int, pixels);
    QFETCH(bool, bold);
    QFETCH(bool, bare);
    QFETCH(double, scale);
    QFont font(family);
    font.setPixelSize(pixels);
    font.setBold(bold);
    QVERIFY2(QFontInfo(font).family() == family,
             qPrintable(family + u" is missing (Debian package fonts-dejavu-core)"_s));
    std::optional<style_in_use> style;
    if (bare)
        style.emplace(new bare_style);
    const double chosen = choose_twips_scale(font);
    QVERIFY2(chosen == scale, qPrintable(QStringLiteral("%1 px per twip, worked out %2")
                                             .arg(chosen, 0, 'g', 17)
                                             .arg(scale, 0, 'g', 17)));
}

QTEST_MAIN(test_window_design)
#include "test_window_design.moc"
