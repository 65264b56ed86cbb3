#pragma once

// Shared by the first-list children of the completion benchmark: each shows its
// window with a path box, the folder typed in it up to its last "/", waits until the
// window has settled, and then types that "/". It writes to its standard output, in
// one line: the nanoseconds from just before the key to the end of the first paint
// of the list that the key opened, and that list's width and height. The benchmark
// that spawned it reads the line from a pipe.

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListView>
#include <QTimer>
#include <QWidget>

#include <cstdio>

namespace quillrank::bench {

// Watches for the first paint of a list that stands as a window of its own (both
// popups do), and writes the line once that paint is done.
class first_list_reporter final : public QObject {
public:
    explicit first_list_reporter(QObject *parent) : QObject(parent) {}

    void start()
    {
        qApp->installEventFilter(this);
        clock_.start();
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::Paint || !watched->isWidgetType())
            return false;
        auto *list = qobject_cast<QListView *>(static_cast<QWidget *>(watched)->parentWidget());
        if (!list || !list->isWindow())
            return false;
        qApp->removeEventFilter(this);
        // Queued, so that it runs once the whole paint (and its flush) is done.
        QMetaObject::invokeMethod(
            this,
            [this, list] {
                std::printf("%lld %d %d\n", clock_.nsecsElapsed(), list->width(), list->height());
                std::fflush(stdout);
                QCoreApplication::quit();
            },
            Qt::QueuedConnection);
        return false;
    }

private:
    QElapsedTimer clock_;
};

// Shows the window, puts the folder in the box and, once the window is active and the
// event loop has been idle for a while, types the "/"; runs the event loop until the
// list has painted. The exit status: 0 once the line is written, 1 when the window or
// the list did not show in time.
inline int time_first_list(QWidget *window, QLineEdit *box, const QString &folder)
{
    window->show();
    window->activateWindow();
    QElapsedTimer waited;
    waited.start();
    while (QApplication::activeWindow() != window && waited.elapsed() < 5000)
        QCoreApplication::processEvents();
    if (QApplication::activeWindow() != window) {
        std::fprintf(stderr, "the window did not become active\n");
        return 1;
    }
    box->setFocus();
    box->setText(folder);
    auto *reporter = new first_list_reporter(window);
    // What the window does once shown is done by then, as it is before a user types.
    QTimer::singleShot(100, reporter, [box, reporter] {
        reporter->start();
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Slash, Qt::NoModifier, QStringLiteral("/"));
        QApplication::sendEvent(box, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_Slash, Qt::NoModifier, QStringLiteral("/"));
        QApplication::sendEvent(box, &release);
    });
    QTimer::singleShot(10000, qApp, [] {
        std::fprintf(stderr, "the list did not show\n");
        QCoreApplication::exit(1);
    });
    return QApplication::exec();
}

} // namespace quillrank::bench
