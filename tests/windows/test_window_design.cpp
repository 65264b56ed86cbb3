// Every window as it is built, checked for what a slip in its design table breaks:
// a control outside its container or in another one than its design gives it, two
// controls on one another, a clipped caption, a Tab chain that strays from the order
// the window declares. Each case runs on every window built from a design, at the
// application font and at a large one, and names the window and the controls at
// fault. The figures come from the windows themselves, never from the tables.

#include "gui_test_support.h"

#include "about_form.h"
#include "controls.h"
#include "window_flow.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QScrollBar>
#include <QTest>

#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

using namespace quillrank;
using namespace quillrank::testing;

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

QTEST_MAIN(test_window_design)
#include "test_window_design.moc"
