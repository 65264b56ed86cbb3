#pragma once

#include "score_table.h"

#include <QCoreApplication>
#include <QString>

namespace quillrank {

// The seven episode choices of the main and load windows, by index (kind_of_choice
// tells the kind of one). Game names, the same in every language.
inline constexpr int choice_count = 7;
inline constexpr const char *episode_captions[choice_count] = {
    "Commander Keen 1", "Commander Keen 2", "Commander Keen 3", "Keen Dreams",
    "Commander Keen 4", "Commander Keen 5", "Commander Keen 6",
};

// What New and Load answer for an episode that has no editor yet.
inline QString unsupported_message(int choice)
{
    return QCoreApplication::translate("episode_choices", "%1 support will be in version 2.0!")
        .arg(QString::fromLatin1(episode_captions[choice]));
}

} // namespace quillrank
