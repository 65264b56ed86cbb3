// The start-up child that is Quillrank: main's own code, and the report of the
// main window's first paint.

#include "first_paint.h"

#include "session_display.h"
#include "start_up.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    if (const int status = quillrank::prepare_display(argc, argv))
        return status;
    QApplication app(argc, argv);
    quillrank::program program(app);
    quillrank::bench::report_first_paint(program.show_main_window());
    return app.exec();
}
