#pragma once

#include <QClipboard>
#include <QSet>
#include <QString>
#include <QValidator>

class QContextMenuEvent;
class QDropEvent;
class QInputMethodEvent;
class QKeyEvent;
class QLineEdit;
class QMouseEvent;

namespace quillrank {

// Keeps a name cell to what a score file can store. New text is composed first (a
// letter and its accent arrive as two characters from some systems), then
// characters outside the code page, and control characters, are dropped, and only
// then is the name cut to its 12 characters: typed, pasted, dropped or inserted
// alike, so dropped characters take no room. What the cell held when the filter was
// put on (a name read from a file) stays as it is.
//
// Typed, pasted, dropped and input-method text is filtered before it goes in, as
// one edit of the cell's own, so that undo and redo take the same steps as in any
// text box. The validator catches the rest (insert() and paste() called directly),
// which QLineEdit can only take by replacing the whole text, undo history and all.
class name_filter final : public QValidator {
public:
    explicit name_filter(QLineEdit *box);

    State validate(QString &text, int &pos) const override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool on_key_press(QKeyEvent *key);
    bool on_input_method(QInputMethodEvent *input);
    bool on_drop(QDropEvent *drop);
    bool on_mouse_release(QMouseEvent *mouse);
    bool on_context_menu(QContextMenuEvent *menu_event);
    void on_paste_action_trigger();

    // Pastes the clipboard filtered, as QLineEdit's own paste would: false when the
    // filter changes nothing, so that QLineEdit can paste it itself.
    bool paste_filtered(QClipboard::Mode mode, bool over_selection);
    // Ends the undo step the cell is in, as QLineEdit does around a paste.
    void end_undo_step();

    QLineEdit *box_;
    // The cell's text as last accepted, to tell new characters from old.
    mutable QString accepted_;
    // Every text the cell has held: undo and redo go back to one, which is taken
    // back as it was (a loaded name keeps what no typing could put in).
    mutable QSet<QString> held_;
    // Set while the filter makes an edit it has filtered already.
    bool own_edit_ = false;
};

// Puts a name_filter on the cell; call it after the cell shows its loaded name.
void filter_name_box(QLineEdit *box);

} // namespace quillrank
