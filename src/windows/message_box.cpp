#include "message_box.h"

#include "controls.h"
#include "disk_wait.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QEvent>
#include <QFontMetrics>
#include <QLayout>
#include <QMessageBox>
#include <QPushButton>

#include <algorithm>

namespace quillrank {

int title_bar_width(const QFont &font)
{
    const QString title = QStringLiteral("Quillrank");
    QFont bold(font);
    bold.setBold(true);
    const int drawn_by_window_manager =
        QFontMetrics(bold).horizontalAdvance(title) + 8 * QFontMetrics(font).height();
    if (!on_wayland())
        return drawn_by_window_manager;
    // Qt draws the title bar itself on most Wayland compositors: the title in a 14 px
    // font (measured in the window's font too, as Qt centres it), centred on the whole
    // bar, the icon on its left and three 18 px buttons on its right, 5 px apart and
    // 8 px from the edge. The title must clear the buttons on both halves, and the
    // bar is 3 px wider than the client area on each side.
    QFont drawn(font);
    drawn.setPixelSize(14);
    const int text = std::max(QFontMetrics(drawn).horizontalAdvance(title),
                              QFontMetrics(font).horizontalAdvance(title));
    constexpr int buttons = 8 + 3 * 18 + 3 * 5;
    constexpr int edges = 3 + 3;
    return std::max(drawn_by_window_manager, text + 2 * buttons - edges);
}

namespace {

// QMessageBox fixes its size as it shows and again at every layout request once it is
// up. A Wayland compositor may maximise any window all the same (Qt's own title bar
// offers that), and ends a program whose window then keeps a smaller size: there each
// box, the program's and those Qt's dialogs ask (a file dialog's before replacing a
// file), keeps the size it is given only as its least. Maximised or full screen, a
// box's layout request only lays it out anew: its fixed size would shrink it.
class growing_message_boxes final : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        const QEvent::Type type = event->type();
        if (type != QEvent::Show && type != QEvent::LayoutRequest)
            return false;
        auto *box = qobject_cast<QMessageBox *>(watched);
        if (!box || box == delivering_)
            return false;
        if (type == QEvent::LayoutRequest &&
            box->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)) {
            if (QLayout *layout = box->layout())
                layout->activate();
            return true;
        }
        // The filter sees the event before the box: the box has it first, here, and
        // then its size is loosened again.
        delivering_ = box;
        QCoreApplication::sendEvent(box, event);
        delivering_ = nullptr;
        if (box->isVisible()) {
            box->setMinimumSize(box->size());
            box->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        }
        return true;
    }

private:
    const QMessageBox *delivering_ = nullptr;
};

// Qt sizes a message box to its contents and allows a little for the title, too
// little for a short message. The row of the OK button spans the whole box, so a
// wider row widens the box and leaves the icon, the text and OK where they were.
void make_room_for_title(QMessageBox &box)
{
    auto *buttons = box.findChild<QDialogButtonBox *>();
    const QLayout *layout = box.layout();
    if (!buttons || !layout)
        return;
    const QMargins margins = layout->contentsMargins();
    buttons->setMinimumWidth(qMax(buttons->minimumSizeHint().width(),
                                  title_bar_width(box.font()) - margins.left() - margins.right()));
}

} // namespace

void show_message_box(QWidget *over, message_kind kind, const QString &text)
{
    const auto icon =
        kind == message_kind::notice ? QMessageBox::Information : QMessageBox::Warning;
    QMessageBox box(icon, QStringLiteral("Quillrank"), text, QMessageBox::Ok, over);
    box.setObjectName(QStringLiteral("message_box"));
    make_room_for_title(box);
    // OK, Return, Space or the close box dismiss it; Esc, as everywhere, does nothing.
    ignore_escape(&box);
    box.exec();
}

QWidget *show_passing_notice(QWidget *over, const QString &text)
{
    auto *box = new QMessageBox(QMessageBox::Warning, QStringLiteral("Quillrank"), text,
                                QMessageBox::Ok, over);
    box->setObjectName(QStringLiteral("passing_notice"));
    box->setWindowModality(Qt::NonModal);
    make_room_for_title(*box);
    ignore_escape(box);
    box->show();
    return box;
}

bool ask_replace_box(QWidget *over, const QString &text)
{
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Quillrank"), text, QMessageBox::NoButton,
                    over);
    box.setObjectName(QStringLiteral("question_box"));
    QPushButton *replace = box.addButton(QCoreApplication::translate("message_box", "Replace"),
                                         QMessageBox::AcceptRole);
    QPushButton *cancel = box.addButton(QMessageBox::Cancel);
    // A Return pressed out of habit must not replace the file.
    box.setDefaultButton(cancel);
    box.setEscapeButton(cancel);
    make_room_for_title(box);
    box.exec();
    return box.clickedButton() == replace;
}

void let_message_boxes_grow(QApplication &app)
{
    if (on_wayland())
        app.installEventFilter(new growing_message_boxes(&app));
}

void message_box_presenter::present(QWidget *over, message_kind kind, const QString &text)
{
    show_message_box(over, kind, text);
}

bool message_box_presenter::ask_to_replace(QWidget *over, const QString &text)
{
    return ask_replace_box(over, text);
}

void window_notifier::show_notice(const QString &text)
{
    messages_.present(over_, message_kind::notice, text);
}

void window_notifier::show_warning(const QString &text)
{
    messages_.present(over_, message_kind::warning, text);
}

bool window_notifier::ask_to_replace(const QString &text)
{
    return messages_.ask_to_replace(over_, text);
}

bool window_notifier::wait_for(const QString &path, const std::function<void()> &work)
{
    return wait_for_work(over_, path, work);
}

} // namespace quillrank
