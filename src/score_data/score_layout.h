#pragma once

#include "score_table.h"

#include <cstddef>

// Where each field of a score file lives, in file order. Reader and writer both go
// through these offsets, so the layout is written down once.
namespace quillrank::layout {

inline constexpr std::size_t score_size = 4;  // signed 32-bit, little-endian
inline constexpr std::size_t slot_size = 2;   // first byte used, second byte zero
inline constexpr std::size_t name_size = 13;  // up to 12 bytes, then at least one zero
inline constexpr std::size_t name_chars = 12; // the 13th byte is never read

inline constexpr std::size_t scores_at = 0;
inline constexpr std::size_t joystick_at = scores_at + row_count * score_size;
inline constexpr std::size_t car_battery_at = joystick_at + row_count * slot_size;
// The file keeps the everclear before the vacuum cleaner, unlike the editor's columns.
inline constexpr std::size_t everclear_at = car_battery_at + row_count * slot_size;
inline constexpr std::size_t vacuum_cleaner_at = everclear_at + row_count * slot_size;
inline constexpr std::size_t cities_at = vacuum_cleaner_at + row_count * slot_size;
inline constexpr std::size_t padding_at = cities_at + row_count * slot_size;
inline constexpr std::size_t padding_size = 14;
inline constexpr std::size_t names_at = padding_at + padding_size;
inline constexpr std::size_t names_end = names_at + row_count * name_size;

// Lengths written: episodes 1 and 2 end with one more zero byte than episode 3.
inline constexpr std::size_t k12_length = names_end + 1;
inline constexpr std::size_t k3_length = names_end;
// No reader looks past the 12th byte of the last name field.
inline constexpr std::size_t read_length = names_end - 1;

static_assert(joystick_at == 28 && car_battery_at == 42);
static_assert(everclear_at == 56 && vacuum_cleaner_at == 70);
static_assert(cities_at == 84 && padding_at == 98 && names_at == 112);
static_assert(names_at + 6 * name_size + name_chars == 202, "last name byte at 202");
static_assert(k12_length == 204 && k3_length == 203 && read_length == 202);

constexpr std::size_t score_offset(int row)
{
    return scores_at + row * score_size;
}
constexpr std::size_t cities_offset(int row)
{
    return cities_at + row * slot_size;
}
constexpr std::size_t name_offset(int row)
{
    return names_at + row * name_size;
}

constexpr std::size_t part_offset(part p, int row)
{
    constexpr std::size_t group_at[part_count] = {joystick_at, car_battery_at, vacuum_cleaner_at,
                                                  everclear_at};
    return group_at[p] + row * slot_size;
}

static_assert(part_offset(everclear, 2) == 60 && part_offset(vacuum_cleaner, 2) == 74);
static_assert(name_offset(2) == 138 && cities_offset(2) == 88 && score_offset(2) == 8);

constexpr std::size_t file_length(game_kind kind)
{
    return kind == game_kind::k3 ? k3_length : k12_length;
}

} // namespace quillrank::layout
