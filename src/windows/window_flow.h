#pragma once

class QWidget;

namespace quillrank {

struct app_context;

enum class window_id { main, load, keen1, keen2, keen3 };

// Builds a window from its design; its Load event has run, but it is not shown yet.
QWidget *build_window(app_context &ctx, window_id id);

// The one way from window to window: the target is shown first, then the current
// window closes (and is discarded), so one window stays open throughout.
void move_to(QWidget *current, app_context &ctx, window_id target);

} // namespace quillrank
