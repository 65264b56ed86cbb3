#pragma once

#include "game_kind.h"

#include <QString>

#include <array>
#include <cstdint>

namespace quillrank {

// Every table has exactly seven rows, row 0 on top.
inline constexpr int row_count = 7;

// The one high-score table of a run, held as parallel arrays indexed by row.
// It is made once in main() and handed to every window; nothing replaces it whole.
struct score_table {
    std::array<QString, row_count> names{};
    std::array<std::int32_t, row_count> scores{};
    std::array<bool, row_count> item1_flags{}; // joystick
    std::array<bool, row_count> item2_flags{}; // car battery
    std::array<bool, row_count> item3_flags{}; // vacuum cleaner
    std::array<bool, row_count> item4_flags{}; // everclear
    std::array<std::uint8_t, row_count> cities_saved{};
    // True: the editors open with empty cells; false: they show the table.
    bool new_table = false;

    friend bool operator==(const score_table &, const score_table &) = default;
};

// The four parts of episode 1, in the order of the editor's check-box columns.
enum part : int { joystick, car_battery, vacuum_cleaner, everclear, part_count };

// The episode 1 editor's check boxes at the moment of saving: seven rows of four parts.
using part_states = std::array<std::array<bool, part_count>, row_count>;

} // namespace quillrank
