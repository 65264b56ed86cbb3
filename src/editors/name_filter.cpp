#include "name_filter.h"

#include "code_page.h"
#include "score_layout.h"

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

QString composed(QStringView text)
{
    return text.toString().normalized(QString::NormalizationForm_C);
}

} // namespace

name_filter::name_filter(QLineEdit *box) : QValidator(box), accepted_(box->text()) {}

QValidator::State name_filter::validate(QString &text, int &pos) const
{
    // An accent composes with the letter before it, typed or already there.
    if (QString whole = composed(text); whole != text) {
        pos = int(composed(QStringView(text).left(pos)).size());
        text = whole;
    }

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
    const qsizetype room = std::max<qsizetype>(0, qsizetype(layout::name_chars) - head - tail);
    const QString kept = keep_name_characters(added).left(room);
    if (kept != added) {
        if (pos >= added_end)
            pos -= int(added.size() - kept.size());
        else if (pos > head)
            pos = int(head +
                      std::min(keep_name_characters(QStringView(text).mid(head, pos - head)).size(),
                               kept.size()));
        text = text.left(head) + kept + text.right(tail);
    }
    accepted_ = text;
    return Acceptable;
}

void filter_name_box(QLineEdit *box)
{
    box->setValidator(new name_filter(box));
}

} // namespace quillrank
