// Every window as it is built, checked for what a slip in its design table breaks:
// a control outside its container or in another one than its design gives it, two
// controls on one another, a clipped caption, a Tab chain that strays from the order
// the window declares. Each case runs on every window built from a design, at the
// application font and at a large one, and names the window and the controls at
// fault. The figures come from the windows themselves, never from the tables.
// The window scale chosen from the font: every caption fits its control at a large
// font, and the scale is the one worked out by hand for a few fonts.

#include "gui_test_support.h"

#include "about_form.h"
#include "controls.h"
#include "window_flow.h"

#include <QAbstractButton>
#include <QFontInfo>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QProxyStyle>
#include <QScreen>
#include <QScrollBar>
#include <QStyleFactory>
#include <QTest>

#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

using namespace quillrank;
using namespace quillrank::testing;
using namespace Qt::Literals::StringLiterals;

class test_window_design : public QObject {
    Q_OBJECT

private slots:
    void cleanup();

    void controls_lie_inside_their_containers_data();
    void controls_lie_inside_their_containers();
    void controls_do_not_overlap_data();
    void controls_do_not_overlap();
    void captions_fit_their_controls_data();
    void captions_fit_their_controls();
    void tab_chain_follows_the_declared_order_data();
    void tab_chain_follows_the_declared_order();
    void windows_keep_the_conventions_data();
    void windows_keep_the_conventions();

    void captions_fit_at_a_large_font();
    void twips_scale_is_worked_out_from_the_captions_data();
    void twips_scale_is_worked_out_from_the_captions();
};

namespace {

// The controls a design means to overlap. No design places a label on its control;
// what overlaps is each episode option with the next: they stand 240 twips apart and
// are 255 tall, so each reaches 15 twips into the one below. There only the lines
// their captions are drawn on must stay apart.
struct meant_overlap {
    const char *window;
    const char *control; // both are of this array
};

constexpr meant_overlap meant_overlaps[] = {
    {"main_form", "keen_option"},
    {"load_form", "keen_option"},
};

// Every window built from a design; no window id for the about box, which opens
// over the main window.
struct design_window {
    const char *name;
    std::optional<window_id> id;
};

constexpr design_window design_windows[] = {
    {"main_form", window_id::main},   {"load_form", window_id::load},
    {"about_form", std::nullopt},     {"keen1_form", window_id::keen1},
    {"keen2_form", window_id::keen2}, {"keen3_form", window_id::keen3},
};

// The fonts the windows are checked at: the application's, and one 1.8 times as
// large, which makes the scale reach beyond the design's own.
constexpr double font_growths[] = {1.0, 1.8};

const QFont &application_font()
{
    static const QFont font = QApplication::font();
    return font;
}

void add_windows_at_fonts()
{
    QTest::addColumn<std::optional<window_id>>("window");
    QTest::addColumn<double>("growth");
    for (const design_window &w : design_windows) {
        for (const double growth : font_growths)
            QTest::addRow("%s at %.1f times the font", w.name, growth) << w.id << growth;
    }
}

// A window built as the program builds it, at the font of the data row, shown and
// active; the about box over a main window.
struct built_window {
    gui_fixture fixture;
    std::unique_ptr<QWidget> main;
    std::unique_ptr<QWidget> window;
    const window_design *design = nullptr;
};

std::unique_ptr<built_window> build_at_font(std::optional<window_id> id, double growth)
{
    QFont font = application_font();
    font.setPointSizeF(font.pointSizeF() * growth);
    QApplication::setFont(font);
    auto built = std::make_unique<built_window>();
    app_context &ctx = built->fixture.ctx;
    if (id) {
        built->window.reset(build_window(ctx, *id));
    } else {
        built->main.reset(build_window(ctx, window_id::main));
        built->window = std::make_unique<about_form>(ctx, built->main.get());
    }
    show_active(built->window.get());
    for (const window_design *d : all_window_designs()) {
        if (built->window->objectName() == QLatin1String(d->name))
            built->design = d;
    }
    return built;
}

// One control of a window as built: the widget, its design name, the container that
// holds it (the window, or the nearest frame above it) and its place there, whatever
// widgets stand between the two.
struct placed_control {
    QWidget *widget;
    QString name;
    control_kind kind;
    QWidget *container;
    QRect place;
};

QString window_and(const QWidget *window, const QString &what)
{
    return window->objectName() + QStringLiteral(": ") + what;
}

// The controls of every entry of the design, in its order; none, with a warning that
// says why, when an entry has not as many widgets as it names.
std::vector<placed_control> controls_of(const built_window &built)
{
    QWidget *window = built.window.get();
    const window_design &design = *built.design;
    std::vector<QWidget *> frames;
    for (const control_design &c : design.controls) {
        if (c.kind == control_kind::frame)
            frames.push_back(control<QWidget>(window, c.name));
    }
    std::vector<placed_control> found;
    for (const control_design &c : design.controls) {
        const QList<QWidget *> widgets = window->findChildren<QWidget *>(QLatin1String(c.name));
        if (widgets.size() != c.count) {
            qWarning("%s", qPrintable(window_and(
                               window, QStringLiteral("%1 widgets named %2, the design names %3")
                                           .arg(widgets.size())
                                           .arg(QLatin1String(c.name))
                                           .arg(c.count))));
            return {};
        }
        for (QWidget *widget : widgets) {
            QWidget *container = widget->parentWidget();
            while (container != window &&
                   std::find(frames.begin(), frames.end(), container) == frames.end())
                container = container->parentWidget();
            found.push_back({widget, describe(widget), c.kind, container,
                             QRect(widget->mapTo(container, QPoint()), widget->size())});
        }
    }
    return found;
}

// The part of a container its controls may use: a window's whole client area, a
// frame's inside (below its caption, within its border).
QRect inside_of(const QWidget *container)
{
    return container->isWindow() ? container->rect() : container->contentsRect();
}

QString rect_text(const QRect &r)
{
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

bool meant_to_overlap(const QString &window, const placed_control &a, const placed_control &b)
{
    for (const meant_overlap &meant : meant_overlaps) {
        const QString array = QLatin1String(meant.control);
        if (window == QLatin1String(meant.window) && a.widget->objectName() == array &&
            b.widget->objectName() == array)
            return true;
    }
    return false;
}

// The line a control's caption is drawn on: as tall as its font's line, in the middle
// of the control.
QRect caption_line(const placed_control &c)
{
    const int height = c.widget->fontMetrics().height();
    return {c.place.left(), c.place.top() + (c.place.height() - height) / 2, c.place.width(),
            height};
}

// The widgets Tab stops on, walking the focus chain from `first` once round.
QWidgetList tab_stops_from(QWidget *first)
{
    QWidgetList stops;
    QWidget *w = first;
    do {
        if (w->focusPolicy() & Qt::TabFocus && w->isEnabled() && w->isVisible() && !w->isWindow())
            stops << w;
        w = w->nextInFocusChain();
    } while (w && w != first && stops.size() < 1000);
    return stops;
}

QStringList described(const QWidgetList &widgets)
{
    QStringList names;
    for (QWidget *w : widgets)
        names << describe(w);
    return names;
}

} // namespace

void test_window_design::cleanup()
{
    QApplication::setFont(application_font());
    const QStringList left = discard_windows();
    QVERIFY2(left.isEmpty(), qPrintable(left.join(u' ')));
}

void test_window_design::controls_lie_inside_their_containers_data()
{
    add_windows_at_fonts();
}

void test_window_design::controls_lie_inside_their_containers()
{
    QFETCH(std::optional<window_id>, window);
    QFETCH(double, growth);
    const auto built = build_at_font(window, growth);
    QVERIFY(built->design);
    const std::vector<placed_control> controls = controls_of(*built);
    QVERIFY(!controls.empty());
    QStringList outside;
    for (const placed_control &c : controls) {
        // The container the design gives it, by name.
        QString designed = built->window->objectName();
        for (const framed_control &entry : built->design->framed) {
            if (c.widget->objectName() == QLatin1String(entry.control))
                designed = QLatin1String(entry.frame);
        }
        if (c.container->objectName() != designed) {
            outside << QStringLiteral("%1 stands in %2, its design puts it in %3")
                           .arg(c.name, c.container->objectName(), designed);
            continue;
        }
        const QRect inside = inside_of(c.container);
        if (!inside.contains(c.place)) {
            outside << QStringLiteral("%1 at %2 is not inside %3 (%4)")
                           .arg(c.name, rect_text(c.place),
                                c.container->isWindow() ? QStringLiteral("the window")
                                                        : describe(c.container),
                                rect_text(inside));
        }
    }
    QVERIFY2(outside.isEmpty(),
             qPrintable(window_and(built->window.get(), outside.join(QStringLiteral("; ")))));
}

void test_window_design::controls_do_not_overlap_data()
{
    add_windows_at_fonts();
}

void test_window_design::controls_do_not_overlap()
{
    QFETCH(std::optional<window_id>, window);
    QFETCH(double, growth);
    const auto built = build_at_font(window, growth);
    QVERIFY(built->design);
    const std::vector<placed_control> controls = controls_of(*built);
    QVERIFY(!controls.empty());
    const QString name = built->window->objectName();
    QStringList overlaps;
    for (std::size_t i = 0; i < controls.size(); ++i) {
        for (std::size_t j = i + 1; j < controls.size(); ++j) {
            const placed_control &a = controls[i];
            const placed_control &b = controls[j];
            if (a.container != b.container || !a.place.intersects(b.place))
                continue;
            if (!meant_to_overlap(name, a, b)) {
                overlaps << QStringLiteral("%1 (%2) overlaps %3 (%4)")
                                .arg(a.name, rect_text(a.place), b.name, rect_text(b.place));
            } else if (caption_line(a).intersects(caption_line(b))) {
                overlaps << QStringLiteral("the caption of %1 (%2) overlaps that of %3 (%4)")
                                .arg(a.name, rect_text(caption_line(a)), b.name,
                                     rect_text(caption_line(b)));
            }
        }
    }
    QVERIFY2(overlaps.isEmpty(),
             qPrintable(window_and(built->window.get(), overlaps.join(QStringLiteral("; ")))));
}

void test_window_design::captions_fit_their_controls_data()
{
    add_windows_at_fonts();
}

void test_window_design::captions_fit_their_controls()
{
    QFETCH(std::optional<window_id>, window);
    QFETCH(double, growth);
    const auto built = build_at_font(window, growth);
    QVERIFY(built->design);
    const std::vector<placed_control> controls = controls_of(*built);
    QVERIFY(!controls.empty());
    QStringList clipped;
    for (const placed_control &c : controls) {
        // What the control needs to show all of its caption, or a text box and a scroll
        // bar all of their height, as the widget itself works it out in its style and font.
        QSize needed;
        switch (c.kind) {
        case control_kind::frame:
            needed = {c.widget->minimumSizeHint().width(), 0};
            break;
        case control_kind::text_box:
        case control_kind::scroll_bar:
            needed = {0, c.widget->sizeHint().height()};
            break;
        case control_kind::option_button:
        case control_kind::command_button:
        case control_kind::check_box:
        case control_kind::label:
            needed = c.widget->sizeHint();
            break;
        }
        if (needed.width() > c.widget->width() || needed.height() > c.widget->height()) {
            clipped << QStringLiteral("%1 is %2 x %3, needs %4 x %5")
                           .arg(c.name)
                           .arg(c.widget->width())
                           .arg(c.widget->height())
                           .arg(needed.width())
                           .arg(needed.height());
        }
        // The caption itself, in the control's own font, within the control.
        QString caption;
        if (const auto *button = qobject_cast<const QAbstractButton *>(c.widget))
            caption = button->text();
        else if (const auto *label = qobject_cast<const QLabel *>(c.widget))
            caption = label->text();
        else if (const auto *frame = qobject_cast<const QGroupBox *>(c.widget))
            caption = frame->title();
        const int text_width = c.widget->fontMetrics().horizontalAdvance(caption);
        if (text_width > c.widget->contentsRect().width()) {
            clipped << QStringLiteral("the caption \"%1\" of %2 is %3 wide, its control %4")
                           .arg(caption, c.name)
                           .arg(text_width)
                           .arg(c.widget->contentsRect().width());
        }
    }
    QVERIFY2(clipped.isEmpty(),
             qPrintable(window_and(built->window.get(), clipped.join(QStringLiteral("; ")))));
}

void test_window_design::tab_chain_follows_the_declared_order_data()
{
    add_windows_at_fonts();
}

void test_window_design::tab_chain_follows_the_declared_order()
{
    QFETCH(std::optional<window_id>, window);
    QFETCH(double, growth);
    const auto built = build_at_font(window, growth);
    QWidget *w = built->window.get();
    QWidget *first = QApplication::focusWidget();
    QVERIFY2(first && first->window() == w, qPrintable(window_and(w, QStringLiteral("no focus"))));

    // The order the window declares, as far as its controls take the focus by Tab; a
    // window that declares none has one stop, the control it opens on.
    QWidgetList declared;
    for (QWidget *stop : declared_tab_order(w)) {
        if (stop->focusPolicy() & Qt::TabFocus)
            declared << stop;
    }
    if (declared.isEmpty())
        declared << first;
    QCOMPARE(describe(first), describe(declared.first()));
    const QStringList walked = described(tab_stops_from(first));
    const QStringList expected = described(declared);
    // The first stop where the two part, named with the stop before it.
    qsizetype at = 0;
    while (at < walked.size() && at < expected.size() && walked[at] == expected[at])
        ++at;
    const auto stop = [](const QStringList &stops, qsizetype i) {
        return i < stops.size() ? stops[i] : QStringLiteral("back to the first");
    };
    QVERIFY2(walked == expected,
             qPrintable(window_and(
                 w, QStringLiteral("after %1 Tab goes to %2, where the window declares %3")
                        .arg(at == 0 ? QStringLiteral("the opening focus") : walked[at - 1],
                             stop(walked, at), stop(expected, at)))));
}

void test_window_design::windows_keep_the_conventions_data()
{
    add_windows_at_fonts();
}

void test_window_design::windows_keep_the_conventions()
{
    QFETCH(std::optional<window_id>, window);
    QFETCH(double, growth);
    const auto built = build_at_font(window, growth);
    QWidget *w = built->window.get();
    QVERIFY(built->design);
    QVERIFY(built->fixture.ctx.px_per_twip >= design_px_per_twip);
    QCOMPARE(w->minimumSize(), w->maximumSize()); // fixed size
    QVERIFY(!(w->windowFlags() & Qt::WindowMaximizeButtonHint));
    QCOMPARE(bool(w->windowFlags() & Qt::WindowMinimizeButtonHint), window.has_value());
    QVERIFY(w->windowFlags() & Qt::WindowCloseButtonHint);
    QCOMPARE(w->windowTitle(), QStringLiteral("Quillrank"));
    QVERIFY(w->width() >= title_bar_width(QApplication::font()));
    // Centred on the screen, where the screen is large enough for it.
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    if (w->width() <= screen.width() && w->height() <= screen.height()) {
        QVERIFY(qAbs(w->geometry().center().x() - screen.center().x()) <= 1);
        QVERIFY(qAbs(w->geometry().center().y() - screen.center().y()) <= 1);
    }
    // Every control is named for a screen reader.
    for (const placed_control &c : controls_of(*built)) {
        QVERIFY2(!c.widget->accessibleName().isEmpty(),
                 qPrintable(window_and(w, c.name + QStringLiteral(" has no accessible name"))));
    }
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
#include "window_designs.h"
