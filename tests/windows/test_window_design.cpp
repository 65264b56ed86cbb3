// The window scale chosen from the font: every caption fits its control at a large
// font, and the scale is the one its rule gives.

#include "gui_test_support.h"

#include "about_form.h"
#include "window_flow.h"

#include <QFontDatabase>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTest>

#include <algorithm>
#include <bit>
#include <set>

using namespace quillrank;
using namespace quillrank::testing;

class test_window_design : public QObject {
    Q_OBJECT

private slots:
    void cleanup();

    void captions_fit_at_a_large_font();
    void twips_scale_is_the_same_as_with_a_widget_per_caption_data();
    void twips_scale_is_the_same_as_with_a_widget_per_caption();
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

// The scale worked out the plain way: a new widget for every caption measured.
double scale_from_a_widget_per_caption(const QFont &font)
{
    auto natural = [&font](control_kind kind, const QString &caption) -> QSize {
        auto measured = [&font](auto &&widget) {
            widget.setFont(font);
            return widget.sizeHint();
        };
        switch (kind) {
        case control_kind::frame: {
            QGroupBox frame(caption);
            frame.setFont(font);
            return {frame.minimumSizeHint().width(), 0};
        }
        case control_kind::option_button:
            return measured(QRadioButton(caption));
        case control_kind::command_button:
            return measured(QPushButton(caption));
        case control_kind::check_box:
            return measured(QCheckBox(caption));
        case control_kind::text_box:
            return {0, measured(QLineEdit()).height()};
        case control_kind::scroll_bar:
            return {0, measured(QScrollBar(Qt::Horizontal)).height()};
        case control_kind::label:
            break;
        }
        return {};
    };
    auto needed = [&natural](const control_design &c, const char *caption) {
        const QSize size = natural(c.kind, QString::fromLatin1(caption));
        return std::max(double(size.width()) / c.width, double(size.height()) / c.height);
    };
    double scale = design_px_per_twip;
    for (const window_design *window : all_window_designs()) {
        for (const control_design &c : window->controls) {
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

void test_window_design::twips_scale_is_the_same_as_with_a_widget_per_caption_data()
{
    QTest::addColumn<QString>("family");
    QTest::newRow("application font") << QString();
    for (const QString &family : QFontDatabase::families())
        QTest::newRow(qPrintable(family)) << family;
}

void test_window_design::twips_scale_is_the_same_as_with_a_widget_per_caption()
{
    QFETCH(QString, family);
    std::set<double> scales;
    for (const double points :
         {5.0, 6.0, 7.5, 8.0, 9.0, 10.0, 11.0, 12.0, 14.0, 17.5, 24.0, 36.0}) {
        for (const bool bold : {false, true}) {
            QFont font = QApplication::font();
            if (!family.isEmpty())
                font.setFamily(family);
            font.setPointSizeF(points);
            font.setBold(bold);
            font.setItalic(bold);
            const double scale = choose_twips_scale(font);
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

QTEST_MAIN(test_window_design)
#include "test_window_design.moc"
