#pragma once

// game_kind: the three episodes this program edits, and each way the program names
// one: the main and load windows' episode choice, the ending of the episode's file
// names, the episode's number.

#include <QString>
#include <QStringView>

#include <optional>

namespace quillrank {

// The three episodes this program edits; 3 to 6 of the episode choices have no kind.
enum class game_kind { k1, k2, k3 };
inline constexpr int game_kind_count = 3;

// The episode's number: 1, 2 or 3.
constexpr int episode_number(game_kind kind)
{
    return int(kind) + 1;
}

// The kind of an episode choice of the main and load windows (0 to 6, in the order
// of the games); the last four episodes have none yet.
constexpr std::optional<game_kind> kind_of_choice(int choice)
{
    if (choice >= 0 && choice < game_kind_count)
        return game_kind(choice);
    return std::nullopt;
}

// The episode choice of a kind.
constexpr int choice_of_kind(game_kind kind)
{
    return int(kind);
}

// The ending of the episode's file names, the score file's and the game's own:
// ".CK1", ".CK2" or ".CK3".
inline QString file_suffix(game_kind kind)
{
    return QStringLiteral(".CK") + QString::number(episode_number(kind));
}

// The kind a file's name ends in the suffix of, in any letter case; none for any
// other name.
inline std::optional<game_kind> kind_of_file_name(QStringView path)
{
    for (int k = 0; k < game_kind_count; ++k) {
        if (path.endsWith(file_suffix(game_kind(k)), Qt::CaseInsensitive))
            return game_kind(k);
    }
    return std::nullopt;
}

} // namespace quillrank
