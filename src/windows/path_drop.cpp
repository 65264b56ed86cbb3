#include "path_drop.h"

#include "message_box.h"
#include "stuff_module.h"

#include <QDropEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QTimer>
#include <QWidget>

#include <utility>

namespace quillrank {

std::optional<QString> dropped_path(const QList<QUrl> &urls)
{
    for (const QUrl &url : urls) {
        if (url.isLocalFile() && !url.toLocalFile().isEmpty())
            return url.toLocalFile();
    }
    return std::nullopt;
}

namespace {

// The file stays where it is: a drop is taken as a copy or a link, never as a move,
// which would let a file manager delete the file it sent.
std::optional<Qt::DropAction> action_for(Qt::DropActions possible)
{
    if (possible & Qt::CopyAction)
        return Qt::CopyAction;
    if (possible & Qt::LinkAction)
        return Qt::LinkAction;
    return std::nullopt;
}

} // namespace

path_drop_target::path_drop_target(QWidget *window, QLineEdit *path_box,
                                   message_presenter &messages, dropped_handler dropped)
    : QObject(window), window_(window), path_box_(path_box), messages_(messages),
      dropped_(std::move(dropped))
{
    window->setAcceptDrops(true);
    window->installEventFilter(this);
    // Text boxes take drops themselves, before the window sees them.
    for (QLineEdit *box : window->findChildren<QLineEdit *>())
        box->installEventFilter(this);
}

bool path_drop_target::eventFilter(QObject *, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::DragEnter && type != QEvent::DragMove && type != QEvent::Drop)
        return false;
    auto *drop = static_cast<QDropEvent *>(event);
    if (!drop->mimeData()->hasUrls())
        return false;
    const std::optional<QString> path = dropped_path(drop->mimeData()->urls());
    const std::optional<Qt::DropAction> action = action_for(drop->possibleActions());
    if (!path || !action) {
        // Refused here and by every text box, so that a web address is not typed in.
        drop->ignore();
        return true;
    }
    if (type == QEvent::Drop && !path_is_nameable(*path)) {
        // Taken as far as the drop, so that the user hears why nothing happens. The
        // warning waits until the drop is over: a modal box now would hold the file
        // manager's drag until OK.
        drop->ignore();
        QTimer::singleShot(0, window_, [this] {
            messages_.present(window_, message_kind::warning,
                              translated(stuff_texts, unnameable_path_text));
        });
        return true;
    }
    drop->setDropAction(*action);
    drop->accept();
    if (type == QEvent::Drop) {
        path_box_->setText(*path);
        path_box_->setFocus(Qt::OtherFocusReason);
        path_box_->activateWindow();
        if (dropped_)
            dropped_(*path);
    }
    return true;
}

void fill_path_on_drop(QWidget *window, QLineEdit *path_box, message_presenter &messages,
                       path_drop_target::dropped_handler dropped)
{
    new path_drop_target(window, path_box, messages, std::move(dropped));
}

} // namespace quillrank
