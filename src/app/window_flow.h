#pragma once

#include "app_context.h"

class QWidget;

namespace quillrank {

// Builds a window from its design; its Load event has run, but it is not shown yet.
QWidget *build_window(app_context &ctx, window_id id);

// The program's window flow: the target is shown first, then the current window
// closes (and is discarded), so one window stays open throughout. The windows
// call it through app_context's flow, not directly.
void move_to(QWidget *current, app_context &ctx, window_id target);

// That flow, for the contexts the windows are built with.
window_flow &program_window_flow();

} // namespace quillrank
