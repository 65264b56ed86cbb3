#include "disk_wait.h"

#include "detached_thread.h"
#include "message_box.h"

#include <QCoreApplication>
#include <QEvent>
#include <QEventLoop>
#include <QFileInfo>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <memory>
#include <mutex>

namespace quillrank {

namespace {

// What the work's thread shares with the wait. The thread may outlive the wait, and
// the program too: it then finds no loop to wake.
struct work_handover {
    std::mutex mutex;
    bool ended = false;            // guarded by mutex
    QEventLoop *waiting = nullptr; // guarded by mutex; null once the wait is over
};

bool is_user_input(QEvent::Type type)
{
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::Shortcut:
    case QEvent::InputMethod:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
    case QEvent::ContextMenu:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TabletPress:
    case QEvent::TabletRelease:
    case QEvent::Gesture:
    case QEvent::NativeGesture:
        return true;
    default:
        return false;
    }
}

// For as long as it lives: the user's input reaches no widget but those of the box
// that says the folder does not answer. Painting, timers and the close boxes, which
// are no input to a widget, go on; a close of the waiting window ends the wait.
class input_block final : public QObject {
public:
    input_block(QWidget *window, QEventLoop &loop) : window_(window), loop_(loop)
    {
        QCoreApplication::instance()->installEventFilter(this);
    }
    ~input_block() override { QCoreApplication::instance()->removeEventFilter(this); }
    input_block(const input_block &) = delete;
    input_block &operator=(const input_block &) = delete;

    void open_to(QWidget *box) { open_to_ = box; }
    bool window_closed() const { return window_closed_; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Close && window_ && watched == window_) {
            // Seen before the window handles it: whether it closed is known after.
            QTimer::singleShot(0, this, [this] {
                if (!window_ || !window_->isVisible()) {
                    window_closed_ = true;
                    loop_.quit();
                }
            });
            return false;
        }
        if (!is_user_input(event->type()))
            return false;
        const auto *widget = qobject_cast<QWidget *>(watched);
        return widget && !(open_to_ && widget->window() == open_to_);
    }

private:
    QPointer<QWidget> window_;
    QEventLoop &loop_;
    QPointer<QWidget> open_to_;
    bool window_closed_ = false;
};

} // namespace

QString no_answer_text(const QString &folder)
{
    return QCoreApplication::translate("disk_wait",
                                       "The folder %1 does not answer.\n\nQuillrank waits for it. "
                                       "Closing the window ends Quillrank, and the file is left "
                                       "as it is.")
        .arg(folder);
}

bool wait_for_work(QWidget *over, const QString &path, const std::function<void()> &work)
{
    auto handover = std::make_shared<work_handover>();
    QEventLoop loop;
    handover->waiting = &loop;
    const bool started = start_detached([handover, work] {
        work();
        const std::lock_guard lock(handover->mutex);
        handover->ended = true;
        if (handover->waiting)
            QMetaObject::invokeMethod(handover->waiting, &QEventLoop::quit, Qt::QueuedConnection);
    });
    if (!started) {
        // No thread to spare: the work runs here, as it would without windows.
        work();
        return true;
    }

    const QPointer<QWidget> window = over ? over->window() : nullptr;
    input_block block(window, loop);
    QPointer<QWidget> notice;
    QTimer late;
    late.setSingleShot(true);
    QObject::connect(&late, &QTimer::timeout, &loop, [&] {
        if (!window)
            return;
        notice = show_passing_notice(window, no_answer_text(QFileInfo(path).absolutePath()));
        block.open_to(notice);
    });
    late.start(no_answer_after_ms);
    if (window)
        QObject::connect(window, &QObject::destroyed, &loop, &QEventLoop::quit);
    loop.exec();

    bool ended = false;
    {
        const std::lock_guard lock(handover->mutex);
        handover->waiting = nullptr;
        ended = handover->ended;
    }
    delete notice.data();
    // A window closed meanwhile is gone, or about to go: nothing more may use it.
    return ended && !block.window_closed() && (!over || window);
}

} // namespace quillrank
