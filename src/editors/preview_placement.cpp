#include "preview_placement.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <optional>

namespace quillrank {

namespace {

// Between the editor's frame and the preview's.
constexpr int gap = 8;

// Spans are [start, end): the end is one past the last pixel.
struct span_1d {
    int start;
    int end;
};

int covered(int start, int length, span_1d by)
{
    return std::max(0, std::min(start + length, by.end) - std::max(start, by.start));
}

// The start nearest to the wanted one that keeps a length inside the room; at its
// start where the length does not fit.
int kept_inside(int wanted, int length, span_1d room)
{
    return std::clamp(wanted, room.start, std::max(room.start, room.end - length));
}

// Along one axis: the start inside the room where a length covers the least of the
// controls, nearest to the wanted start. The cover is piecewise linear in the start,
// so its least is at an end of the room, where the length meets an edge of the
// controls, or at the wanted start itself.
int least_covering(int wanted, int length, span_1d room, span_1d controls)
{
    const std::array<int, 7> starts{wanted,
                                    room.start,
                                    room.end - length,
                                    controls.start - length,
                                    controls.start,
                                    controls.end - length,
                                    controls.end};
    int best = kept_inside(wanted, length, room);
    for (const int start : starts) {
        const int candidate = kept_inside(start, length, room);
        const int cover = covered(candidate, length, controls);
        const int best_cover = covered(best, length, controls);
        if (cover < best_cover ||
            (cover == best_cover && std::abs(candidate - wanted) < std::abs(best - wanted)))
            best = candidate;
    }
    return best;
}

span_1d across(QRect r)
{
    return {r.x(), r.x() + r.width()};
}

span_1d down(QRect r)
{
    return {r.y(), r.y() + r.height()};
}

enum class side { right, left, below };

// The frame on that side of the editor, or nothing where the screen has no room.
std::optional<QRect> beside(side where, QRect screen, QRect editor, QSize frame)
{
    QPoint at;
    switch (where) {
    case side::right:
        at = {editor.x() + editor.width() + gap,
              kept_inside(editor.y(), frame.height(), down(screen))};
        break;
    case side::left:
        at = {editor.x() - gap - frame.width(),
              kept_inside(editor.y(), frame.height(), down(screen))};
        break;
    case side::below:
        at = {kept_inside(editor.x(), frame.width(), across(screen)),
              editor.y() + editor.height() + gap};
        break;
    }
    const QRect placed(at, frame);
    if (!screen.contains(placed))
        return std::nullopt;
    return placed;
}

} // namespace

preview_place place_preview(QRect screen, QRect editor, QRect controls,
                            std::span<const QSize> frames)
{
    for (const side where : {side::right, side::left, side::below}) {
        if (!beside(where, screen, editor, frames.front()))
            continue;
        // A larger frame that fits fits at every smaller zoom too.
        for (std::size_t i = frames.size(); i-- > 0;) {
            if (const auto placed = beside(where, screen, editor, frames[i]))
                return {placed->topLeft(), least_zoom + int(i)};
        }
    }

    const QSize frame = frames.front();
    const QPoint wanted(editor.x() + editor.width() + gap, editor.y());
    int x = least_covering(wanted.x(), frame.width(), across(screen), across(controls));
    int y = least_covering(wanted.y(), frame.height(), down(screen), down(controls));
    // Clear of the controls along one axis, the frame covers none of them whatever the
    // other: that one then keeps as near to the editor's right as it can.
    if (covered(x, frame.width(), across(controls)) == 0)
        y = kept_inside(wanted.y(), frame.height(), down(screen));
    else if (covered(y, frame.height(), down(controls)) == 0)
        x = kept_inside(wanted.x(), frame.width(), across(screen));
    return {{x, y}, least_zoom};
}

} // namespace quillrank
