// The HIGH SCORES screen, each step against its floor:
// - redraw: what the preview does after one keystroke, the screen model of the file's
//   bytes and the picture drawn from graphics decoded before, against a plain loop
//   that makes the same picture directly, copying the same background and part
//   tiles, pictures and glyph cells out of the same graphics into a QImage;
// - decode: reading and decoding the real episode 1 game folder, against a bare
//   open, read and close of its three files.
// The real folder is read from the shared folder beside the project (or the folder
// QUILLRANK_GAMES names); without it the redraw runs on made-up graphics of the same
// sizes and the decode is skipped, which it says.
//
// After the runs it prints each pair as a ratio, and each time against its goal: a
// redraw well under one frame (2 ms), a decode under 20 ms.

#include "game_files.h"
#include "game_screen.h"
#include "median_ratios.h"
#include "screen_model.h"
#include "stuff_module.h"

#include <QDir>
#include <QFile>
#include <QImage>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <string>

#include <fcntl.h>
#include <unistd.h>

using namespace quillrank;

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

    bench_screen()
    {
        auto loaded = load_game_folder(folder, game_kind::k1);
        real = std::holds_alternative<game_graphics>(loaded);
        if (real) {
            graphics = std::get<game_graphics>(std::move(loaded));
        } else {
            std::printf("the real episode 1 files are not in %s (%s): the redraw runs on "
                        "made-up graphics and the decode is skipped\n",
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
        if (const auto *found = std::get_if<game_file_paths>(&paths))
            native_paths = {QFile::encodeName(found->egahead), QFile::encodeName(found->egalatch),
                            QFile::encodeName(found->level90)};
    }
};

bench_screen *shared = nullptr;

// A keystroke: the last letter of row 1's name changes.
void type_a_key(QByteArray &bytes, int count)
{
    bytes[112 + 7] = char('A' + count % 26);
}

// Copies a block of colour indices to the screen, all of it on the screen.
void copy_block(QImage &screen, const std::uint8_t *pixels, int width, int height, int x, int y)
{
    for (int row = 0; row < height; ++row)
        std::memcpy(screen.scanLine(y + row) + x, pixels + row * width, std::size_t(width));
}

// The same picture made directly: the file's fields read in place, the episode 1
// screen's places written in, and every character on the screen. Tiles of the last
// column and row are cut at the screen's edge.
QImage plain_screen(const game_graphics &graphics, const QByteArray &bytes,
                    const std::array<const ega_picture *, 4> &pictures)
{
    QImage screen(screen_width, screen_height, QImage::Format_Indexed8);
    screen.setColorTable(ega_palette());
    screen.fill(0);
    const auto *file = reinterpret_cast<const std::uint8_t *>(bytes.constData());
    for (int ty = 0; ty < background_rows; ++ty) {
        for (int tx = 0; tx < background_columns; ++tx) {
            int tile = graphics.background[std::size_t(ty * background_columns + tx)];
            const int row = ty - 4;
            if (row >= 0 && row < row_count && tx >= 14 && tx <= 17) {
                // Joystick, car battery, vacuum cleaner, everclear: the file keeps the
                // everclear's slots before the vacuum cleaner's.
                constexpr int slots_at[] = {28, 42, 70, 56};
                constexpr int first_tile[] = {221, 237, 241, 245};
                if (file[slots_at[tx - 14] + 2 * row] != 0)
                    tile = first_tile[tx - 14] + row % 4;
            }
            const int width = std::min(16, screen_width - 16 * tx);
            const int height = std::min(16, screen_height - 16 * ty);
            const std::uint8_t *pixels = graphics.tile(tile);
            for (int y = 0; y < height; ++y)
                std::memcpy(screen.scanLine(16 * ty + y) + 16 * tx, pixels + 16 * y,
                            std::size_t(width));
        }
    }
    constexpr std::pair<int, int> places[] = {{88, 7}, {40, 44}, {152, 44}, {232, 44}};
    for (std::size_t i = 0; i < pictures.size(); ++i)
        copy_block(screen, pictures[i]->pixels.data(), pictures[i]->width, pictures[i]->height,
                   places[i].first, places[i].second);
    for (int row = 0; row < row_count; ++row) {
        const int line = 8 + 2 * row;
        std::int32_t score = 0;
        std::memcpy(&score, file + 4 * row, 4);
        char digits[16];
        const int length = std::snprintf(digits, sizeof digits, "%d", score);
        for (int i = 0; i < length; ++i)
            copy_block(screen, graphics.glyph(std::uint8_t(digits[i]) ^ 0x80), 8, 8,
                       8 * (25 - length + i), 8 * line);
        const std::uint8_t *name = file + 112 + 13 * row;
        for (int i = 0; i < 12 && name[i] != 0; ++i)
            copy_block(screen, graphics.glyph(name[i] ^ 0x80), 8, 8, 8 * (5 + i), 8 * line);
    }
    return screen;
}

std::array<const ega_picture *, 4> pictures_of(const game_graphics &graphics)
{
    return {&graphics.pictures.at(highscores_picture), &graphics.pictures.at(name_picture),
            &graphics.pictures.at(score_picture), &graphics.pictures.at(parts_picture)};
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

void bare_read(benchmark::State &state)
{
    if (!shared->real) {
        state.SkipWithError("no game folder");
        return;
    }
    QByteArray buffer(max_game_file_size + 1, '\0');
    for (auto _ : state) {
        qsizetype total = 0;
        for (const QByteArray &path : shared->native_paths) {
            const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
            const ssize_t got = ::read(fd, buffer.data(), std::size_t(buffer.size()));
            ::close(fd);
            total += got;
            if (got <= 0)
                state.SkipWithError("read failed");
        }
        benchmark::DoNotOptimize(total);
    }
}

void decode(benchmark::State &state)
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
BENCHMARK(bare_read)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(decode)->Unit(benchmark::kMicrosecond)->UseRealTime();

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

    bench::time_reporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\n");
    print_pair(reporter, "redraw after a keystroke", "redraw", "plain_redraw", 2000);
    print_pair(reporter, "decoding the game folder", "decode", "bare_read", 20000);
    benchmark::Shutdown();
    shared = nullptr;
    return 0;
}
