#pragma once

// game_files: the games' own data files that hold the HIGH SCORES screen, read and
// decoded into what the screen is drawn from. QtCore only.
//
// A game folder holds EGAHEAD.CKn (the header of the graphics), EGALATCH.CKn (the
// font, the tiles and the pictures, usually LZW-compressed) and LEVEL90.CKn (the
// screen's background map) of one episode, n = 1, 2 or 3. The files are untrusted:
// every offset, count and code is checked, and a file that does not hold what the
// screen needs gives a reason, never a crash or a read out of bounds.
//
// decode_game_files is pure and thread-safe; load_game_folder reads files and may
// block on a slow disk, so a window calls it off the GUI thread; cached_game_folder
// keeps each folder's result for the run (about 180 KB).

#include "score_table.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <variant>
#include <vector>

namespace quillrank {

// The screen, in pixels and in 8 × 8 text cells.
inline constexpr int screen_width = 320;
inline constexpr int screen_height = 200;
inline constexpr int screen_columns = screen_width / 8;
inline constexpr int screen_lines = screen_height / 8;

// The part of the background map the screen shows: 21 × 13 tiles of 16 × 16 pixels
// from map column 84 and row 2 (the last column and row only in part).
inline constexpr int background_columns = 21;
inline constexpr int background_rows = 13;
inline constexpr int background_first_column = 84;
inline constexpr int background_first_row = 2;

// Names of the pictures the screen shows. Episode 2's picture over the cities is
// SAVED in its picture table, as the engine ports have it; a folder without it gets a
// screen without it.
inline const QString highscores_picture = QStringLiteral("HIGHSCOR");
inline const QString name_picture = QStringLiteral("NAME");
inline const QString score_picture = QStringLiteral("SCORE");
inline const QString parts_picture = QStringLiteral("PARTS"); // episode 1
inline const QString saved_picture = QStringLiteral("SAVED"); // episode 2, may be absent

// The first of four tiles (one per row, row mod 4) that stand for each part of
// episode 1 in a row that has it, and the map column (84 + column) it goes to.
struct part_tiles {
    int first_tile;
    int column;
};
inline constexpr std::array<part_tiles, part_count> parts_tiles = {{
    {221, 14}, // joystick
    {237, 15}, // car battery
    {241, 16}, // vacuum cleaner
    {245, 17}, // everclear
}};

// Whether the game keeps animating a tile of the episode's tile set: once the screen
// is up it redraws such a tile again and again, over whatever text lies in its square.
// The frame counts belong to the tile set, which every release of an episode shares;
// the game keeps them in its executable, packed and at a place that moves from one
// release to the next, and a game folder may hold the data files without it. So they
// are held here: episode 1's as its release 1.31 has them. No executable of episodes
// 2 and 3 was at hand to take theirs from, so none of their tiles counts as animated.
bool tile_is_animated(game_kind kind, int tile);

// A picture in colour indices 0–15, row by row.
struct ega_picture {
    int width = 0; // pixels, a multiple of 8
    int height = 0;
    std::vector<std::uint8_t> pixels;

    friend bool operator==(const ega_picture &, const ega_picture &) = default;
};

// All the screen is drawn from, every colour an index 0–15 of the EGA palette.
struct game_graphics {
    game_kind kind = game_kind::k1;
    // 256 characters of 8 × 8 pixels, 64 indices each, row by row.
    std::vector<std::uint8_t> font;
    // Every tile of the latch, 256 indices each (16 × 16, row by row).
    std::vector<std::uint8_t> tiles;
    int tile_count = 0;
    // The tile numbers of the shown part of the map, row by row; each < tile_count.
    std::array<std::uint16_t, background_columns * background_rows> background{};
    // The screen's pictures found in the file by name; SAVED may be missing.
    std::map<QString, ega_picture> pictures;

    const std::uint8_t *glyph(int character) const { return font.data() + 64 * character; }
    const std::uint8_t *tile(int number) const { return tiles.data() + 256 * number; }

    friend bool operator==(const game_graphics &, const game_graphics &) = default;
};

// The three files, in the order decode_game_files takes them.
enum class game_file { egahead, egalatch, level90 };

// The file's name as the game spells it: "EGAHEAD.CK1", "EGALATCH.CK2", ...
QString game_file_name(game_file file, game_kind kind);

// Where a folder's three files are, names matched without regard to letter case
// (an exact match first, else the first in name order; a file before a folder).
struct game_file_paths {
    QString egahead;
    QString egalatch;
    QString level90;
};

// The three paths, or why there are none: "EGALATCH.CK1 is missing from FOLDER",
// "EGALATCH.CK1 in FOLDER is a folder, not a file", or, for a folder that cannot be
// listed, "The folder FOLDER cannot be read: REASON". A folder the user may enter but
// not list still gives its files under their exact names.
// Every reason here and below is a phrase without a final stop, naming the file.
std::variant<game_file_paths, QString> find_game_files(const QString &folder, game_kind kind);

// Decodes the three files' bytes, of release 1.31 (a 48-byte EGAHEAD, the picture
// table right after it, 256 font characters). The reason names the file, for example
// "EGALATCH.CK1 ends early" or "EGAHEAD.CK1 is not a release this version knows".
std::variant<game_graphics, QString> decode_game_files(QByteArrayView egahead,
                                                       QByteArrayView egalatch,
                                                       QByteArrayView level90, game_kind kind);

// Finds, reads (regular files only, none larger than max_game_file_size) and
// decodes a folder's files. Blocks on the disk: call it off the GUI thread.
inline constexpr qsizetype max_game_file_size = 1 << 20;
std::variant<game_graphics, QString> load_game_folder(const QString &folder, game_kind kind);

// load_game_folder once per folder and episode for the run: a folder decoded before
// (told by its canonical path) is not read again. Thread-safe. Failures are not
// kept, so that a folder mended meanwhile is read again.
using shared_graphics = std::shared_ptr<const game_graphics>;
std::variant<shared_graphics, QString> cached_game_folder(const QString &folder, game_kind kind);

// Why a picture of the screen may not be written at `out`, or nothing: it never takes
// the place of what it is drawn from, the score file at score_path (may be empty) and
// the game's files found in folder, told by device and inode, so that another path
// to one of them (a hard link, a link, "./") is refused as well; nor of a file the
// game keeps in its folder, where names ending in .CK1, .CK2, .CK3 or .EXE are the
// game's, whether such a file is there yet or not. The reason is a whole sentence.
// Asks the disk, as the write it comes before does.
std::optional<QString> refused_picture_place(const QString &out, const QString &score_path,
                                             const QString &folder, game_kind kind);

// The decoders' parts, for the tests and the fuzz target.

// Unpacks EGALATCH's LZW codes (after its 6-byte head) into exactly `size` bytes, or
// gives the reason, naming `file`.
std::variant<QByteArray, QString> unpack_lzw(QByteArrayView codes, qsizetype size,
                                             int largest_width, const QString &file);
// Unpacks LEVEL90's run-length coded words (after its 4-byte head) into exactly
// `size` bytes, or gives the reason, naming `file`.
std::variant<QByteArray, QString> unpack_runs(QByteArrayView words, qsizetype size,
                                              const QString &file);

} // namespace quillrank
