#pragma once

// Where an editor's preview window opens, and at what zoom: a rule of rectangles on
// the screen alone, with no window.

#include <QPoint>
#include <QRect>
#include <QSize>

#include <span>

namespace quillrank {

// The least zoom, in device pixels per game pixel: every game pixel a square of like
// pixels, two at the least.
inline constexpr int least_zoom = 2;

struct preview_place {
    QPoint frame_top_left; // where the preview's frame stands on the screen
    int zoom;

    bool operator==(const preview_place &) const = default;
};

// The place of the preview, given the screen's free area, the editor's frame and the
// rectangle round its controls (both on the screen, in the same units), and the size
// of the preview's frame at each zoom from least_zoom on (at least one): frames[0]
// at least_zoom, frames[1] one more, and so on.
//
// Beside the editor, a gap away from its frame, where the screen has room: on its
// right, level with its top; else on its left, level with its top; else below it,
// level with its left edge; at the largest zoom that fits there. Level means as near
// as the screen allows. Where none of them has room even at least_zoom, the preview
// stays at least_zoom and goes where it covers none of the editor's controls, or if
// that cannot be, as little of them as can be; of such places, the one nearest to the
// place on the editor's right.
preview_place place_preview(QRect screen, QRect editor, QRect controls,
                            std::span<const QSize> frames);

} // namespace quillrank
