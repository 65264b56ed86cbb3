// The real program, started as main() starts it, in a process where some folders
// do not answer (the stalling_folders library preloaded). It saves or loads the
// episode 1 file at PATH as a user would: New (rows "Keen" with 100, 200, ... 700
// points) or Load on the main window, the path in the window's path box, Save or
// Load. While the window waits for the folder, it tries what a user might: a key in
// a box, the same button again, and it asks the window to redraw. With "stuck" it
// closes the window once the window says that the folder does not answer, as the
// close box does, and the run must end by itself; with "late" it waits for the
// folder to answer, answers each message box with OK and then closes the window. It
// prints what it saw; the tests that run it check the lines, how the run ended and
// what became of the file.
//
// Usage: quillrank_stall_driver save|load stuck|late PATH

#include "gui_test_support.h"
#include "start_up.h"

#include <QMessageBox>
#include <QWindow>

#include <dlfcn.h>

#include <cstdio>

using namespace quillrank;
using namespace quillrank::testing;

namespace {

void report(const QString &line)
{
    std::printf("%s\n", qPrintable(QString(line).replace(u'\n', u'|')));
    std::fflush(stdout);
}

using count_function = int (*)();

QWidget *passing_notice()
{
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (w->objectName() == u"passing_notice" && w->isVisible())
            return w;
    }
    return nullptr;
}

// Counts the paint events of one window and its controls.
class paint_counter final : public QObject {
public:
    int painted = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++painted;
        return false;
    }
};

// Closes a window as its close box does: through the window system's close event.
void close_as_the_close_box(QWidget *window)
{
    if (window && window->windowHandle())
        window->windowHandle()->close();
}

// Watches the window while it waits for the folder, every 20 ms, from the event
// loop the wait runs; gives up after 20 s.
class watcher final : public QObject {
public:
    watcher(QWidget *window, QLineEdit *box, QAbstractButton *button, bool stuck,
            count_function stalled)
        : window_(window), box_(box), button_(button), stuck_(stuck), stalled_(stalled)
    {
        for (QWidget *w : window->findChildren<QWidget *>())
            w->installEventFilter(&paints_);
        window->installEventFilter(&paints_);
        clock_.start();
        connect(&timer_, &QTimer::timeout, this, &watcher::look);
        timer_.start(20);
    }

private:
    void look()
    {
        if (clock_.elapsed() > 20000) {
            report(QStringLiteral("gave up watching"));
            timer_.stop();
            return;
        }
        if (!window_)
            return;
        if (!tried_ && stalled_() > 0) {
            tried_ = true;
            report(QStringLiteral("waiting for the folder"));
            const QString before = box_->text();
            QTest::keyClick(box_, Qt::Key_X);
            QTest::keyClick(box_, Qt::Key_Backspace);
            QTest::keyClick(box_, Qt::Key_Backspace);
            report(box_->text() == before ? QStringLiteral("typing: ignored")
                                          : QStringLiteral("typing: taken"));
            // Taken, a second press would wait for the folder once more.
            QTest::mouseClick(button_, Qt::LeftButton);
            painted_before_ = paints_.painted;
            window_->update();
            return;
        }
        if (tried_ && !painted_ && paints_.painted > painted_before_) {
            painted_ = true;
            report(QStringLiteral("painted while waiting"));
        }
        QWidget *notice = passing_notice();
        if (notice && !noticed_) {
            noticed_ = true;
            report(QStringLiteral("notice: ") + static_cast<QMessageBox *>(notice)->text());
        }
        if (stuck_ && noticed_ && painted_) {
            timer_.stop();
            report(QStringLiteral("closing the window"));
            close_as_the_close_box(window_);
        }
    }

    QPointer<QWidget> window_;
    QPointer<QLineEdit> box_;
    QPointer<QAbstractButton> button_;
    const bool stuck_;
    count_function stalled_;
    paint_counter paints_;
    QTimer timer_;
    QElapsedTimer clock_;
    bool tried_ = false;
    int painted_before_ = 0;
    bool painted_ = false;
    bool noticed_ = false;
};

// Answers every modal message box with OK, printing its text first and whether the
// notice of the folder still stood then.
void answer_message_boxes()
{
    auto *timer = new QTimer(qApp);
    QObject::connect(timer, &QTimer::timeout, timer, [] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box || !box->isVisible())
            return;
        report(QStringLiteral("message: ") + box->text() +
               (passing_notice() ? QStringLiteral(" (the notice still stands)") : QString()));
        box->button(QMessageBox::Ok)->click();
    });
    timer->start(10);
}

void save_or_load(bool save, bool stuck, const QString &path, count_function stalled)
{
    QWidget *main_window = only_open_window();
    control<QRadioButton>(main_window, "keen_option", 0)->click();
    QTest::mouseClick(control<QAbstractButton>(main_window, save ? "new_button" : "load_button"),
                      Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QWidget *window = only_open_window();
    if (!window || !QTest::qWaitForWindowActive(window)) {
        report(QStringLiteral("the window did not open"));
        return;
    }
    // Set, not typed: completion would read the folder first. A new table's rows are
    // "Keen" with 100, 200, ... 700 points.
    control<QLineEdit>(window, "file_path")->setText(path);
    for (int row = 0; save && row < row_count; ++row) {
        control<QLineEdit>(window, "name_box", row)->setText(QStringLiteral("Keen"));
        control<QLineEdit>(window, "score_box", row)->setText(QString::number(100 * (row + 1)));
    }
    QLineEdit *box =
        save ? control<QLineEdit>(window, "name_box", 0) : control<QLineEdit>(window, "file_path");
    auto *button = control<QAbstractButton>(window, save ? "save_button" : "load_button");
    answer_message_boxes();
    watcher watching(window, box, button, stuck, stalled);
    // Returns once the wait is over: the folder answered, or the window was closed.
    QTest::mouseClick(button, Qt::LeftButton);
    report(QStringLiteral("the click returned"));
    report(QStringLiteral("calls held up: %1").arg(stalled()));
    if (stuck)
        return;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QWidget *open = only_open_window();
    report(QStringLiteral("open: ") + describe(open));
    if (!save && open)
        report(QStringLiteral("row 0: ") + control<QLineEdit>(open, "name_box", 0)->text());
    close_as_the_close_box(open);
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const QByteArray action = argc == 4 ? argv[1] : "";
    const QByteArray folder = argc == 4 ? argv[2] : "";
    if ((action != "save" && action != "load") || (folder != "stuck" && folder != "late")) {
        std::fprintf(stderr, "usage: %s save|load stuck|late PATH\n", argv[0]);
        return 2;
    }
    const auto stalled =
        reinterpret_cast<count_function>(dlsym(RTLD_DEFAULT, "quillrank_stalled_opens"));
    if (!stalled) {
        std::fprintf(stderr, "%s: the stalling_folders library is not preloaded\n", argv[0]);
        return 2;
    }
    const QString path = QString::fromLocal8Bit(argv[3]);
    program quillrank(app);
    quillrank.show_main_window();
    QTimer::singleShot(0, &app,
                       [=] { save_or_load(action == "save", folder == "stuck", path, stalled); });
    const int status = app.exec();
    report(QStringLiteral("the event loop ended"));
    return status;
}
