#include "editor_form.h"

#include "app_context.h"
#include "controls.h"
#include "name_filter.h"
#include "path_completion.h"
#include "path_drop.h"
#include "score_text.h"
#include "stuff_module.h"

#include <QLineEdit>
#include <QPushButton>

#include <vector>

namespace quillrank {

editor_form::editor_form(app_context &ctx, const window_design &design, game_kind kind)
    : ctx_(ctx), kind_(kind)
{
    set_up_window(this, ctx, design);

    // Every editor's table begins with the shared controls, so their places there are
    // known while compiling; a name they do not hold does not build.
    const auto shared = [&design](std::size_t at) -> const control_design & {
        return design.controls[at];
    };
    make_label(ctx, this, shared(index_of(shared_editor_controls, "label1")));
    make_label(ctx, this, shared(index_of(shared_editor_controls, "label2")));
    for (int row = 0; row < row_count; ++row) {
        // The 12-character limit is the name filter's: QLineEdit's own would cut a
        // paste before the filter drops what a file cannot store.
        name_box_[row] =
            make_text_box(ctx, this, shared(index_of(shared_editor_controls, "name_box")), row,
                          QStringLiteral("Name, row %1").arg(row + 1));
    }
    for (int row = 0; row < row_count; ++row) {
        score_box_[row] =
            make_text_box(ctx, this, shared(index_of(shared_editor_controls, "score_box")), row,
                          QStringLiteral("Score, row %1").arg(row + 1));
    }
    // The one label whose name differs between the editors.
    make_label(ctx, this, shared(index_of(shared_editor_controls, "path_label")));
    file_path_ = make_text_box(ctx, this, shared(index_of(shared_editor_controls, "file_path")), 0,
                               QStringLiteral("High score file path"));
    complete_paths(file_path_);
    save_button_ = make_button(ctx, this, shared(index_of(shared_editor_controls, "save_button")));
    main_button_ = make_button(ctx, this, shared(index_of(shared_editor_controls, "main_button")));
    // The editors add no text boxes of their own, so every one is built by now.
    fill_path_on_drop(this, file_path_, ctx.messages);

    connect(save_button_, &QPushButton::clicked, this, &editor_form::on_save_button_click);
    connect(main_button_, &QPushButton::clicked, this, &editor_form::on_main_button_click);
}

void editor_form::load_row(int row)
{
    if (ctx_.table.new_table) {
        name_box_[row]->clear();
        score_box_[row]->clear();
        return;
    }
    name_box_[row]->setText(ctx_.table.names[row]);
    score_box_[row]->setText(text_of_score(ctx_.table.scores[row]));
}

void editor_form::set_tab_chain(std::span<QWidget *const> before_cells,
                                std::span<QWidget *const> after_cells)
{
    std::vector<QWidget *> chain(before_cells.begin(), before_cells.end());
    chain.insert(chain.end(), name_box_.begin(), name_box_.end());
    chain.insert(chain.end(), score_box_.begin(), score_box_.end());
    chain.insert(chain.end(), after_cells.begin(), after_cells.end());
    chain.insert(chain.end(), {file_path_, save_button_, main_button_});
    set_tab_order(chain);
}

void editor_form::filter_names()
{
    for (QLineEdit *box : name_box_)
        filter_name_box(box);
}

editor_cells editor_form::read_cells() const
{
    editor_cells cells;
    for (int row = 0; row < row_count; ++row) {
        cells.names[row] = name_box_[row]->text();
        cells.scores[row] = score_box_[row]->text();
    }
    return cells;
}

void editor_form::on_save_button_click()
{
    // The path is used exactly as typed: one blank is a path, nothing at all is not.
    const QString path = file_path_->text();
    if (path.isEmpty())
        return;
    window_notifier notes(ctx_.messages, this);
    // A score that does not convert stops the save: writing the table half collected
    // would replace a good file with a mixture of old and new rows. The user lands
    // on the bad cell to put it right.
    if (const auto bad_row = collect_scores(ctx_.table, kind_, read_cells(), notes)) {
        score_box_[*bad_row]->setFocus(Qt::OtherFocusReason);
        score_box_[*bad_row]->selectAll();
        return;
    }
    save_scores(ctx_.table, path, kind_, parts_to_save(), notes, ctx_.table_file);
}

void editor_form::on_main_button_click()
{
    ctx_.flow.move_to(this, ctx_, window_id::main);
}

} // namespace quillrank
