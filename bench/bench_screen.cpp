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

// ---- The plain decoder

std::uint32_t le(const std::uint8_t *at, int bytes)
{
    std::uint32_t value = 0;
    for (int i = bytes - 1; i >= 0; --i)
        value = value << 8 | at[i];
    return value;
}

// Plane-byte block to colour indices, eight pixels a byte of each plane.
void plain_planes(const std::uint8_t *latch, std::size_t plane, std::size_t at, std::size_t bytes,
                  std::uint8_t *out)
{
    for (std::size_t i = 0; i < bytes; ++i) {
        const std::uint8_t b0 = latch[at + i], b1 = latch[plane + at + i],
                           b2 = latch[2 * plane + at + i], b3 = latch[3 * plane + at + i];
        for (int bit = 7; bit >= 0; --bit)
            *out++ = std::uint8_t((b0 >> bit & 1) | (b1 >> bit & 1) << 1 | (b2 >> bit & 1) << 2 |
                                  (b3 >> bit & 1) << 3);
    }
}

// The release 1.31 files of episode 1 decoded the plain way, trusting them.
game_graphics plain_decode(const QByteArray &head_bytes, const QByteArray &latch_bytes,
                           const QByteArray &level_bytes)
{
    const auto *head = reinterpret_cast<const std::uint8_t *>(head_bytes.constData());
    const std::size_t plane = le(head, 4);
    const std::size_t font_at = le(head + 18, 4), tiles_at = le(head + 30, 4),
                      pictures_at = le(head + 36, 4);
    const int tile_count = int(le(head + 28, 2)), picture_count = int(le(head + 34, 2));

    // LZW: codes of 9 bits and up, most significant bit first; 256 marks an error,
    // 257 the end, 258 on are the strings defined as the codes come.
    const auto *codes = reinterpret_cast<const std::uint8_t *>(latch_bytes.constData());
    const std::size_t size = le(codes, 4);
    const int largest = int(le(codes + 4, 2));
    std::vector<std::uint8_t> latch(size);
    std::vector<std::uint16_t> prefix(1u << largest);
    std::vector<std::uint8_t> suffix(1u << largest), stack(1u << largest);
    std::size_t written = 0, read = 6;
    std::uint32_t bits = 0;
    int held = 0, width = 9;
    unsigned next = 258, previous = 0;
    std::uint8_t first = 0;
    bool started = false;
    while (written < size) {
        while (held < width && read < std::size_t(latch_bytes.size())) {
            bits = bits << 8 | codes[read++];
            held += 8;
        }
        if (held < width)
            break;
        held -= width;
        const unsigned code = bits >> held & ((1u << width) - 1);
        if (code == 257)
            break;
        unsigned c = code;
        std::size_t depth = 0;
        if (started && code >= next) { // the string being defined
            stack[depth++] = first;
            c = previous;
        }
        while (c >= 256) {
            stack[depth++] = suffix[c];
            c = prefix[c];
        }
        stack[depth++] = std::uint8_t(c);
        first = std::uint8_t(c);
        while (depth > 0)
            latch[written++] = stack[--depth];
        if (started && next < (1u << largest) - 1) {
            prefix[next] = std::uint16_t(previous);
            suffix[next] = first;
            if (++next == (1u << width) - 1 && width < largest)
                ++width;
        }
        previous = code;
        started = true;
    }

    // The map: words, 0xFEFE followed by a count and a word for a run.
    const auto *level = reinterpret_cast<const std::uint8_t *>(level_bytes.constData());
    std::vector<std::uint16_t> map(le(level, 4) / 2);
    for (std::size_t at = 4, out = 0; out < map.size();) {
        const auto word = std::uint16_t(le(level + at, 2));
        at += 2;
        if (word == 0xFEFE) {
            const std::size_t count = le(level + at, 2);
            const auto value = std::uint16_t(le(level + at + 2, 2));
            at += 4;
            std::fill_n(map.begin() + std::ptrdiff_t(out), count, value);
            out += count;
        } else {
            map[out++] = word;
        }
    }

    game_graphics graphics;
    graphics.kind = game_kind::k1;
    const std::size_t map_width = map[0];
    for (int ty = 0; ty < background_rows; ++ty)
        for (int tx = 0; tx < background_columns; ++tx)
            graphics.background[std::size_t(ty * background_columns + tx)] =
                map[16 + std::size_t(background_first_row + ty) * map_width +
                    std::size_t(background_first_column + tx)];
    graphics.font.resize(256 * 64);
    plain_planes(latch.data(), plane, font_at, 256 * 8, graphics.font.data());
    graphics.tile_count = tile_count;
    graphics.tiles.resize(std::size_t(tile_count) * 256);
    plain_planes(latch.data(), plane, tiles_at, std::size_t(tile_count) * 32,
                 graphics.tiles.data());
    for (int i = 0; i < picture_count; ++i) {
        const std::uint8_t *entry = head + 48 + 16 * i;
        const QString name =
            QString::fromLatin1(reinterpret_cast<const char *>(entry + 8), 8).section(u'\0', 0, 0);
        if (name != highscores_picture && name != name_picture && name != score_picture &&
            name != parts_picture)
            continue;
        if (graphics.pictures.contains(name))
            continue;
        const int width_bytes = int(le(entry, 2)), height = int(le(entry + 2, 2));
        ega_picture picture{8 * width_bytes, height, {}};
        picture.pixels.resize(std::size_t(8 * width_bytes * height));
        plain_planes(latch.data(), plane, pictures_at + le(entry + 4, 4),
                     std::size_t(width_bytes * height), picture.pixels.data());
        graphics.pictures[name] = std::move(picture);
    }
    return graphics;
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
