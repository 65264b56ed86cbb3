#pragma once

// The parts a table's item flags hold, as the episode 1 editor would show them: what
// a save of a loaded table writes, for the tests and the fuzz targets.

#include "score_table.h"

namespace quillrank::testing {

inline part_states parts_from_flags(const score_table &table)
{
    part_states parts{};
    for (int row = 0; row < row_count; ++row) {
        parts[row] = {table.item1_flags[row], table.item2_flags[row], table.item3_flags[row],
                      table.item4_flags[row]};
    }
    return parts;
}

} // namespace quillrank::testing
