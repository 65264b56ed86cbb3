#pragma once

// screen_model: where the game puts each character of a score file on its HIGH
// SCORES screen, and the notes on where the game shows the file otherwise than the
// editor does. QtCore only; the picture (game_screen.h) and the notes both come from
// the one model.
//
// The game draws, row by row (row i on text line 8 + 2i): episode 2 the cities saved
// from column 32, the score with its last character in column 24 (episode 3: 29), then
// the name from column 5 (episode 3: 10), each character opaque over what was there.
// A byte b shows font character b XOR 0x80. The name is read up to a zero byte,
// running on into the next rows' fields when its own has none. A line feed moves to
// the next line and a carriage return to the line's start, both at a column the game
// takes from the screen shown before, which this model takes as column 0.
//
// Once the text is drawn, the game keeps redrawing its animated tiles (in episode 1
// the part tiles of the rows that show a part, and the border round the table), each
// over whatever text lies in its 16 × 16 square: the screen a player sees shows the
// tile there, not the letters.

#include "game_files.h"
#include "score_table.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QStringList>

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace quillrank {

enum class text_field { cities, score, name };

// One character the game writes, in the order it writes them.
struct text_write {
    int column = 0; // 0–39 on the screen; may lie off it
    int line = 0;   // 0–24 on the screen; may lie off it
    std::uint8_t byte = 0;
    int row = 0;
    text_field field = text_field::name;
    int index = 0; // the character's place in its text

    std::uint8_t glyph() const { return byte ^ 0x80; }
};

// What the game keeps redrawing in a square of the screen, over the text there.
enum class mover : std::uint8_t {
    none,
    joystick, // the part tiles of episode 1, in the order of enum part
    car_battery,
    vacuum_cleaner,
    everclear,
    background, // an animated tile of the background: the border round the table
};

// The screen's squares of 16 × 16 pixels, as the background map's tiles lie on it.
inline constexpr int screen_squares = background_columns * background_rows;

struct row_text {
    QByteArray cities; // episode 2 only
    QByteArray score;  // empty when the score is left out
    QByteArray name;   // as the game reads it, without the zero that ends it
    bool name_ends_in_field = true;
    bool name_runs_past_file = false; // no zero from its field to the file's end
    // The 13 letters of a name field with no zero in it, which a save cuts to 12;
    // empty when the name fits.
    QByteArray cut_name;
};

struct screen_model {
    game_kind kind = game_kind::k1;
    std::array<std::int32_t, row_count> scores{};
    std::array<bool, row_count> score_missing{};
    std::array<bool, row_count> score_empty{};    // missing, and the cell holds nothing
    std::array<std::int16_t, row_count> cities{}; // episode 2
    std::array<std::array<std::uint16_t, part_count>, row_count> part_slots{}; // episode 1
    std::array<row_text, row_count> rows;
    std::vector<text_write> writes;
    // The last write to each cell, line by line: an index into writes, or -1.
    std::array<int, screen_columns * screen_lines> cells{};
    // What keeps redrawing each square, row by row.
    std::array<mover, screen_squares> movers{};

    // The last write to a cell, whether or not an animated tile hides it.
    const text_write *written_at(int column, int line) const;
    // The write that shows at a cell of the screen, or none: none where an animated
    // tile keeps covering it.
    const text_write *shown_at(int column, int line) const;
    // What keeps redrawing the square that holds a cell.
    mover mover_at(int column, int line) const;
    // Episode 1: whether the game shows the part in the row (its slot non-zero).
    bool shows_part(int row, part p) const { return part_slots[row][p] != 0; }
};

// The model of a score file's bytes as the given episode: missing bytes count as
// zero, and the game reads no further than the file's length for its kind (204 or
// 203 bytes). score_missing marks rows whose score the picture leaves out (an
// editor's score cell that is not a number), score_empty those of them whose cell
// is empty.
screen_model make_screen_model(QByteArrayView file, game_kind kind,
                               const std::array<bool, row_count> &score_missing = {},
                               const std::array<bool, row_count> &score_empty = {});

// The squares where the game keeps redrawing an animated tile: in episode 1 the part
// tiles of the rows that show a part, and, with the game's graphics, the animated
// tiles of their background. make_screen_model marks the part tiles; with_background
// marks the background's too, once the game's files are known.
std::array<mover, screen_squares> movers_of(const screen_model &model,
                                            const game_graphics *graphics);
void with_background(screen_model &model, const game_graphics &graphics);

// The tile the game shows in a square (tx, ty) of the screen: the background's, or
// in episode 1 the part tile of a row that shows the part there.
int tile_shown(const screen_model &model, const game_graphics &graphics, int tx, int ty);

// One line per finding, in the order of the rows, naming the row (1 to 7).
QStringList screen_notes(const screen_model &model);

// Whether a row and the one below it both have a score, the lower one's higher: the
// game shows them as they are, but puts a new high score above the first lower one.
bool out_of_score_order(const screen_model &model, int row);
// Whether any two rows are.
bool rows_out_of_order(const screen_model &model);

// The order "Sort by score" puts the rows in: entry i is the row that goes to place
// i. Highest score first (signed); equal scores keep their order; rows without a
// score go last, in their order.
std::array<int, row_count>
score_order(const std::array<std::optional<std::int32_t>, row_count> &scores);

// The elements of a row-indexed array in that order.
template <typename T>
std::array<T, row_count> in_order(const std::array<T, row_count> &rows,
                                  const std::array<int, row_count> &order)
{
    std::array<T, row_count> sorted{};
    for (int i = 0; i < row_count; ++i)
        sorted[i] = rows[order[i]];
    return sorted;
}

} // namespace quillrank
