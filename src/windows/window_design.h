#pragma once

#include <QString>

#include <span>

class QFont;
class QLabel;
class QWidget;

namespace quillrank {

struct app_context;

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

// A window's client size in twips and the controls placed on it.
struct window_design {
    const char *name;
    int width;
    int height;
    std::span<const control_design> controls;
};

// Every window's design, for the one scale factor of the program.
std::span<const window_design *const> all_window_designs();

// The pixels per twip for this font: at least the design's 1/15, and large enough
// that every caption fits its control and every text box its text.
double choose_twips_scale(const QFont &font);

// Places a control from its design, scaled.
void place(QWidget *control, const app_context &ctx, const control_design &design, int index = 0);

// Gives a control its design name, its array index (when it has one) and the
// caption or description a screen reader speaks.
void name_control(QWidget *control, const control_design &design, int index,
                  const QString &accessible_name);

// The design's entry of the given name; every window looks up its own table.
const control_design &design_of(const window_design &window, const char *name);

} // namespace quillrank
