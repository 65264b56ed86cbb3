// Completion in the load window's path box, against a tuned QCompleter on a plain
// copy of the same window (completion_peer.h: a sorted list model of the same names,
// uniform item sizes, a list as high and as wide as the program's, the same icons).
//
// Typing: one character typed in the path box when the typed folder holds 100,000
// entries, every one of which the character matches, and taken back with Backspace;
// the same in the peer's box, the two in turns, iteration by iteration. Measured: the
// key press and release, from the moment they are sent to the moment control is back
// in the event loop, and the same until the list has repainted (goal: within 1.05
// times the peer's, and one frame, 16 ms). The first is compared for information
// only: the peer's list leaves the layout of its rows to the paint, so that its key
// returns sooner and its paint takes longer. The longest single pass of the event
// loop over all those keys is printed too, for both. Before that, the folder is read once (off the
// GUI thread); the longest single event-loop pass while it is read and shown is
// printed: it is what typing could have to wait for at worst. So is the longest pass
// while the folder is read again after the box has lost and regained the focus, when
// the new listing replaces the old. The peer reads its folder on the GUI thread, as a
// plain program does; that read is printed, not compared.
//
// The first list: the first list a process shows, at 1,000 entries, from the "/"
// that enters the folder to the end of the list's first paint, which includes
// reading the folder. The style's icons and Qt's icon theme are looked up once per
// process, so each run is a fresh child process: bench_first_list_quillrank (the
// program's start-up and load window) and bench_first_list_peer (the plain copy and
// the peer), and the same peer with no icons for scale, in turns; 15 runs each, or as
// many as QUILLRANK_BENCH_FIRST_LISTS says. Goal: within 1.05 times the peer.
//
// Runs on the offscreen platform unless QT_QPA_PLATFORM names another; the children
// run on the same. The folders go in temporary folders; QUILLRANK_BENCH_ENTRIES changes
// the typing folder's count, for example to 1000000 (making that many files takes
// about half a minute).

#include "completion_peer.h"
#include "headless.h"
#include "median_ratios.h"
#include "plain_windows.h"

#include "app_context.h"
#include "message_box.h"
#include "path_completion.h"
#include "score_table.h"
#include "start_up.h"
#include "window_design.h"
#include "window_designs.h"
#include "window_flow.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListView>
#include <QProcess>
#include <QTemporaryDir>
#include <QWidget>

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <iterator>
#include <optional>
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

// Empty files file000000.ck1 and on, and before them in the list `folders` folders,
// f_folder0 and on (so that a list shows both icons at once).
bool make_entries(const QString &folder, int count, int folders = 0)
{
    for (int i = 0; i < folders; ++i) {
        if (!QDir(folder).mkdir(QStringLiteral("f_folder%1").arg(i)))
            return false;
    }
    for (int i = 0; i < count - folders; ++i) {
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
    QLineEdit *box = nullptr;               // the load window's file_path
    QListView *popup = nullptr;             // its completion popup
    QLineEdit *peer_box = nullptr;          // the plain copy's path box
    bench::peer_completion *peer = nullptr; // its completer
    double longest_pass_us = 0;             // in the path box, over every key sent
    double peer_longest_pass_us = 0;        // the same in the peer's
};

bench_state *state_of_run = nullptr;

// One pass of the event loop; notes how long it took in `longest_us`.
void process_events(double &longest_us)
{
    const auto pass = clock_type::now();
    QCoreApplication::processEvents();
    longest_us = std::max(longest_us, us_since(pass));
}

// Runs the event loop until `painted` has painted (ten seconds at most); whether it did.
bool wait_for_paint(QWidget *painted, double &longest_us)
{
    paint_watch watch;
    painted->installEventFilter(&watch);
    QElapsedTimer waited;
    waited.start();
    while (!watch.painted && waited.elapsed() < 10000)
        process_events(longest_us);
    painted->removeEventFilter(&watch);
    return watch.painted;
}

// One character typed and taken back; returns the time to type it, and sets the time
// until `painted` has repainted. The longest single pass, sending a key or running the
// event loop, goes to `longest_us`.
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
    std::vector<double> typed, typed_painted, peer, peer_painted;
    for (auto _ : state) {
        double painted_us = 0;
        const bool peer_first = state.iterations() % 2 == 0;
        for (int turn = 0; turn < 2; ++turn) {
            if ((turn == 0) == peer_first) {
                QListView *popup = run.peer->popup();
                peer.push_back(type_one(run.peer_box, popup->viewport(), painted_us,
                                        run.peer_longest_pass_us));
                peer_painted.push_back(painted_us);
                if (!popup->isVisible() || painted_us < 0) {
                    state.SkipWithError("the peer's list did not show");
                    return;
                }
            } else {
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
    state.counters["peer_us"] = median(peer);
    state.counters["typed_painted_us"] = median(typed_painted);
    state.counters["peer_painted_us"] = median(peer_painted);
}

// The first list, in child processes.

struct first_list_run {
    double ms = 0;        // from the key to the end of the list's first paint
    QSize list;           // the list's size
    double icons_ms = -1; // the peer's: its icons' fetch
};

struct first_list_child {
    const char *label;
    QString program;
    QStringList arguments;
};

std::vector<first_list_child> first_list_children;
int first_list_runs = 15;

// Runs a child to its end (20 s at most); none when it failed or wrote no line.
// `keep_messages` lets its messages through, so that a broken child shows why.
std::optional<first_list_run> run_first_list(const first_list_child &child, bool keep_messages)
{
    QProcess process;
    process.setProgram(child.program);
    process.setArguments(child.arguments);
    if (keep_messages)
        process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    else
        process.setStandardErrorFile(QProcess::nullDevice());
    process.start();
    if (!process.waitForFinished(20000)) {
        process.kill();
        process.waitForFinished(5000);
        return std::nullopt;
    }
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return std::nullopt;
    const QList<QByteArray> lines = process.readAllStandardOutput().split('\n');
    const QList<QByteArray> fields = lines.value(0).split(' ');
    if (fields.size() != 3)
        return std::nullopt;
    first_list_run result;
    result.ms = fields[0].toDouble() / 1e6;
    result.list = QSize(fields[1].toInt(), fields[2].toInt());
    if (lines.size() > 1 && !lines[1].isEmpty())
        result.icons_ms = lines[1].toDouble() / 1e6;
    if (result.ms <= 0)
        return std::nullopt;
    return result;
}

// Each iteration runs every child once, each going first in turn; its time is the
// program's.
void first_list(benchmark::State &state)
{
    const std::size_t count = first_list_children.size();
    std::vector<std::vector<double>> ms(count);
    std::vector<double> icons_ms;
    for (auto _ : state) {
        std::vector<first_list_run> done(count);
        for (std::size_t step = 0; step < count; ++step) {
            const std::size_t which = (std::size_t(state.iterations()) + step) % count;
            const std::optional<first_list_run> run =
                run_first_list(first_list_children[which], false);
            if (!run) {
                state.SkipWithError("a child failed; run it by hand to see why");
                return;
            }
            done[which] = *run;
        }
        state.SetIterationTime(done[0].ms / 1000);
        for (std::size_t i = 0; i < count; ++i)
            ms[i].push_back(done[i].ms);
        icons_ms.push_back(done[1].icons_ms);
    }
    for (std::size_t i = 0; i < count; ++i)
        state.counters[std::string(first_list_children[i].label) + "_ms"] = median(ms[i]);
    state.counters["peer_icons_ms"] = median(icons_ms);
}

// The children, and one run of each to see that they work and make lists of one size.
bool set_up_first_list(const QString &folder, double px_per_twip)
{
    const QString here = QCoreApplication::applicationDirPath() + u'/';
    const QString scale = QString::number(px_per_twip, 'g', 17);
    first_list_children = {
        {"quillrank", here + QStringLiteral("bench_first_list_quillrank"), {folder}},
        {"peer", here + QStringLiteral("bench_first_list_peer"), {folder, scale}},
        {"names_only",
         here + QStringLiteral("bench_first_list_peer"),
         {folder, scale, QStringLiteral("--no-icons")}},
    };
    QSize lists[3];
    for (std::size_t i = 0; i < first_list_children.size(); ++i) {
        const std::optional<first_list_run> run = run_first_list(first_list_children[i], true);
        if (!run) {
            std::fprintf(stderr, "%s %s did not report its first list\n",
                         qPrintable(first_list_children[i].program),
                         qPrintable(first_list_children[i].arguments.join(u' ')));
            return false;
        }
        lists[i] = run->list;
    }
    std::printf("the first lists: Quillrank's %dx%d, the peer's %dx%d%s\n", lists[0].width(),
                lists[0].height(), lists[1].width(), lists[1].height(),
                lists[0] == lists[1] ? "" : "  NOT THE SAME SIZE");
    if (qEnvironmentVariableIsSet("QUILLRANK_BENCH_FIRST_LISTS"))
        first_list_runs = std::max(1, qEnvironmentVariableIntValue("QUILLRANK_BENCH_FIRST_LISTS"));
    return true;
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
    constexpr int first_list_entries = 1000;

    QTemporaryDir dir;
    QTemporaryDir first_list_dir;
    const auto made = clock_type::now();
    if (!dir.isValid() || !make_entries(dir.path(), entries) || !first_list_dir.isValid() ||
        !make_entries(first_list_dir.path(), first_list_entries, 4)) {
        std::fprintf(stderr, "could not make %d entries in a temporary folder\n", entries);
        return 1;
    }
    std::printf("made %d entries in %.0f ms\n", entries, us_since(made) / 1000);

    score_table table;
    silent_messages messages;
    app_context ctx{table, messages, choose_twips_scale(QApplication::font()),
                    program_window_flow()};
    if (!set_up_first_list(first_list_dir.path(), ctx.px_per_twip))
        return 1;

    QWidget *load = build_window(ctx, window_id::load);
    bench_state run;
    run.box = load->findChild<QLineEdit *>(QStringLiteral("file_path"));
    // The peer's box is the plain copy's, in a window of its own.
    QWidget *copy = bench::plain_load_form(ctx.px_per_twip);
    run.peer_box = copy->findChild<QLineEdit *>();
    run.peer = new bench::peer_completion(run.peer_box, true);
    if (!activate(copy) || !activate(load)) {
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
    copy->activateWindow();
    run.peer_box->setFocus();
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
                "meanwhile: %.0f us\n",
                us_since(refocused) / 1000, refocus_pass_us);

    // The peer's list comes last: it is a Qt::Popup, and while one is up Qt leaves the
    // active window as it is. Opening it takes the focus from the path box, which
    // closes the program's list; a key brings that back.
    run.peer_box->setText(dir.path());
    const auto peer_entered = clock_type::now();
    send_key(run.peer_box, Qt::Key_Slash, QStringLiteral("/"));
    const double peer_read_ms = us_since(peer_entered) / 1000;
    double peer_pass_us = 0;
    if (!run.peer->popup() || !wait_for_paint(run.peer->popup()->viewport(), peer_pass_us)) {
        std::fprintf(stderr, "the peer's list never showed\n");
        return 1;
    }
    std::printf("the peer: its folder read and its list shown in %.0f ms, on the GUI thread\n",
                peer_read_ms);
    double ignored_us = 0;
    type_one(run.box, run.popup->viewport(), ignored_us, ignored_us);
    if (!run.popup->isVisible()) {
        std::fprintf(stderr, "the popup did not show beside the peer's\n");
        return 1;
    }
    const QSize ours = run.popup->size();
    const QSize peers = run.peer->popup()->size();
    std::printf("the lists: Quillrank's %dx%d, the peer's %dx%d%s\n\n", ours.width(), ours.height(),
                peers.width(), peers.height(), ours == peers ? "" : "  NOT THE SAME SIZE");

    state_of_run = &run;
    benchmark::RegisterBenchmark("typing_one_character", typing_one_character)
        ->UseRealTime()
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("first_list", first_list)
        ->UseManualTime()
        ->Iterations(first_list_runs)
        ->Unit(benchmark::kMillisecond);
    bench::median_reporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);

    using bench::print_ratio;
    const double painted_us = reporter.value("typing_one_character", "typed_painted_us");
    std::printf("\ntyping one character, %d entries matching: %.0f us to return to the event "
                "loop (the peer: %.0f us)\n",
                entries, reporter.value("typing_one_character", "typed_us"),
                reporter.value("typing_one_character", "peer_us"));
    std::printf("the same until the list has repainted: %.0f us (the peer: %.0f us; goal "
                "16000 us)%s\n",
                painted_us, reporter.value("typing_one_character", "peer_painted_us"),
                painted_us > 0 && painted_us <= 16000 ? "" : "  OVER GOAL");
    std::printf("longest single event-loop pass over all those keys: %.0f us (the peer: %.0f us; "
                "goal 16000 us)%s\n",
                run.longest_pass_us, run.peer_longest_pass_us,
                run.longest_pass_us <= 16000 ? "" : "  OVER GOAL");
    print_ratio(reporter, "a key until repainted / the peer's", "typing_one_character",
                "typed_painted_us", "peer_painted_us", 1.05);
    // For information: the peer's list lays its rows out in the paint that follows the
    // key, where the program's has done its part in the key; the longest passes show it.
    print_ratio(reporter, "a key to the event loop / the peer's", "typing_one_character",
                "typed_us", "peer_us", 0);

    std::printf("\nthe first list of a process, %d entries, median of %d runs each: %.2f ms (the "
                "peer: %.2f ms, of which its icons %.2f ms; the peer with no icons: %.2f ms)\n",
                first_list_entries, first_list_runs, reporter.value("first_list", "quillrank_ms"),
                reporter.value("first_list", "peer_ms"),
                reporter.value("first_list", "peer_icons_ms"),
                reporter.value("first_list", "names_only_ms"));
    print_ratio(reporter, "the first list / the peer's", "first_list", "quillrank_ms", "peer_ms",
                1.05);
    // What the style's icons cost the first list of a process, whoever shows them.
    print_ratio(reporter, "the first list / the peer's with no icons", "first_list", "quillrank_ms",
                "names_only_ms", 0);
    benchmark::Shutdown();
    delete load;
    delete copy;
    state_of_run = nullptr;
    return 0;
}
