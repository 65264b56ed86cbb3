/*
 * Makes the form that belongs to a window id and switches from one window to another. Forms reach
 * the switch through the window_flow interface, which program_flow implements by forwarding to the
 * free move_to.
 */
#include "window_flow.h"

#include "keen1_form.h"
#include "keen2_form.h"
#include "keen3_form.h"
#include "load_form.h"
#include "main_form.h"

namespace quillrank {

QWidget *build_window(app_context &ctx, window_id id)
{
    switch (id) {
    case window_id::main:
        return new main_form(ctx);
    case window_id::load:
        return new load_form(ctx);
    case window_id::keen1:
        return new keen1_form(ctx);
    case window_id::keen2:
        return new keen2_form(ctx);
    case window_id::keen3:
        return new keen3_form(ctx);
    }
    return nullptr;
}

void move_to(QWidget *current, app_context &ctx, window_id target)
{
    // A new window is top-level, never a child of the one it replaces.
    build_window(ctx, target)->show();
    // Closed last, since by default Qt ends the event loop once no visible window is left.
    current->close();
}

namespace {

class program_flow final : public window_flow {
public:
    void move_to(QWidget *current, app_context &ctx, window_id target) override
    {
        // Without the qualifier the name would find this member itself and recurse without end.
        quillrank::move_to(current, ctx, target);
    }
};

} // namespace

window_flow &program_window_flow()
{
    static program_flow flow;
    return flow;
}

} // namespace quillrank
