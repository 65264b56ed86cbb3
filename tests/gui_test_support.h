#pragma once

// Shared by the window tests: a recorder in place of message boxes, a context for
// building windows, ways to find controls and dismiss modal boxes, typing as a user
// types, and an editor opened as the program opens one.

#include "app_context.h"
#include "message_box.h"
#include "score_table.h"
#include "window_design.h"
#include "window_flow.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <vector>

namespace quillrank::testing {

struct shown_message {
    QPointer<QWidget> over;
    message_kind kind;
    QString text;
};

// Records each message instead of opening a box, and can run a step while the
// message would be on screen (the box is modal, so the caller waits for it). A
// question is recorded apart, over its window, and answered as the test sets:
// Cancel unless it says Replace.
class message_recorder final : public message_presenter {
public:
    void present(QWidget *over, message_kind kind, const QString &text) override
    {
        shown.push_back({over, kind, text});
        if (on_message)
            on_message(shown.back());
    }

    bool ask_to_replace(QWidget *over, const QString &text) override
    {
        asked.push_back({over, message_kind::warning, text});
        if (on_question)
            on_question(asked.back());
        return replace;
    }

    QStringList questions() const
    {
        QStringList list;
        for (const auto &m : asked)
            list << m.text;
        return list;
    }

    QStringList texts() const
    {
        QStringList list;
        for (const auto &m : shown)
            list << m.text;
        return list;
    }

    std::vector<shown_message> shown;
    std::function<void(const shown_message &)> on_message;
    std::vector<shown_message> asked;
    std::function<void(const shown_message &)> on_question;
    bool replace = false;
};

// A fresh table and recorder per test, scaled for the application font.
struct gui_fixture {
    score_table table;
    message_recorder messages;
    app_context ctx{table, messages, choose_twips_scale(QApplication::font())};
};

// The control of the given design name, and index for arrays.
template <typename T> T *control(QWidget *window, const char *name, int index = -1)
{
    for (T *found : window->findChildren<T *>(QString::fromLatin1(name))) {
        if (index < 0 || found->property("index").toInt() == index)
            return found;
    }
    return nullptr;
}

// The visible top-level windows, message boxes and dialogs included.
inline QWidgetList open_windows()
{
    QWidgetList open;
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (w->isVisible())
            open << w;
    }
    return open;
}

inline QWidget *only_open_window()
{
    const QWidgetList open = open_windows();
    return open.size() == 1 ? open.first() : nullptr;
}

// Arms a poll, before the action that opens a modal box, that hands the box to
// `act` once it is up; if none comes up within the deadline, it closes whatever
// modal widget there is so that the test fails rather than hangs.
inline void when_modal_opens(std::function<void(QWidget *)> act, int deadline_ms = 5000)
{
    auto *timer = new QTimer(qApp);
    auto clock = std::make_shared<QElapsedTimer>();
    clock->start();
    QObject::connect(timer, &QTimer::timeout, timer, [timer, clock, act, deadline_ms] {
        QWidget *modal = QApplication::activeModalWidget();
        if (modal && modal->isVisible()) {
            timer->deleteLater();
            act(modal);
        } else if (clock->elapsed() > deadline_ms) {
            timer->deleteLater();
            if (modal)
                modal->close();
        }
    });
    timer->start(10);
}

// A control's design name, with its index for arrays: "name_box(3)".
inline QString describe(QWidget *w)
{
    if (!w)
        return QStringLiteral("(none)");
    const QVariant index = w->property("index");
    return w->objectName() +
           (index.isValid() ? QStringLiteral("(%1)").arg(index.toInt()) : QString());
}

// Shows a window and waits until it has the keyboard focus.
inline bool show_active(QWidget *window)
{
    window->show();
    window->activateWindow();
    return QTest::qWaitForWindowActive(window);
}

// Presses Tab from the focus on, as many times, and describes each control the focus
// stands on, the first included.
inline QStringList described_tab_stops(qsizetype presses)
{
    QStringList seen{describe(QApplication::focusWidget())};
    for (qsizetype i = 0; i < presses; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        seen << describe(QApplication::focusWidget());
    }
    return seen;
}

// Types text as key presses that carry it, one character (not one QChar) each;
// QTest::keyClicks would turn anything beyond Latin-1 into nothing.
inline void type_text(QWidget *w, const QString &text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const qsizetype length = text[i].isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        const QString ch = text.mid(i, length);
        i += length - 1;
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, ch);
        QApplication::sendEvent(w, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, ch);
        QApplication::sendEvent(w, &release);
    }
}

// Replaces a cell's text the way a user does: select all, then type over it.
inline void retype(QLineEdit *box, const QString &text)
{
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(box, Qt::Key_Backspace);
    type_text(box, text);
}

// An editor opened as the program opens one, shown and active, with the controls
// every editor has; closed with the driver. The tests derive their own drivers.
class editor_window {
public:
    editor_window(gui_fixture &f, game_kind kind) : window_(build_window(f.ctx, editor_of(kind)))
    {
        if (!show_active(window_))
            qWarning("the editor did not become active");
    }
    ~editor_window() { delete window_.data(); }
    editor_window(const editor_window &) = delete;
    editor_window &operator=(const editor_window &) = delete;

    // Null once the editor has closed and been discarded.
    QWidget *window() const { return window_; }
    QLineEdit *name_box(int row) const { return control<QLineEdit>(window_, "name_box", row); }
    QLineEdit *score_box(int row) const { return control<QLineEdit>(window_, "score_box", row); }
    QLineEdit *file_path() const { return control<QLineEdit>(window_, "file_path"); }

protected:
    QPointer<QWidget> window_;
};

} // namespace quillrank::testing
