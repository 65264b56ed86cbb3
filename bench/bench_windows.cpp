// Building and showing each of the six windows against a bare top-level QWidget
// with as many plain QWidget children as the window has widgets, each child where
// one of them is. One cycle is: build, show, process events until the window has
// painted once, delete, and process what the delete posted. Each benchmark is one
// window, its cycles alternating with the bare window's; it reports the median
// cycle of each, and after the runs each pair is printed as a ratio. Goal: within
// 1.2 times the bare window.
//
// The editors show a loaded table, every cell filled. Runs on the offscreen
// platform unless QT_QPA_PLATFORM names another.

#include "median_ratios.h"

#include "about_form.h"
#include "app_context.h"
#include "message_box.h"
#include "score_table.h"
#include "start_up.h"
#include "window_design.h"
#include "window_flow.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QWidget>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

using namespace quillrank;
using quillrank::bench::median;

namespace {

struct silent_messages final : message_presenter {
    void present(QWidget *, message_kind, const QString &) override {}
};

// The table as a load leaves it, so the editors paint text in every cell.
void fill_sample(score_table &table)
{
    for (int row = 0; row < row_count; ++row) {
        table.names[row] = QStringLiteral("Player %1").arg(row + 1);
        table.scores[row] = 100000 - 1000 * row;
        table.item1_flags[row] = row % 2 == 0;
        table.item2_flags[row] = row % 3 == 0;
        table.item3_flags[row] = true;
        table.cities_saved[row] = std::uint8_t(row);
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

// Where a real window is and where its widgets are, for its bare counterpart.
struct window_shape {
    QRect geometry;
    std::vector<QRect> children;
    std::vector<bool> hidden;
};

struct window_kind {
    const char *name;
    std::function<QWidget *()> build;
    // The about box opens over the main window; its bare window has no owner.
    bool over_main = false;
    window_shape shape{};
};

struct bench_state {
    score_table table;
    silent_messages messages;
    app_context ctx{table, messages, choose_twips_scale(QApplication::font())};
    // The about box's owner, shown while the about box and its bare one are measured.
    QWidget *main_window = nullptr;
    std::vector<window_kind> kinds;
};

bench_state *state_of_run = nullptr;

window_shape shape_of(QWidget *window)
{
    window_shape shape;
    shape.geometry = window->geometry();
    for (const QWidget *widget : window->findChildren<QWidget *>()) {
        shape.children.emplace_back(widget->mapTo(window, QPoint()), widget->size());
        shape.hidden.push_back(!widget->isVisibleTo(window));
    }
    return shape;
}

QWidget *build_bare(const window_shape &shape)
{
    auto *window = new QWidget;
    window->setGeometry(shape.geometry);
    for (std::size_t i = 0; i < shape.children.size(); ++i) {
        auto *child = new QWidget(window);
        child->setGeometry(shape.children[i]);
        if (shape.hidden[i])
            child->hide();
    }
    return window;
}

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

void window_against_bare(benchmark::State &state, const window_kind &kind)
{
    const std::function<QWidget *()> bare = [&kind] { return build_bare(kind.shape); };
    if (kind.over_main)
        show_until_painted(state_of_run->main_window);
    std::vector<double> window_us;
    std::vector<double> bare_us;
    for (auto _ : state) {
        // Each goes first every other time, so neither always finds the other's leftovers.
        const bool bare_first = state.iterations() % 2 == 0;
        const double first = cycle_us(bare_first ? bare : kind.build);
        const double second = cycle_us(bare_first ? kind.build : bare);
        if (first < 0 || second < 0) {
            state.SkipWithError("a window never painted");
            break;
        }
        window_us.push_back(bare_first ? second : first);
        bare_us.push_back(bare_first ? first : second);
    }
    if (kind.over_main)
        state_of_run->main_window->hide();
    state.counters["window_us"] = median(window_us);
    state.counters["bare_us"] = median(bare_us);
}

} // namespace

int main(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    // Headless by default, so that figures from a desktop and from CI compare.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    set_up_application(app);

    bench_state run;
    fill_sample(run.table);
    state_of_run = &run;
    app_context &ctx = run.ctx;
    auto window_of = [&ctx](window_id id) { return [&ctx, id] { return build_window(ctx, id); }; };
    run.kinds = {
        {"main_form", window_of(window_id::main)},
        {"load_form", window_of(window_id::load)},
        {"about_form", [&run] { return new about_form(run.ctx, run.main_window); }, true},
        {"keen1_form", window_of(window_id::keen1)},
        {"keen2_form", window_of(window_id::keen2)},
        {"keen3_form", window_of(window_id::keen3)},
    };

    // Each window once, shown, to take its shape; this also warms Qt's caches.
    run.main_window = build_window(ctx, window_id::main);
    show_until_painted(run.main_window);
    for (window_kind &kind : run.kinds) {
        QWidget *window = kind.build();
        if (!show_until_painted(window)) {
            std::fprintf(stderr, "%s never painted\n", kind.name);
            return 1;
        }
        kind.shape = shape_of(window);
        delete window;
        std::printf("%-11s %zu widgets\n", kind.name, kind.shape.children.size());
    }
    std::printf("\n");
    // Only the about box is measured with the main window open.
    run.main_window->hide();

    for (const window_kind &kind : run.kinds) {
        benchmark::RegisterBenchmark(
            kind.name, [&kind](benchmark::State &state) { window_against_bare(state, kind); })
            ->UseRealTime()
            ->Unit(benchmark::kMicrosecond);
    }

    bench::median_reporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\nmedian build + show + paint + delete, against the bare window:\n");
    for (const window_kind &kind : run.kinds) {
        bench::print_ratio(reporter, std::string(kind.name) + " / bare", kind.name, "window_us",
                           "bare_us", 1.2);
    }
    benchmark::Shutdown();
    delete run.main_window;
    state_of_run = nullptr;
    return 0;
}
