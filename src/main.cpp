#include "start_up.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    quillrank::program program(app);
    program.show_main_window();
    return app.exec();
}
