#pragma once

// folder_read: a folder read for a window on a thread of its own, its result handed
// back on the window's thread.

#include "detached_thread.h"

#include <QMetaObject>
#include <QObject>
#include <QString>

#include <atomic>
#include <memory>
#include <mutex>
#include <utility>

namespace quillrank {

// What a read on its own thread shares with the object that asked for it. The thread
// may outlive that object and even the application: it then finds no receiver.
class folder_read {
public:
    folder_read(QString folder_, QObject *receiver)
        : folder(std::move(folder_)), receiver_(receiver)
    {
    }

    // Starts work(read) on a thread of its own (start_detached): a read stuck in a
    // folder that does not answer (a dead mount) then holds up no other read, nor the
    // end of the program. Its result goes to done(read, result) on the receiver's
    // thread, unless the read was abandoned first. None, with nothing started, when no
    // thread is to be had.
    template <typename Work, typename Done>
    static std::shared_ptr<folder_read> start(const QString &folder, QObject *receiver, Work work,
                                              Done done)
    {
        auto read = std::make_shared<folder_read>(folder, receiver);
        const bool started = start_detached([read, work, done] {
            auto result = work(*read);
            const std::lock_guard lock(read->mutex_);
            if (QObject *receiver = read->receiver_) {
                QMetaObject::invokeMethod(
                    receiver,
                    [read, done, result = std::move(result)]() mutable {
                        done(read.get(), std::move(result));
                    },
                    Qt::QueuedConnection);
            }
        });
        if (!started)
            return nullptr;
        return read;
    }

    // Tells the thread that nobody wants its result any more.
    void abandon()
    {
        cancelled_ = true;
        const std::lock_guard lock(mutex_);
        receiver_ = nullptr;
    }

    // True once abandoned: a long read may stop early.
    bool cancelled() const { return cancelled_.load(); }

    const QString folder;

private:
    std::atomic<bool> cancelled_ = false;
    std::mutex mutex_;
    QObject *receiver_; // guarded by mutex_; null once abandoned
};

} // namespace quillrank
