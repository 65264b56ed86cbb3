#pragma once

// Shared by the two start-up children: once the first window has painted, the child
// writes the time (CLOCK_MONOTONIC, in nanoseconds) to its standard output and ends
// its event loop. The benchmark that spawned it reads the time from a pipe.

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>

#include <cstdio>
#include <ctime>

namespace quillrank::bench {

class first_paint_reporter final : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::Paint)
            return false;
        watched->removeEventFilter(this);
        // Queued, so it runs once the whole paint (children and flush) is done.
        QMetaObject::invokeMethod(
            this,
            [] {
                timespec now{};
                clock_gettime(CLOCK_MONOTONIC, &now);
                std::printf("%lld\n", now.tv_sec * 1000000000LL + now.tv_nsec);
                std::fflush(stdout);
                QCoreApplication::quit();
            },
            Qt::QueuedConnection);
        return false;
    }
};

inline void report_first_paint(QWidget *window)
{
    window->installEventFilter(new first_paint_reporter(window));
}

} // namespace quillrank::bench
