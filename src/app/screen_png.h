#pragma once

// screen_png: `quillrank --screen-png OUT FILE`, the HIGH SCORES screen of a score
// file drawn into a PNG picture with no display at all: QtGui's own PNG writer
// needs no application object.

#include <QString>

#include <optional>

namespace quillrank {

// What a run printed and how it ends.
struct screen_png_run {
    int status = 0; // 0, or 1 when a file is missing, unreadable or not written
    QString out;    // the notes, one a line
    QString err;    // one line naming what failed
};

// Draws the screen of the score file at `file` (its episode told by its name, which
// the command line has checked) from the game's files in `game_folder`, or else in
// the file's folder, into the PNG at `out`. The PNG is the same, byte for byte, for
// the same files. On failure nothing is written and any file at `out` stays as it was;
// `out` may not be what the picture is drawn from (refused_picture_place).
screen_png_run write_screen_png(const QString &file, const QString &out,
                                const std::optional<QString> &game_folder);

} // namespace quillrank
