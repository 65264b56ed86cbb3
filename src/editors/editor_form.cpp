#include "editor_form.h"

#include "app_context.h"
#include "controls.h"
#include "game_screen.h"
#include "name_filter.h"
#include "path_completion.h"
#include "path_drop.h"
#include "preview_form.h"
#include "score_text.h"
#include "screen_model.h"
#include "stuff_module.h"

#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>

#include <optional>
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
                          tr("Name, row %1").arg(row + 1));
    }
    for (int row = 0; row < row_count; ++row) {
        score_box_[row] =
            make_text_box(ctx, this, shared(index_of(shared_editor_controls, "score_box")), row,
                          tr("Score, row %1").arg(row + 1));
    }
    // The one label whose name differs between the editors.
    make_label(ctx, this, shared(index_of(shared_editor_controls, "path_label")));
    file_path_ = make_text_box(ctx, this, shared(index_of(shared_editor_controls, "file_path")), 0,
                               tr("High score file path"));
    complete_paths(file_path_);
    save_button_ = make_button(ctx, this, shared(index_of(shared_editor_controls, "save_button")));
    main_button_ = make_button(ctx, this, shared(index_of(shared_editor_controls, "main_button")));
    preview_button_ =
        make_button(ctx, this, shared(index_of(shared_editor_controls, "preview_button")));
    // The editors add no text boxes of their own, so every one is built by now.
    fill_path_on_drop(this, file_path_, ctx.messages);

    connect(save_button_, &QPushButton::clicked, this, &editor_form::on_save_button_click);
    connect(main_button_, &QPushButton::clicked, this, &editor_form::on_main_button_click);
    connect(preview_button_, &QPushButton::clicked, this, &editor_form::on_preview_button_click);
    for (QLineEdit *box : name_box_)
        connect(box, &QLineEdit::textChanged, this, &editor_form::on_cell_edit);
    for (QLineEdit *box : score_box_)
        connect(box, &QLineEdit::textChanged, this, &editor_form::on_cell_edit);
    connect(file_path_, &QLineEdit::textChanged, this, &editor_form::on_cell_edit);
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
    chain.insert(chain.end(), {file_path_, save_button_, main_button_, preview_button_});
    set_tab_order(chain);
}

void editor_form::filter_names()
{
    for (QLineEdit *box : name_box_)
        filter_name_box(box);
}

void editor_form::remember_loaded_cells()
{
    loaded_cells_ = read_cells();
    loaded_parts_ = parts_to_save();
    loaded_bytes_ = ctx_.table.new_table ? QByteArray() : ctx_.table_file.loaded_bytes;
    const screen_model loaded = make_screen_model(loaded_bytes_, kind_);
    for (int row = 0; row < row_count; ++row)
        loaded_cut_names_[row] = loaded_bytes_.isNull() ? QByteArray() : loaded.rows[row].cut_name;
}

void editor_form::closeEvent(QCloseEvent *event)
{
    if (preview_)
        preview_->close();
    QWidget::closeEvent(event);
}

void editor_form::on_cell_edit()
{
    if (preview_ && preview_->isVisible() && !moving_rows_)
        preview_->show_cells(cells_for_preview());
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
    if (save_scores(ctx_.table, path, kind_, parts_to_save(), notes, ctx_.table_file)) {
        // The file now holds what the cells make of it.
        loaded_bytes_.clear();
        on_cell_edit();
    }
}

void editor_form::on_main_button_click()
{
    ctx_.flow.move_to(this, ctx_, window_id::main);
}

void editor_form::on_preview_button_click()
{
    const bool first = !preview_;
    if (first) {
        preview_ = new preview_form(ctx_, kind_, this);
        connect(preview_, &preview_form::sort_requested, this, &editor_form::on_sort_request);
    }
    preview_->show_cells(cells_for_preview());
    if (first) {
        preview_->adjustSize();
        preview_->place_beside(this);
    }
    preview_->show();
    preview_->raise();
    preview_->activateWindow();
}

void editor_form::on_sort_request()
{
    const editor_cells cells = read_cells();
    std::array<std::optional<std::int32_t>, row_count> scores;
    for (int row = 0; row < row_count; ++row)
        scores[row] = score_from_text(cells.scores[row]);
    const std::array<int, row_count> order = score_order(scores);
    const auto names = in_order(cells.names, order);
    const auto texts = in_order(cells.scores, order);
    // One redraw for the whole move, not one per cell.
    moving_rows_ = true;
    for (int row = 0; row < row_count; ++row) {
        name_box_[row]->setText(names[row]);
        score_box_[row]->setText(texts[row]);
    }
    reorder_own_column(order);
    moving_rows_ = false;
    on_cell_edit();
}

// The file as the game would read it once saved: the cells through the conversion
// Save uses, with the names a save cuts to 12 letters marked. While the cells still
// hold exactly what was loaded, the loaded bytes themselves: they are what the game
// shows now, with what the editor cannot hold (a name with no end, a part slot of 2),
// which the notes then point out. The first edit leaves them: from then on the
// preview shows what Save would write, and Save rewrites every row.
preview_cells editor_form::cells_for_preview() const
{
    const editor_cells cells = read_cells();
    const part_states parts = parts_to_save();
    preview_cells preview;
    const bool as_loaded = !loaded_bytes_.isNull() && cells.names == loaded_cells_.names &&
                           cells.scores == loaded_cells_.scores &&
                           cells.cities == loaded_cells_.cities && parts == loaded_parts_;
    preview.model =
        as_loaded ? make_screen_model(loaded_bytes_, kind_) : screen_of_cells(cells, parts, kind_);
    if (!as_loaded && !loaded_bytes_.isNull()) {
        // A cell that still holds a name the file had 13 letters of, in its row or
        // moved by Sort by score, is saved with 12 of them.
        for (int row = 0; row < row_count; ++row) {
            for (const int from : {row, 0, 1, 2, 3, 4, 5, 6}) {
                if (!loaded_cut_names_[from].isEmpty() &&
                    cells.names[row] == loaded_cells_.names[from]) {
                    preview.model.rows[row].cut_name = loaded_cut_names_[from];
                    break;
                }
            }
        }
    }
    preview.score_path =
        file_path_->text().isEmpty() ? ctx_.table_file.canonical_path : file_path_->text();
    if (!preview.score_path.isEmpty())
        preview.folder_hint = QFileInfo(preview.score_path).absolutePath();
    return preview;
}

} // namespace quillrank
