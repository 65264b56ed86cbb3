#pragma once

class QButtonGroup;
class QWidget;

namespace quillrank {

struct app_context;
struct control_design;

// The seven keen_option buttons of the main and load windows, one exclusive group.
// The group is a single Tab stop that lands on the selected choice, and the arrow
// keys move the selection.
QButtonGroup *make_episode_options(const app_context &ctx, QWidget *container,
                                   const control_design &design);

} // namespace quillrank
