#include "command_line.h"
#include "start_up.h"

#include <QApplication>

#include <optional>

int main(int argc, char *argv[])
{
    quillrank::command_line command;
    if (const std::optional<int> status = quillrank::before_the_windows(argc, argv, command))
        return *status;
    quillrank::argument_vector qt(command.qt_arguments);
    QApplication app(qt.argc(), qt.argv());
    quillrank::program program(app);
    if (command.file)
        program.show_load_window_with(*command.file);
    else
        program.show_main_window();
    return app.exec();
}
