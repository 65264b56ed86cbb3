#pragma once

#include "editor_form.h"
#include "window_design.h"

#include <array>

namespace quillrank {

struct app_context;
class area_check_box;

extern const window_design keen1_form_design;

// The episode 1 editor: names, scores and the four parts of each row. The boxes
// go to the file as they stand; the table's item flags only fill them on opening.
class keen1_form : public editor_form {
    Q_OBJECT

public:
    explicit keen1_form(app_context &ctx);

private:
    void on_load();
    part_states parts_to_save() const override;
    void reorder_own_column(const std::array<int, row_count> &order) override;

    // item_check_[p][row] is item(p + 1)_check(row).
    std::array<std::array<area_check_box *, row_count>, part_count> item_check_{};
};

} // namespace quillrank
