#pragma once

#include "app_context.h"
#include "score_table.h"

class QWidget;

namespace quillrank {

// The editor of a game kind.
constexpr window_id editor_of(game_kind kind)
{
    constexpr window_id editors[] = {window_id::keen1, window_id::keen2, window_id::keen3};
    return editors[static_cast<int>(kind)];
}

// Builds a window from its design; its Load event has run, but it is not shown yet.
QWidget *build_window(app_context &ctx, window_id id);

// The one way from window to window: the target is shown first, then the current
// window closes (and is discarded), so one window stays open throughout.
void move_to(QWidget *current, app_context &ctx, window_id target);

} // namespace quillrank
