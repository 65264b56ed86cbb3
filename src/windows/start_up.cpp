#include "start_up.h"

#include <QApplication>
#include <QIcon>

namespace quillrank {

void set_up_application(QApplication &app)
{
    QApplication::setApplicationName(QStringLiteral("Quillrank"));
    QApplication::setApplicationVersion(QStringLiteral(QUILLRANK_VERSION));
    QApplication::setDesktopFileName(QStringLiteral("quillrank"));
    app.setWindowIcon(QIcon(QStringLiteral(":/quillrank/quillrank.png")));
}

} // namespace quillrank
