#pragma once

#include "collect_scores.h"
#include "score_table.h"
#include "window_design.h"

#include <QPointer>
#include <QWidget>

#include <algorithm>
#include <array>
#include <cstddef>
#include <span>
#include <string_view>

class QCloseEvent;
class QLineEdit;
class QPushButton;

namespace quillrank {

struct app_context;
struct preview_cells;
class preview_form;

// Row i of every editor column stands row_step twips below row 0.
inline constexpr int row_top = 360;
inline constexpr int row_step = 360;

// The controls the three editors share. They differ only in the name of the path
// label, the width of file_path and the place of main_button.
constexpr std::array<control_design, 9> editor_controls(const char *path_label, int file_path_width,
                                                        int main_button_left)
{
    return {{
        {"label1", control_kind::label, QT_TRANSLATE_NOOP("window_design", "NAME"), 120, 120, 465,
         195},
        {"label2", control_kind::label, QT_TRANSLATE_NOOP("window_design", "SCORE"), 2040, 120, 555,
         195},
        {"name_box", control_kind::text_box, nullptr, 120, row_top, 1815, 285, row_count, row_step},
        {"score_box", control_kind::text_box, nullptr, 2040, row_top, 1575, 285, row_count,
         row_step},
        {path_label, control_kind::label,
         QT_TRANSLATE_NOOP("window_design", "High score file saving path:"), 120, 3000, 1920, 195},
        {"file_path", control_kind::text_box, nullptr, 120, 3240, file_path_width, 285},
        {"save_button", control_kind::command_button, QT_TRANSLATE_NOOP("window_design", "Save"),
         120, 3600, 1455, 375},
        {"main_button", control_kind::command_button, QT_TRANSLATE_NOOP("window_design", "Main"),
         main_button_left, 3600, 1095, 375},
        {"preview_button", control_kind::command_button,
         QT_TRANSLATE_NOOP("window_design", "Preview"), 1695, 3600, 1455, 375},
    }};
}

// The shared controls as every editor's table begins with them. The path label is
// the one whose name differs: label3 or label4.
inline constexpr auto shared_editor_controls = editor_controls("path_label", 0, 0);

// Whether a table begins with the shared controls, in their order: editor_form reads
// them by their place there.
template <std::size_t N>
constexpr bool starts_with_editor_controls(const std::array<control_design, N> &controls)
{
    const std::size_t path_label = index_of(shared_editor_controls, "path_label");
    for (std::size_t i = 0; i < shared_editor_controls.size(); ++i) {
        const std::string_view name = controls[i].name;
        if (i == path_label ? name != "label3" && name != "label4"
                            : name != shared_editor_controls[i].name)
            return false;
    }
    return N >= shared_editor_controls.size();
}

// The shared controls followed by an editor's own.
template <std::size_t N, std::size_t M>
constexpr std::array<control_design, N + M> join_controls(const std::array<control_design, N> &a,
                                                          const std::array<control_design, M> &b)
{
    std::array<control_design, N + M> all{};
    std::copy(a.begin(), a.end(), all.begin());
    std::copy(b.begin(), b.end(), all.begin() + N);
    return all;
}

// What the three table editors share: the name and score columns, the save path,
// Save, Main and Preview. Each editor adds its own column, its Tab order and its
// Load event.
class editor_form : public QWidget {
    Q_OBJECT

protected:
    // Sets the window up and builds the shared controls from the design.
    editor_form(app_context &ctx, const window_design &design, game_kind kind);

    // The shared part of the Load event for one row: empty cells for a new table,
    // else the row's name and score.
    void load_row(int row);

    // The Tab chain: the stops before the cells, the name and score cells, the
    // stops after them, then file_path, save_button, main_button and preview_button.
    void set_tab_chain(std::span<QWidget *const> before_cells,
                       std::span<QWidget *const> after_cells);

    // Puts the filter on the name cells; called once the Load event has filled
    // them, so that a loaded name is shown exactly as read.
    void filter_names();

    // Keeps what the Load event put in the cells, and the bytes of the file it
    // came from, for the preview; called once the cells are filled and filtered.
    void remember_loaded_cells();

    // Redraws the preview, if it is open, from the cells as they are now.
    void on_cell_edit();

    // Closes the preview with the editor.
    void closeEvent(QCloseEvent *event) override;

    // The cells as Save hands them to collect_scores.
    virtual editor_cells read_cells() const;

    // The parts Save hands to save_scores; only the episode 1 editor has any.
    virtual part_states parts_to_save() const { return {}; }

    // Puts the editor's own column in the rows' new order: entry i is the row
    // that goes to place i. Only episodes 1 and 2 have such a column.
    virtual void reorder_own_column(const std::array<int, row_count> &) {}

    app_context &ctx_;
    std::array<QLineEdit *, row_count> name_box_{};
    std::array<QLineEdit *, row_count> score_box_{};

private:
    void on_save_button_click();
    void on_main_button_click();
    void on_preview_button_click();
    void on_sort_request();

    preview_cells cells_for_preview() const;

    game_kind kind_;
    QLineEdit *file_path_;
    QPushButton *save_button_;
    QPushButton *main_button_;
    QPushButton *preview_button_;
    // Made on the first Preview; a child window, so it goes with the editor.
    QPointer<preview_form> preview_;
    // The cells as loaded and the bytes they came from; no bytes for a new table
    // or once the cells have been saved.
    editor_cells loaded_cells_;
    part_states loaded_parts_{};
    QByteArray loaded_bytes_;
    // The 13 letters of each loaded name field that had no zero; empty for the others.
    std::array<QByteArray, row_count> loaded_cut_names_{};
    // Set while Sort by score moves the rows.
    bool moving_rows_ = false;
};

} // namespace quillrank
