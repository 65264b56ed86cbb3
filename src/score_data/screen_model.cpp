#include "screen_model.h"

#include "code_page.h"
#include "score_layout.h"

#include <QCoreApplication>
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
        const text_write *shown = model.shown_at(w.column, w.line);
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

} // namespace

const text_write *screen_model::shown_at(int column, int line) const
{
    if (column < 0 || column >= screen_columns || line < 0 || line >= screen_lines)
        return nullptr;
    const int index = cells[std::size_t(line * screen_columns + column)];
    return index < 0 ? nullptr : &writes[std::size_t(index)];
}

screen_model make_screen_model(QByteArrayView file, game_kind kind,
                               const std::array<bool, row_count> &score_missing)
{
    // The game reads the file into a record of fixed length.
    QByteArray image(qsizetype(layout::file_length(kind)), '\0');
    std::copy_n(file.begin(), std::min(file.size(), image.size()), image.begin());
    const auto byte = [&image](std::size_t at) { return std::uint8_t(image[qsizetype(at)]); };
    const auto word = [&](std::size_t at) { return std::uint16_t(byte(at) | byte(at + 1) << 8); };

    screen_model model;
    model.kind = kind;
    model.score_missing = score_missing;
    model.cells.fill(-1);
    const auto write = [&model](int column, int line, std::uint8_t b, int row, text_field field,
                                int index) {
        model.writes.push_back({column, line, b, row, field, index});
        if (column >= 0 && column < screen_columns && line >= 0 && line < screen_lines)
            model.cells[std::size_t(line * screen_columns + column)] = int(model.writes.size()) - 1;
    };

    for (int row = 0; row < row_count; ++row) {
        const std::size_t score_at = layout::score_offset(row);
        model.scores[row] =
            std::int32_t(std::uint32_t(word(score_at)) | std::uint32_t(word(score_at + 2)) << 16);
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
    return model;
}

QStringList screen_notes(const screen_model &model)
{
    QStringList notes;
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
        if (model.score_missing[row]) {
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
        if (row + 1 < row_count && !model.score_missing[row] && !model.score_missing[row + 1] &&
            model.scores[row] < model.scores[row + 1]) {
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
