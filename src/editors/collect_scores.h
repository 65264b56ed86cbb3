#pragma once

#include "notifier.h"
#include "score_table.h"
#include "translated.h"

#include <QString>

#include <array>
#include <optional>

namespace quillrank {

// The most cities a row can save in episode 2: the right end of its scroll bar.
inline constexpr int max_cities = 8;

inline const QString bad_score_text = QString::fromUtf8(
    QT_TRANSLATE_NOOP("collect_scores", "Something's wrong, probably with the scores."));

// What an editor's cells hold when Save is pressed, row by row. cities is read
// for episode 2 only.
struct editor_cells {
    std::array<QString, row_count> names;
    std::array<QString, row_count> scores;
    std::array<int, row_count> cities{};
};

// The cells read as a table: each name as typed, each score converted (0 where the
// cell is no number, which score_missing marks), each row's cities clamped to 0 to
// most_cities. A save keeps only what the editor shows (max_cities); a picture of
// the cells shows what they hold, as far as the file's byte holds it.
struct cells_table {
    score_table table;
    std::array<bool, row_count> score_missing{};
};
cells_table table_of_cells(const editor_cells &cells, int most_cities);

// Copies the cells into the table row by row: the name, the score and, for
// episode 2, the cities. The first score that does not convert stops it with a
// warning, its row's name already stored; the later rows keep what they held,
// and that row is returned so that nothing is saved from a half-collected table.
// The item flags are never written.
std::optional<int> collect_scores(score_table &table, game_kind kind, const editor_cells &cells,
                                  notifier &notes);

} // namespace quillrank
