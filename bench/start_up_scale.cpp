// Prints the pixels per twip that Quillrank chooses at start-up on this platform and
// font, so that the plain start-up child builds its main window at the same size.

#include "start_up.h"
#include "window_design.h"
#include "window_designs.h"

#include <QApplication>
#include <QFont>

#include <cstdio>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    quillrank::set_up_application(app); // as start-up does, so nothing differs
    std::printf("%.17g\n", quillrank::choose_twips_scale(QApplication::font()));
    return 0;
}
