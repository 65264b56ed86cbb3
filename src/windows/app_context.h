#pragma once

#include "message_box.h"
#include "score_table.h"
#include "stuff_module.h"
#include "window_design.h"

#include <QtGlobal>

#include <memory>

class QWidget;

namespace quillrank {

struct app_context;
struct game_folder_memory;

enum class window_id { main, load, keen1, keen2, keen3 };

// The editor of a game kind.
constexpr window_id editor_of(game_kind kind)
{
    constexpr window_id editors[game_kind_count] = {window_id::keen1, window_id::keen2,
                                                    window_id::keen3};
    return editors[static_cast<int>(kind)];
}

// The window flow: how one window hands over to the next. Every window reaches it
// through its context, as it reaches the message boxes, so that no window needs a
// header that knows every other window.
class window_flow {
public:
    virtual ~window_flow() = default;
    // Shows target, built from its design, then closes current (which is discarded).
    virtual void move_to(QWidget *current, app_context &ctx, window_id target) = 0;
};

// What every window is handed when it is built: the one score table of the run,
// where messages go, the size of a twip on this screen and font, the window flow
// (whoever builds the context gives it: the program's is in its assembly),
// and the file the table was last loaded from or saved to (none for a new table),
// which the load window hands on to the editor it opens, and the game folders of
// the previews.
struct app_context {
    score_table &table;
    message_presenter &messages;
    double px_per_twip;
    window_flow &flow;
    known_file table_file{};
    // The game folders the previews chose and read, kept for the run; made by the
    // first preview.
    std::shared_ptr<game_folder_memory> game_folders{};

    int px(int twips) const { return qRound(twips * px_per_twip); }
};

} // namespace quillrank
