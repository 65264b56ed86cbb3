#include "name_filter.h"

#include "code_page.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>

#include <algorithm>

namespace quillrank {

namespace {

bool fits_name(char32_t ch)
{
    const bool control = ch < 0x20 || (ch >= 0x7F && ch <= 0x9F);
    return !control && code_page::can_store(ch);
}

QString keep_name_characters(QStringView text)
{
    QString kept;
    kept.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        // A pair of surrogates is one character, and never one the code page holds.
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            ++i;
            continue;
        }
        if (fits_name(text[i].unicode()))
            kept.append(text[i]);
    }
    return kept;
}

} // namespace

name_filter::name_filter(QLineEdit *box) : QValidator(box), box_(box), accepted_(box->text())
{
    box->installEventFilter(this);
}

QValidator::State name_filter::validate(QString &text, int &pos) const
{
    // The new characters are what lies between the longest start and end that
    // the text shares with the accepted one.
    const qsizetype shortest = std::min(text.size(), accepted_.size());
    qsizetype head = 0;
    while (head < shortest && text[head] == accepted_[head])
        ++head;
    qsizetype tail = 0;
    while (tail < shortest - head &&
           text[text.size() - 1 - tail] == accepted_[accepted_.size() - 1 - tail])
        ++tail;

    const qsizetype added_end = text.size() - tail;
    const QString added = text.mid(head, added_end - head);
    const QString kept = keep_name_characters(added);
    if (kept.size() != added.size()) {
        if (pos >= added_end)
            pos -= added.size() - kept.size();
        else if (pos > head)
            pos = int(head + keep_name_characters(QStringView(text).mid(head, pos - head)).size());
        text = text.left(head) + kept + text.right(tail);
    }
    accepted_ = text;
    return Acceptable;
}

bool name_filter::eventFilter(QObject *watched, QEvent *event)
{
    // QLineEdit would cut the pasted text to the free room before the validator
    // sees it; filtered first, every character that fits counts.
    if (watched == box_ && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent *>(event)->matches(QKeySequence::Paste) && !box_->isReadOnly()) {
        box_->insert(keep_name_characters(QGuiApplication::clipboard()->text()));
        return true;
    }
    return QValidator::eventFilter(watched, event);
}

void filter_name_box(QLineEdit *box)
{
    box->setValidator(new name_filter(box));
}

} // namespace quillrank
