// Renders each window of Quillrank, filled with a sample table, into PNG files for
// the README, the load window with its completion popup open, and, given a game
// folder of episode 1, the episode 1 editor beside its preview. In a language with a
// translation (LANG=de_DE.UTF-8) it renders the windows and a message box only, in
// that language. Run it through scripts/screenshots.

#include "about_form.h"
#include "app_context.h"
#include "message_box.h"
#include "preview_form.h"
#include "score_table.h"
#include "start_up.h"
#include "translations.h"
#include "window_design.h"
#include "window_designs.h"
#include "window_flow.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QStyleFactory>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <cstdio>

namespace {

class no_messages final : public quillrank::message_presenter {
public:
    void present(QWidget *, quillrank::message_kind, const QString &) override {}
    bool ask_to_replace(QWidget *, const QString &) override { return false; }
};

void fill_sample(quillrank::score_table &table)
{
    const char *names[] = {"Billy", "Yorp", "Garg", "Vorticon", "Meep", "Tantalus", "Mortimer"};
    for (int row = 0; row < quillrank::row_count; ++row) {
        table.names[row] = QString::fromLatin1(names[row]);
        table.scores[row] = 50000 - 6000 * row;
        table.item1_flags[row] = row < 5;
        table.item2_flags[row] = row < 3;
        table.item3_flags[row] = row % 2 == 0;
        table.item4_flags[row] = row < 2;
        table.cities_saved[row] = std::uint8_t(8 - row);
    }
}

// Waits, a bounded time, until the condition holds.
template <typename F> bool wait_for(F condition, int most_ms = 5000)
{
    QElapsedTimer waited;
    waited.start();
    while (!condition() && waited.elapsed() < most_ms)
        QCoreApplication::processEvents();
    return condition();
}

// Offscreen the window draws itself. On an X server with a window manager it is
// taken from the screen with the frame and title bar the manager puts round it, once
// the manager has framed it and it has drawn.
QPixmap picture_of(QWidget *window)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return window->grab();
    window->raise();
    window->activateWindow();
    wait_for([window] { return window->frameGeometry() != window->geometry(); });
    wait_for([] { return false; }, 300);
    const QRect frame = window->frameGeometry();
    return window->screen()->grabWindow(0, frame.x(), frame.y(), frame.width(), frame.height());
}

bool save(QWidget *window, const QDir &dir, const char *name)
{
    const QString path = dir.filePath(QString::fromLatin1(name) + QStringLiteral(".png"));
    const bool ok = picture_of(window).save(path);
    std::printf("%s %s\n", ok ? "wrote" : "could not write", qPrintable(path));
    return ok;
}

void press(QWidget *to, int key, const QString &text = {})
{
    QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(to, &down);
    QKeyEvent up(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(to, &up);
}

// The load window as a user sees it while typing the path of an episode 1 file in
// the game's folder, relative to the working folder, with one entry highlighted.
bool save_completion(quillrank::app_context &ctx, const QDir &dir)
{
    QTemporaryDir games;
    const QString folder = games.filePath(QStringLiteral("keen/KEEN1"));
    if (!QDir().mkpath(folder))
        return false;
    for (const char *name :
         {"KEEN1.EXE", "LEVEL01.CK1", "SAVEGAM0.CK1", "SCORES.CK1", "SOUNDS.CK1", "VERSION.CK1"})
        QFile(folder + u'/' + QString::fromLatin1(name)).open(QIODevice::WriteOnly);
    // Taken before the working folder moves.
    const QString path = dir.absoluteFilePath(QStringLiteral("completion.png"));
    const QString before = QDir::currentPath();
    QDir::setCurrent(games.path());

    QWidget *window = quillrank::build_window(ctx, quillrank::window_id::load);
    window->show();
    window->activateWindow();
    auto *box = window->findChild<QLineEdit *>(QStringLiteral("file_path"));
    QListView *popup = nullptr; // made when it first shows
    bool ok = wait_for([window] { return QApplication::activeWindow() == window; });
    box->setFocus();
    for (const QChar c : QStringLiteral("keen/KEEN1/S"))
        press(box, Qt::Key_unknown, QString(c));
    ok = ok && wait_for([box, &popup] {
             popup = box->findChild<QListView *>(QStringLiteral("path_completions"));
             return popup && popup->isVisible();
         });
    press(box, Qt::Key_Down);
    press(box, Qt::Key_Down);
    QCoreApplication::processEvents();

    // The popup is a window of its own: drawn over the window's picture where it stands.
    QPixmap picture = window->grab();
    QPainter painter(&picture);
    if (popup)
        painter.drawPixmap(window->mapFromGlobal(popup->mapToGlobal(QPoint())), popup->grab());
    painter.end();
    ok = ok && picture.save(path);
    std::printf("%s %s\n", ok ? "wrote" : "could not write", qPrintable(path));
    delete window;
    QDir::setCurrent(before);
    return ok;
}

// The episode 1 editor and its preview side by side, the preview drawn from the
// game's own files, with a table that gives the notes something to say.
bool save_preview(quillrank::app_context &ctx, const QDir &dir, const QString &games)
{
    const QString path = dir.filePath(QStringLiteral("preview.png"));
    if (games.isEmpty() || !QFileInfo(games).isDir()) {
        std::printf("left %s as it was: no game folder given\n", qPrintable(path));
        return true;
    }
    ctx.table.new_table = false;
    ctx.table.names[1] = QStringLiteral("Yorp\u00E9");
    ctx.table.names[3] = QStringLiteral("Vorticon Vix");
    ctx.table.scores[3] = 123456789;
    QWidget *editor = quillrank::build_window(ctx, quillrank::window_id::keen1);
    editor->show();
    editor->findChild<QPushButton *>(QStringLiteral("preview_button"))->click();
    auto *preview = editor->findChild<quillrank::preview_form *>();
    bool ok = preview != nullptr;
    if (ok) {
        preview->choose_folder(games);
        ok = wait_for([preview] { return !preview->reading(); }) && !preview->picture().isNull();
        QCoreApplication::processEvents();
    }
    if (ok) {
        const QPixmap left = editor->grab();
        const QPixmap right = preview->grab();
        const int gap = 16;
        QPixmap picture(left.width() + gap + right.width(),
                        std::max(left.height(), right.height()));
        picture.fill(editor->palette().color(QPalette::Window).darker(115));
        QPainter painter(&picture);
        painter.drawPixmap(0, 0, left);
        painter.drawPixmap(left.width() + gap, 0, right);
        painter.end();
        ok = picture.save(path);
    }
    std::printf("%s %s\n", ok ? "wrote" : "could not write", qPrintable(path));
    delete editor;
    return ok;
}

// The question before a file is replaced, over the main window.
bool save_message_box(quillrank::app_context &ctx, const QDir &dir)
{
    QWidget *main = quillrank::build_window(ctx, quillrank::window_id::main);
    main->show();
    bool ok = false;
    // The box is modal: it is drawn and closed from the event loop it runs.
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&poll, &dir, &ok] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box || !box->isVisible())
            return;
        poll.stop();
        ok = save(box, dir, "message_box");
        box->reject();
    });
    poll.start(20);
    quillrank::ask_replace_box(
        main, quillrank::not_a_score_file_question(QStringLiteral("/games/keen1/SCORES.CK1"), 0));
    delete main;
    return ok;
}

// The episode 2 editor in GNOME's dark style, where the cities bars are drawn in
// Fusion's shape: that style's own bars have neither track nor arrows.
bool save_adwaita_dark(quillrank::score_table &table, quillrank::message_presenter &messages,
                       const QDir &dir)
{
    const QString path = dir.filePath(QStringLiteral("keen2_form_adwaita_dark.png"));
    QStyle *style = QStyleFactory::create(QStringLiteral("Adwaita-Dark"));
    if (!style) {
        std::printf("left %s as it was: no Adwaita-Dark style (adwaita-qt6)\n", qPrintable(path));
        return true;
    }
    const QString before = QApplication::style()->name();
    const QPalette palette = QApplication::palette();
    QApplication::setStyle(style);
    quillrank::app_context ctx{table, messages, quillrank::choose_twips_scale(QApplication::font()),
                               quillrank::program_window_flow()};
    QWidget *window = quillrank::build_window(ctx, quillrank::window_id::keen2);
    window->show();
    const bool ok = save(window, dir, "keen2_form_adwaita_dark");
    delete window;
    QApplication::setStyle(before);
    QApplication::setPalette(palette);
    return ok;
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const quillrank::installed_translations translations = quillrank::install_translations();
    quillrank::set_up_application(app);
    const QDir dir(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("docs"));

    quillrank::score_table table;
    fill_sample(table);
    no_messages messages;
    quillrank::app_context ctx{table, messages, quillrank::choose_twips_scale(app.font()),
                               quillrank::program_window_flow()};

    bool ok = true;
    const std::pair<quillrank::window_id, const char *> windows[] = {
        {quillrank::window_id::main, "main_form"},   {quillrank::window_id::load, "load_form"},
        {quillrank::window_id::keen1, "keen1_form"}, {quillrank::window_id::keen2, "keen2_form"},
        {quillrank::window_id::keen3, "keen3_form"},
    };
    for (const auto &[id, name] : windows) {
        QWidget *window = quillrank::build_window(ctx, id);
        window->show();
        ok = save(window, dir, name) && ok;
        if (id == quillrank::window_id::main) {
            quillrank::about_form about(ctx, window);
            about.show();
            ok = save(&about, dir, "about_form") && ok;
        }
        delete window;
    }
    if (translations.has_program_texts())
        return save_message_box(ctx, dir) && ok ? 0 : 1;
    ok = save_completion(ctx, dir) && ok;
    ok = save_preview(ctx, dir, argc > 2 ? QString::fromLocal8Bit(argv[2]) : QString()) && ok;
    ok = save_adwaita_dark(table, messages, dir) && ok;
    return ok ? 0 : 1;
}
