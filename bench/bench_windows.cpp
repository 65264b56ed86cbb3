// Building and showing each of the six windows against its plain copy: the same Qt
// widgets with the same captions, places, sizes and states, built directly
// (plain_windows.h). Before any timing, each window and its copy are shown and their
// widget trees compared (class, place, size, text, state, focus); a difference stops
// the run, since the floor would no longer be the same window.
//
// One cycle is: build, show, process events until the window has painted once,
// delete, and process what the delete posted. Each benchmark is one window, its
// cycles alternating with its copy's; it reports the median cycle of each, and after
// the runs each pair is printed as a ratio. Goal: within 1.05 times the copy.
//
// The editors show a loaded table, every cell filled. Runs on the offscreen
// platform unless QT_QPA_PLATFORM names another.

#include "headless.h"
#include "median_ratios.h"
#include "plain_windows.h"

#include "about_form.h"
#include "app_context.h"
#include "message_box.h"
#include "score_table.h"
#include "start_up.h"
#include "window_design.h"
#include "window_designs.h"
#include "window_flow.h"

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QWidget>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

using namespace quillrank;
using quillrank::bench::median;

namespace {

struct silent_messages final : message_presenter {
    void present(QWidget *, message_kind, const QString &) override {}
    bool ask_to_replace(QWidget *, const QString &) override { return false; }
};

// The table as a load leaves it, so the editors paint text in every cell.
void fill_sample(score_table &table)
{
    for (int row = 0; row < row_count; ++row) {
        table.names[row] = bench::sample_name(row);
        table.scores[row] = bench::sample_score(row);
        table.item1_flags[row] = bench::sample_part(0, row);
        table.item2_flags[row] = bench::sample_part(1, row);
        table.item3_flags[row] = bench::sample_part(2, row);
        table.item4_flags[row] = bench::sample_part(3, row);
        table.cities_saved[row] = std::uint8_t(bench::sample_cities(row));
    }
    table.new_table = false;
}

// Notes the first paint of the window it watches; the window's children paint in the
// same pass, before the event loop gets control back.
class paint_watch final : public QObject {
public:
    bool painted = false;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            painted = true;
        return false;
    }
};

bool show_until_painted(QWidget *window)
{
    paint_watch watch;
    window->installEventFilter(&watch);
    window->show();
    QElapsedTimer waited;
    waited.start();
    while (!watch.painted && waited.elapsed() < 5000)
        QCoreApplication::processEvents();
    window->removeEventFilter(&watch);
    return watch.painted;
}

// What a user sees of a window, one line per widget in tree order.
QString text_of(const QWidget *widget)
{
    if (const auto *button = qobject_cast<const QAbstractButton *>(widget))
        return button->text();
    if (const auto *label = qobject_cast<const QLabel *>(widget))
        return label->text();
    if (const auto *box = qobject_cast<const QLineEdit *>(widget))
        return box->text();
    if (const auto *frame = qobject_cast<const QGroupBox *>(widget))
        return frame->title();
    return {};
}

QString state_of(const QWidget *widget)
{
    if (const auto *button = qobject_cast<const QAbstractButton *>(widget))
        return button->isCheckable() ? QString::number(int(button->isChecked())) : QString();
    if (const auto *slider = qobject_cast<const QAbstractSlider *>(widget)) {
        return QStringLiteral("%1 of %2-%3")
            .arg(slider->value())
            .arg(slider->minimum())
            .arg(slider->maximum());
    }
    return {};
}

// The window itself, or the class of the control that holds the widget; the windows
// are subclasses, their copies plain QWidget and QDialog.
QString container_of(const QWidget *window, const QWidget *widget)
{
    const QWidget *parent = widget->parentWidget();
    return parent == window ? QStringLiteral("window")
                            : QString::fromLatin1(parent->metaObject()->className());
}

QStringList tree_of(QWidget *window)
{
    const QRect g = window->geometry();
    QStringList lines{QStringLiteral("window %1,%2 %3x%4 \"%5\" flags %6")
                          .arg(g.x())
                          .arg(g.y())
                          .arg(g.width())
                          .arg(g.height())
                          .arg(window->windowTitle())
                          .arg(int(window->windowFlags()), 0, 16)};
    for (QWidget *widget : window->findChildren<QWidget *>()) {
        const QPoint at = widget->mapTo(window, QPoint());
        lines << QStringLiteral("%1 in %2 at %3,%4 %5x%6 \"%7\" %8%9")
                     .arg(QString::fromLatin1(widget->metaObject()->className()),
                          container_of(window, widget))
                     .arg(at.x())
                     .arg(at.y())
                     .arg(widget->width())
                     .arg(widget->height())
                     .arg(text_of(widget), state_of(widget),
                          window->focusWidget() == widget ? QStringLiteral(" focus") : QString());
    }
    return lines;
}

// Shows both, compares their trees and prints every line that differs.
bool same_tree(const char *name, QWidget *window, QWidget *copy)
{
    if (!show_until_painted(window) || !show_until_painted(copy)) {
        std::fprintf(stderr, "%s or its copy never painted\n", name);
        return false;
    }
    const QStringList a = tree_of(window);
    const QStringList b = tree_of(copy);
    bool same = a.size() == b.size();
    for (qsizetype i = 0; i < std::max(a.size(), b.size()); ++i) {
        const QString left = i < a.size() ? a[i] : QString();
        const QString right = i < b.size() ? b[i] : QString();
        if (left != right) {
            same = false;
            std::fprintf(stderr, "%s: %s\n%*s  copy: %s\n", name, qPrintable(left),
                         int(std::strlen(name)), "", qPrintable(right));
        }
    }
    return same;
}

struct window_kind {
    const char *name;
    std::function<QWidget *()> build;
    std::function<QWidget *()> build_copy;
    // The about box and its copy open over the main window.
    bool over_main = false;
};

struct bench_state {
    score_table table;
    silent_messages messages;
    app_context ctx{table, messages, choose_twips_scale(QApplication::font()),
                    program_window_flow()};
    // The about box's owner, shown while the about box and its copy are measured.
    QWidget *main_window = nullptr;
    std::vector<window_kind> kinds;
};

bench_state *state_of_run = nullptr;

// One cycle in microseconds, or a negative time if the window never painted.
double cycle_us(const std::function<QWidget *()> &build)
{
    using clock = std::chrono::steady_clock;
    const auto started = clock::now();
    QWidget *window = build();
    const bool painted = show_until_painted(window);
    delete window;
    QCoreApplication::processEvents();
    const double us = std::chrono::duration<double, std::micro>(clock::now() - started).count();
    return painted ? us : -1;
}

void window_against_copy(benchmark::State &state, const window_kind &kind)
{
    if (kind.over_main)
        show_until_painted(state_of_run->main_window);
    std::vector<double> window_us;
    std::vector<double> copy_us;
    for (auto _ : state) {
        // Each goes first every other time, so neither always finds the other's leftovers.
        const bool copy_first = state.iterations() % 2 == 0;
        const double first = cycle_us(copy_first ? kind.build_copy : kind.build);
        const double second = cycle_us(copy_first ? kind.build : kind.build_copy);
        if (first < 0 || second < 0) {
            state.SkipWithError("a window never painted");
            break;
        }
        window_us.push_back(copy_first ? second : first);
        copy_us.push_back(copy_first ? first : second);
    }
    if (kind.over_main)
        state_of_run->main_window->hide();
    state.counters["window_us"] = median(window_us);
    state.counters["copy_us"] = median(copy_us);
}

} // namespace

int main(int argc, char **argv)
{
    if (!bench::initialize_headless(argc, argv))
        return 1;
    QApplication app(argc, argv);
    set_up_application(app);

    bench_state run;
    fill_sample(run.table);
    state_of_run = &run;
    app_context &ctx = run.ctx;
    const double scale = ctx.px_per_twip;
    auto window_of = [&ctx](window_id id) { return [&ctx, id] { return build_window(ctx, id); }; };
    run.kinds = {
        {"main_form", window_of(window_id::main),
         [scale] { return bench::plain_main_form(scale); }},
        {"load_form", window_of(window_id::load),
         [scale] { return bench::plain_load_form(scale); }},
        {"about_form", [&run] { return new about_form(run.ctx, run.main_window); },
         [&run, scale] { return bench::plain_about_form(scale, run.main_window); }, true},
        {"keen1_form", window_of(window_id::keen1),
         [scale] { return bench::plain_keen1_form(scale); }},
        {"keen2_form", window_of(window_id::keen2),
         [scale] { return bench::plain_keen2_form(scale); }},
        {"keen3_form", window_of(window_id::keen3),
         [scale] { return bench::plain_keen3_form(scale); }},
    };

    // Each window and its copy once, shown, to compare them; this also warms Qt's caches.
    run.main_window = build_window(ctx, window_id::main);
    show_until_painted(run.main_window);
    bool all_same = true;
    for (const window_kind &kind : run.kinds) {
        QWidget *window = kind.build();
        QWidget *copy = kind.build_copy();
        if (same_tree(kind.name, window, copy))
            std::printf("%-11s %lld widgets, the same as its copy's\n", kind.name,
                        static_cast<long long>(window->findChildren<QWidget *>().size()));
        else
            all_same = false;
        delete window;
        delete copy;
        QCoreApplication::processEvents();
    }
    if (!all_same) {
        std::fprintf(stderr, "a plain copy differs from its window\n");
        delete run.main_window;
        return 1;
    }
    std::printf("\n");
    // Only the about box is measured with the main window open.
    run.main_window->hide();

    for (const window_kind &kind : run.kinds) {
        benchmark::RegisterBenchmark(
            kind.name, [&kind](benchmark::State &state) { window_against_copy(state, kind); })
            ->UseRealTime()
            ->Unit(benchmark::kMicrosecond);
    }

    bench::median_reporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\nmedian build + show + paint + delete, against the plain copy:\n");
    for (const window_kind &kind : run.kinds) {
        bench::print_ratio(reporter, std::string(kind.name) + " / plain copy", kind.name,
                           "window_us", "copy_us", 1.05);
    }
    benchmark::Shutdown();
    delete run.main_window;
    state_of_run = nullptr;
    return 0;
}
