// Prints each window's client size in pixels, as the program itself works it out
// on this display and font, one "name width height" line per window. The
// real-display test compares what the window manager sees against these.

#include "app_context.h"
#include "message_box.h"
#include "score_table.h"
#include "start_up.h"
#include "window_design.h"
#include "window_designs.h"
#include "window_flow.h"

#include <QApplication>
#include <QFont>

#include <cstdio>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    quillrank::set_up_application(app); // as main() does, so nothing differs
    quillrank::score_table table;
    quillrank::message_box_presenter messages;
    const quillrank::app_context ctx{table, messages,
                                     quillrank::choose_twips_scale(QApplication::font()),
                                     quillrank::program_window_flow()};
    for (const quillrank::window_design *window : quillrank::all_window_designs())
        std::printf("%s %d %d\n", window->name, ctx.px(window->width), ctx.px(window->height));
    return 0;
}
