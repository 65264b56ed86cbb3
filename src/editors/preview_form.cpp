#include "preview_form.h"

#include "app_context.h"
#include "controls.h"
#include "folder_read.h"
#include "game_screen.h"
#include "path_completion.h"
#include "preview_placement.h"
#include "stuff_module.h"
#include "translated.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <vector>

namespace quillrank {

namespace {

const char *const nothing_to_note_text =
    QT_TRANSLATE_NOOP("preview_form", "Nothing to note: the game shows every row as it is typed.");

// The largest zoom the screen allows, in whole device pixels per game pixel, so that
// every game pixel is a square of like pixels: at least 2, more where half the
// screen's width and 60 % of its height have room for it. Beside the editor the
// preview may take less (place_beside).
int zoom_for(const QScreen *screen)
{
    if (!screen)
        return least_zoom;
    const QSizeF room = QSizeF(screen->availableGeometry().size()) * screen->devicePixelRatio();
    const int fit =
        int(std::min(room.width() * 0.5 / screen_width, room.height() * 0.6 / screen_height));
    return std::max(least_zoom, fit);
}

// Text as a screen reader can speak it: what the game draws for printable ASCII,
// a dot for any other byte.
QString spoken(const QByteArray &bytes)
{
    QString text;
    for (const char c : bytes) {
        const auto b = std::uint8_t(c);
        text += b >= 0x20 && b <= 0x7E ? QChar(char16_t(b)) : QChar(u'·');
    }
    return text;
}

const char *const spoken_parts[part_count] = {
    QT_TRANSLATE_NOOP("preview_form", "the joystick"),
    QT_TRANSLATE_NOOP("preview_form", "the car battery"),
    QT_TRANSLATE_NOOP("preview_form", "the vacuum cleaner"),
    QT_TRANSLATE_NOOP("preview_form", "the everclear")};

} // namespace

// The picture, each game pixel a square of zoom device pixels, never smoothed.
class screen_view final : public QWidget {
public:
    screen_view(QWidget *parent, int zoom) : QWidget(parent)
    {
        // Room around the picture for the focus frame, which then covers none of it.
        setContentsMargins(focus_frame, focus_frame, focus_frame, focus_frame);
        set_zoom(zoom);
        setFocusPolicy(Qt::StrongFocus);
    }

    void set_zoom(int zoom)
    {
        const qreal ratio = devicePixelRatioF();
        setFixedSize(qRound(screen_width * zoom / ratio) + 2 * focus_frame,
                     qRound(screen_height * zoom / ratio) + 2 * focus_frame);
    }

    void show_picture(const QImage *picture)
    {
        picture_ = picture;
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        // No SmoothPixmapTransform: a whole-number scale then repeats pixels exactly.
        if (picture_ && !picture_->isNull())
            painter.drawImage(contentsRect(), *picture_);
        if (hasFocus()) {
            painter.setPen(QPen(palette().highlight(), focus_frame));
            painter.drawRect(rect().adjusted(1, 1, -1, -1));
        }
    }

private:
    static constexpr int focus_frame = 2;
    const QImage *picture_ = nullptr;
};

QString describe_rows(const screen_model &model)
{
    QStringList rows;
    for (int row = 0; row < row_count; ++row) {
        const row_text &text = model.rows[std::size_t(row)];
        QString line = QCoreApplication::translate("preview_form", "Row %1: %2, ")
                           .arg(QString::number(row + 1), spoken(text.name));
        line +=
            model.score_missing[row]
                ? QCoreApplication::translate("preview_form", "no score")
                : QCoreApplication::translate("preview_form", "score %1").arg(spoken(text.score));
        if (model.kind == game_kind::k2)
            line += QCoreApplication::translate("preview_form", ", %1 cities saved")
                        .arg(spoken(text.cities));
        if (model.kind == game_kind::k1) {
            QStringList parts;
            for (int p = 0; p < part_count; ++p) {
                if (model.shows_part(row, part(p)))
                    parts << QCoreApplication::translate("preview_form", spoken_parts[p]);
            }
            if (!parts.isEmpty())
                line += QCoreApplication::translate("preview_form", ", with %1")
                            .arg(parts.join(QCoreApplication::translate("preview_form", ", ")));
        }
        rows << line + u'.';
    }
    return rows.join(u'\n');
}

preview_form::preview_form(app_context &ctx, game_kind kind, QWidget *editor)
    : QWidget(editor, Qt::Window), ctx_(ctx), kind_(kind), zoom_(zoom_for(editor->screen()))
{
    setObjectName(QStringLiteral("preview_form"));
    setWindowTitle(QStringLiteral("Quillrank"));
    if (!ctx.game_folders)
        ctx.game_folders = std::make_shared<game_folder_memory>();
    memory_ = ctx.game_folders;

    picture_area_ = new QStackedWidget(this);
    picture_area_->setObjectName(QStringLiteral("picture_area"));
    view_ = new screen_view(picture_area_, zoom_);
    view_->setObjectName(QStringLiteral("screen_view"));
    view_->setAccessibleName(tr("The HIGH SCORES screen as the game draws it"));

    auto *panel = new QWidget(picture_area_);
    panel->setObjectName(QStringLiteral("folder_panel"));
    reason_label_ = new QLabel(panel);
    reason_label_->setObjectName(QStringLiteral("reason_label"));
    reason_label_->setTextFormat(Qt::PlainText);
    reason_label_->setWordWrap(true);
    auto *prompt = new QLabel(translated("preview_form", no_game_folder_text), panel);
    prompt->setObjectName(QStringLiteral("prompt_label"));
    prompt->setAccessibleName(prompt->text());
    prompt->setTextFormat(Qt::PlainText);
    prompt->setWordWrap(true);
    folder_box_ = new QLineEdit(panel);
    folder_box_->setObjectName(QStringLiteral("folder_box"));
    folder_box_->setAccessibleName(tr("The game's folder"));
    complete_paths(folder_box_);
    choose_button_ = new QPushButton(tr("Choose folder…"), panel);
    choose_button_->setObjectName(QStringLiteral("choose_button"));
    choose_button_->setAccessibleName(tr("Choose the game's folder"));
    choose_button_->setAutoDefault(true);
    auto *folder_row = new QHBoxLayout;
    folder_row->addWidget(folder_box_, 1);
    folder_row->addWidget(choose_button_);
    auto *panel_layout = new QVBoxLayout(panel);
    panel_layout->addStretch(1);
    panel_layout->addWidget(prompt);
    panel_layout->addLayout(folder_row);
    panel_layout->addWidget(reason_label_);
    panel_layout->addStretch(1);
    picture_area_->addWidget(view_);
    picture_area_->addWidget(panel);
    picture_area_->setCurrentWidget(panel);

    save_button_ = new QPushButton(tr("Save picture"), this);
    save_button_->setObjectName(QStringLiteral("save_picture_button"));
    save_button_->setAccessibleName(tr("Save picture"));
    save_button_->setAutoDefault(true);
    save_button_->setEnabled(false);
    notes_label_ = new QLabel(this);
    notes_label_->setObjectName(QStringLiteral("notes_label"));
    notes_label_->setAccessibleName(tr("Notes"));
    notes_label_->setTextFormat(Qt::PlainText);
    notes_label_->setWordWrap(true);
    saved_label_ = new QLabel(this);
    saved_label_->setObjectName(QStringLiteral("picture_saved_label"));
    saved_label_->setTextFormat(Qt::PlainText);
    saved_label_->setWordWrap(true);
    saved_label_->hide();
    // A reader is told of new notes once typing pauses: it then says neither the
    // notes of every keystroke nor anything over the echo of the typed letters.
    notes_pause_ = new QTimer(this);
    notes_pause_->setSingleShot(true);
    notes_pause_->setInterval(notes_pause);
    sort_button_ = new QPushButton(tr("Sort by score"), this);
    sort_button_->setObjectName(QStringLiteral("sort_button"));
    sort_button_->setAccessibleName(tr("Sort by score"));
    sort_button_->setAutoDefault(true);
    sort_button_->hide();

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(picture_area_);
    layout->addWidget(save_button_, 0, Qt::AlignLeft);
    layout->addWidget(saved_label_);
    layout->addWidget(notes_label_);
    layout->addWidget(sort_button_, 0, Qt::AlignLeft);
    set_layout_size(this);

    set_zoom(zoom_);
    set_tab_order(
        std::array<QWidget *, 5>{view_, folder_box_, choose_button_, save_button_, sort_button_});

    connect(choose_button_, &QPushButton::clicked, this, &preview_form::on_choose_button_click);
    connect(folder_box_, &QLineEdit::returnPressed, this, &preview_form::on_folder_box_return);
    connect(save_button_, &QPushButton::clicked, this, &preview_form::on_save_button_click);
    connect(sort_button_, &QPushButton::clicked, this, &preview_form::on_sort_button_click);
    connect(notes_pause_, &QTimer::timeout, this, &preview_form::on_notes_pause_timeout);
}

preview_form::~preview_form()
{
    if (load_)
        load_->abandon();
}

void preview_form::show_cells(const preview_cells &cells)
{
    cells_ = cells;
    const QString &chosen = memory_->chosen[std::size_t(kind_)];
    QString wanted = chosen.isEmpty() ? cells.folder_hint : chosen;
    // A folder whose files are shown keeps serving: a save to another folder moves the
    // score file, not the game. Another file opened comes with another preview.
    if (chosen.isEmpty() && graphics_)
        wanted = folder_;
    if (wanted != folder_)
        look_for_files(wanted);
    redraw();
}

void preview_form::choose_folder(const QString &folder)
{
    // Cut at the zero, the path would name another folder.
    if (!path_is_nameable(folder)) {
        window_notifier(ctx_.messages, this)
            .show_warning(translated(stuff_texts, unnameable_path_text));
        return;
    }
    memory_->chosen[std::size_t(kind_)] = folder;
    folder_box_->setText(folder);
    // Chosen again, a folder that lacked a file is read again: it may have it now.
    folder_.clear();
    look_for_files(folder);
    redraw();
}

bool preview_form::save_picture_to(const QString &path)
{
    window_notifier notes(ctx_.messages, this);
    if (!path_is_nameable(path)) {
        notes.show_warning(translated(stuff_texts, unnameable_path_text));
        return false;
    }
    // The picture never takes the place of what it is drawn from, nor of the game's
    // own files.
    std::optional<QString> reason = refused_picture_place(path, cells_.score_path, folder_, kind_);
    if (!reason)
        reason = write_png(picture_, path);
    if (reason) {
        notes.show_warning(tr("The picture could not be saved:\n%1\n\n%2").arg(path, *reason));
        return false;
    }
    const QString saved = tr("Picture saved to %1").arg(QDir::toNativeSeparators(path));
    saved_label_->setText(saved);
    saved_label_->setAccessibleName(saved);
    saved_label_->show();
    announce_to_reader(this, saved);
    return true;
}

void preview_form::place_beside(const QWidget *editor)
{
    // A Wayland client cannot place its windows: Qt sees every window at 0,0 there, and
    // the compositor puts the preview where it likes (beside the editor, over it, or in
    // the middle of the screen). The preview then keeps the zoom the screen allows.
    const QScreen *screen = editor->screen();
    if (!screen || on_wayland())
        return;
    // The frame the window manager adds is about the editor's.
    const QSize frame = editor->frameGeometry().size() - editor->size();
    std::vector<QSize> frames;
    for (int zoom = least_zoom; zoom <= zoom_for(screen); ++zoom) {
        set_zoom(zoom);
        frames.push_back(sizeHint() + frame);
    }
    const QRect controls = editor->childrenRect();
    const preview_place place =
        place_preview(screen->availableGeometry(), editor->frameGeometry(),
                      QRect(editor->mapToGlobal(controls.topLeft()), controls.size()), frames);
    set_zoom(place.zoom);
    adjustSize();
    move(place.frame_top_left);
}

void preview_form::set_zoom(int zoom)
{
    zoom_ = zoom;
    view_->set_zoom(zoom);
    picture_area_->widget(1)->setFixedSize(view_->size());
    notes_label_->setFixedWidth(view_->width());
    saved_label_->setFixedWidth(view_->width());
}

void preview_form::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

void preview_form::on_choose_button_click()
{
    const QString start = folder_box_->text().isEmpty() ? folder_ : folder_box_->text();
    const QString folder = QFileDialog::getExistingDirectory(this, tr("The game's folder"), start,
                                                             QFileDialog::ShowDirsOnly |
                                                                 QFileDialog::DontUseNativeDialog);
    if (!folder.isEmpty())
        choose_folder(folder);
}

void preview_form::on_folder_box_return()
{
    if (!folder_box_->text().isEmpty())
        choose_folder(folder_box_->text());
}

void preview_form::on_save_button_click()
{
    const QString name = QStringLiteral("high-scores-ck%1.png").arg(episode_number(kind_));
    const QString start =
        cells_.score_path.isEmpty() ? name : QFileInfo(cells_.score_path).dir().filePath(name);
    const QString path =
        QFileDialog::getSaveFileName(this, tr("Save picture"), start, tr("PNG pictures (*.png)"),
                                     nullptr, QFileDialog::DontUseNativeDialog);
    if (!path.isEmpty())
        save_picture_to(path);
}

void preview_form::on_sort_button_click()
{
    emit sort_requested();
}

void preview_form::on_notes_pause_timeout()
{
    if (notes_label_->text() == announced_notes_)
        return;
    announced_notes_ = notes_label_->text();
    announce_to_reader(this, announced_notes_);
}

void preview_form::look_for_files(const QString &folder)
{
    folder_ = folder;
    graphics_.reset();
    if (load_) {
        load_->abandon();
        load_.reset();
    }
    if (folder.isEmpty()) {
        show_reason({});
        return;
    }
    // A thread of its own, as the completion lister's: a folder on a dead mount then
    // holds up neither the window nor the end of the program. A folder decoded before
    // comes from the run's cache, but even telling that asks the disk.
    auto load = folder_read::start(
        folder, this,
        [kind = kind_](const folder_read &read) { return cached_game_folder(read.folder, kind); },
        [this](const folder_read *read, const std::variant<shared_graphics, QString> &result) {
            on_folder_loaded(read, result);
        });
    if (!load) {
        show_reason(tr("The game's files could not be read: no thread could be "
                       "started for it."));
        return;
    }
    load_ = std::move(load);
    show_reason(tr("Reading the game's files in %1…").arg(folder));
}

void preview_form::on_folder_loaded(const folder_read *load,
                                    const std::variant<shared_graphics, QString> &result)
{
    if (load != load_.get())
        return;
    load_.reset();
    if (const auto *reason = std::get_if<QString>(&result)) {
        show_reason(as_sentence(*reason));
        return;
    }
    graphics_ = std::get<shared_graphics>(result);
    redraw();
}

void preview_form::show_reason(const QString &reason)
{
    reason_label_->setText(reason);
    reason_label_->setVisible(!reason.isEmpty());
    reason_label_->setAccessibleName(reason);
    picture_area_->setCurrentIndex(1);
    picture_ = QImage();
    saved_label_->hide();
    view_->show_picture(nullptr);
    save_button_->setEnabled(false);
}

void preview_form::redraw()
{
    screen_model model = cells_.model;
    if (graphics_)
        with_background(model, *graphics_);
    const QStringList notes = screen_notes(model);
    // Marked for the translation under the file's context, which tr()'s is not.
    const QString notes_text =
        notes.isEmpty() ? QCoreApplication::translate("preview_form", nothing_to_note_text)
                        : notes.join(u'\n');
    if (notes_text != notes_label_->text()) {
        notes_label_->setText(notes_text);
        // The label's name says what it is, its description what it says; a reader is
        // told of a change without leaving the cell being typed in.
        notes_label_->setAccessibleDescription(notes_text);
        if (isVisible())
            notes_pause_->start();
        else
            announced_notes_ = notes_text; // read with the window when it shows
    }
    sort_button_->setVisible(rows_out_of_order(model));
    view_->setAccessibleDescription(describe_rows(model));
    if (!graphics_)
        return;
    QImage drawn = draw_high_scores(*graphics_, model);
    // What was saved is no longer what is shown.
    if (drawn != picture_)
        saved_label_->hide();
    picture_ = std::move(drawn);
    view_->show_picture(&picture_);
    picture_area_->setCurrentWidget(view_);
    save_button_->setEnabled(true);
}

} // namespace quillrank
