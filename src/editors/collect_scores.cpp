#include "collect_scores.h"

#include "score_text.h"

#include <algorithm>

namespace quillrank {

std::optional<int> collect_scores(score_table &table, game_kind kind, const editor_cells &cells,
                                  notifier &notes)
{
    for (int row = 0; row < row_count; ++row) {
        table.names[row] = cells.names[row];
        const auto score = score_from_text(cells.scores[row]);
        if (!score) {
            notes.show_warning(translated("collect_scores", bad_score_text));
            return row;
        }
        table.scores[row] = *score;
        if (kind == game_kind::k2)
            table.cities_saved[row] = std::uint8_t(std::clamp(cells.cities[row], 0, max_cities));
    }
    return std::nullopt;
}

} // namespace quillrank
