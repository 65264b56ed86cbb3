#pragma once

#include "score_table.h"

#include <QCoreApplication>
#include <QString>

#include <optional>

namespace quillrank {

// The seven episode choices of the main and load windows, by index. Game names,
// the same in every language.
inline constexpr int choice_count = 7;
inline constexpr const char *episode_captions[choice_count] = {
    "Commander Keen 1", "Commander Keen 2", "Commander Keen 3", "Keen Dreams",
    "Commander Keen 4", "Commander Keen 5", "Commander Keen 6",
};

// The kind of a choice; the last four episodes have none yet.
inline std::optional<game_kind> kind_of_choice(int choice)
{
    constexpr game_kind kinds[] = {game_kind::k1, game_kind::k2, game_kind::k3};
    if (choice >= 0 && choice < 3)
        return kinds[choice];
    return std::nullopt;
}

// What New and Load answer for an episode that has no editor yet.
inline QString unsupported_message(int choice)
{
    return QCoreApplication::translate("episode_choices", "%1 support will be in version 2.0!")
        .arg(QString::fromLatin1(episode_captions[choice]));
}

} // namespace quillrank
