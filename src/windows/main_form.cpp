/*
 * Lays out the start window from a table of design units and answers its four buttons. The
 * constructor builds the frames before the controls they hold, sets the Tab order, connects the
 * buttons and then selects the first episode. New and Load hand over to another window through the
 * context's flow, and New first marks the shared table as new. The chosen episode is kept only in
 * the button group, whose ids are the choice indexes.
 */
#include "main_form.h"

#include "about_form.h"
#include "app_context.h"
#include "controls.h"
#include "episode_choices.h"
#include "episode_options.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QGroupBox>
#include <QPushButton>

#include <vector>

namespace quillrank {

namespace {

// Places inside a frame count from that frame's corner: load_button at 240 in frame2, itself at
// 2280, stands at 2520 in the window. The last of the seven options ends at 240 + 240 * 6 + 255 =
// 1935, within frame1's height of 2055.
constexpr control_design controls[] = {
    {"frame1", control_kind::frame,
     QT_TRANSLATE_NOOP("window_design", "Make a new high score file"), 120, 120, 5895, 2055},
    {"keen_option", control_kind::option_button, nullptr, 120, 240, 2055, 255, choice_count, 240},
    {"new_button", control_kind::command_button, QT_TRANSLATE_NOOP("window_design", "New"), 4560,
     1560, 1215, 375},
    {"frame2", control_kind::frame,
     QT_TRANSLATE_NOOP("window_design", "Load an existing high score file"), 120, 2280, 5895, 735},
    {"load_button", control_kind::command_button, QT_TRANSLATE_NOOP("window_design", "Load"), 4560,
     240, 1215, 375},
    {"about_button", control_kind::command_button, QT_TRANSLATE_NOOP("window_design", "About"),
     3360, 3120, 1215, 375},
    {"exit_button", control_kind::command_button, QT_TRANSLATE_NOOP("window_design", "Exit"), 4680,
     3120, 1215, 375},
};

constexpr framed_control framed[] = {
    {"keen_option", "frame1"},
    {"new_button", "frame1"},
    {"load_button", "frame2"},
};
// Runs at compile time, so a layout the check rejects does not build.
static_assert(frames_hold_their_controls(controls, framed));

} // namespace

// The size leaves a margin of 120 past the frames (120 + 5895 = 6015) and below the bottom buttons
// (3120 + 375 = 3495).
const window_design main_form_design{"main_form", 6135, 3615, controls, framed};

main_form::main_form(app_context &ctx) : ctx_(ctx)
{
    const window_design &d = main_form_design;
    set_up_window(this, ctx, d);

    QGroupBox *frame1 = make_frame(ctx, this, design_of(controls, "frame1"));
    keen_option_ = make_episode_options(ctx, frame1, design_of(controls, "keen_option"));
    new_button_ = make_button(ctx, frame1, design_of(controls, "new_button"));
    QGroupBox *frame2 = make_frame(ctx, this, design_of(controls, "frame2"));
    load_button_ = make_button(ctx, frame2, design_of(controls, "load_button"));
    about_button_ = make_button(ctx, this, design_of(controls, "about_button"));
    exit_button_ = make_button(ctx, this, design_of(controls, "exit_button"));

    // All options are in the chain though only the selected one is a Tab stop, so the order holds
    // whichever is selected.
    std::vector<QWidget *> chain{new_button_};
    for (QAbstractButton *option : keen_option_->buttons())
        chain.push_back(option);
    chain.insert(chain.end(), {load_button_, about_button_, exit_button_});
    set_tab_order(chain);

    connect(new_button_, &QPushButton::clicked, this, &main_form::on_new_button_click);
    connect(load_button_, &QPushButton::clicked, this, &main_form::on_load_button_click);
    connect(about_button_, &QPushButton::clicked, this, &main_form::on_about_button_click);
    connect(exit_button_, &QPushButton::clicked, this, &main_form::on_exit_button_click);

    on_load();
    new_button_->setFocus();
}

// Needs the group to be built. Once one option of the exclusive group is checked, checkedId()
// gives a valid choice instead of -1.
void main_form::on_load()
{
    keen_option_->button(0)->setChecked(true);
}

// Clears the file kept from an earlier load before an editor opens. Choice 1 leads to the editor
// of k2; choice 4 has no kind and brings the notice.
void main_form::on_new_button_click()
{
    ctx_.table.new_table = true;
    ctx_.table_file = {};
    const int choice = keen_option_->checkedId();
    if (const auto kind = kind_of_choice(choice))
        ctx_.flow.move_to(this, ctx_, editor_of(*kind));
    else
        ctx_.messages.present(this, message_kind::notice, unsupported_message(choice));
}

void main_form::on_load_button_click()
{
    ctx_.flow.move_to(this, ctx_, window_id::load);
}

void main_form::on_about_button_click()
{
    // exec() returns only when the box is closed, so it can live on the stack.
    about_form about(ctx_, this);
    about.exec();
}

void main_form::on_exit_button_click()
{
    // Closing also deletes the window, as set_up_window asked; Qt defers that until control is
    // back in the event loop.
    close();
}

} // namespace quillrank
