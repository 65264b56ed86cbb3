// Renders each window of Quillrank, filled with a sample table, into PNG files for
// the README. Run it through scripts/screenshots.

#include "about_form.h"
#include "app_context.h"
#include "message_box.h"
#include "score_table.h"
#include "start_up.h"
#include "window_design.h"
#include "window_flow.h"

#include <QApplication>
#include <QDir>
#include <QPixmap>
#include <QWidget>

#include <cstdio>

namespace {

class no_messages final : public quillrank::message_presenter {
public:
    void present(QWidget *, quillrank::message_kind, const QString &) override {}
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
    return ok ? 0 : 1;
}
