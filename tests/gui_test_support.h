#pragma once

// Shared by the window tests: a recorder in place of message boxes, a context for
// building windows, and ways to find controls and dismiss modal boxes.

#include "app_context.h"
#include "message_box.h"
#include "score_table.h"
#include "window_design.h"

#include <QApplication>
#include <QElapsedTimer>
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

} // namespace quillrank::testing
