#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QUrl>

#include <optional>

class QLineEdit;
class QWidget;

namespace quillrank {

// The path a drop of these URLs puts in a path box: the first local file's. None when
// no URL is local (a web address, a share that is not mounted).
std::optional<QString> dropped_path(const QList<QUrl> &urls);

// A file dropped anywhere on a window, its path boxes and text boxes included, fills
// the window's path box, replacing what was there, and gives the box the focus. A drop
// only fills the box: it never loads or saves. Dragged plain text is left to the text
// boxes, which take it as before.
class path_drop_target final : public QObject {
    Q_OBJECT

public:
    path_drop_target(QWidget *window, QLineEdit *path_box);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QLineEdit *path_box_;
};

// Makes the window take dropped files into its path box. Call it once the window's
// text boxes are built.
void fill_path_on_drop(QWidget *window, QLineEdit *path_box);

} // namespace quillrank
