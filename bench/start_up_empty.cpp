// The start-up child to compare with: one empty QWidget, shown.

#include "first_paint.h"

#include <QApplication>
#include <QWidget>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QWidget window;
    window.show();
    quillrank::bench::report_first_paint(&window);
    return app.exec();
}
