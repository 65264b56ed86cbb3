#pragma once

#include "message_box.h"
#include "score_table.h"

#include <QtGlobal>

namespace quillrank {

// What every window is handed when it is built: the one score table of the run,
// where messages go, and the size of a twip on this screen and font.
struct app_context {
    score_table &table;
    message_presenter &messages;
    double px_per_twip = 1.0 / 15;

    int px(int twips) const { return qRound(twips * px_per_twip); }
};

} // namespace quillrank
