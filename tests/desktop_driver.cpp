// The real program, started as main() starts it, on whatever display the caller
// gives it (a Wayland compositor or an X server), driven as a user would. Each mode
// prints what it saw, one line a step, and ends with status 0 when all was as it
// should be; the compositor ending the program ends it with its own status.
//
//   maximise PID       the main window, the about box, then an episode 1 editor with
//                      a typed name, are maximised and restored: the controls keep their design
//                      places, centred as one block, and the name is kept. The editor is
//                      maximised right after the typing, with its cursor blinking, and
//                      again while the compositor (process PID) is stopped, as a busy one
//                      is slow to answer: the last letters are typed and the maximise asked
//                      meanwhile.
//   completion FOLDER  in the load window, FOLDER/s is typed into the path box and
//                      then an "a" more: the box is drawn in pure cyan and the list
//                      in pure magenta, for the caller to find them on the screen.
//                      Before typing it prints "box painted" and waits for the go-ahead;
//                      after each step it prints "popup ROWS HEIGHT", HEIGHT
//                      that of the list's inside (the magenta), and waits for
//                      FOLDER/next to appear (the caller's go-ahead), then removes it.
//   message            "Data saved!" over the main window: prints the message box's
//                      frame width and the width its title bar needs, then maximises
//                      the box.
//   every-kind FOLDER  rows typed into an episode 1 editor, then every other kind of
//                      window the program shows, each maximised and restored: the
//                      warning, the question and the notice of a Save (into FOLDER),
//                      the preview with the game's files there (its notes changed
//                      while it is maximised; at its own size it must follow them),
//                      Save picture's file dialog and its question before replacing
//                      the picture. Prints what each box says; the rows must be kept.
//   grab [PNG]         run on the X server itself (and saves the screen in PNG): prints where the
//   cyan and the
//                      magenta stand on the screen ("cyan X Y W H", "magenta X Y W H")
//                      or "missing".

#include "game_files_support.h"
#include "gui_test_support.h"
#include "message_box.h"
#include "start_up.h"

#include <QAbstractButton>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontMetrics>
#include <QImage>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QPalette>
#include <QPixmap>
#include <QScreen>
#include <QWindow>

#include <array>
#include <cstdio>
#include <functional>
#include <map>

#include <signal.h>

using namespace quillrank;
using namespace quillrank::testing;

namespace {

// Every wait is bounded; this is only how long a failure takes to show.
constexpr int patience_ms = 20000;

void report(const QString &line)
{
    std::printf("%s\n", qPrintable(line));
    std::fflush(stdout);
}

[[noreturn]] void give_up(const QString &why)
{
    report(QStringLiteral("FAIL: ") + why);
    std::exit(3);
}

QString text_of(QRect r)
{
    return QStringLiteral("%1 %2 %3 %4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

QWidget *wait_for_only_window()
{
    QWidget *window = nullptr;
    if (!QTest::qWaitFor([&] { return (window = only_open_window()) != nullptr; }, patience_ms))
        give_up(QStringLiteral("not one window open"));
    if (!QTest::qWaitForWindowExposed(window, patience_ms))
        give_up(window->objectName() + QStringLiteral(" was never shown"));
    return window;
}

// As the maximise box of Qt's own title bar does, and again to restore: the window's
// state toggled, nothing else. QWindow::showMaximized() would also show the window
// again, and a window's show handling run anew can hide a size it fixed since.
void toggle_maximised(QWidget *window)
{
    QWindow *handle = window->windowHandle();
    handle->setWindowStates(handle->windowStates() ^ Qt::WindowMaximized);
}

// How a window's controls stand in a larger client area: as one block of their
// places, centred (the windows of a design and the preview), or spread by the
// window's layout (message boxes and file dialogs).
enum class controls { centred, laid_out };

// Maximises a window (by default as the maximise box of Qt's own title bar does),
// checks the controls, waits long enough for the compositor to object, then restores
// it. The line it reports names the window by its object name, or by the given name.
void maximise_and_restore(QWidget *window,
                          const std::function<void(QWidget *)> &maximise = toggle_maximised,
                          controls placed = controls::centred, QString name = {})
{
    if (name.isEmpty())
        name = window->objectName();
    const QSize design = window->size();
    // Where the controls a user sees stand; a hidden one stays where it was.
    std::map<QWidget *, QRect> places;
    for (QWidget *child : window->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        if (child->isVisibleTo(window))
            places[child] = child->geometry();
    }

    maximise(window);
    if (!QTest::qWaitFor([&] { return window->size() != design; }, patience_ms))
        give_up(name + QStringLiteral(" kept its size when maximised"));
    // Long enough for the compositor to end a client that committed the wrong size.
    QTest::qWait(3000);
    const QSize grown = window->size();
    if (grown.width() < design.width() || grown.height() < design.height())
        give_up(name + QStringLiteral(" shrank when maximised"));
    const QPoint offset((grown.width() - design.width()) / 2,
                        (grown.height() - design.height()) / 2);
    for (const auto &[child, place] : places) {
        if (placed == controls::centred && child->geometry() != place.translated(offset))
            give_up(QStringLiteral("%1 of %2 stands at %3, not %4")
                        .arg(child->objectName(), name, text_of(child->geometry()),
                             text_of(place.translated(offset))));
    }
    report(QStringLiteral("maximised %1 from %2x%3 to %4x%5%6")
               .arg(name)
               .arg(design.width())
               .arg(design.height())
               .arg(grown.width())
               .arg(grown.height())
               .arg(placed == controls::centred ? QStringLiteral(", its controls centred")
                                                : QString()));

    toggle_maximised(window);
    if (!QTest::qWaitFor([&] { return window->size() == design; }, patience_ms))
        give_up(name + QStringLiteral(" did not return to its size"));
    for (const auto &[child, place] : places) {
        if (child->geometry() != place)
            give_up(child->objectName() + QStringLiteral(" left its place after the restore"));
    }
    report(
        QStringLiteral("restored %1 to %2x%3").arg(name).arg(design.width()).arg(design.height()));
}

void maximise(pid_t compositor)
{
    QWidget *main_window = wait_for_only_window();
    maximise_and_restore(main_window);
    when_modal_opens(
        [](QWidget *about) {
            if (!QTest::qWaitForWindowExposed(about, patience_ms))
                give_up(QStringLiteral("the about box was never shown"));
            maximise_and_restore(about);
            about->close();
        },
        patience_ms);
    QTest::mouseClick(control<QAbstractButton>(main_window, "about_button"), Qt::LeftButton);
    QTest::mouseClick(control<QAbstractButton>(main_window, "new_button"), Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QWidget *editor = wait_for_only_window();
    auto *name = control<QLineEdit>(editor, "name_box", 0);
    QTest::keyClicks(name, QStringLiteral("Ke"));
    maximise_and_restore(editor);
    // Stopped for longer than Qt waits for the answer to a frame (100 ms), with the
    // frame of the typed letters unanswered when the maximised size comes. Every frame
    // before them is answered first, so the compositor has none left to answer before
    // it gives the maximised size, and the cursor stands still.
    QApplication::setCursorFlashTime(0);
    QTest::qWait(500);
    maximise_and_restore(editor, [&](QWidget *window) {
        if (::kill(compositor, SIGSTOP) != 0)
            give_up(QStringLiteral("could not stop the compositor"));
        QTest::keyClicks(name, QStringLiteral("en"));
        toggle_maximised(window);
        QTest::qWait(1000);
        ::kill(compositor, SIGCONT);
        report(QStringLiteral("the compositor was stopped for a second"));
    });
    if (name->text() != QStringLiteral("Keen"))
        give_up(QStringLiteral("the typed name is gone: ") + name->text());
    report(QStringLiteral("the typed name is kept"));
    editor->close();
}

// Hands the first visible modal window that `is_it` accepts to `act`, once it is up;
// polled, so that it can be armed before the step that opens the window.
void when_open(const QString &what, const std::function<bool(QWidget *)> &is_it,
               const std::function<void(QWidget *)> &act)
{
    auto *timer = new QTimer(qApp);
    QElapsedTimer clock;
    clock.start();
    QObject::connect(timer, &QTimer::timeout, timer, [=] {
        QWidget *modal = QApplication::activeModalWidget();
        if (modal && modal->isVisible() && is_it(modal)) {
            timer->stop();
            timer->deleteLater();
            if (!QTest::qWaitForWindowExposed(modal, patience_ms))
                give_up(what + QStringLiteral(" was never shown"));
            act(modal);
        } else if (clock.elapsed() > patience_ms) {
            give_up(what + QStringLiteral(" never opened"));
        }
    });
    timer->start(10);
}

bool is_named(QWidget *window, const char *name)
{
    return window->objectName() == QLatin1String(name);
}

// Arms for the program's next message box of that object name (message_box or
// question_box): once up, it is maximised and restored, then answered with the button.
void maximise_box_then_press(const char *object_name, const QString &what,
                             QMessageBox::StandardButton answer)
{
    when_open(
        what, [object_name](QWidget *w) { return is_named(w, object_name); },
        [what, answer](QWidget *box) {
            report(QStringLiteral("%1 says \"%2\"")
                       .arg(what, static_cast<QMessageBox *>(box)->text()));
            maximise_and_restore(box, toggle_maximised, controls::laid_out, what);
            auto *button = static_cast<QMessageBox *>(box)->button(answer);
            if (!button)
                give_up(what + QStringLiteral(" has not the button to answer it"));
            button->click();
        });
}

// The rows a user types into the episode 1 editor, one a row.
constexpr std::array<const char *, row_count> typed_names{"Keen",   "Yorp", "Garg", "Vorticon",
                                                          "Butler", "Tank", "Meep"};
constexpr std::array<const char *, row_count> typed_scores{"7000", "6000", "5000", "4000",
                                                           "3000", "2000", "1000"};

bool rows_kept(QWidget *editor)
{
    for (int row = 0; row < row_count; ++row) {
        if (control<QLineEdit>(editor, "name_box", row)->text() !=
                QLatin1String(typed_names[row]) ||
            control<QLineEdit>(editor, "score_box", row)->text() !=
                QLatin1String(typed_scores[row]))
            return false;
    }
    return true;
}

void every_kind(const QString &folder)
{
    const QDir dir(folder);
    // The game's files beside the score file, where the preview looks for them; a
    // file of another length where Save then asks before replacing it; and a
    // picture where Save picture then asks.
    if (!write_game_files(folder, game_of(game_kind::k1)) ||
        !make_file(dir.filePath(QStringLiteral("OTHER.CK1")), "not a score file") ||
        !make_file(dir.filePath(QStringLiteral("high-scores-ck1.png")), "an older picture"))
        give_up(QStringLiteral("the files could not be made in ") + folder);

    QWidget *main_window = wait_for_only_window();
    QTest::mouseClick(control<QAbstractButton>(main_window, "new_button"), Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QWidget *editor = wait_for_only_window();
    auto *last_score = control<QLineEdit>(editor, "score_box", row_count - 1);
    for (int row = 0; row < row_count; ++row) {
        QTest::keyClicks(control<QLineEdit>(editor, "name_box", row),
                         QLatin1String(typed_names[row]));
        if (row < row_count - 1)
            QTest::keyClicks(control<QLineEdit>(editor, "score_box", row),
                             QLatin1String(typed_scores[row]));
    }
    auto *path = control<QLineEdit>(editor, "file_path");
    auto *save = control<QAbstractButton>(editor, "save_button");

    // The last score still empty: the warning.
    path->setText(dir.filePath(QStringLiteral("OTHER.CK1")));
    maximise_box_then_press("message_box", QStringLiteral("the warning box"), QMessageBox::Ok);
    QTest::mouseClick(save, Qt::LeftButton);
    QTest::keyClicks(last_score, QLatin1String(typed_scores[row_count - 1]));
    // A file that is no score file there: the question, answered Cancel.
    maximise_box_then_press("question_box", QStringLiteral("the question box"),
                            QMessageBox::Cancel);
    QTest::mouseClick(save, Qt::LeftButton);
    // Saved as a new file: the notice.
    const QString scores = dir.filePath(QStringLiteral("SCORES.CK1"));
    path->setText(scores);
    maximise_box_then_press("message_box", QStringLiteral("the notice box"), QMessageBox::Ok);
    QTest::mouseClick(save, Qt::LeftButton);
    if (QFileInfo(scores).size() != 204)
        give_up(QStringLiteral("the scores were not saved"));
    report(QStringLiteral("saved the typed rows"));

    // The preview, once it shows the game's screen.
    QTest::mouseClick(control<QAbstractButton>(editor, "preview_button"), Qt::LeftButton);
    auto *preview = editor->findChild<QWidget *>(QStringLiteral("preview_form"));
    if (!preview || !QTest::qWaitForWindowExposed(preview, patience_ms))
        give_up(QStringLiteral("the preview was never shown"));
    auto *save_picture = control<QAbstractButton>(preview, "save_picture_button");
    if (!QTest::qWaitFor([&] { return save_picture->isEnabled(); }, patience_ms))
        give_up(QStringLiteral("the preview never showed the game's screen"));
    // The window manager's first placing may still be going on.
    QTest::qWait(500);
    // A score out of order shows Sort by score under the notes, and one in order
    // again hides it: the preview's layout asks for more room, then for less.
    const auto sort_shown = [&](bool shown) {
        retype(last_score, QLatin1String(shown ? "9000" : typed_scores[row_count - 1]));
        auto *sort = control<QWidget>(preview, "sort_button");
        if (!QTest::qWaitFor([&] { return sort->isVisible() == shown; }, patience_ms))
            give_up(QStringLiteral("Sort by score did not come and go with the order"));
    };
    // Maximised, the preview keeps the compositor's size as its notes change.
    maximise_and_restore(preview, [&](QWidget *window) {
        const QSize before = window->size();
        toggle_maximised(window);
        if (!QTest::qWaitFor([&] { return window->size() != before; }, patience_ms))
            give_up(QStringLiteral("the preview kept its size when maximised"));
        sort_shown(true);
        QTest::qWait(300);
        sort_shown(false);
        report(QStringLiteral("the notes changed while the preview was maximised"));
    });
    // At its own size, the preview grows and shrinks with them.
    const QSize own = preview->size();
    sort_shown(true);
    if (!QTest::qWaitFor([&] { return preview->height() > own.height(); }, patience_ms))
        give_up(QStringLiteral("the preview did not grow for Sort by score"));
    sort_shown(false);
    if (!QTest::qWaitFor([&] { return preview->size() == own; }, patience_ms))
        give_up(QStringLiteral("the preview did not shrink back without Sort by score"));
    report(QStringLiteral("the preview followed its notes"));

    // Save picture's file dialog, then the question it asks before replacing the
    // picture there, answered Yes.
    when_open(
        QStringLiteral("the file dialog"),
        [](QWidget *w) { return qobject_cast<QFileDialog *>(w) != nullptr; },
        [](QWidget *dialog) {
            maximise_and_restore(dialog, toggle_maximised, controls::laid_out,
                                 QStringLiteral("the file dialog"));
            when_open(
                QStringLiteral("the file dialog's question"),
                [dialog](QWidget *w) {
                    return w != dialog && qobject_cast<QMessageBox *>(w) != nullptr;
                },
                [](QWidget *box) {
                    maximise_and_restore(box, toggle_maximised, controls::laid_out,
                                         QStringLiteral("the file dialog's question"));
                    static_cast<QMessageBox *>(box)->button(QMessageBox::Yes)->click();
                });
            // As the dialog's Save button does.
            static_cast<QDialog *>(dialog)->accept();
        });
    QTest::mouseClick(save_picture, Qt::LeftButton);
    if (QImage(dir.filePath(QStringLiteral("high-scores-ck1.png"))).size() != QSize(320, 200))
        give_up(QStringLiteral("the picture was not replaced"));
    report(QStringLiteral("replaced the picture"));

    if (!rows_kept(editor))
        give_up(QStringLiteral("the typed rows are not all in the editor any more"));
    report(QStringLiteral("the typed rows are kept"));
    editor->close();
}

void paint_in(QWidget *widget, QColor colour)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Base, colour);
    palette.setColor(QPalette::Window, colour);
    widget->setPalette(palette);
    widget->update();
}

void wait_for_go_ahead(const QString &folder)
{
    const QString next = folder + QStringLiteral("/next");
    if (!QTest::qWaitFor([&] { return QFile::exists(next); }, 60000))
        give_up(QStringLiteral("no go-ahead"));
    QFile::remove(next);
}

void complete_in(const QString &folder)
{
    QWidget *main_window = wait_for_only_window();
    QTest::mouseClick(control<QAbstractButton>(main_window, "load_button"), Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QWidget *load = wait_for_only_window();
    if (!QTest::qWaitFor([&] { return load->isActiveWindow(); }, patience_ms))
        give_up(QStringLiteral("the load window never had the focus"));
    auto *box = control<QLineEdit>(load, "file_path");
    paint_in(box, Qt::cyan);
    box->setFocus();
    // A window manager may still be placing the window when it is active (weston's,
    // under XWayland, on a loaded machine), and the list is placed from where the
    // window stands when it opens: typing waits, as a user's does, until the box stands
    // still on the screen.
    report(QStringLiteral("box painted"));
    wait_for_go_ahead(folder);
    QListView *popup = nullptr;
    // The folder holds s0 to s9 and sample: eleven entries, of which eight show,
    // then only sample.
    for (const auto &[typed, entries] :
         {std::pair{folder + QStringLiteral("/s"), 11}, std::pair{QStringLiteral("a"), 1}}) {
        QTest::keyClicks(box, typed);
        const bool shown = QTest::qWaitFor(
            [&, entries = entries] {
                popup = load->findChild<QListView *>(QStringLiteral("path_completions"));
                return popup && popup->isVisible() && popup->model()->rowCount() == entries &&
                       popup->windowHandle()->isExposed();
            },
            patience_ms);
        if (!shown)
            give_up(QStringLiteral("no list of %1 for %2").arg(entries).arg(typed));
        paint_in(popup, Qt::magenta);
        report(QStringLiteral("popup %1 %2")
                   .arg(std::min(entries, 8))
                   .arg(popup->height() - 2 * popup->frameWidth()));
        wait_for_go_ahead(folder);
    }
    load->close();
}

void message()
{
    QWidget *main_window = wait_for_only_window();
    when_modal_opens(
        [](QWidget *box) {
            if (!QTest::qWaitForWindowExposed(box, patience_ms))
                give_up(QStringLiteral("the message box was never shown"));
            // Qt's own Wayland title bar centres the title on the whole bar, between
            // the icon on the left and three 18 px buttons, 5 px apart and 8 px from
            // the edge, on the right; it draws the title in a 14 px font.
            QFont title_font = QApplication::font();
            title_font.setPixelSize(14);
            const int title =
                std::max(QFontMetrics(title_font).horizontalAdvance(box->windowTitle()),
                         QFontMetrics(QApplication::font()).horizontalAdvance(box->windowTitle()));
            const int decorated = 2 * (8 + 3 * 18 + 3 * 5) + title;
            report(QStringLiteral("message box frame %1, client %2, the title bar needs %3")
                       .arg(box->frameGeometry().width())
                       .arg(box->width())
                       .arg(decorated));
            const QSize shown = box->size();
            toggle_maximised(box);
            if (!QTest::qWaitFor([&] { return box->size() != shown; }, patience_ms))
                give_up(QStringLiteral("the message box kept its size when maximised"));
            // Long enough for the compositor to end a client that kept the wrong size.
            QTest::qWait(3000);
            report(QStringLiteral("maximised the message box to %1x%2")
                       .arg(box->width())
                       .arg(box->height()));
            box->close();
        },
        patience_ms);
    show_message_box(main_window, message_kind::notice, QStringLiteral("Data saved!"));
    main_window->close();
}

// Where a colour stands on the screen: the smallest rectangle round its pixels.
QRect bounds_of(const QImage &image, QRgb colour)
{
    QRect found;
    for (int y = 0; y < image.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if ((line[x] & 0xffffff) == (colour & 0xffffff))
                found |= QRect(x, y, 1, 1);
        }
    }
    return found;
}

int grab(const QString &save_as)
{
    QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen)
        return 2;
    const QImage image = screen->grabWindow(0).toImage().convertToFormat(QImage::Format_RGB32);
    if (!save_as.isEmpty())
        image.save(save_as);
    for (const auto &[name, colour] :
         {std::pair{"cyan", qRgb(0, 255, 255)}, std::pair{"magenta", qRgb(255, 0, 255)}}) {
        const QRect r = bounds_of(image, colour);
        report(r.isEmpty() ? QStringLiteral("%1 missing").arg(QLatin1String(name))
                           : QStringLiteral("%1 %2").arg(QLatin1String(name), text_of(r)));
    }
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const QString mode = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    if (mode == QStringLiteral("grab"))
        return grab(argc > 2 ? QString::fromLocal8Bit(argv[2]) : QString());
    // The compositor's process, stopped for a while: never 0, which would stop ours.
    const pid_t compositor = argc > 2 ? QString::fromLocal8Bit(argv[2]).toInt() : 0;
    const bool with_folder =
        mode == QStringLiteral("completion") || mode == QStringLiteral("every-kind");
    if (!(mode == QStringLiteral("maximise") && argc == 3 && compositor > 0) &&
        mode != QStringLiteral("message") && !(with_folder && argc == 3)) {
        std::fprintf(stderr,
                     "usage: %s maximise PID | completion FOLDER | message | every-kind FOLDER "
                     "| grab\n",
                     argv[0]);
        return 2;
    }
    program quillrank(app);
    quillrank.show_main_window();
    QTimer::singleShot(0, &app, [&] {
        if (mode == QStringLiteral("maximise"))
            maximise(compositor);
        else if (mode == QStringLiteral("message"))
            message();
        else if (mode == QStringLiteral("every-kind"))
            every_kind(QString::fromLocal8Bit(argv[2]));
        else
            complete_in(QString::fromLocal8Bit(argv[2]));
    });
    return app.exec();
}
