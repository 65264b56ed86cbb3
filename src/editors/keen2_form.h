#pragma once

#include "editor_form.h"
#include "window_design.h"

#include <array>

class QLabel;
class QScrollBar;

namespace quillrank {

struct app_context;

extern const window_design keen2_form_design;

// The episode 2 editor: names, scores and the cities each row saved, set by a
// scroll bar from 0 to 8 and shown by the label beside it.
class keen2_form : public editor_form {
    Q_OBJECT

public:
    explicit keen2_form(app_context &ctx);

private:
    void on_load();
    void on_cities_scroll_change(int index);
    editor_cells read_cells() const override;
    void reorder_own_column(const std::array<int, row_count> &order) override;

    std::array<QScrollBar *, row_count> cities_scroll_{};
    std::array<QLabel *, row_count> cities_label_{};
};

} // namespace quillrank
