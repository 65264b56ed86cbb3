#include "session_display.h"
#include "start_up.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    if (const int status = quillrank::prepare_display(argc, argv))
        return status;
    QApplication app(argc, argv);
    quillrank::program program(app);
    program.show_main_window();
    return app.exec();
}
