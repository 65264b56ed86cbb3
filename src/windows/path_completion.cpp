#include "path_completion.h"

#include "controls.h"
#include "detached_thread.h"
#include "folder_read.h"
#include "path_names.h"
#include "session_display.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QDirIterator>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListView>
#include <QScreen>
#include <QStyle>

#include <algorithm>

namespace quillrank {

namespace {

// How many entries the popup shows at once; more scroll.
constexpr int visible_rows = 8;

// Where a widget's top left corner stands on the screen. On X11 the server is asked
// where the window is; its controls stand where Qt placed them inside it.
QPoint on_screen(const QWidget *widget, QPoint point)
{
    return widget->mapToGlobal(point) + x11_window_offset(widget->window());
}

bool key_before(const folder_entry &a, const folder_entry &b)
{
    return a.key < b.key || (a.key == b.key && a.name < b.name);
}

// The run of entries, in key order, whose keys start with key.
std::pair<std::size_t, std::size_t> run_starting_with(const std::vector<folder_entry> &entries,
                                                      const QString &key)
{
    const auto first =
        std::lower_bound(entries.begin(), entries.end(), key,
                         [](const folder_entry &entry, const QString &k) { return entry.key < k; });
    const auto last = std::partition_point(first, entries.end(), [&key](const folder_entry &entry) {
        return entry.key.startsWith(key);
    });
    return {std::size_t(first - entries.begin()), std::size_t(last - entries.begin())};
}

// From this many entries on, freeing a listing takes a good part of a frame.
constexpr std::size_t large_listing = 50000;

void free_listing(folder_listing *listing)
{
    // With no thread to spare, freed here, a little late.
    if (listing->entries.size() < large_listing || !start_detached([listing] { delete listing; }))
        delete listing;
}

} // namespace

shared_listing list_folder(const QString &folder, const std::function<bool()> &cancelled)
{
    std::shared_ptr<folder_listing> listing(new folder_listing, free_listing);
    listing->folder = folder;
    QDirIterator it(folder.isEmpty() ? QStringLiteral(".") : folder,
                    QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    std::size_t seen = 0;
    while (it.hasNext()) {
        if (cancelled && ++seen % 1024 == 0 && cancelled())
            return listing;
        it.next();
        const QString name = it.fileName();
        listing->entries.push_back({name, name.toCaseFolded(), it.fileInfo().isDir()});
    }
    if (folder.isEmpty()) {
        for (const QString &root : root_names())
            listing->entries.push_back({root, root.toCaseFolded(), true});
    }
    std::sort(listing->entries.begin(), listing->entries.end(), key_before);
    return listing;
}

typed_path split_typed_path(const QString &text)
{
    const qsizetype cut = folder_part_length(text);
    return {text.left(cut), text.mid(cut)};
}

std::size_t offered_entries::entry_at(std::size_t row) const
{
    const std::size_t first_run = runs[0].second - runs[0].first;
    return row < first_run ? runs[0].first + row : runs[1].first + (row - first_run);
}

offered_entries entries_to_offer(const folder_listing &listing, const QString &name)
{
    offered_entries offered;
    const auto &entries = listing.entries;
    if (name.isEmpty()) {
        // Everything but the hidden entries, which stand together since "." sorts as one.
        const auto hidden = run_starting_with(entries, QStringLiteral("."));
        offered.runs = {{{0, hidden.first}, {hidden.second, entries.size()}}};
    } else {
        offered.runs[0] = run_starting_with(entries, name.toCaseFolded());
    }
    for (const auto &[first, last] : offered.runs)
        offered.count += last - first;
    return offered;
}

bool worth_offering(const folder_listing &listing, const offered_entries &offered,
                    const QString &name)
{
    if (offered.count == 0)
        return false;
    if (name.isEmpty())
        return true;
    // The shortest keys come first: those of exactly the typed length, then longer ones.
    const qsizetype length = name.toCaseFolded().size();
    bool names_a_file = false;
    for (std::size_t row = 0; row < offered.count; ++row) {
        const folder_entry &entry = listing.entries[offered.entry_at(row)];
        // A folder's completion goes on with "/", so it is always longer.
        if (entry.key.size() > length || entry.is_folder)
            return true;
        names_a_file = names_a_file || is_entry_name(name, entry.name);
    }
    return !names_a_file;
}

completion_model::completion_model(QObject *parent) : QAbstractListModel(parent) {}

void completion_model::offer(shared_listing listing, const offered_entries &offered)
{
    // A reset costs the same for ten entries or a hundred thousand: rows are looked up
    // only as the view paints them.
    beginResetModel();
    listing_ = std::move(listing);
    offered_ = offered;
    endResetModel();
}

// The style's icons are fetched when a folder is first read for a list, not for every
// path box.
void completion_model::fetch_icons() const
{
    folder_icon();
    file_icon();
}

const QIcon &completion_model::folder_icon() const
{
    if (folder_icon_.isNull())
        folder_icon_ = QApplication::style()->standardIcon(QStyle::SP_DirIcon);
    return folder_icon_;
}

const QIcon &completion_model::file_icon() const
{
    if (file_icon_.isNull())
        file_icon_ = QApplication::style()->standardIcon(QStyle::SP_FileIcon);
    return file_icon_;
}

std::size_t completion_model::left_out() const
{
    return offered_.count > most_rows_offered ? offered_.count - most_rows_offered : 0;
}

int completion_model::pickable_rows() const
{
    return listing_ ? int(std::min(offered_.count, most_rows_offered)) : 0;
}

QString completion_model::completion_at(int row) const
{
    const folder_entry &entry = listing_->entries[offered_.entry_at(std::size_t(row))];
    return entry.is_folder ? entry.name + u'/' : entry.name;
}

bool completion_model::is_folder_at(int row) const
{
    return listing_->entries[offered_.entry_at(std::size_t(row))].is_folder;
}

int completion_model::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : pickable_rows() + (left_out() > 0 ? 1 : 0);
}

QVariant completion_model::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    if (index.row() >= pickable_rows()) {
        if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole)
            return tr("…and %n more", nullptr, int(left_out()));
        return {};
    }
    const folder_entry &entry = listing_->entries[offered_.entry_at(std::size_t(index.row()))];
    switch (role) {
    case Qt::DisplayRole:
        return completion_at(index.row());
    case Qt::DecorationRole:
        return entry.is_folder ? folder_icon() : file_icon();
    case Qt::AccessibleTextRole:
        return entry.name;
    case Qt::AccessibleDescriptionRole:
        return entry.is_folder ? tr("folder") : tr("file");
    default:
        return {};
    }
}

Qt::ItemFlags completion_model::flags(const QModelIndex &index) const
{
    // The count of the entries left out is shown greyed, and is never highlighted.
    if (index.isValid() && index.row() >= pickable_rows())
        return Qt::ItemNeverHasChildren;
    return QAbstractListModel::flags(index);
}

namespace {

// While the popup is up: a press on any other widget closes it, and goes on to that
// widget as it would with no popup.
class click_watcher final : public QObject {
public:
    click_watcher(QWidget *popup, std::function<void()> close)
        : QObject(popup), popup_(popup), close_(std::move(close))
    {
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        const QEvent::Type type = event->type();
        if ((type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick) &&
            watched->isWidgetType()) {
            auto *widget = static_cast<QWidget *>(watched);
            if (widget != popup_ && !popup_->isAncestorOf(widget))
                close_();
        }
        return false;
    }

private:
    QWidget *popup_;
    std::function<void()> close_;
};

constexpr auto announcer_name = "completion_announcer";

// The announcer stands to a screen reader as a notification, which orca speaks when it
// shows. Qt 6.4 sends a change of name or description without the new text, so a
// reader has nothing to say for those.
QAccessibleInterface *announcer_interface(const QString &, QObject *object)
{
    auto *widget = qobject_cast<QWidget *>(object);
    if (widget && widget->objectName() == QLatin1String(announcer_name))
        return new QAccessibleWidget(widget, QAccessible::Notification);
    return nullptr;
}

} // namespace

path_completer::path_completer(QLineEdit *box)
    : QObject(box), box_(box), model_(new completion_model(this))
{
    box->installEventFilter(this);
    box->window()->installEventFilter(this);

    connect(box, &QLineEdit::textEdited, this, &path_completer::on_box_text_edited);
    connect(box, &QLineEdit::textChanged, this, &path_completer::on_box_text_changed);
    count_pause_.setSingleShot(true);
    count_pause_.setInterval(count_pause);
    connect(&count_pause_, &QTimer::timeout, this, &path_completer::on_count_pause_timeout);

    static const bool factory_installed = [] {
        QAccessible::installFactory(announcer_interface);
        return true;
    }();
    (void)factory_installed;
}

QListView *path_completer::make_popup()
{
    // Made when first needed: most path boxes never show one, and a window opens
    // faster without.
    popup_ = new QListView(box_);
    // A tool tip window: it never takes the focus or grabs the mouse, so the box keeps
    // every key and a click elsewhere is never swallowed.
    popup_->setWindowFlags(Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus);
    popup_->setAttribute(Qt::WA_ShowWithoutActivating);
    popup_->setObjectName(QStringLiteral("path_completions"));
    popup_->setWindowTitle(tr("Folder and file names"));
    popup_->setAccessibleName(popup_->windowTitle());
    popup_->setFocusPolicy(Qt::NoFocus);
    // As for Qt's own completer: the list counts as focused while the box is, so that a
    // screen reader speaks the highlighted entry.
    popup_->setFocusProxy(box_);
    popup_->setModel(model_);
    popup_->setUniformItemSizes(true);
    popup_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    popup_->setSelectionMode(QAbstractItemView::SingleSelection);
    popup_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    popup_->setTextElideMode(Qt::ElideMiddle);
    clicks_ = new click_watcher(popup_, [this] { hide_popup(); });
    connect(popup_, &QListView::clicked, this, &path_completer::on_popup_click);
    return popup_;
}

bool path_completer::popup_shown() const
{
    return popup_ && popup_->isVisible();
}

path_completer::~path_completer()
{
    if (read_)
        read_->abandon();
    if (clicks_)
        qApp->removeEventFilter(clicks_);
}

bool path_completer::reading() const
{
    return read_ != nullptr;
}

void path_completer::on_box_text_edited(const QString &text)
{
    last_edit_ = text;
    if (!picking_)
        offer_for(text);
}

void path_completer::on_box_text_changed(const QString &text)
{
    // An edit comes with its change right after it; a text set from outside does not.
    if (text != last_edit_)
        hide_popup();
}

void path_completer::on_folder_read(const folder_read *read, shared_listing listing)
{
    // A read that another replaced may have sent its result just before.
    if (read != read_.get())
        return;
    read_.reset();
    listing_ = std::move(listing);
    listing_stale_ = false;
    // Typing may have gone on, or away from the box, while the folder was read.
    if (box_->hasFocus())
        offer_for(box_->text());
}

void path_completer::on_popup_click(const QModelIndex &index)
{
    if (index.isValid() && index.row() < model_->pickable_rows())
        pick(index.row());
}

void path_completer::offer_for(const QString &text)
{
    const typed_path typed = split_typed_path(text);
    const bool listed = listing_ && listing_->folder == typed.folder;
    if (!listed || listing_stale_)
        read_folder(typed.folder);
    // A stale listing of the same folder serves until the new one comes.
    if (!listed) {
        // The icons are fetched while the folder is read rather than after, the first
        // fetch looking the icon theme up, which can take longer than the read; once the
        // key has shown in the box.
        if (read_)
            QTimer::singleShot(0, model_, &completion_model::fetch_icons);
        hide_popup();
        return;
    }
    const offered_entries offered = entries_to_offer(*listing_, typed.name);
    if (!worth_offering(*listing_, offered, typed.name)) {
        hide_popup();
        return;
    }
    model_->offer(listing_, offered);
    const bool opening = !popup_shown();
    show_popup();
    // A pick says what it did and what it opened in one announcement.
    if (opening && !picking_) {
        announce(offered_text());
        return;
    }
    // A count that typing changed is said again once typing pauses: the count the list
    // opened with would otherwise be the last word on a list that is no longer there,
    // and a count said at every key would drown the echo of the keys.
    if (!picking_ && model_->pickable_rows() != announced_rows_)
        count_pause_.start();
}

void path_completer::on_count_pause_timeout()
{
    if (popup_shown() && model_->pickable_rows() != announced_rows_)
        announce(offered_text());
}

QString path_completer::offered_text() const
{
    const int count = model_->pickable_rows();
    // Two texts, not one plural form: with no translation the English stays as it is.
    return count == 1 ? tr("1 name offered, Down to choose")
                      : tr("%1 names offered, Down to choose").arg(count);
}

void path_completer::announce(const QString &text)
{
    // Made when first needed, as the list is: a window opens without it.
    if (!announcer_) {
        // Named before it has a parent, so that its accessible interface is the
        // announcer's from the first.
        announcer_ = new QWidget;
        announcer_->setObjectName(QLatin1String(announcer_name));
        announcer_->setParent(box_);
        announcer_->hide();
    }
    announcer_->setAccessibleName(text);
    announced_rows_ = model_->pickable_rows();
    count_pause_.stop();
    QAccessibleEvent shown(announcer_, QAccessible::ObjectShow);
    QAccessible::updateAccessibility(&shown);
}

void path_completer::close_list()
{
    const bool highlighted = popup_->currentIndex().isValid();
    hide_popup();
    if (highlighted)
        give_focus_back();
}

void path_completer::give_focus_back()
{
    // While an entry is highlighted the screen reader's focus is on it; when the list
    // closes, the focus must come back to the box, and the reader says the box's text.
    if (!box_->hasFocus())
        return;
    QAccessibleEvent focus(box_, QAccessible::Focus);
    QAccessible::updateAccessibility(&focus);
}

void path_completer::read_folder(const QString &folder)
{
    if (read_ && read_->folder == folder)
        return;
    if (read_)
        read_->abandon();
    read_.reset();
    auto read = folder_read::start(
        folder, this,
        [](const folder_read &read) {
            return list_folder(read.folder, [&read] { return read.cancelled(); });
        },
        [this](const folder_read *read, shared_listing listing) {
            on_folder_read(read, std::move(listing));
        });
    // No thread to be had: no completion now; the next key asks again.
    if (!read)
        return;
    read_ = std::move(read);
}

void path_completer::show_popup()
{
    if (!popup_)
        make_popup();
    const int rows = std::min(model_->rowCount(), visible_rows);
    const QSize size(box_->width(), rows * popup_->sizeHintForRow(0) + 2 * popup_->frameWidth());
    // Above the box: the buttons stand right below every path box, and the popup must
    // never be in the way of the click that comes next. Below only when the screen has
    // no room above. A Wayland compositor places the popup from its place inside the
    // box's window, and keeps the windows' own places from them: there it is always
    // above, and the compositor keeps it on the screen.
    QRect place(QPoint(), size);
    place.moveBottomLeft(on_screen(box_, QPoint(0, -1)));
    const QScreen *screen = box_->screen();
    if (!on_wayland() && screen && place.top() < screen->availableGeometry().top())
        place.moveTopLeft(on_screen(box_, QPoint(0, box_->height())));
    // A shown Wayland popup keeps its first place whatever Qt asks; shown anew, it
    // takes the new one.
    if (on_wayland() && popup_->isVisible() && popup_->geometry() != place)
        popup_->hide();
    popup_->setGeometry(place);
    popup_->scrollToTop();
    if (!popup_->isVisible()) {
        popup_->show();
        qApp->installEventFilter(clicks_);
    }
}

void path_completer::hide_popup()
{
    if (!popup_shown())
        return;
    qApp->removeEventFilter(clicks_);
    popup_->hide();
}

void path_completer::pick(int row)
{
    const typed_path typed = split_typed_path(box_->text());
    const QString completed = typed.folder + model_->completion_at(row);
    const bool folder = model_->is_folder_at(row);
    // The screen reader's focus is on the picked entry: it goes back to the box first,
    // or the reader would take the caret move for the focus change and then say
    // nothing for the focus itself.
    close_list();
    // Through the box's own editing, so that undo takes the pick back.
    picking_ = true;
    box_->selectAll();
    box_->insert(completed);
    // A picked folder is listed at once, as a shell's completion goes on; a picked
    // file ends the completion.
    if (folder)
        offer_for(completed);
    picking_ = false;
    // The reader speaks the box's new text by itself; the list the pick opened is
    // announced.
    if (popup_shown())
        announce(offered_text());
}

bool path_completer::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == box_) {
        switch (event->type()) {
        case QEvent::KeyPress:
            return popup_shown() && handle_key(static_cast<QKeyEvent *>(event));
        case QEvent::FocusOut:
        case QEvent::Hide:
            hide_popup();
            break;
        case QEvent::FocusIn:
            listing_stale_ = listing_ != nullptr;
            break;
        default:
            break;
        }
        return false;
    }
    // The popup stands where the box was: it goes when the window moves, takes another
    // size (which moves the box in it), or is left.
    switch (event->type()) {
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::Hide:
    case QEvent::WindowDeactivate:
        hide_popup();
        break;
    default:
        break;
    }
    return false;
}

bool path_completer::handle_key(QKeyEvent *event)
{
    if (event->modifiers() & ~Qt::KeypadModifier)
        return false;
    const int page = std::max(1, visible_rows - 1);
    switch (event->key()) {
    case Qt::Key_Down:
        move_highlight(1);
        return true;
    case Qt::Key_Up:
        move_highlight(-1);
        return true;
    case Qt::Key_PageDown:
        move_highlight(page);
        return true;
    case Qt::Key_PageUp:
        move_highlight(-page);
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Picks the highlighted entry and does nothing more; with none, only closes.
        if (popup_->currentIndex().isValid() &&
            popup_->currentIndex().row() < model_->pickable_rows())
            pick(popup_->currentIndex().row());
        else
            close_list();
        return true;
    case Qt::Key_Escape:
        close_list();
        return true;
    default:
        return false;
    }
}

void path_completer::move_highlight(int rows)
{
    const int count = model_->pickable_rows();
    const QModelIndex current = popup_->currentIndex();
    if (current.isValid() && current.row() == 0 && rows < 0) {
        // Up from the first entry leaves the list for the box again.
        popup_->setCurrentIndex({});
        popup_->scrollToTop();
        return;
    }
    const int row = current.isValid() ? current.row() + rows : (rows > 0 ? rows - 1 : count + rows);
    popup_->setCurrentIndex(model_->index(std::clamp(row, 0, count - 1)));
}

path_completer *complete_paths(QLineEdit *box)
{
    return new path_completer(box);
}

} // namespace quillrank
