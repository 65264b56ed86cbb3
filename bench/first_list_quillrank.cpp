// The first-list child that is Quillrank: the program's start-up, its load window
// with the folder (the first argument) in its path box, and the path box's first list.

#include "first_list.h"

#include "start_up.h"

#include <QApplication>
#include <QLineEdit>
#include <QWidget>

int main(int argc, char *argv[])
{
    if (argc < 2)
        return 2;
    const QString folder = QString::fromLocal8Bit(argv[1]);
    QApplication app(argc, argv);
    quillrank::program program(app);
    QWidget *window = program.show_load_window_with(folder);
    auto *box = window->findChild<QLineEdit *>(QStringLiteral("file_path"));
    if (!box)
        return 1;
    return quillrank::bench::time_first_list(window, box, folder);
}
