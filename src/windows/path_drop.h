#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QUrl>

#include <functional>
#include <optional>

class QLineEdit;
class QWidget;

namespace quillrank {

class message_presenter;

// The path a drop of these URLs is for: the first local file's. None when no URL is
// local (a web address, a share that is not mounted).
std::optional<QString> dropped_path(const QList<QUrl> &urls);

// A file dropped anywhere on a window, its path boxes and text boxes included, fills
// the window's path box, replacing what was there, and gives the box the focus. A drop
// only fills the box: it never loads or saves. A path no file can have (file:///a%00b)
// is refused with a warning, and the box keeps its text. Dragged plain text is left to
// the text boxes, which take it as before. Once the box is filled, the window hears of
// the path through `dropped`, when it has one.
class path_drop_target final : public QObject {
    Q_OBJECT

public:
    using dropped_handler = std::function<void(const QString &path)>;

    path_drop_target(QWidget *window, QLineEdit *path_box, message_presenter &messages,
                     dropped_handler dropped = {});

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *window_;
    QLineEdit *path_box_;
    message_presenter &messages_;
    dropped_handler dropped_;
};

// Makes the window take dropped files into its path box, warning through messages.
// Call it once the window's text boxes are built.
void fill_path_on_drop(QWidget *window, QLineEdit *path_box, message_presenter &messages,
                       path_drop_target::dropped_handler dropped = {});

} // namespace quillrank
