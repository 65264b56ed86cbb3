#include "keen2_form.h"

#include "app_context.h"
#include "contrast_style.h"
#include "controls.h"
#include "screen_model.h"

#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>

#include <algorithm>

namespace quillrank {

namespace {

// The number stands at its design place, its text level with the bar's knob, wherever
// the bar's style draws that.
void level_with_knob(QLabel *label, const QScrollBar *bar)
{
    label->setContentsMargins(0, 0, 0, 0);
    label->adjustSize();
    const int knob_centre = bar->y() + knob_rect(bar).center().y();
    const int top = knob_centre - label->height() / 2 - label->y();
    label->setContentsMargins(0, std::max(0, top), 0, 0);
    label->adjustSize();
}

constexpr std::array<control_design, 3> cities_column = {{
    {"label3", control_kind::label, QT_TRANSLATE_NOOP("window_design", "CITIES SAVED"), 3720, 120,
     1095, 195},
    {"cities_scroll", control_kind::scroll_bar, nullptr, 3720, row_top, 1575, 255, row_count,
     row_step},
    {"cities_label", control_kind::label, "0", 5400, row_top, 90, 195, row_count, row_step},
}};

constexpr auto controls = join_controls(editor_controls("label4", 5415, 4440), cities_column);
static_assert(starts_with_editor_controls(controls));

} // namespace

const window_design keen2_form_design{"keen2_form", 5655, 4095, controls};

keen2_form::keen2_form(app_context &ctx) : editor_form(ctx, keen2_form_design, game_kind::k2)
{
    make_label(ctx, this, design_of(controls, "label3"));
    const control_design &label = design_of(controls, "cities_label");
    for (int row = 0; row < row_count; ++row) {
        QScrollBar *bar = make_scroll_bar(ctx, this, design_of(controls, "cities_scroll"), row,
                                          tr("Cities saved, row %1").arg(row + 1));
        bar->setRange(0, max_cities);
        bar->setSingleStep(1);
        bar->setPageStep(1);
        // The label catches up when a dragged thumb is let go, not while it moves.
        bar->setTracking(false);
        // Qt's scroll bars invert the keys by default, so Right would go down.
        bar->setInvertedControls(false);
        bar->setFocusPolicy(Qt::StrongFocus);
        cities_scroll_[row] = bar;

        cities_label_[row] = make_label(ctx, this, label, row);
        level_with_knob(cities_label_[row], bar);

        connect(bar, &QScrollBar::valueChanged, this,
                [this, row] { on_cities_scroll_change(row); });
    }

    std::array<QWidget *, row_count> bars{};
    std::copy(cities_scroll_.begin(), cities_scroll_.end(), bars.begin());
    set_tab_chain({}, bars);
    on_load();
    filter_names();
    remember_loaded_cells();
    name_box_[0]->setFocus();
}

void keen2_form::on_load()
{
    const score_table &table = ctx_.table;
    for (int row = 0; row < row_count; ++row) {
        load_row(row);
        // Above 8, which only a file can hold, the bar stops at its right end; the
        // table keeps the loaded number until a Save collects the bar's.
        cities_scroll_[row]->setValue(table.new_table ? 0 : table.cities_saved[row]);
    }
}

void keen2_form::on_cities_scroll_change(int index)
{
    QLabel *label = cities_label_[index];
    label->setText(QString::number(cities_scroll_[index]->value()));
    label->setAccessibleName(label->text());
    label->adjustSize();
    on_cell_edit();
}

void keen2_form::reorder_own_column(const std::array<int, row_count> &order)
{
    std::array<int, row_count> cities{};
    for (int row = 0; row < row_count; ++row)
        cities[row] = cities_scroll_[row]->value();
    const auto sorted = in_order(cities, order);
    for (int row = 0; row < row_count; ++row)
        cities_scroll_[row]->setValue(sorted[row]);
}

editor_cells keen2_form::read_cells() const
{
    editor_cells cells = editor_form::read_cells();
    for (int row = 0; row < row_count; ++row)
        cells.cities[row] = cities_scroll_[row]->value();
    return cells;
}

} // namespace quillrank
