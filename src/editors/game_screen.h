#pragma once

// game_screen: the game's HIGH SCORES screen as a picture, drawn from the game's own
// graphics (game_files.h) and a score file's screen model (screen_model.h).

#include "collect_scores.h"
#include "game_files.h"
#include "screen_model.h"

#include <QImage>
#include <QList>
#include <QRgb>
#include <QString>

#include <optional>

namespace quillrank {

// The 16 colours as the game sets them, index 0–15.
const QList<QRgb> &ega_palette();

// The screen as the game draws it, 320 × 200, Format_Indexed8 in ega_palette():
// the background tiles, in episode 1 the part tiles of the rows whose slot is
// non-zero, the pictures, the model's text, then once more the animated tiles, over
// the text they cover. The pictures are the graphics' episode's, the text is the
// model's: both should be of the same episode.
QImage draw_high_scores(const game_graphics &graphics, const screen_model &model);

// The model of what a save of an editor's cells would write (parts are read for
// episode 1 only): the bytes encode_scores makes from them, the score cells that are
// not a number marked as missing (their score left out of the picture).
screen_model screen_of_cells(const editor_cells &cells, const part_states &parts, game_kind kind);

// Writes the picture as a PNG file, whole or not at all: a failed write leaves what
// was at the path as it was. The reason, when it fails.
std::optional<QString> write_png(const QImage &picture, const QString &path);

} // namespace quillrank
