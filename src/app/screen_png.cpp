#include "screen_png.h"

#include "command_line.h"
#include "game_files.h"
#include "game_screen.h"
#include "screen_model.h"
#include "stuff_module.h"
#include "system_calls.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace quillrank {

namespace {

// Qt takes a path that starts with ':' for one of its built-in resources; the user
// means the file of that name in the working folder.
QString literal_path(const QString &path)
{
    return path.startsWith(u':') ? QStringLiteral("./") + path : path;
}

screen_png_run failed(const QString &what)
{
    return {1, {}, QStringLiteral("quillrank: ") + shown_name(what.toUtf8()) + u'\n'};
}

// Why the picture cannot go to `out`, if it cannot: a folder, pipe or device there
// is no picture's place, and neither is the score file, the game's files nor any
// name the game keeps in its folder.
std::optional<QString> refused_out(const QString &out, const QString &file,
                                   const QString &game_folder, game_kind kind)
{
    const QFileInfo target(out);
    if (target.exists() && !target.isFile())
        return not_a_file_reason(target.isDir());
    return refused_picture_place(out, file, game_folder, kind);
}

} // namespace

screen_png_run write_screen_png(const QString &file, const QString &out,
                                const std::optional<QString> &game_folder)
{
    const game_kind kind = *kind_of_file_name(file);
    const QString score_path = literal_path(file);
    auto bytes = read_score_bytes(score_path, kind);
    if (const auto *reason = std::get_if<QString>(&bytes))
        return failed(
            QCoreApplication::translate("screen_png", "cannot read %1: %2").arg(file, *reason));

    const QString folder = literal_path(game_folder.value_or(QFileInfo(score_path).absolutePath()));
    auto graphics = load_game_folder(folder, kind);
    if (const auto *reason = std::get_if<QString>(&graphics))
        return failed(*reason);

    const QString out_path = literal_path(out);
    if (const auto refused = refused_out(out_path, score_path, folder, kind))
        return failed(
            QCoreApplication::translate("screen_png", "cannot write %1: %2").arg(out, *refused));
    const game_graphics &game = std::get<game_graphics>(graphics);
    screen_model model = make_screen_model(std::get<QByteArray>(bytes), kind);
    with_background(model, game);
    if (const auto reason = write_png(draw_high_scores(game, model), out_path))
        return failed(
            QCoreApplication::translate("screen_png", "cannot write %1: %2").arg(out, *reason));

    screen_png_run run;
    for (const QString &note : screen_notes(model))
        run.out += note + u'\n';
    return run;
}

} // namespace quillrank
