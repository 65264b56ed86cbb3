#pragma once

// The plain way of what the program does for the HIGH SCORES screen, the floors of
// its benchmarks: a plain decoder of the episode 1 game files (the header's fields,
// the LZW codes from a bit buffer, the run-length words, the four planes turned into
// pixels a plane byte at a time, and none of the program's checks), and a plain loop
// that draws the screen from the decoded graphics and a score file's bytes. Each
// benchmark checks first that they make what the program makes.

#include "game_files.h"
#include "game_screen.h"

#include <QImage>
#include <QString>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

namespace quillrank::bench {

// Copies a block of colour indices to the screen, all of it on the screen.
inline void copy_block(QImage &screen, const std::uint8_t *pixels, int width, int height, int x,
                       int y)
{
    for (int row = 0; row < height; ++row)
        std::memcpy(screen.scanLine(y + row) + x, pixels + row * width, std::size_t(width));
}

// The same picture made directly: the file's fields read in place, the episode 1
// screen's places written in, and every character on the screen. Tiles of the last
// column and row are cut at the screen's edge.
inline QImage plain_screen(const game_graphics &graphics, const QByteArray &bytes,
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

inline std::array<const ega_picture *, 4> pictures_of(const game_graphics &graphics)
{
    return {&graphics.pictures.at(highscores_picture), &graphics.pictures.at(name_picture),
            &graphics.pictures.at(score_picture), &graphics.pictures.at(parts_picture)};
}

inline std::uint32_t le(const std::uint8_t *at, int bytes)
{
    std::uint32_t value = 0;
    for (int i = bytes - 1; i >= 0; --i)
        value = value << 8 | at[i];
    return value;
}

// Plane-byte block to colour indices, eight pixels a byte of each plane.
inline void plain_planes(const std::uint8_t *latch, std::size_t plane, std::size_t at,
                         std::size_t bytes, std::uint8_t *out)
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
inline game_graphics plain_decode(const QByteArray &head_bytes, const QByteArray &latch_bytes,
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

} // namespace quillrank::bench
