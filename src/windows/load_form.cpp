#include "load_form.h"

#include "app_context.h"
#include "controls.h"
#include "episode_choices.h"
#include "episode_options.h"
#include "path_completion.h"
#include "path_drop.h"
#include "stuff_module.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <vector>

namespace quillrank {

namespace {

constexpr control_design controls[] = {
    {"frame1", control_kind::frame,
     QT_TRANSLATE_NOOP("window_design", "Load existing high score file"), 120, 120, 5895, 3135},
    {"keen_option", control_kind::option_button, nullptr, 120, 240, 2055, 255, choice_count, 240},
    {"label1", control_kind::label,
     QT_TRANSLATE_NOOP("window_design", "The file path of high score file to load:"), 120, 2040,
     2655, 195},
    {"file_path", control_kind::text_box, nullptr, 120, 2280, 5655, 285},
    {"load_button", control_kind::command_button, QT_TRANSLATE_NOOP("window_design", "Load"), 4560,
     2640, 1215, 375},
    {"main_button", control_kind::command_button, QT_TRANSLATE_NOOP("window_design", "Main"), 120,
     3360, 1095, 375},
};

constexpr framed_control framed[] = {
    {"keen_option", "frame1"},
    {"label1", "frame1"},
    {"file_path", "frame1"},
    {"load_button", "frame1"},
};
static_assert(frames_hold_their_controls(controls, framed));

} // namespace

const window_design load_form_design{"load_form", 6135, 3855, controls, framed};

load_form::load_form(app_context &ctx) : ctx_(ctx)
{
    const window_design &d = load_form_design;
    set_up_window(this, ctx, d);

    QGroupBox *frame1 = make_frame(ctx, this, design_of(controls, "frame1"));
    keen_option_ = make_episode_options(ctx, frame1, design_of(controls, "keen_option"));
    make_label(ctx, frame1, design_of(controls, "label1"));
    file_path_ =
        make_text_box(ctx, frame1, design_of(controls, "file_path"), 0, tr("High score file path"));
    complete_paths(file_path_);
    load_button_ = make_button(ctx, frame1, design_of(controls, "load_button"));
    main_button_ = make_button(ctx, this, design_of(controls, "main_button"));

    std::vector<QWidget *> chain;
    for (QAbstractButton *option : keen_option_->buttons())
        chain.push_back(option);
    chain.insert(chain.end(), {file_path_, load_button_, main_button_});
    set_tab_order(chain);

    fill_path_on_drop(this, file_path_, ctx.messages,
                      [this](const QString &path) { on_file_drop(path); });

    connect(load_button_, &QPushButton::clicked, this, &load_form::on_load_button_click);
    connect(main_button_, &QPushButton::clicked, this, &load_form::on_main_button_click);

    on_load();
    keen_option_->checkedButton()->setFocus();
}

void load_form::take_file(const QString &path)
{
    const std::optional<game_kind> kind = kind_of_file_name(path);
    keen_option_->button(kind ? choice_of_kind(*kind) : 0)->setChecked(true);
    file_path_->setText(path);
    load_button_->setFocus();
    // A file of an episode's name is loaded at once, as by Load, queued so that "Data
    // loaded!" stands over the load window once it is up. Load itself looks whether
    // the file is there, in the event loop, where a folder that does not answer
    // leaves the window drawing and its close box working.
    if (kind)
        QTimer::singleShot(0, this, &load_form::on_load_button_click);
}

void load_form::on_load()
{
    keen_option_->button(0)->setChecked(true);
}

void load_form::on_file_drop(const QString &path)
{
    // As when the file is opened from the file manager: an episode's file name chooses
    // the episode; any other name leaves the choice as it was.
    if (const std::optional<game_kind> kind = kind_of_file_name(path))
        keen_option_->button(choice_of_kind(*kind))->setChecked(true);
}

void load_form::on_load_button_click()
{
    const QString path = file_path_->text();
    window_notifier notes(ctx_.messages, this);
    // Cut at the zero, the path would name another file, which would be loaded.
    if (!path_is_nameable(path)) {
        notes.show_warning(translated(stuff_texts, unnameable_path_text));
        return;
    }
    // Given up (the program is ending), or no file there: nothing more.
    const auto exists = wait_for_result(notes, path, [path] { return file_exists(path); });
    if (!exists || !*exists)
        return;
    ctx_.table.new_table = false;

    const int choice = keen_option_->checkedId();
    const auto kind = kind_of_choice(choice);
    if (!kind) {
        ctx_.messages.present(this, message_kind::notice, unsupported_message(choice));
        return;
    }
    // A file that cannot be read keeps this window open with its choice and path.
    if (!load_scores(ctx_.table, path, *kind, notes, ctx_.table_file))
        return;
    ctx_.flow.move_to(this, ctx_, editor_of(*kind));
}

void load_form::on_main_button_click()
{
    ctx_.flow.move_to(this, ctx_, window_id::main);
}

} // namespace quillrank
