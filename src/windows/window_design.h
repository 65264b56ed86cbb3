#pragma once

#include <QString>

#include <cstddef>
#include <span>
#include <string_view>

class QLabel;
class QWidget;

namespace quillrank {

struct app_context;

// The twip, the unit of every window's design: 1,440 to the inch, so 1/15 of a pixel
// at 96 dots per inch. The windows are never drawn smaller than that.
inline constexpr double design_px_per_twip = 1.0 / 15;

enum class control_kind {
    frame,
    option_button,
    command_button,
    check_box,
    text_box,
    label,
    scroll_bar
};

// One control of a window's design, or one array of like controls: its place and
// size in twips relative to its container (the window or a frame). Control i of an
// array of `count` stands `step` twips below control 0. A caption of nullptr on
// option buttons means the episode captions, one per index.
struct control_design {
    const char *name;
    control_kind kind;
    const char *caption;
    int left;
    int top;
    int width;
    int height;
    int count = 1;
    int step = 0;
};

// A control, or an array of them, that stands in a frame of its window, by their
// design names.
struct framed_control {
    const char *control;
    const char *frame;
};

// A window's client size in twips and the controls placed on it; those not named
// in `framed` stand on the window itself.
struct window_design {
    const char *name;
    int width;
    int height;
    std::span<const control_design> controls;
    std::span<const framed_control> framed = {};
};

// A design caption in the language of the run. The tables hold the English texts,
// marked for translation in the context "window_design"; nullptr gives no text.
QString translated_caption(const char *caption);

// Places a control from its design, scaled.
void place(QWidget *control, const app_context &ctx, const control_design &design, int index = 0);

// Gives a control its design name, its array index (when it has one) and the
// caption or description a screen reader speaks.
void name_control(QWidget *control, const control_design &design, int index,
                  const QString &accessible_name);

// Called only when a design is searched for a name it does not hold: being no
// constant expression, it stops the build at the misspelt name.
void no_control_of_this_name_in_the_design();

// Where the control of the given name stands in a design's table, found while
// compiling: a name the table does not hold does not build.
consteval std::size_t index_of(std::span<const control_design> controls, std::string_view name)
{
    for (std::size_t i = 0; i < controls.size(); ++i) {
        if (std::string_view(controls[i].name) == name)
            return i;
    }
    no_control_of_this_name_in_the_design();
    return controls.size();
}

// The table's entry of the given name, found while compiling.
consteval const control_design &design_of(std::span<const control_design> controls,
                                          std::string_view name)
{
    return controls[index_of(controls, name)];
}

// Whether every entry of `framed` names a control of the table and one of its
// frames; a name the table does not hold does not build.
consteval bool frames_hold_their_controls(std::span<const control_design> controls,
                                          std::span<const framed_control> framed)
{
    for (const framed_control &entry : framed) {
        if (index_of(controls, entry.control) == index_of(controls, entry.frame) ||
            controls[index_of(controls, entry.frame)].kind != control_kind::frame)
            return false;
    }
    return true;
}

} // namespace quillrank
