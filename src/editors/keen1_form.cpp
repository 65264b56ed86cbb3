#include "keen1_form.h"

#include "app_context.h"
#include "controls.h"
#include "screen_model.h"

#include <vector>

namespace quillrank {

namespace {

constexpr std::array<control_design, 5> parts_column = {{
    {"label3", control_kind::label, QT_TRANSLATE_NOOP("window_design", "PARTS"), 3720, 120, 540,
     195},
    {"item1_check", control_kind::check_box, QT_TRANSLATE_NOOP("window_design", "joystick"), 3720,
     row_top, 1095, 255, row_count, row_step},
    {"item2_check", control_kind::check_box, QT_TRANSLATE_NOOP("window_design", "car battery"),
     4920, row_top, 1095, 255, row_count, row_step},
    {"item3_check", control_kind::check_box, QT_TRANSLATE_NOOP("window_design", "vacuum cleaner"),
     6120, row_top, 1575, 255, row_count, row_step},
    {"item4_check", control_kind::check_box, QT_TRANSLATE_NOOP("window_design", "everclear"), 7800,
     row_top, 1095, 255, row_count, row_step},
}};

constexpr auto controls = join_controls(editor_controls("label4", 7095, 7800), parts_column);

static_assert(starts_with_editor_controls(controls));

// The four columns of part boxes, left to right.
constexpr const control_design *item_checks[part_count] = {
    &design_of(controls, "item1_check"), &design_of(controls, "item2_check"),
    &design_of(controls, "item3_check"), &design_of(controls, "item4_check")};

} // namespace

const window_design keen1_form_design{"keen1_form", 9015, 4095, controls};

keen1_form::keen1_form(app_context &ctx) : editor_form(ctx, keen1_form_design, game_kind::k1)
{
    make_label(ctx, this, design_of(controls, "label3"));
    std::vector<QWidget *> boxes;
    for (int p = 0; p < part_count; ++p) {
        for (int row = 0; row < row_count; ++row) {
            item_check_[p][row] = make_check_box(ctx, this, *item_checks[p], row);
            boxes.push_back(item_check_[p][row]);
        }
    }
    set_tab_chain(boxes, {});
    on_load();
    filter_names();
    remember_loaded_cells();
    for (const auto &column : item_check_) {
        for (area_check_box *box : column)
            connect(box, &QCheckBox::toggled, this, &keen1_form::on_cell_edit);
    }
    item_check_[joystick][0]->setFocus();
}

void keen1_form::on_load()
{
    const score_table &table = ctx_.table;
    const std::array<const std::array<bool, row_count> *, part_count> flags = {
        &table.item1_flags, &table.item2_flags, &table.item3_flags, &table.item4_flags};
    for (int row = 0; row < row_count; ++row) {
        load_row(row);
        for (int p = 0; p < part_count; ++p) {
            // A loaded flag that is false leaves its box as designed: cleared.
            if (table.new_table)
                item_check_[p][row]->setChecked(false);
            else if ((*flags[p])[row])
                item_check_[p][row]->setChecked(true);
        }
    }
}

void keen1_form::reorder_own_column(const std::array<int, row_count> &order)
{
    const part_states sorted = in_order(parts_to_save(), order);
    for (int row = 0; row < row_count; ++row) {
        for (int p = 0; p < part_count; ++p)
            item_check_[p][row]->setChecked(sorted[row][p]);
    }
}

part_states keen1_form::parts_to_save() const
{
    part_states parts{};
    for (int row = 0; row < row_count; ++row) {
        for (int p = 0; p < part_count; ++p)
            parts[row][p] = item_check_[p][row]->isChecked();
    }
    return parts;
}

} // namespace quillrank
