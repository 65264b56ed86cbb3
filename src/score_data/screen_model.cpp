#include "screen_model.h"

#include "code_page.h"
#include "score_layout.h"

#include <QCoreApplication>
#include <QtEndian>

#include <algorithm>
#include <set>

namespace quillrank {

namespace {

constexpr int first_line = 8;
constexpr int line_step = 2;
constexpr int cities_column = 32;
constexpr std::uint8_t line_feed = 0x0A;
constexpr std::uint8_t carriage_return = 0x0D;
// The game puts the rest of a name after a line feed or carriage return at a column
// left over from the screen before; the model takes the line's start.
constexpr int unknown_column = 0;

int score_last_column(game_kind kind)
{
    return kind == game_kind::k3 ? 29 : 24;
}

int name_column(game_kind kind)
{
    return kind == game_kind::k3 ? 10 : 5;
}

constexpr std::array<const char *, part_count> part_names = {
    QT_TRANSLATE_NOOP("screen_model", "the joystick"),
    QT_TRANSLATE_NOOP("screen_model", "the car battery"),
    QT_TRANSLATE_NOOP("screen_model", "the vacuum cleaner"),
    QT_TRANSLATE_NOOP("screen_model", "the everclear")};

// What keeps covering letters, as the subject of a note.
QString mover_name(mover m)
{
    switch (m) {
    case mover::joystick:
        return QCoreApplication::translate("screen_model", "the joystick", "what hides letters");
    case mover::car_battery:
        return QCoreApplication::translate("screen_model", "the car battery", "what hides letters");
    case mover::vacuum_cleaner:
        return QCoreApplication::translate("screen_model", "the vacuum cleaner",
                                           "what hides letters");
    case mover::everclear:
        return QCoreApplication::translate("screen_model", "the everclear", "what hides letters");
    case mover::background:
    case mover::none:
        break;
    }
    return QCoreApplication::translate("screen_model", "the border", "what hides letters");
}

constexpr std::size_t mover_count = std::size_t(mover::background);

QString row_label(int row)
{
    return QCoreApplication::translate("screen_model", "Row %1").arg(row + 1);
}

// How the user sees a byte in the editor: the character, or its number when it
// shows as nothing.
QString byte_as_typed(std::uint8_t byte)
{
    const QChar ch = code_page::to_char(byte);
    if (ch.isPrint() && !ch.isSpace())
        return QString(ch);
    return QCoreApplication::translate("screen_model", "the byte 0x%1")
        .arg(QString::number(byte, 16).rightJustified(2, u'0').toUpper());
}

// A name as the editor shows its bytes, a dot for a byte that shows as nothing.
QString name_as_typed(const QByteArray &name)
{
    QString text;
    for (const char c : name) {
        const QChar ch = code_page::to_char(std::uint8_t(c));
        text += ch.isPrint() ? ch : QChar(u'·');
    }
    return text;
}

// What the game draws for a byte outside 0x20–0x7E (line feed and carriage return
// aside): font character byte XOR 0x80.
QString drawn_as(std::uint8_t byte)
{
    if (byte < 0x20)
        return QCoreApplication::translate("screen_model", "an item picture");
    if (byte == 0x7F)
        return QCoreApplication::translate("screen_model", "an arrow");
    if (byte < 0xA0)
        return QCoreApplication::translate("screen_model", "an inverted item picture");
    if (byte == 0xA0)
        return QCoreApplication::translate("screen_model", "an inverted space");
    if (byte == 0xFF)
        return QCoreApplication::translate("screen_model", "an inverted arrow");
    // The character is what the game draws, in every language.
    return QCoreApplication::translate("screen_model", "an inverted %1")
        .arg(QChar(char16_t(byte - 0x80)));
}

QString name_byte_note(int row, std::uint8_t byte)
{
    if (byte == line_feed) {
        return QCoreApplication::translate(
                   "screen_model", "%1: the game moves the rest of the name to the next line, at a "
                                   "column the game takes from the screen shown before, "
                                   "not known ahead (this picture uses column 0): this "
                                   "part of the name appears elsewhere on the screen, "
                                   "or not at all.")
            .arg(row_label(row));
    }
    if (byte == carriage_return) {
        return QCoreApplication::translate(
                   "screen_model", "%1: the game moves the rest of the name back to the line's "
                                   "start, at a column the game takes from the screen "
                                   "shown before, not known ahead (this picture uses "
                                   "column 0): this part of the name appears elsewhere "
                                   "on the screen, or not at all.")
            .arg(row_label(row));
    }
    return QCoreApplication::translate("screen_model", "%1: the game draws %2 as %3.")
        .arg(row_label(row), byte_as_typed(byte), drawn_as(byte));
}

// The indices of a row's text of one field that other text covers, and whether all
// that covers them is the row's own name.
struct coverage {
    std::vector<int> covered;
    bool by_own_name = true;
};

coverage covered_part(const screen_model &model, int row, text_field field)
{
    coverage result;
    for (const text_write &w : model.writes) {
        if (w.row != row || w.field != field)
            continue;
        const text_write *shown = model.written_at(w.column, w.line);
        if (shown == nullptr || shown == &w)
            continue;
        result.covered.push_back(w.index);
        if (shown->row != row || shown->field != text_field::name)
            result.by_own_name = false;
    }
    return result;
}

QString score_note(int row, const QByteArray &score, const coverage &cover)
{
    const auto k = qsizetype(cover.covered.size());
    bool prefix = cover.by_own_name;
    for (qsizetype i = 0; i < k; ++i)
        prefix = prefix && cover.covered[std::size_t(i)] == i;
    const QString text = QString::fromLatin1(score);
    if (!prefix) {
        return QCoreApplication::translate(
                   "screen_model", "%1: the game shows the score %2 only in part: other text "
                                   "covers it.")
            .arg(row_label(row), text);
    }
    if (k == score.size()) {
        return QCoreApplication::translate(
                   "screen_model", "%1: the game does not show the score %2: the name covers "
                                   "all of it.")
            .arg(row_label(row), text);
    }
    const qsizetype shown = score.size() - k;
    const QString last =
        shown == 1 ? QCoreApplication::translate("screen_model", "the last digit")
                   : QCoreApplication::translate("screen_model", "the last %1 digits").arg(shown);
    return QCoreApplication::translate(
               "screen_model", "%1: the game shows only %2 of %3: the name covers the first %4.")
        .arg(row_label(row), last, text, QString::number(k));
}

// The notes on the letters of a row's name that animated tiles keep covering, one
// per thing that covers them. Letters after a line feed or carriage return stand at a
// column not known ahead: no note says what covers them.
QStringList hidden_letter_notes(const screen_model &model, int row)
{
    const QByteArray &name = model.rows[std::size_t(row)].name;
    qsizetype known = name.size();
    for (const char c : {char(line_feed), char(carriage_return)}) {
        if (const qsizetype at = name.indexOf(c); at >= 0)
            known = std::min(known, at);
    }
    std::vector<int> letters; // the name's writes, in order
    std::array<std::vector<int>, mover_count> hidden;
    for (const text_write &w : model.writes) {
        if (w.row != row || w.field != text_field::name)
            continue;
        letters.push_back(w.index);
        const mover m = model.mover_at(w.column, w.line);
        if (m != mover::none && w.index < known && model.written_at(w.column, w.line) == &w)
            hidden[std::size_t(m) - 1].push_back(w.index);
    }
    QStringList notes;
    const QString label = row_label(row);
    const QString typed = name_as_typed(name);
    for (std::size_t m = 0; m < hidden.size(); ++m) {
        const std::vector<int> &indices = hidden[m];
        if (indices.empty())
            continue;
        const QString what = mover_name(mover(m + 1));
        const auto k = qsizetype(indices.size());
        const bool last =
            std::equal(indices.begin(), indices.end(), letters.end() - std::ptrdiff_t(k));
        if (last && k == 1) {
            notes << QCoreApplication::translate("screen_model",
                                                 "%1: %2 hides the last letter of %3.")
                         .arg(label, what, typed);
        } else if (last) {
            notes << QCoreApplication::translate("screen_model",
                                                 "%1: %2 hides the last %3 letters of %4.")
                         .arg(label, what, QString::number(k), typed);
        } else if (k == 1) {
            notes << QCoreApplication::translate("screen_model", "%1: %2 hides a letter of %3.")
                         .arg(label, what, typed);
        } else {
            notes << QCoreApplication::translate("screen_model", "%1: %2 hides %3 letters of %4.")
                         .arg(label, what, QString::number(k), typed);
        }
    }
    return notes;
}

// The one note on the score cells that hold nothing: Save stops at the first of them.
QString empty_scores_note(const screen_model &model)
{
    QStringList rows;
    for (int row = 0; row < row_count; ++row) {
        if (model.score_missing[row] && model.score_empty[row])
            rows << QString::number(row + 1);
    }
    if (rows.size() == row_count) {
        return QCoreApplication::translate(
            "screen_model", "No row has a score yet: Save writes nothing until every row has one.");
    }
    if (rows.size() == 1) {
        return QCoreApplication::translate(
                   "screen_model", "Row %1 has no score: Save writes nothing until it has one.")
            .arg(rows.front());
    }
    return QCoreApplication::translate(
               "screen_model", "Rows %1 have no score: Save writes nothing until each has one.")
        .arg(QCoreApplication::translate("screen_model", "%1 and %2")
                 .arg(rows.first(rows.size() - 1).join(QStringLiteral(", ")), rows.back()));
}

} // namespace

const text_write *screen_model::written_at(int column, int line) const
{
    if (column < 0 || column >= screen_columns || line < 0 || line >= screen_lines)
        return nullptr;
    const int index = cells[std::size_t(line * screen_columns + column)];
    return index < 0 ? nullptr : &writes[std::size_t(index)];
}

const text_write *screen_model::shown_at(int column, int line) const
{
    return mover_at(column, line) == mover::none ? written_at(column, line) : nullptr;
}

mover screen_model::mover_at(int column, int line) const
{
    if (column < 0 || column >= screen_columns || line < 0 || line >= screen_lines)
        return mover::none;
    return movers[std::size_t(line / 2 * background_columns + column / 2)];
}

int tile_shown(const screen_model &model, const game_graphics &graphics, int tx, int ty)
{
    // Rows 0–6 of the table stand on map rows 6–12, screen tile rows 4–10.
    const int row = ty + background_first_row - 6;
    if (model.kind == game_kind::k1 && row >= 0 && row < row_count) {
        for (int p = 0; p < part_count; ++p) {
            if (tx == parts_tiles[p].column && model.shows_part(row, part(p)))
                return parts_tiles[p].first_tile + row % 4;
        }
    }
    return graphics.background[std::size_t(ty * background_columns + tx)];
}

std::array<mover, screen_squares> movers_of(const screen_model &model,
                                            const game_graphics *graphics)
{
    std::array<mover, screen_squares> movers{};
    if (graphics && graphics->kind == model.kind) {
        for (int ty = 0; ty < background_rows; ++ty) {
            for (int tx = 0; tx < background_columns; ++tx) {
                if (tile_is_animated(
                        model.kind,
                        graphics->background[std::size_t(ty * background_columns + tx)]))
                    movers[std::size_t(ty * background_columns + tx)] = mover::background;
            }
        }
    }
    if (model.kind != game_kind::k1)
        return movers;
    for (int row = 0; row < row_count; ++row) {
        for (int p = 0; p < part_count; ++p) {
            const std::size_t square =
                std::size_t((4 + row) * background_columns + parts_tiles[p].column);
            if (!model.shows_part(row, part(p)))
                continue;
            movers[square] = tile_is_animated(model.kind, parts_tiles[p].first_tile + row % 4)
                                 ? mover(p + 1)
                                 : mover::none;
        }
    }
    return movers;
}

void with_background(screen_model &model, const game_graphics &graphics)
{
    model.movers = movers_of(model, &graphics);
}

screen_model make_screen_model(QByteArrayView file, game_kind kind,
                               const std::array<bool, row_count> &score_missing,
                               const std::array<bool, row_count> &score_empty)
{
    // The game reads the file into a record of fixed length.
    QByteArray image(qsizetype(layout::file_length(kind)), '\0');
    std::copy_n(file.begin(), std::min(file.size(), image.size()), image.begin());
    const auto byte = [&image](std::size_t at) { return std::uint8_t(image[qsizetype(at)]); };
    const auto word = [&image](std::size_t at) {
        return qFromLittleEndian<std::uint16_t>(image.constData() + at);
    };

    screen_model model;
    model.kind = kind;
    model.score_missing = score_missing;
    model.score_empty = score_empty;
    model.cells.fill(-1);
    const auto write = [&model](int column, int line, std::uint8_t b, int row, text_field field,
                                int index) {
        model.writes.push_back({column, line, b, row, field, index});
        if (column >= 0 && column < screen_columns && line >= 0 && line < screen_lines)
            model.cells[std::size_t(line * screen_columns + column)] = int(model.writes.size()) - 1;
    };

    for (int row = 0; row < row_count; ++row) {
        const std::size_t score_at = layout::score_offset(row);
        model.scores[row] = qFromLittleEndian<std::int32_t>(image.constData() + score_at);
        model.cities[row] = std::int16_t(word(layout::cities_offset(row)));
        for (int p = 0; p < part_count; ++p)
            model.part_slots[row][p] = word(layout::part_offset(part(p), row));

        row_text &text = model.rows[std::size_t(row)];
        const std::size_t name_at = layout::name_offset(row);
        std::size_t end = name_at;
        while (end < std::size_t(image.size()) && byte(end) != 0)
            ++end;
        text.name = image.sliced(qsizetype(name_at), qsizetype(end - name_at));
        text.name_ends_in_field = end < name_at + layout::name_size;
        text.name_runs_past_file = end == std::size_t(image.size());
        if (!text.name_ends_in_field)
            text.cut_name = text.name.first(qsizetype(layout::name_size));
        if (kind == game_kind::k2)
            text.cities = QByteArray::number(model.cities[row]);
        if (!score_missing[row])
            text.score = QByteArray::number(model.scores[row]);

        const int line = first_line + line_step * row;
        for (qsizetype i = 0; i < text.cities.size(); ++i) {
            write(cities_column + int(i), line, std::uint8_t(text.cities[i]), row,
                  text_field::cities, int(i));
        }
        const int score_first = score_last_column(kind) - int(text.score.size()) + 1;
        for (qsizetype i = 0; i < text.score.size(); ++i) {
            write(score_first + int(i), line, std::uint8_t(text.score[i]), row, text_field::score,
                  int(i));
        }
        int column = name_column(kind);
        int name_line = line;
        for (qsizetype i = 0; i < text.name.size(); ++i) {
            const auto b = std::uint8_t(text.name[i]);
            if (b == line_feed) {
                ++name_line;
                column = unknown_column;
            } else if (b == carriage_return) {
                column = unknown_column;
            } else {
                write(column++, name_line, b, row, text_field::name, int(i));
            }
        }
    }
    model.movers = movers_of(model, nullptr);
    return model;
}

QStringList screen_notes(const screen_model &model)
{
    QStringList notes;
    bool empty_scores_told = false;
    for (int row = 0; row < row_count; ++row) {
        const row_text &text = model.rows[std::size_t(row)];
        const QString label = row_label(row);

        if (!text.name_ends_in_field) {
            if (row + 1 < row_count) {
                notes << QCoreApplication::translate("screen_model",
                                                     "%1's name has no end in the file: the game "
                                                     "runs it into row %2's name.")
                             .arg(label, QString::number(row + 2));
            } else if (text.name_runs_past_file) {
                notes << QCoreApplication::translate("screen_model",
                                                     "%1's name has no end in the file: the game "
                                                     "runs it on past the file's end.")
                             .arg(label);
            } else {
                notes << QCoreApplication::translate("screen_model",
                                                     "%1's name has no end in its field: the game "
                                                     "shows all 13 of its bytes.")
                             .arg(label);
            }
        }
        if (!text.cut_name.isEmpty()) {
            notes << QCoreApplication::translate("screen_model",
                                                 "%1: saving keeps 12 of the 13 letters of %2.")
                         .arg(label, name_as_typed(text.cut_name));
        }
        if (model.kind == game_kind::k1) {
            for (int p = 0; p < part_count; ++p) {
                const std::uint16_t slot = model.part_slots[row][p];
                // The editor reads a part only where the slot's first byte is 1.
                if (slot != 0 && (slot & 0xFF) != 1) {
                    notes << QCoreApplication::translate(
                                 "screen_model", "%1: the game shows %2, but this editor reads "
                                                 "the slot as empty; saving will remove it "
                                                 "from the game's screen.")
                                 .arg(label,
                                      QCoreApplication::translate("screen_model", part_names[p]));
                }
            }
        }
        if (model.kind == game_kind::k2 && (model.cities[row] < 0 || model.cities[row] > 8)) {
            notes << QCoreApplication::translate("screen_model",
                                                 "%1: the game shows %2 cities saved, but this "
                                                 "editor keeps only 0 to 8; saving will change it.")
                         .arg(label, QString::number(model.cities[row]));
        }
        if (model.score_missing[row] && model.score_empty[row]) {
            if (!empty_scores_told)
                notes << empty_scores_note(model);
            empty_scores_told = true;
        } else if (model.score_missing[row]) {
            notes << QCoreApplication::translate("screen_model",
                                                 "%1: the score is not a number: this picture "
                                                 "leaves it out.")
                         .arg(label);
        } else if (const coverage cover = covered_part(model, row, text_field::score);
                   !cover.covered.empty()) {
            notes << score_note(row, text.score, cover);
        }
        if (!covered_part(model, row, text_field::cities).covered.empty()) {
            notes << QCoreApplication::translate("screen_model",
                                                 "%1: the game shows the cities saved, %2, only "
                                                 "in part: other text covers them.")
                         .arg(label, QString::fromLatin1(text.cities));
        }
        std::set<std::uint8_t> seen;
        for (const char c : text.name) {
            const auto b = std::uint8_t(c);
            if (b >= 0x20 && b <= 0x7E)
                continue;
            if (seen.insert(b).second)
                notes << name_byte_note(row, b);
        }
        const bool past_edge =
            std::any_of(model.writes.begin(), model.writes.end(), [row](const text_write &w) {
                return w.row == row && w.field == text_field::name && w.column >= screen_columns;
            });
        if (past_edge) {
            notes << QCoreApplication::translate("screen_model",
                                                 "%1: the name runs past the screen's right edge: "
                                                 "the game draws the rest elsewhere or not at all, "
                                                 "and this picture leaves it out.")
                         .arg(label);
        }
        notes << hidden_letter_notes(model, row);
        if (out_of_score_order(model, row)) {
            notes << QCoreApplication::translate(
                         "screen_model",
                         "Rows %1 and %2 are not in score order: the game shows them "
                         "as they are, but puts a new high score above the first "
                         "lower score it finds.")
                         .arg(row + 1)
                         .arg(row + 2);
        }
    }
    return notes;
}

bool out_of_score_order(const screen_model &model, int row)
{
    return row >= 0 && row + 1 < row_count && !model.score_missing[row] &&
           !model.score_missing[row + 1] && model.scores[row] < model.scores[row + 1];
}

bool rows_out_of_order(const screen_model &model)
{
    for (int row = 0; row + 1 < row_count; ++row) {
        if (out_of_score_order(model, row))
            return true;
    }
    return false;
}

std::array<int, row_count>
score_order(const std::array<std::optional<std::int32_t>, row_count> &scores)
{
    std::array<int, row_count> order{};
    for (int i = 0; i < row_count; ++i)
        order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&scores](int a, int b) {
        const auto &x = scores[a];
        const auto &y = scores[b];
        if (!x || !y)
            return x.has_value() && !y.has_value();
        return *x > *y;
    });
    return order;
}

} // namespace quillrank
