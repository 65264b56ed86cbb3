// Feeds any bytes to the decoders of the games' own files and to the screen model:
// as a set of three game files of each kind, as raw LZW codes and runs, and as a
// score file. Whatever they are, nothing reads out of bounds, and what decodes is
// whole: every colour an EGA index, every shown tile and picture there.

#include "game_files.h"
#include "screen_model.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

using namespace quillrank;

namespace {

#define REQUIRE(condition)                                                                         \
    do {                                                                                           \
        if (!(condition)) {                                                                        \
            std::fprintf(stderr, "%s:%d: %s\n", __FILE__, __LINE__, #condition);                   \
            std::abort();                                                                          \
        }                                                                                          \
    } while (false)

bool all_colours(const std::vector<std::uint8_t> &pixels)
{
    for (std::uint8_t p : pixels) {
        if (p > 15)
            return false;
    }
    return true;
}

void check_graphics(const game_graphics &g, game_kind kind)
{
    REQUIRE(g.kind == kind);
    REQUIRE(g.font.size() == 256 * 64 && all_colours(g.font));
    REQUIRE(g.tile_count > 0 && g.tiles.size() == std::size_t(g.tile_count) * 256);
    REQUIRE(all_colours(g.tiles));
    for (std::uint16_t tile : g.background)
        REQUIRE(tile < g.tile_count);
    if (kind == game_kind::k1)
        REQUIRE(g.tile_count > parts_tiles[everclear].first_tile + 3);
    for (const auto &[name, picture] : g.pictures) {
        REQUIRE(picture.width % 8 == 0);
        REQUIRE(picture.pixels.size() == std::size_t(picture.width) * std::size_t(picture.height));
        REQUIRE(all_colours(picture.pixels));
    }
    REQUIRE(g.pictures.count(highscores_picture) && g.pictures.count(name_picture) &&
            g.pictures.count(score_picture));
}

void check_model(QByteArrayView file, game_kind kind)
{
    const screen_model model = make_screen_model(file, kind);
    for (int line = 0; line < screen_lines; ++line) {
        for (int column = 0; column < screen_columns; ++column) {
            if (const text_write *w = model.shown_at(column, line))
                REQUIRE(w->column == column && w->line == line && w->row < row_count);
        }
    }
    for (const text_write &w : model.writes)
        REQUIRE(w.byte != 0);
    (void)screen_notes(model);

    // Over an episode 1 background whose every tile animates no text shows; the notes
    // then tell the hidden letters.
    game_graphics animated;
    animated.kind = kind;
    animated.background.fill(221);
    screen_model covered = model;
    with_background(covered, animated);
    for (int line = 0; line < screen_lines; ++line) {
        for (int column = 0; column < screen_columns; ++column)
            REQUIRE(kind != game_kind::k1 || !covered.shown_at(column, line));
    }
    (void)screen_notes(covered);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArrayView all(reinterpret_cast<const char *>(data), qsizetype(size));
    for (game_kind kind : {game_kind::k1, game_kind::k2, game_kind::k3})
        check_model(all, kind);
    if (size < 5)
        return 0;

    // A set of game files: the kind, the lengths of EGAHEAD and LEVEL90, the two,
    // then EGALATCH.
    const game_kind kind = data[0] % 3 == 0   ? game_kind::k1
                           : data[0] % 3 == 1 ? game_kind::k2
                                              : game_kind::k3;
    const qsizetype head_size = data[1] | data[2] << 8;
    const qsizetype level_size = data[3] | data[4] << 8;
    QByteArrayView rest = all.sliced(5);
    const QByteArrayView head = rest.first(std::min(head_size, rest.size()));
    rest = rest.sliced(head.size());
    const QByteArrayView level = rest.first(std::min(level_size, rest.size()));
    const QByteArrayView latch = rest.sliced(level.size());
    const auto result = decode_game_files(head, latch, level, kind);
    if (const auto *graphics = std::get_if<game_graphics>(&result))
        check_graphics(*graphics, kind);
    else
        REQUIRE(!std::get<QString>(result).isEmpty());

    // The unpackers on their own, asked for what the first bytes say.
    const qsizetype wanted = qsizetype(data[1] | data[2] << 8) + 1;
    const auto codes = unpack_lzw(all.sliced(3), wanted, 9 + data[0] % 4, QStringLiteral("F"));
    if (const auto *bytes = std::get_if<QByteArray>(&codes))
        REQUIRE(bytes->size() == wanted);
    const auto runs = unpack_runs(all.sliced(3), 2 * wanted, QStringLiteral("F"));
    if (const auto *bytes = std::get_if<QByteArray>(&runs))
        REQUIRE(bytes->size() == 2 * wanted);
    return 0;
}
