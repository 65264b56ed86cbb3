#include "message_box.h"

#include "controls.h"

#include <QMessageBox>

namespace quillrank {

void show_message_box(QWidget *over, message_kind kind, const QString &text)
{
    const auto icon =
        kind == message_kind::notice ? QMessageBox::Information : QMessageBox::Warning;
    QMessageBox box(icon, QStringLiteral("Quillrank"), text, QMessageBox::Ok, over);
    box.setObjectName(QStringLiteral("message_box"));
    // OK, Return, Space or the close box dismiss it; Esc, as everywhere, does nothing.
    ignore_escape(&box);
    box.exec();
}

void message_box_presenter::present(QWidget *over, message_kind kind, const QString &text)
{
    show_message_box(over, kind, text);
}

void window_notifier::show_notice(const QString &text)
{
    messages_.present(over_, message_kind::notice, text);
}

void window_notifier::show_warning(const QString &text)
{
    messages_.present(over_, message_kind::warning, text);
}

} // namespace quillrank
