// The start-up child to compare with: a plain Qt program that shows a plain copy of
// Quillrank's main window, made from its design table (plain_windows.h), with the
// same icon, at the pixels per twip that Quillrank chooses here (the first argument).

#include "first_paint.h"
#include "plain_windows.h"

#include <QApplication>
#include <QIcon>
#include <QImageReader>
#include <QPixmap>
#include <QWidget>

#include <cstdlib>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const double px_per_twip = argc > 1 ? std::strtod(argv[1], nullptr) : 1.0 / 15;
    QImageReader icon(QStringLiteral(":/quillrank/quillrank.png"), "png");
    icon.setAutoDetectImageFormat(false);
    app.setWindowIcon(QIcon(QPixmap::fromImage(icon.read())));
    QWidget *window = quillrank::bench::plain_main_form(px_per_twip);
    window->show();
    quillrank::bench::report_first_paint(window);
    return app.exec();
}
