// The real program, started as main() starts it, in a process where some folders
// never open (the stalling_folders library preloaded). Load on the main window opens
// the load window; into its path box go the paths of COUNT such folders, one after
// the other, and then that of a folder that opens, whose entries must still be
// offered. Then the load window, the last one, is closed and main returns as the
// program's does, with every stuck read still stuck: the process must end by itself.
// It prints what it saw; the test that runs it checks the lines and how it ended.
//
// Usage: quillrank_completion_driver ROOT COUNT. The stuck folders are
// ROOT/stalled-folder-1 ... COUNT, and ROOT/open holds SCORES.CK1.

#include "gui_test_support.h"
#include "start_up.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QListView>

#include <dlfcn.h>

#include <cstdio>

using namespace quillrank;
using namespace quillrank::testing;

namespace {

void report(const QString &line)
{
    std::printf("%s\n", qPrintable(line));
    std::fflush(stdout);
}

using count_function = int (*)();

void type_stalled_then_open(const QString &root, int count, count_function stalled_opens)
{
    QWidget *main_window = only_open_window();
    QTest::mouseClick(control<QAbstractButton>(main_window, "load_button"), Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QWidget *load = only_open_window();
    if (!load || !QTest::qWaitForWindowActive(load)) {
        report(QStringLiteral("the load window did not open"));
        return;
    }
    auto *box = control<QLineEdit>(load, "file_path");
    box->setFocus();
    for (int i = 1; i <= count; ++i) {
        box->clear();
        QTest::keyClicks(box, QStringLiteral("%1/stalled-folder-%2/SC").arg(root).arg(i));
    }
    (void)QTest::qWaitFor([&] { return stalled_opens() >= count; }, 10000);
    report(QStringLiteral("stuck reads: %1 of %2").arg(stalled_opens()).arg(count));

    box->clear();
    QTest::keyClicks(box, root + QStringLiteral("/open/SC"));
    const auto popup = [box] {
        return box->findChild<QListView *>(QStringLiteral("path_completions"));
    };
    if (QTest::qWaitFor([&] { return popup() && popup()->isVisible(); }, 10000))
        report(QStringLiteral("offered: ") + popup()->model()->index(0, 0).data().toString());
    else
        report(QStringLiteral("offered: nothing"));

    report(QStringLiteral("closing the last window"));
    load->close();
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s ROOT COUNT\n", argv[0]);
        return 2;
    }
    const auto stalled_opens =
        reinterpret_cast<count_function>(dlsym(RTLD_DEFAULT, "quillrank_stalled_opens"));
    if (!stalled_opens) {
        std::fprintf(stderr, "%s: the stalling_folders library is not preloaded\n", argv[0]);
        return 2;
    }
    const QString root = QString::fromLocal8Bit(argv[1]);
    const int count = QByteArray(argv[2]).toInt();
    program quillrank(app);
    quillrank.show_main_window();
    QTimer::singleShot(0, &app, [=] { type_stalled_then_open(root, count, stalled_opens); });
    return app.exec();
}
