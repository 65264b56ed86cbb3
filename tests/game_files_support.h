#pragma once

// Small game files made by the tests: a consistent EGAHEAD, EGALATCH (uncompressed,
// or packed with literal codes only) and LEVEL90 for any episode, whose colours tell
// what drew each pixel.

#include "game_files.h"
#include "score_table.h"
#include "score_test_support.h"
#include "screen_model.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>

#include <cstdint>
#include <initializer_list>
#include <vector>

namespace quillrank::testing {

inline void put16(QByteArray &bytes, qsizetype at, unsigned value)
{
    bytes[at] = char(value & 0xFF);
    bytes[at + 1] = char((value >> 8) & 0xFF);
}

inline void put32(QByteArray &bytes, qsizetype at, std::uint32_t value)
{
    put16(bytes, at, value & 0xFFFF);
    put16(bytes, at + 2, value >> 16);
}

inline QByteArray word_bytes(std::initializer_list<unsigned> words)
{
    QByteArray bytes;
    for (unsigned w : words) {
        bytes.append(char(w & 0xFF));
        bytes.append(char(w >> 8));
    }
    return bytes;
}

// Packs LZW codes most significant bit first, widening as the decoder does.
inline QByteArray pack_codes(const std::vector<unsigned> &codes, int largest_width = 12)
{
    QByteArray bytes;
    int width = 9;
    unsigned next = 258;
    std::uint64_t bits = 0;
    int held = 0;
    bool first = true;
    for (unsigned code : codes) {
        bits = bits << width | code;
        held += width;
        while (held >= 8) {
            bytes.append(char((bits >> (held - 8)) & 0xFF));
            held -= 8;
        }
        if (code == 257)
            break;
        if (!first && next < (1u << largest_width) - 1) {
            ++next;
            if (next == (1u << width) - 1 && width < largest_width)
                ++width;
        }
        first = false;
    }
    if (held > 0)
        bytes.append(char((bits << (8 - held)) & 0xFF));
    return bytes;
}

// An EGALATCH packed with one literal code per byte.
inline QByteArray packed_latch(const QByteArray &planes)
{
    std::vector<unsigned> codes;
    for (char c : planes)
        codes.push_back(std::uint8_t(c));
    codes.push_back(257);
    QByteArray latch(6, '\0');
    put32(latch, 0, std::uint32_t(planes.size()));
    put16(latch, 4, 12);
    return latch + pack_codes(codes);
}

// The colours of the made game files, so that a pixel tells what drew it.
inline int glyph_colour(int character, int x, int y)
{
    return (character + x + 3 * y) % 16;
}
inline int tile_colour(int tile, int x, int y)
{
    return (7 * tile + x + y) % 16;
}

struct made_picture {
    QByteArray name;
    int width_bytes;
    int height;
    int colour;
};

// A small, consistent set of game files: the font at the latch's start, the tiles
// after it, then the pictures; a map of 105 × 15 tiles.
struct made_game {
    game_kind kind = game_kind::k2;
    int tile_count = 8;
    std::vector<made_picture> pictures;
    bool compressed = false;

    QByteArray head;
    QByteArray latch;
    QByteArray level;
    QByteArray planes; // the latch unpacked

    int map_tile(int x, int y) const { return (x * 3 + y * 5) % tile_count; }

    made_game &make()
    {
        const qsizetype tiles_at = 2048;
        const qsizetype pictures_at = tiles_at + 32 * tile_count;
        qsizetype plane = pictures_at;
        for (const made_picture &p : pictures)
            plane += p.width_bytes * p.height;
        planes = QByteArray(4 * plane, '\0');
        const auto set_pixel = [&](qsizetype at, int bit, int colour) {
            for (int k = 0; k < 4; ++k) {
                if (colour >> k & 1)
                    planes[k * plane + at] = char(planes[k * plane + at] | (0x80 >> bit));
            }
        };
        for (int c = 0; c < 256; ++c) {
            for (int y = 0; y < 8; ++y) {
                for (int x = 0; x < 8; ++x)
                    set_pixel(8 * c + y, x, glyph_colour(c, x, y));
            }
        }
        for (int t = 0; t < tile_count; ++t) {
            for (int y = 0; y < 16; ++y) {
                for (int x = 0; x < 16; ++x)
                    set_pixel(tiles_at + 32 * t + 2 * y + x / 8, x % 8, tile_colour(t, x, y));
            }
        }
        head = QByteArray(48 + 16 * qsizetype(pictures.size()), '\0');
        put32(head, 0, std::uint32_t(plane));
        put32(head, 8, 48);
        put16(head, 16, 256);
        put32(head, 18, 0);
        put16(head, 28, unsigned(tile_count));
        put32(head, 30, std::uint32_t(tiles_at));
        put16(head, 34, unsigned(pictures.size()));
        put32(head, 36, std::uint32_t(pictures_at));
        put16(head, 46, compressed ? 3 : 1);
        qsizetype offset = 0;
        for (std::size_t i = 0; i < pictures.size(); ++i) {
            const made_picture &p = pictures[i];
            const qsizetype entry = 48 + 16 * qsizetype(i);
            put16(head, entry, unsigned(p.width_bytes));
            put16(head, entry + 2, unsigned(p.height));
            put32(head, entry + 4, std::uint32_t(offset));
            head.replace(entry + 8, p.name.size(), p.name);
            for (qsizetype b = 0; b < p.width_bytes * p.height; ++b) {
                for (int bit = 0; bit < 8; ++bit)
                    set_pixel(pictures_at + offset + b, bit, p.colour);
            }
            offset += p.width_bytes * p.height;
        }
        latch = compressed ? packed_latch(planes) : planes;

        const int width = 105;
        const int height = 15;
        QByteArray words = word_bytes({unsigned(width), unsigned(height)});
        words.append(QByteArray(28, '\0'));
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x)
                words.append(word_bytes({unsigned(map_tile(x, y))}));
        }
        // The second plane, all zero, as one run.
        level = QByteArray(4, '\0');
        put32(level, 0, std::uint32_t(words.size() + 2 * width * height));
        level += words + word_bytes({0xFEFE, unsigned(width * height), 0});
        return *this;
    }
};

inline made_game game_of(game_kind kind, bool compressed = false)
{
    made_game game;
    game.kind = kind;
    game.compressed = compressed;
    game.tile_count = kind == game_kind::k1 ? 250 : 8;
    game.pictures = {{"HIGHSCOR", 3, 4, 9}, {"NAME", 2, 3, 10}, {"SCORE", 2, 3, 11}};
    if (kind == game_kind::k1)
        game.pictures.push_back({"PARTS", 2, 2, 12});
    if (kind == game_kind::k2)
        game.pictures.push_back({"SAVED", 2, 5, 13});
    return game.make();
}

// Writes the made files into a folder under the game's names, or some of them.
inline bool write_game_files(const QString &folder, const made_game &game,
                             std::initializer_list<game_file> files = {
                                 game_file::egahead, game_file::egalatch, game_file::level90})
{
    for (const game_file file : files) {
        const QByteArray &bytes = file == game_file::egahead    ? game.head
                                  : file == game_file::egalatch ? game.latch
                                                                : game.level;
        QFile out(QDir(folder).filePath(game_file_name(file, game.kind)));
        if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
            out.write(bytes) != bytes.size())
            return false;
    }
    return true;
}

// ---- Made and real game files, and the screen a score file gives

#ifdef QUILLRANK_GAMES_DIR
// The shared folder beside the project, where the real episode 1 files are.
inline const QString games_dir = QStringLiteral(QUILLRANK_GAMES_DIR);

inline QString keen1_folder()
{
    return games_dir + QStringLiteral("/keen1-shareware");
}

// Skips the test where the real files are not in folder, or fails it where the build
// requires them (they were there when it was configured): a test of the real files
// must not pass by skipping where they are expected.
#define REQUIRE_REAL_GAME_FILES(folder)                                                            \
    do {                                                                                           \
        if (!QFileInfo(folder).isDir()) {                                                          \
            const QByteArray why = QStringLiteral("the real episode 1 files are not in %1")        \
                                       .arg(folder)                                                \
                                       .toLocal8Bit();                                             \
            if (QUILLRANK_REQUIRE_GAMES)                                                           \
                QFAIL(                                                                             \
                    (why + ", which this build requires (QUILLRANK_REQUIRE_GAMES)").constData());  \
            QSKIP(why.constData());                                                                \
        }                                                                                          \
    } while (false)
#endif

inline game_graphics decoded(const made_game &game)
{
    auto result = decode_game_files(game.head, game.latch, game.level, game.kind);
    if (auto *reason = std::get_if<QString>(&result))
        qFatal("the made game files do not decode: %s", qPrintable(*reason));
    return std::get<game_graphics>(std::move(result));
}

// Hands a made set of game files to the fuzz target's seeds: the kind, the lengths of
// EGAHEAD and LEVEL90 (16 bits each), the two, then EGALATCH.
inline void offer_seed(const QString &label, const made_game &game)
{
    const QString folder = qEnvironmentVariable("QUILLRANK_FUZZ_GAME_SEEDS");
    if (folder.isEmpty() || !QDir().mkpath(folder))
        return;
    QByteArray seed(5, '\0');
    seed[0] = char(game.kind == game_kind::k1 ? 0 : game.kind == game_kind::k2 ? 1 : 2);
    put16(seed, 1, unsigned(game.head.size()));
    put16(seed, 3, unsigned(game.level.size()));
    write_file(folder + u'/' + label, seed + game.head + game.level + game.latch);
}

// A score file of the kind's length, all zero.
inline QByteArray empty_file(game_kind kind)
{
    return QByteArray(kind == game_kind::k3 ? 203 : 204, '\0');
}

inline void set_score(QByteArray &file, int row, std::int32_t score)
{
    put32(file, 4 * row, std::uint32_t(score));
}

// Writes bytes from the start of a row's name field on, into the next fields if long.
inline void set_name(QByteArray &file, int row, const QByteArray &name)
{
    file.replace(112 + 13 * row, name.size(), name);
}

// A line of the screen's text as the model shows it: the byte of each cell, '.'
// where no text is.
inline QByteArray line_of(const screen_model &model, int line)
{
    QByteArray text(screen_columns, '.');
    for (int column = 0; column < screen_columns; ++column) {
        if (const text_write *w = model.shown_at(column, line))
            text[column] = char(w->byte);
    }
    return text;
}

// A line with texts put at columns.
inline QByteArray line_with(std::initializer_list<std::pair<int, QByteArray>> texts)
{
    QByteArray line(screen_columns, '.');
    for (const auto &[column, text] : texts)
        line.replace(column, text.size(), text);
    return line;
}

// The reason of a failed decode, for a failure's message; empty on success.
inline QString reason_of(const std::variant<game_graphics, QString> &result)
{
    const auto *reason = std::get_if<QString>(&result);
    return reason ? *reason : QString();
}

} // namespace quillrank::testing
