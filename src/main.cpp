#include "app_context.h"
#include "message_box.h"
#include "score_table.h"
#include "start_up.h"
#include "window_design.h"
#include "window_flow.h"

#include <QApplication>
#include <QWidget>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    quillrank::set_up_application(app);

    quillrank::score_table table;
    quillrank::message_box_presenter messages;
    quillrank::app_context ctx{table, messages,
                               quillrank::choose_twips_scale(QApplication::font())};
    quillrank::build_window(ctx, quillrank::window_id::main)->show();
    return app.exec();
}
