#pragma once

// preview_form: an editor's table as the game's HIGH SCORES screen shows it, drawn
// from the game's own files and from what the editor's cells hold now, with the
// notes on where the game shows the table otherwise than it was typed.

#include "game_files.h"
#include "score_table.h"
#include "screen_model.h"

#include <QImage>
#include <QString>
#include <QWidget>

#include <array>
#include <memory>
#include <variant>

class QKeyEvent;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QTimer;

namespace quillrank {

struct app_context;
class folder_read;
class screen_view;

// The game folders the user chose in a run, one per episode. Their files are kept
// decoded by cached_game_folder.
struct game_folder_memory {
    std::array<QString, game_kind_count> chosen;
};

// What an editor's cells make of the score file now.
struct preview_cells {
    screen_model model;  // of the bytes the game would read
    QString score_path;  // the score file's path, for the picture's default name; may be empty
    QString folder_hint; // the folder to look for the game's files in; may be empty
};

inline const QString no_game_folder_text = QString::fromUtf8(QT_TRANSLATE_NOOP(
    "preview_form", "Show the game's folder to see the table as the game draws it"));

// The preview of one editor: a window of its own beside it, closed with it.
class preview_form : public QWidget {
    Q_OBJECT

public:
    preview_form(app_context &ctx, game_kind kind, QWidget *editor);
    ~preview_form() override;

    // Draws the cells' screen and notes at once; looks for the game's files when
    // none are shown yet or the hint now names another folder.
    void show_cells(const preview_cells &cells);
    // Uses the folder as the game's for this episode, for the rest of the run.
    void choose_folder(const QString &folder);
    // Writes the 320 × 200 picture as PNG; a failure is shown as a warning.
    bool save_picture_to(const QString &path);

    // The picture as drawn (null while no game files are shown) and its model.
    const QImage &picture() const { return picture_; }
    const screen_model &model() const { return cells_.model; }
    // The folder whose files are shown or read, and true while they are read.
    const QString &folder() const { return folder_; }
    bool reading() const { return load_ != nullptr; }
    // Screen pixels per game pixel.
    int zoom() const { return zoom_; }

    // How long typing pauses before a reader is told of new notes.
    static constexpr int notes_pause = 600; // ms

    // Puts the window beside the editor where the screen has room for it, at the
    // largest zoom that fits there (place_preview).
    void place_beside(const QWidget *editor);

signals:
    void sort_requested();

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void on_choose_button_click();
    void on_folder_box_return();
    void on_save_button_click();
    void on_sort_button_click();
    void on_notes_pause_timeout();
    void on_folder_loaded(const folder_read *load,
                          const std::variant<shared_graphics, QString> &result);

    void set_zoom(int zoom);
    void look_for_files(const QString &folder);
    void redraw();
    void show_reason(const QString &reason);

    app_context &ctx_;
    game_kind kind_;
    std::shared_ptr<game_folder_memory> memory_;
    preview_cells cells_;
    QImage picture_;
    shared_graphics graphics_;
    QString folder_;
    std::shared_ptr<folder_read> load_;
    int zoom_ = 2;

    QStackedWidget *picture_area_;
    screen_view *view_;
    QLabel *reason_label_;
    QLineEdit *folder_box_;
    QPushButton *choose_button_;
    QPushButton *save_button_;
    QTimer *notes_pause_;
    QString announced_notes_; // the notes a reader was last told
    QLabel *saved_label_;
    QLabel *notes_label_;
    QPushButton *sort_button_;
};

// The accessible description of the screen: the rows as the game draws them.
QString describe_rows(const screen_model &model);

} // namespace quillrank
