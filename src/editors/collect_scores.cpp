#include "collect_scores.h"

#include "score_text.h"

#include <algorithm>

namespace quillrank {

cells_table table_of_cells(const editor_cells &cells, int most_cities)
{
    cells_table read;
    for (int row = 0; row < row_count; ++row) {
        read.table.names[row] = cells.names[row];
        const std::optional<std::int32_t> score = score_from_text(cells.scores[row]);
        read.score_missing[row] = !score;
        read.table.scores[row] = score.value_or(0);
        read.table.cities_saved[row] = std::uint8_t(std::clamp(cells.cities[row], 0, most_cities));
    }
    return read;
}

std::optional<int> collect_scores(score_table &table, game_kind kind, const editor_cells &cells,
                                  notifier &notes)
{
    const cells_table read = table_of_cells(cells, max_cities);
    for (int row = 0; row < row_count; ++row) {
        table.names[row] = read.table.names[row];
        if (read.score_missing[row]) {
            notes.show_warning(translated("collect_scores", bad_score_text));
            return row;
        }
        table.scores[row] = read.table.scores[row];
        if (kind == game_kind::k2)
            table.cities_saved[row] = read.table.cities_saved[row];
    }
    return std::nullopt;
}

} // namespace quillrank
