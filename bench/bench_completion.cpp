// Typing one character in the load window's path box when the typed folder holds
// 100,000 entries, every one of which the character matches. Measured: the key
// press and release, from the moment they are sent to the moment control is back
// in the event loop, and the same until the popup has repainted (goal: 16 ms, one
// frame). Floor: the same key in a plain text box of the same size, with no
// completion. Each cycle then takes the character back with Backspace. The longest
// single pass of the event loop over all those keys is printed too.
//
// Before that, the folder is read once (off the GUI thread); the longest single
// event-loop pass while it is read and shown is printed too: it is what typing
// could have to wait for at worst. So is the longest pass while the folder is read
// again after the box has lost and regained the focus, when the new listing
// replaces the old.
//
// Runs on the offscreen platform unless QT_QPA_PLATFORM names another. The folder
// goes in a temporary folder; QUILLRANK_BENCH_ENTRIES changes the count, for
// example to 1000000 (making that many files takes about half a minute).

#include "headless.h"
#include "median_ratios.h"

#include "app_context.h"
#include "message_box.h"
#include "path_completion.h"
#include "score_table.h"
#include "start_up.h"
#include "window_design.h"
#include "window_designs.h"
#include "window_flow.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListView>
#include <QTemporaryDir>
#include <QWidget>

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <vector>

using namespace quillrank;
using quillrank::bench::median;

namespace {

struct silent_messages final : message_presenter {
    void present(QWidget *, message_kind, const QString &) override {}
    bool ask_to_replace(QWidget *, const QString &) override { return false; }
};

using clock_type = std::chrono::steady_clock;

double us_since(clock_type::time_point start)
{
    return std::chrono::duration<double, std::micro>(clock_type::now() - start).count();
}

// Notes each paint of the widget it watches.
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

void send_key(QWidget *to, Qt::Key key, const QString &text)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(to, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(to, &release);
}

bool make_entries(const QString &folder, int count)
{
    for (int i = 0; i < count; ++i) {
        const QByteArray name =
            (folder + QStringLiteral("/file%1.ck1").arg(i, 6, 10, QChar(u'0'))).toLocal8Bit();
        const int fd = ::open(name.constData(), O_CREAT | O_WRONLY, 0644);
        if (fd < 0)
            return false;
        ::close(fd);
    }
    return true;
}

bool activate(QWidget *window)
{
    window->show();
    window->activateWindow();
    QElapsedTimer waited;
    waited.start();
    while (QApplication::activeWindow() != window && waited.elapsed() < 5000)
        QCoreApplication::processEvents();
    return QApplication::activeWindow() == window;
}

struct bench_state {
    QLineEdit *box = nullptr;   // the load window's file_path
    QListView *popup = nullptr; // its completion popup
    QLineEdit *plain = nullptr; // the floor: a text box with no completion
    double longest_pass_us = 0; // in the path box, over every key sent
};

bench_state *state_of_run = nullptr;

// One pass of the event loop; notes how long it took in `longest_us`.
void process_events(double &longest_us)
{
    const auto pass = clock_type::now();
    QCoreApplication::processEvents();
    longest_us = std::max(longest_us, us_since(pass));
}

// One character typed and taken back; returns the time to type it, and sets the time
// until `painted` has repainted (for the plain box, the box itself). The longest
// single pass, sending a key or running the event loop, goes to `longest_us`.
double type_one(QLineEdit *box, QWidget *painted, double &until_painted_us, double &longest_us)
{
    paint_watch watch;
    painted->installEventFilter(&watch);
    const auto started = clock_type::now();
    send_key(box, Qt::Key_F, QStringLiteral("f"));
    const double typed_us = us_since(started);
    longest_us = std::max(longest_us, typed_us);
    QElapsedTimer waited;
    waited.start();
    while (!watch.painted && waited.elapsed() < 5000)
        process_events(longest_us);
    until_painted_us = watch.painted ? us_since(started) : -1;
    painted->removeEventFilter(&watch);
    const auto back = clock_type::now();
    send_key(box, Qt::Key_Backspace, QString());
    longest_us = std::max(longest_us, us_since(back));
    process_events(longest_us);
    return typed_us;
}

void typing_one_character(benchmark::State &state)
{
    bench_state &run = *state_of_run;
    std::vector<double> typed, typed_painted, plain, plain_painted;
    for (auto _ : state) {
        double painted_us = 0;
        const bool plain_first = state.iterations() % 2 == 0;
        for (int turn = 0; turn < 2; ++turn) {
            if ((turn == 0) == plain_first) {
                run.plain->setFocus();
                double ignored = 0;
                plain.push_back(type_one(run.plain, run.plain, painted_us, ignored));
                plain_painted.push_back(painted_us);
            } else {
                run.box->setFocus();
                typed.push_back(
                    type_one(run.box, run.popup->viewport(), painted_us, run.longest_pass_us));
                typed_painted.push_back(painted_us);
                if (!run.popup->isVisible() || painted_us < 0) {
                    state.SkipWithError("the popup did not show");
                    return;
                }
            }
        }
    }
    state.counters["typed_us"] = median(typed);
    state.counters["plain_us"] = median(plain);
    state.counters["typed_painted_us"] = median(typed_painted);
    state.counters["plain_painted_us"] = median(plain_painted);
}

} // namespace

int main(int argc, char **argv)
{
    if (!bench::initialize_headless(argc, argv))
        return 1;
    QApplication app(argc, argv);
    set_up_application(app);
    const int entries = qEnvironmentVariableIsSet("QUILLRANK_BENCH_ENTRIES")
                            ? qEnvironmentVariableIntValue("QUILLRANK_BENCH_ENTRIES")
                            : 100000;

    QTemporaryDir dir;
    const auto made = clock_type::now();
    if (!dir.isValid() || !make_entries(dir.path(), entries)) {
        std::fprintf(stderr, "could not make %d entries in a temporary folder\n", entries);
        return 1;
    }
    std::printf("made %d entries in %.0f ms\n", entries, us_since(made) / 1000);

    score_table table;
    silent_messages messages;
    app_context ctx{table, messages, choose_twips_scale(QApplication::font()),
                    program_window_flow()};
    QWidget *load = build_window(ctx, window_id::load);
    bench_state run;
    run.box = load->findChild<QLineEdit *>(QStringLiteral("file_path"));
    // The floor's box sits in a bare window of the same size, where the path box is.
    QWidget bare;
    bare.setGeometry(load->geometry());
    run.plain = new QLineEdit(&bare);
    run.plain->setGeometry(QRect(run.box->mapTo(load, QPoint()), run.box->size()));
    if (!activate(&bare) || !activate(load)) {
        std::fprintf(stderr, "the windows did not become active\n");
        return 1;
    }

    // Into the folder: the "/" starts the read; the popup shows once it is done.
    run.box->setFocus();
    run.box->setText(dir.path());
    const auto entered = clock_type::now();
    send_key(run.box, Qt::Key_Slash, QStringLiteral("/"));
    const double slash_us = us_since(entered);
    double longest_pass_us = 0;
    // The popup is made when it first shows.
    const auto popup_up = [&run] {
        run.popup = run.box->findChild<QListView *>(QStringLiteral("path_completions"));
        return run.popup && run.popup->isVisible();
    };
    while (!popup_up() && us_since(entered) < 60e6)
        process_events(longest_pass_us);
    if (!popup_up()) {
        std::fprintf(stderr, "the popup never showed\n");
        return 1;
    }
    std::printf("typing \"/\" into the folder: %.0f us; read and shown after %.0f ms; longest "
                "event-loop pass meanwhile: %.0f us\n",
                slash_us, us_since(entered) / 1000, longest_pass_us);

    // Away from the box and back: the folder is read again, and its new listing
    // replaces the old one, which is then freed.
    auto *completer = run.box->findChild<path_completer *>();
    run.plain->window()->activateWindow();
    run.plain->setFocus();
    double refocus_pass_us = 0;
    for (int pass = 0; pass < 10; ++pass)
        process_events(refocus_pass_us);
    if (!activate(load)) {
        std::fprintf(stderr, "the load window did not become active again\n");
        return 1;
    }
    const auto refocused = clock_type::now();
    run.box->setFocus();
    send_key(run.box, Qt::Key_F, QStringLiteral("f"));
    refocus_pass_us = us_since(refocused);
    while (completer->reading() && us_since(refocused) < 60e6)
        process_events(refocus_pass_us);
    for (int pass = 0; pass < 10; ++pass)
        process_events(refocus_pass_us);
    send_key(run.box, Qt::Key_Backspace, QString());
    QCoreApplication::processEvents();
    if (!popup_up()) {
        std::fprintf(stderr, "the popup did not show after the folder was read again\n");
        return 1;
    }
    std::printf("back in the box, read again after %.0f ms; longest event-loop pass "
                "meanwhile: %.0f us\n\n",
                us_since(refocused) / 1000, refocus_pass_us);

    state_of_run = &run;
    benchmark::RegisterBenchmark("typing_one_character", typing_one_character)
        ->UseRealTime()
        ->Unit(benchmark::kMicrosecond);
    bench::median_reporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);

    const double painted_us = reporter.value("typing_one_character", "typed_painted_us");
    std::printf("\ntyping one character, %d entries matching: %.0f us to return to the event "
                "loop\n",
                entries, reporter.value("typing_one_character", "typed_us"));
    std::printf("the same until the popup has repainted: %.0f us (goal 16000 us)%s\n", painted_us,
                painted_us > 0 && painted_us <= 16000 ? "" : "  OVER GOAL");
    std::printf("longest single event-loop pass over all those keys: %.0f us (goal 16000 us)%s\n",
                run.longest_pass_us, run.longest_pass_us <= 16000 ? "" : "  OVER GOAL");
    // The floor shows what typing costs at all; the goal is the frame, not a ratio.
    std::printf("a plain text box: %.0f us (%.0f us until repainted)\n",
                reporter.value("typing_one_character", "plain_us"),
                reporter.value("typing_one_character", "plain_painted_us"));
    benchmark::Shutdown();
    delete load;
    state_of_run = nullptr;
    return 0;
}
