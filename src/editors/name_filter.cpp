#include "name_filter.h"

#include "code_page.h"
#include "score_layout.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QDropEvent>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QScopedValueRollback>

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

// What goes in when new text replaces [from, end) of a name: kept replaces
// [start, end), where start is before from when an accent composes with the letter
// before it.
struct name_edit {
    qsizetype from;
    qsizetype start;
    qsizetype end;
    QString kept;

    bool changes(QStringView incoming) const { return start != from || kept != incoming; }
};

name_edit filtered_edit(QStringView text, qsizetype from, qsizetype end, QStringView incoming)
{
    qsizetype start = from;
    QString joined = composed(incoming);
    if (from > 0) {
        const QString with_letter =
            composed(text.mid(from - 1, 1).toString() + incoming.toString());
        if (with_letter.front() != text[from - 1]) {
            start = from - 1;
            joined = with_letter;
        }
    }
    const qsizetype room =
        std::max<qsizetype>(0, qsizetype(layout::name_chars) - start - (text.size() - end));
    return {from, start, end, keep_name_characters(joined).left(room)};
}

// The edit for new text typed or pasted over the selection, or at the cursor.
name_edit edit_at_cursor(const QLineEdit *box, QStringView incoming)
{
    if (box->hasSelectedText())
        return filtered_edit(box->text(), box->selectionStart(), box->selectionEnd(), incoming);
    return filtered_edit(box->text(), box->cursorPosition(), box->cursorPosition(), incoming);
}

// Makes the edit as QLineEdit puts typed text in: one insert, over the selection.
void put_in(QLineEdit *box, const name_edit &edit)
{
    if (edit.start < edit.from)
        box->setSelection(int(edit.start), int(edit.end - edit.start));
    if (!edit.kept.isEmpty() || edit.start < edit.end)
        box->insert(edit.kept);
}

// Whether QLineEdit takes a key press as typed text, by the rule it goes by.
bool types_text(const QKeyEvent &key)
{
    const QString text = key.text();
    if (text.isEmpty())
        return false;
    const QChar first = text.front();
    if (first.category() == QChar::Other_Format)
        return true;
    // Ctrl and Ctrl+Shift make shortcuts; AltGr, which is Ctrl+Alt, types.
    const Qt::KeyboardModifiers modifiers = key.modifiers();
    if (modifiers == Qt::ControlModifier || modifiers == (Qt::ControlModifier | Qt::ShiftModifier))
        return false;
    return first.isPrint() || first.category() == QChar::Other_PrivateUse ||
           (first.isHighSurrogate() && text.size() > 1 && text[1].isLowSurrogate());
}

} // namespace

name_filter::name_filter(QLineEdit *box) : QValidator(box), box_(box), accepted_(box->text())
{
    held_.insert(accepted_);
    box->installEventFilter(this);
}

QValidator::State name_filter::validate(QString &text, int &pos) const
{
    // The filter's own edits are filtered already; undo and redo go back to a text
    // the cell has held.
    if (own_edit_ || held_.contains(text)) {
        accepted_ = text;
        held_.insert(text);
        return Acceptable;
    }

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
    held_.insert(text);
    return Acceptable;
}

bool name_filter::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != box_ || box_->isReadOnly())
        return false;
    switch (event->type()) {
    case QEvent::KeyPress:
        return on_key_press(static_cast<QKeyEvent *>(event));
    case QEvent::InputMethod:
        return on_input_method(static_cast<QInputMethodEvent *>(event));
    case QEvent::Drop:
        return on_drop(static_cast<QDropEvent *>(event));
    case QEvent::MouseButtonRelease:
        return on_mouse_release(static_cast<QMouseEvent *>(event));
    case QEvent::ContextMenu:
        return on_context_menu(static_cast<QContextMenuEvent *>(event));
    default:
        return false;
    }
}

bool name_filter::on_key_press(QKeyEvent *key)
{
    if (key->matches(QKeySequence::Paste)) {
        // Where Ctrl+Shift+Insert is a paste key, it pastes the selection.
        const bool selection = key->key() == Qt::Key_Insert &&
                               key->modifiers() == (Qt::ControlModifier | Qt::ShiftModifier);
        if (!paste_filtered(selection ? QClipboard::Selection : QClipboard::Clipboard, true))
            return false;
        key->accept();
        return true;
    }
    if (!types_text(*key))
        return false;
    const name_edit edit = edit_at_cursor(box_, key->text());
    if (!edit.changes(key->text()))
        return false;
    {
        const QScopedValueRollback own(own_edit_, true);
        put_in(box_, edit);
    }
    key->accept();
    return true;
}

bool name_filter::on_input_method(QInputMethodEvent *input)
{
    const QString commit = input->commitString();
    if (commit.isEmpty() || input->replacementStart() != 0 || input->replacementLength() != 0)
        return false;
    const name_edit edit = edit_at_cursor(box_, commit);
    if (!edit.changes(commit))
        return false;
    {
        const QScopedValueRollback own(own_edit_, true);
        put_in(box_, edit);
    }
    // The rest of the event, the text still being composed, as it came.
    QInputMethodEvent rest(input->preeditString(), input->attributes());
    QCoreApplication::sendEvent(box_, &rest);
    input->accept();
    return true;
}

bool name_filter::on_drop(QDropEvent *drop)
{
    // Dropped files fill the window's path box; text dragged within the cell fits already.
    const QMimeData *data = drop->mimeData();
    if (!data || data->hasUrls() || drop->source() == box_)
        return false;
    const QString text = data->text();
    if (text.isEmpty())
        return false;
    const int at = box_->cursorPositionAt(drop->position().toPoint());
    const name_edit edit = filtered_edit(box_->text(), at, at, text);
    if (!edit.changes(text))
        return false;
    drop->acceptProposedAction();
    // As QLineEdit drops: the text goes in where the mouse let go.
    box_->setCursorPosition(at);
    {
        const QScopedValueRollback own(own_edit_, true);
        put_in(box_, edit);
    }
    // Hides the cursor the drag showed, as QLineEdit's own drop does.
    QDragLeaveEvent leave;
    QCoreApplication::sendEvent(box_, &leave);
    return true;
}

bool name_filter::on_mouse_release(QMouseEvent *mouse)
{
    // The middle button pastes the selection where the system has one.
    if (mouse->button() != Qt::MiddleButton || !QGuiApplication::clipboard()->supportsSelection() ||
        !paste_filtered(QClipboard::Selection, false))
        return false;
    mouse->accept();
    return true;
}

bool name_filter::on_context_menu(QContextMenuEvent *menu_event)
{
    if (box_->contextMenuPolicy() != Qt::DefaultContextMenu)
        return false;
    // QLineEdit's own menu, with its Paste filtered too.
    QMenu *menu = box_->createStandardContextMenu();
    const QString paste = QLineEdit::tr("&Paste");
    for (QAction *action : menu->actions()) {
        if (action->text().section(u'\t', 0, 0) == paste) {
            action->disconnect(box_);
            connect(action, &QAction::triggered, this, &name_filter::on_paste_action_trigger);
        }
    }
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(menu_event->globalPos());
    menu_event->accept();
    return true;
}

void name_filter::on_paste_action_trigger()
{
    if (!paste_filtered(QClipboard::Clipboard, true))
        box_->paste();
}

bool name_filter::paste_filtered(QClipboard::Mode mode, bool over_selection)
{
    const QString clip = QGuiApplication::clipboard()->text(mode);
    const int cursor = box_->cursorPosition();
    const name_edit edit = over_selection ? edit_at_cursor(box_, clip)
                                          : filtered_edit(box_->text(), cursor, cursor, clip);
    if (!edit.changes(clip))
        return false;
    if (edit.start == edit.end && edit.kept.isEmpty())
        return true; // nothing of it fits
    const QScopedValueRollback own(own_edit_, true);
    if (!over_selection)
        box_->deselect();
    // A paste is an undo step of its own. Replacing a selection or a letter ends
    // the step before by itself.
    if (edit.start == edit.end)
        end_undo_step();
    put_in(box_, edit);
    end_undo_step();
    return true;
}

void name_filter::end_undo_step()
{
    // QLineEdit ends the step whenever the cursor moves, and clear() ends it in an
    // empty cell; it has no call for that alone.
    if (box_->text().isEmpty()) {
        box_->clear();
        return;
    }
    const int at = box_->cursorPosition();
    box_->setCursorPosition(at > 0 ? at - 1 : at + 1);
    box_->setCursorPosition(at);
}

void filter_name_box(QLineEdit *box)
{
    box->setValidator(new name_filter(box));
}

} // namespace quillrank
