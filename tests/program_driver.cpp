// The real program, started as main() starts it, driven the way a user would: New
// for episode 3, seven rows typed, the path given as the argument, Save. It prints
// every message box and what the editor shows afterwards, then closes the editor,
// which ends the run. Tests run it as a child process, so that they can give that
// process limits of its own.

#include "gui_test_support.h"
#include "start_up.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QMessageBox>
#include <QRadioButton>

#include <cstdio>

using namespace quillrank;
using namespace quillrank::testing;

namespace {

void report(const QString &line)
{
    std::printf("%s\n", qPrintable(QString(line).replace(u'\n', u'|')));
    std::fflush(stdout);
}

// Answers the next message box with OK, printing its icon and text first.
void answer_message_box()
{
    when_modal_opens([](QWidget *modal) {
        auto *box = qobject_cast<QMessageBox *>(modal);
        if (!box) {
            report(QStringLiteral("unexpected window %1").arg(modal->objectName()));
            modal->close();
            return;
        }
        const bool warning = box->icon() == QMessageBox::Warning;
        report((warning ? QStringLiteral("warning: ") : QStringLiteral("notice: ")) + box->text());
        box->button(QMessageBox::Ok)->click();
    });
}

void save_as_a_user(const QString &path)
{
    QWidget *main_window = only_open_window();
    control<QRadioButton>(main_window, "keen_option", 2)->click();
    QTest::mouseClick(control<QAbstractButton>(main_window, "new_button"), Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    QWidget *editor = only_open_window();
    for (int row = 0; row < row_count; ++row) {
        QTest::keyClicks(control<QLineEdit>(editor, "name_box", row), QStringLiteral("Keen"));
        QTest::keyClicks(control<QLineEdit>(editor, "score_box", row), QString::number(row));
    }
    QTest::keyClicks(control<QLineEdit>(editor, "file_path"), path);
    answer_message_box();
    QTest::mouseClick(control<QAbstractButton>(editor, "save_button"), Qt::LeftButton);

    report(QStringLiteral("open: ") + describe(only_open_window()));
    for (int row = 0; row < row_count; ++row) {
        report(QStringLiteral("row %1: %2 %3")
                   .arg(row)
                   .arg(control<QLineEdit>(editor, "name_box", row)->text(),
                        control<QLineEdit>(editor, "score_box", row)->text()));
    }
    editor->close();
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s PATH\n", argv[0]);
        return 2;
    }
    const QString path = QString::fromLocal8Bit(argv[1]);
    program quillrank(app);
    quillrank.show_main_window();
    QTimer::singleShot(0, &app, [path] { save_as_a_user(path); });
    return app.exec();
}
