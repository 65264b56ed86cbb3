#include "keen3_form.h"

#include <QLineEdit>

namespace quillrank {

namespace {

constexpr auto controls = editor_controls("label3", 4695, 3720);
static_assert(starts_with_editor_controls(controls));

} // namespace

const window_design keen3_form_design{"keen3_form", 4935, 4095, controls};

keen3_form::keen3_form(app_context &ctx) : editor_form(ctx, keen3_form_design, game_kind::k3)
{
    set_tab_chain({}, {});
    on_load();
    filter_names();
    remember_loaded_cells();
    name_box_[0]->setFocus();
}

void keen3_form::on_load()
{
    for (int row = 0; row < row_count; ++row)
        load_row(row);
}

} // namespace quillrank
