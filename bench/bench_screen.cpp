// The HIGH SCORES screen, each step against its floor:
// - redraw: what the preview does after one keystroke, the screen model of the file's
//   bytes and the picture drawn from graphics decoded before, against a plain loop
//   that makes the same picture directly, copying the same background and part
//   tiles, pictures and glyph cells out of the same graphics into a QImage;
// - decode: decoding the real episode 1 game files' bytes, against a plain decoder
//   written here, whose graphics are compared equal to the program's first: the
//   same header fields, the LZW codes read from a bit buffer, the run-length words
//   and the four planes turned into pixels, with none of the program's checks;
// - load: finding, reading and decoding the folder, against a bare listing of the
//   folder for the three names in any letter case, a bare open, read and close of
//   each and the plain decoder.
// The real folder is read from the shared folder beside the project (or the folder
// QUILLRANK_GAMES names); without it the redraw runs on made-up graphics of the same
// sizes and the decode and load are skipped, which it says.
//
// After the runs it prints each pair as a ratio, and each time against its goal: a
// redraw well under one frame (2 ms), a decode under 20 ms.

#include "game_files.h"
#include "game_screen.h"
#include "median_ratios.h"
#include "plain_screen.h"
#include "screen_model.h"
#include "stuff_module.h"

#include <QDir>
#include <QFile>
#include <QImage>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <string>

#include <dirent.h>
#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace quillrank;
using namespace quillrank::bench;

namespace {

QString games_folder()
{
    const QByteArray named = qgetenv("QUILLRANK_GAMES");
    const QString games =
        named.isEmpty() ? QStringLiteral(QUILLRANK_GAMES_DIR) : QString::fromLocal8Bit(named);
    return QDir(games).filePath(QStringLiteral("keen1-shareware"));
}

// Graphics of the real ones' sizes, for a machine without the game's files.
game_graphics made_up_graphics()
{
    game_graphics graphics;
    graphics.kind = game_kind::k1;
    graphics.font.resize(256 * 64);
    graphics.tile_count = 256;
    graphics.tiles.resize(std::size_t(graphics.tile_count) * 256);
    for (std::size_t i = 0; i < graphics.font.size(); ++i)
        graphics.font[i] = std::uint8_t((i * 7 + i / 64) % 16);
    for (std::size_t i = 0; i < graphics.tiles.size(); ++i)
        graphics.tiles[i] = std::uint8_t((i * 5 + i / 256) % 16);
    for (std::size_t i = 0; i < graphics.background.size(); ++i)
        graphics.background[i] = std::uint16_t(i % 200);
    const std::pair<const QString &, std::pair<int, int>> sizes[] = {
        {highscores_picture, {144, 24}},
        {name_picture, {48, 16}},
        {score_picture, {56, 16}},
        {parts_picture, {56, 16}}};
    for (const auto &[name, size] : sizes) {
        ega_picture picture{size.first, size.second, {}};
        picture.pixels.assign(std::size_t(size.first * size.second), 14);
        graphics.pictures[name] = picture;
    }
    return graphics;
}

struct bench_screen {
    QString folder = games_folder();
    bool real = false;
    game_graphics graphics;
    QByteArray bytes;
    part_states parts{};
    std::array<QByteArray, 3> native_paths;
    std::array<QByteArray, 3> files; // their bytes

    bench_screen()
    {
        auto loaded = load_game_folder(folder, game_kind::k1);
        real = std::holds_alternative<game_graphics>(loaded);
        if (real) {
            graphics = std::get<game_graphics>(std::move(loaded));
        } else {
            std::printf("THE REAL EPISODE 1 FILES ARE NOT IN %s (%s): the redraw runs on "
                        "made-up graphics, and the decode and load are not measured\n",
                        qPrintable(folder), qPrintable(std::get<QString>(loaded)));
            graphics = made_up_graphics();
        }
        score_table table;
        for (int r = 0; r < row_count; ++r) {
            table.names[r] = QStringLiteral("Player %1").arg(r + 1);
            table.scores[r] = 100000 - 1000 * r;
            parts[r] = {r % 2 == 0, r % 3 == 0, true, false};
        }
        bytes = encode_scores(table, game_kind::k1, parts);
        const auto paths = find_game_files(folder, game_kind::k1);
        if (const auto *found = std::get_if<game_file_paths>(&paths)) {
            native_paths = {QFile::encodeName(found->egahead), QFile::encodeName(found->egalatch),
                            QFile::encodeName(found->level90)};
            const std::array<const QString *, 3> names = {&found->egahead, &found->egalatch,
                                                          &found->level90};
            for (std::size_t i = 0; i < files.size(); ++i) {
                QFile file(*names[i]);
                if (file.open(QIODevice::ReadOnly))
                    files[i] = file.readAll();
            }
        }
    }
};

bench_screen *shared = nullptr;

// A keystroke: the last letter of row 1's name changes.
void type_a_key(QByteArray &bytes, int count)
{
    bytes[112 + 7] = char('A' + count % 26);
}

void plain_redraw(benchmark::State &state)
{
    QByteArray bytes = shared->bytes;
    const auto pictures = pictures_of(shared->graphics);
    int count = 0;
    for (auto _ : state) {
        type_a_key(bytes, count++);
        QImage screen = plain_screen(shared->graphics, bytes, pictures);
        benchmark::DoNotOptimize(screen.constBits());
    }
}

void redraw(benchmark::State &state)
{
    QByteArray bytes = shared->bytes;
    int count = 0;
    for (auto _ : state) {
        type_a_key(bytes, count++);
        QImage screen = draw_high_scores(shared->graphics, make_screen_model(bytes, game_kind::k1));
        benchmark::DoNotOptimize(screen.constBits());
    }
}

void plain_decoding(benchmark::State &state)
{
    if (!shared->real) {
        state.SkipWithError("no game folder");
        return;
    }
    for (auto _ : state) {
        game_graphics graphics = plain_decode(shared->files[0], shared->files[1], shared->files[2]);
        benchmark::DoNotOptimize(graphics);
    }
}

void decoding(benchmark::State &state)
{
    if (!shared->real) {
        state.SkipWithError("no game folder");
        return;
    }
    for (auto _ : state) {
        auto graphics =
            decode_game_files(shared->files[0], shared->files[1], shared->files[2], game_kind::k1);
        if (!std::holds_alternative<game_graphics>(graphics))
            state.SkipWithError("decode failed");
        benchmark::DoNotOptimize(graphics);
    }
}

void plain_load(benchmark::State &state)
{
    if (!shared->real) {
        state.SkipWithError("no game folder");
        return;
    }
    std::array<QByteArray, 3> buffers;
    const QByteArray folder = QFile::encodeName(shared->folder);
    constexpr std::array<const char *, 3> names = {"EGAHEAD.CK1", "EGALATCH.CK1", "LEVEL90.CK1"};
    for (auto _ : state) {
        // The folder listed for the names in any letter case, as the program must.
        std::array<QByteArray, 3> paths;
        DIR *listing = ::opendir(folder.constData());
        while (const dirent *entry = listing ? ::readdir(listing) : nullptr) {
            for (std::size_t i = 0; i < names.size(); ++i) {
                if (paths[i].isEmpty() && ::strcasecmp(entry->d_name, names[i]) == 0)
                    paths[i] = folder + '/' + entry->d_name;
            }
        }
        if (listing)
            ::closedir(listing);
        for (std::size_t i = 0; i < buffers.size(); ++i) {
            const int fd = ::open(paths[i].constData(), O_RDONLY | O_CLOEXEC);
            struct stat opened {};
            ::fstat(fd, &opened);
            buffers[i] = QByteArray(qsizetype(opened.st_size), Qt::Uninitialized);
            const ssize_t got = ::read(fd, buffers[i].data(), std::size_t(buffers[i].size()));
            ::close(fd);
            if (got <= 0)
                state.SkipWithError("read failed");
        }
        game_graphics graphics = plain_decode(buffers[0], buffers[1], buffers[2]);
        benchmark::DoNotOptimize(graphics);
    }
}

void load(benchmark::State &state)
{
    if (!shared->real) {
        state.SkipWithError("no game folder");
        return;
    }
    for (auto _ : state) {
        auto graphics = load_game_folder(shared->folder, game_kind::k1);
        if (!std::holds_alternative<game_graphics>(graphics))
            state.SkipWithError("decode failed");
        benchmark::DoNotOptimize(graphics);
    }
}

BENCHMARK(plain_redraw)->Unit(benchmark::kMicrosecond);
BENCHMARK(redraw)->Unit(benchmark::kMicrosecond);
BENCHMARK(plain_decoding)->Unit(benchmark::kMicrosecond);
BENCHMARK(decoding)->Unit(benchmark::kMicrosecond);
BENCHMARK(plain_load)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(load)->Unit(benchmark::kMicrosecond)->UseRealTime();

void print_pair(const bench::time_reporter &reporter, const char *label,
                const std::string &measured, const std::string &floor, double goal_us)
{
    // In microseconds, the unit the benchmarks report in.
    if (const auto times = reporter.pair(measured, floor)) {
        const double us = times->measured;
        std::printf("%s: %.1f us, %.2f times the floor (goal under %.0f us)%s\n", label, us,
                    us / times->floor, goal_us, us < goal_us ? "" : "  OVER GOAL");
    }
}

} // namespace

int main(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    bench_screen screen;
    shared = &screen;
    // The floor must make the very picture the program draws, or it measures less.
    if (plain_screen(screen.graphics, screen.bytes, pictures_of(screen.graphics)) !=
        draw_high_scores(screen.graphics, make_screen_model(screen.bytes, game_kind::k1))) {
        std::fprintf(stderr, "the plain loop's picture is not the program's\n");
        return 1;
    }
    // Nor may the plain decoder do less than the program's.
    if (screen.real &&
        plain_decode(screen.files[0], screen.files[1], screen.files[2]) != screen.graphics) {
        std::fprintf(stderr, "the plain decoder's graphics are not the program's\n");
        return 1;
    }

    bench::time_reporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\n");
    print_pair(reporter, "redraw after a keystroke", "redraw", "plain_redraw", 2000);
    print_pair(reporter, "decoding the game files", "decoding", "plain_decoding", 20000);
    print_pair(reporter, "loading the game folder", "load", "plain_load", 20000);
    benchmark::Shutdown();
    shared = nullptr;
    return 0;
}
