// Renders each window of Quillrank, filled with a sample table, into PNG files for
// the README, and the load window with its completion popup open. Run it through
// scripts/screenshots.

#include "about_form.h"
#include "app_context.h"
#include "message_box.h"
#include "score_table.h"
#include "start_up.h"
#include "window_design.h"
#include "window_flow.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListView>
#include <QPainter>
#include <QPixmap>
#include <QTemporaryDir>
#include <QWidget>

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

bool save(QWidget *window, const QDir &dir, const char *name)
{
    const QString path = dir.filePath(QString::fromLatin1(name) + QStringLiteral(".png"));
    const bool ok = window->grab().save(path);
    std::printf("%s %s\n", ok ? "wrote" : "could not write", qPrintable(path));
    return ok;
}

// Waits, a bounded time, until the condition holds.
template <typename F> bool wait_for(F condition)
{
    QElapsedTimer waited;
    waited.start();
    while (!condition() && waited.elapsed() < 5000)
        QCoreApplication::processEvents();
    return condition();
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

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    quillrank::set_up_application(app);
    const QDir dir(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("docs"));

    quillrank::score_table table;
    fill_sample(table);
    no_messages messages;
    quillrank::app_context ctx{table, messages, quillrank::choose_twips_scale(app.font())};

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
    ok = save_completion(ctx, dir) && ok;
    return ok ? 0 : 1;
}
