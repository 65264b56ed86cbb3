#pragma once

// The completion benchmark's peer: a path box completed the way a plain Qt program
// does it well, with a QCompleter over a list model of the typed folder's names,
// tuned. Its model is sorted as the completer compares (so that a typed name is found
// by a binary search, not a scan), its popup has uniform item sizes, lists as many
// rows at once as the program's and is as high, and it shows the same names, a
// folder's with "/" after it, with the style's folder and file icons, each fetched
// once, as the program's list does. Like the program, it reads a folder when the
// typed path first names it; unlike it, it reads it right there, on the GUI thread.
//
// With icons off it shows the names alone: the same peer without the icons' cost, for
// scale.

#include <QAbstractItemView>
#include <QApplication>
#include <QCompleter>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QIcon>
#include <QLineEdit>
#include <QListView>
#include <QStringListModel>
#include <QStyle>

#include <algorithm>

namespace quillrank::bench {

// As many rows as the program's list shows at once.
constexpr int peer_visible_rows = 8;

class peer_model final : public QStringListModel {
public:
    peer_model(bool icons, QObject *parent) : QStringListModel(parent), icons_(icons) {}

    // The time spent fetching the style's icons: the first fetch of each in a process
    // looks the icon theme up.
    mutable qint64 icon_fetch_ns = 0;

    QVariant data(const QModelIndex &index, int role) const override
    {
        if (role != Qt::DecorationRole || !icons_)
            return QStringListModel::data(index, role);
        const bool folder =
            QStringListModel::data(index, Qt::DisplayRole).toString().endsWith(u'/');
        QIcon &icon = folder ? folder_icon_ : file_icon_;
        if (icon.isNull()) {
            QElapsedTimer fetch;
            fetch.start();
            icon = QApplication::style()->standardIcon(folder ? QStyle::SP_DirIcon
                                                              : QStyle::SP_FileIcon);
            icon_fetch_ns += fetch.nsecsElapsed();
        }
        return icon;
    }

private:
    bool icons_;
    mutable QIcon folder_icon_;
    mutable QIcon file_icon_;
};

class peer_completion final : public QObject {
public:
    peer_completion(QLineEdit *box, bool icons)
        : QObject(box), box_(box), model_(new peer_model(icons, this)),
          completer_(new QCompleter(model_, this))
    {
        completer_->setWidget(box);
        completer_->setCompletionMode(QCompleter::PopupCompletion);
        completer_->setCaseSensitivity(Qt::CaseInsensitive);
        completer_->setModelSorting(QCompleter::CaseInsensitivelySortedModel);
        completer_->setMaxVisibleItems(peer_visible_rows);
        connect(box, &QLineEdit::textEdited, this, &peer_completion::on_text_edited);
        connect(completer_, qOverload<const QString &>(&QCompleter::activated), this,
                &peer_completion::on_activated);
    }

    const peer_model &model() const { return *model_; }
    // The popup, once it has first been shown; none before.
    QListView *popup() const { return popup_; }

private:
    void on_text_edited(const QString &text)
    {
        const qsizetype cut = text.lastIndexOf(u'/') + 1;
        const QString folder = text.left(cut);
        if (folder != folder_) {
            folder_ = folder;
            model_->setStringList(names_in(folder));
        }
        completer_->setCompletionPrefix(text.mid(cut));
        if (completer_->completionCount() == 0) {
            if (popup_)
                popup_->hide();
            return;
        }
        // Made with the first list, as the program makes its own.
        if (!popup_) {
            popup_ = qobject_cast<QListView *>(completer_->popup());
            popup_->setUniformItemSizes(true);
            popup_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
            popup_->setTextElideMode(Qt::ElideMiddle);
        }
        // The height of the program's list: its rows and its frame.
        const int rows = std::min(completer_->completionCount(), peer_visible_rows);
        popup_->setMaximumHeight(rows * popup_->sizeHintForRow(0) + 2 * popup_->frameWidth());
        completer_->complete();
    }

    void on_activated(const QString &name) { box_->setText(folder_ + name); }

    static QStringList names_in(const QString &folder)
    {
        QStringList names;
        QDirIterator it(folder.isEmpty() ? QStringLiteral(".") : folder,
                        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        while (it.hasNext()) {
            it.next();
            names.push_back(it.fileInfo().isDir() ? it.fileName() + u'/' : it.fileName());
        }
        std::sort(names.begin(), names.end(), [](const QString &a, const QString &b) {
            return QString::compare(a, b, Qt::CaseInsensitive) < 0;
        });
        return names;
    }

    QLineEdit *box_;
    peer_model *model_;
    QCompleter *completer_;
    QListView *popup_ = nullptr;
    QString folder_;
};

} // namespace quillrank::bench
