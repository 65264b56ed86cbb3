#pragma once

// Shared by the window tests: a recorder in place of message boxes, a context for
// building windows, ways to find controls and dismiss modal boxes, typing as a user
// types, and an editor opened as the program opens one.

#include "app_context.h"
#include "collect_scores.h"
#include "episode_choices.h"
#include "message_box.h"
#include "score_table.h"
#include "stuff_module.h"
#include "window_design.h"
#include "window_designs.h"
#include "window_flow.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPalette>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStyle>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <algorithm>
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
    app_context ctx{table, messages, choose_twips_scale(QApplication::font()),
                    program_window_flow()};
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
            // A box the act left open would hold the test for ever: it fails instead.
            QTimer::singleShot(deadline_ms, modal, [modal] {
                if (modal->isVisible() && QApplication::activeModalWidget() == modal) {
                    QTest::qFail("a box stayed open past its deadline", __FILE__, __LINE__);
                    modal->close();
                }
            });
        } else if (clock->elapsed() > deadline_ms) {
            timer->deleteLater();
            if (modal)
                modal->close();
        }
    });
    timer->start(10);
}

// Where a key pressed in a box that just opened goes: the box's control with the
// focus, once the focus has moved into it (on a busy machine that comes a little after
// the box shows), else the box itself, so that the key never reaches the window
// under it and leaves the box open.
inline QWidget *focus_in(QWidget *box)
{
    const auto inside = [box] {
        QWidget *focus = QApplication::focusWidget();
        return focus && (focus == box || box->isAncestorOf(focus));
    };
    const bool arrived = QTest::qWaitFor(inside, 2000);
    return arrived && inside() ? QApplication::focusWidget() : box;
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

// Discards every window a test case left, and gives the names of those still open:
// a test case that failed half-way leaves its windows open, and the next one must
// start with none. A window with a parent goes with it.
inline QStringList discard_windows()
{
    QStringList left;
    for (QWidget *w : open_windows())
        left << describe(w);
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (!w->parentWidget())
            w->deleteLater();
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return left;
}

// Deletes every top-level widget a test case left, hidden ones too, and gives their
// names, taken before they go.
inline QStringList delete_widgets_left()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    const QWidgetList left = QApplication::topLevelWidgets();
    QStringList names;
    for (QWidget *w : left)
        names << describe(w);
    for (QWidget *w : left)
        delete w;
    return names;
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

// Sets an application style for one test and puts the one before back.
class style_in_use {
public:
    explicit style_in_use(QStyle *style)
        : before_(QApplication::style()->name()), palette_(QApplication::palette())
    {
        QApplication::setStyle(style);
    }
    ~style_in_use()
    {
        QApplication::setStyle(before_);
        QApplication::setPalette(palette_);
    }
    style_in_use(const style_in_use &) = delete;
    style_in_use &operator=(const style_in_use &) = delete;

private:
    QString before_;
    QPalette palette_;
};

// A window built as the program builds it, shown and active.
inline QWidget *build_shown(gui_fixture &f, window_id id)
{
    QWidget *w = build_window(f.ctx, id);
    show_active(w);
    return w;
}

inline void click(QWidget *window, const char *button)
{
    QAbstractButton *b = control<QAbstractButton>(window, button);
    QVERIFY2(b, button);
    QTest::mouseClick(b, Qt::LeftButton);
}

// Selects an episode choice as the user does, by a click on it.
inline void choose(QWidget *window, int choice)
{
    QRadioButton *option = control<QRadioButton>(window, "keen_option", choice);
    QVERIFY2(option, qPrintable(QStringLiteral("keen_option(%1)").arg(choice)));
    QTest::mouseClick(option, Qt::LeftButton);
}

inline QWidget *focused()
{
    return QApplication::focusWidget();
}

inline int checked_choice(QWidget *window)
{
    for (int i = 0; i < choice_count; ++i) {
        if (control<QRadioButton>(window, "keen_option", i)->isChecked())
            return i;
    }
    return -1;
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

// ---- Path boxes, their completion lists and the files they name

// The windows with a path box.
inline constexpr window_id window_ids[] = {window_id::load, window_id::keen1, window_id::keen2,
                                           window_id::keen3};

inline bool make_file(const QString &path, const QByteArray &bytes = {})
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// A folder with a little of everything: files, folders, hidden entries, and names
// that differ only in letter case.
struct sample_folder {
    QTemporaryDir dir;
    QString root = dir.path() + u'/';

    sample_folder()
    {
        for (const char *sub : {"KEEN1", "keen2", ".config"})
            QDir(dir.path()).mkdir(QString::fromLatin1(sub));
        for (const char *name : {"SCORES.CK1", "SCORES.CK1.BAK", "scores.txt", ".hidden", "Zeta",
                                 "KEEN1/SCORES.CK1", "KEEN1/LEVEL01.CK1"})
            make_file(dir.filePath(QString::fromLatin1(name)));
    }
};

inline QLineEdit *path_box(QWidget *window)
{
    return control<QLineEdit>(window, "file_path");
}

inline QListView *popup_of(QLineEdit *box)
{
    return box->findChild<QListView *>(QStringLiteral("path_completions"));
}

// Types into the box, with the focus in it, as a user does.
inline void type_into(QLineEdit *box, const QString &text)
{
    box->setFocus();
    QTest::keyClicks(box, text);
}

// Whether the box's popup is up; it is made only when first shown.
inline bool popup_up(QLineEdit *box)
{
    const QListView *popup = popup_of(box);
    return popup && popup->isVisible();
}

// Waits until the popup shows, which it does once its folder has been read.
inline bool popup_shows(QLineEdit *box)
{
    return QTest::qWaitFor([box] { return popup_up(box); });
}

inline QString write_scores(const QString &path, game_kind kind, const QString &first_name)
{
    score_table table;
    table.names[0] = first_name;
    table.scores[0] = 4242;
    return make_file(path, encode_scores(table, kind, {})) ? path : QString();
}

// ---- The table editors' own columns, for the tests of the editors and of the
// boxes they open (the preview's tests drive an editor of their own)

namespace editors {

using namespace Qt::Literals::StringLiterals;

inline const char *const item_checks[part_count] = {"item1_check", "item2_check", "item3_check",
                                                    "item4_check"};
inline const char *const part_names[part_count] = {"joystick", "car battery", "vacuum cleaner",
                                                   "everclear"};

inline QCheckBox *part_box(QWidget *w, int part, int row)
{
    return control<QCheckBox>(w, item_checks[part], row);
}
inline QScrollBar *cities_scroll(QWidget *w, int row)
{
    return control<QScrollBar>(w, "cities_scroll", row);
}
inline QLabel *cities_label(QWidget *w, int row)
{
    return control<QLabel>(w, "cities_label", row);
}

// An editor opened as the program opens one, with the controls the tests drive. The
// episode's own column (the part boxes of episode 1, the cities bars of episode 2,
// none in episode 3) holds one number per row: the parts as bits, the joystick the
// lowest, or the cities saved.
class editor_driver : public editor_window {
public:
    editor_driver(gui_fixture &f, game_kind kind) : editor_window(f, kind), kind_(kind) {}

    QPushButton *save_button() const { return control<QPushButton>(window_, "save_button"); }
    QPushButton *main_button() const { return control<QPushButton>(window_, "main_button"); }

    // What the row's own column shows now, in words.
    QString column(int row) const
    {
        switch (kind_) {
        case game_kind::k1: {
            QStringList ticked;
            for (int p = 0; p < part_count; ++p) {
                if (part_box(window_, p, row)->isChecked())
                    ticked << QLatin1String(part_names[p]);
            }
            return ticked.join(u", ");
        }
        case game_kind::k2:
            return u"bar %1, label %2"_s.arg(cities_scroll(window_, row)->value())
                .arg(cities_label(window_, row)->text());
        case game_kind::k3:
            break;
        }
        return {};
    }

    // What the column shows for the number n. A bar stops at 8.
    QString shown(int n) const
    {
        switch (kind_) {
        case game_kind::k1: {
            QStringList ticked;
            for (int p = 0; p < part_count; ++p) {
                if (n >> p & 1)
                    ticked << QLatin1String(part_names[p]);
            }
            return ticked.join(u", ");
        }
        case game_kind::k2:
            return u"bar %1, label %1"_s.arg(std::min(n, max_cities));
        case game_kind::k3:
            break;
        }
        return {};
    }

    // The number a table holds for the row's column.
    int value_in(const score_table &t, int row) const
    {
        switch (kind_) {
        case game_kind::k1:
            return int(t.item1_flags[row]) | int(t.item2_flags[row]) << 1 |
                   int(t.item3_flags[row]) << 2 | int(t.item4_flags[row]) << 3;
        case game_kind::k2:
            return t.cities_saved[row];
        case game_kind::k3:
            break;
        }
        return 0;
    }

    // Sets the row's column to n as a user does: clicks on the part boxes that differ,
    // or Home and then Right n times on the bar.
    void set_column(int row, int n) const
    {
        if (kind_ == game_kind::k1) {
            for (int p = 0; p < part_count; ++p) {
                if (part_box(window_, p, row)->isChecked() != bool(n >> p & 1))
                    QTest::mouseClick(part_box(window_, p, row), Qt::LeftButton);
            }
        } else if (kind_ == game_kind::k2) {
            QScrollBar *bar = cities_scroll(window_, row);
            bar->setFocus();
            QTest::keyClick(bar, Qt::Key_Home);
            for (int step = 0; step < n; ++step)
                QTest::keyClick(bar, Qt::Key_Right);
        }
    }

    // What a Save takes from a column set to n: its parts go to the file, whatever
    // else happens; its cities go to the table, for a row that is collected.
    void expect_saved(int row, int n, bool collected, score_table &expected,
                      part_states &parts) const
    {
        if (kind_ == game_kind::k1) {
            for (int p = 0; p < part_count; ++p)
                parts[row][p] = n >> p & 1;
        } else if (kind_ == game_kind::k2 && collected) {
            expected.cities_saved[row] = std::uint8_t(std::min(n, max_cities));
        }
    }

private:
    game_kind kind_;
};

inline QByteArray file_bytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(no file)");
}

} // namespace editors

} // namespace quillrank::testing
