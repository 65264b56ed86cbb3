#pragma once

#include "notifier.h"

#include <QString>

class QApplication;
class QFont;
class QWidget;

namespace quillrank {

enum class message_kind { notice, warning };

// The least width of a window titled "Quillrank" whose title bar shows the whole
// title: the title in the bold of the given font, and eight squares as tall as the
// font for the title bar's icon, buttons and spacing. Window managers draw titles
// in bold, and some (openbox) cut a title that does not fit; six squares, one per
// button, proved too few there. On Wayland, where Qt draws the title bar itself, at
// least what that bar needs for the title beside its icon and buttons.
int title_bar_width(const QFont &font);

// Shows one of the program's messages: title "Quillrank", the information or
// warning icon, a single OK button, modal over the window that opened it.
// Returns once the user has pressed OK.
void show_message_box(QWidget *over, message_kind kind, const QString &text);

// Shows a warning as show_message_box does, but not modal, and returns at once: the
// windows go on taking their close boxes while it stands. The box is a child of
// `over` and goes with it; the caller deletes it when it no longer holds.
QWidget *show_passing_notice(QWidget *over, const QString &text);

// On Wayland, lets every message box the program shows, its own and those of Qt's
// dialogs, take any larger size the compositor gives it, a maximised one too; Qt
// fixes their size. Nothing changes elsewhere. Made once, for the application.
void let_message_boxes_grow(QApplication &app);

// Asks before a file is replaced: title "Quillrank", the warning icon, the buttons
// Replace and Cancel, Cancel the default and the answer of Esc and the close box,
// modal over the window that asks. True once the user has pressed Replace.
bool ask_replace_box(QWidget *over, const QString &text);

// Where the windows send their messages. The program shows message boxes; the
// tests put a recorder here instead.
class message_presenter {
public:
    virtual ~message_presenter() = default;
    virtual void present(QWidget *over, message_kind kind, const QString &text) = 0;
    // A question whose answers are Replace (true) and Cancel.
    virtual bool ask_to_replace(QWidget *over, const QString &text) = 0;
};

class message_box_presenter final : public message_presenter {
public:
    void present(QWidget *over, message_kind kind, const QString &text) override;
    bool ask_to_replace(QWidget *over, const QString &text) override;
};

// Passes the score data's messages and questions to the presenter, over one window.
class window_notifier final : public notifier {
public:
    window_notifier(message_presenter &messages, QWidget *over) : messages_(messages), over_(over)
    {
    }
    void show_notice(const QString &text) override;
    void show_warning(const QString &text) override;
    bool ask_to_replace(const QString &text) override;
    // Waits for the work with the window drawing (wait_for_work).
    bool wait_for(const QString &path, const std::function<void()> &work) override;

private:
    message_presenter &messages_;
    QWidget *over_;
};

} // namespace quillrank
