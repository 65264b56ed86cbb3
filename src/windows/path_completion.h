#pragma once

#include <QAbstractListModel>
#include <QIcon>
#include <QObject>
#include <QString>
#include <QTimer>

#include <array>
#include <cstddef>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

class QKeyEvent;
class QLineEdit;
class QListView;

namespace quillrank {

class folder_read;

// One entry of a folder as completion offers it.
struct folder_entry {
    QString name;
    QString key; // the name case-folded: the order of a listing and what a typed name matches
    bool is_folder = false;
};

// A folder's entries, "." and ".." left out, sorted by key and then by name, so that
// the entries that start with any typed name stand together.
struct folder_listing {
    QString folder; // as typed: "" is the working folder
    std::vector<folder_entry> entries;
};

using shared_listing = std::shared_ptr<const folder_listing>;

// Reads a folder's entries; the working folder's hold the drives too on Windows. It
// may block for long on a slow folder, so it runs off the GUI thread; `cancelled` is
// asked now and then. A folder that cannot be read has none. Freeing a large listing
// takes longer than a frame: its last owner hands it to a thread of its own for that.
shared_listing list_folder(const QString &folder, const std::function<bool()> &cancelled = {});

// A typed path cut after its last "/" (on Windows "\" too, or a drive's "C:"): the
// folder as typed and the start of a name.
struct typed_path {
    QString folder;
    QString name;
};
typed_path split_typed_path(const QString &text);

// The entries to offer for the start of a name: those that start with it, letter case
// aside, and hidden ones only once it starts with ".". At most two runs of a listing.
struct offered_entries {
    std::array<std::pair<std::size_t, std::size_t>, 2> runs{}; // [first, last) each
    std::size_t count = 0;

    std::size_t entry_at(std::size_t row) const;
};
offered_entries entries_to_offer(const folder_listing &listing, const QString &name);

// Whether the popup is worth showing: something is offered, and the name is not
// already exactly a file that no longer entry starts with.
bool worth_offering(const folder_listing &listing, const offered_entries &offered,
                    const QString &name);

// How many entries the popup lists at most; a last row says how many more there are.
// More rows would cost the list more than a frame to lay out, and nobody scrolls that far.
constexpr std::size_t most_rows_offered = 2000;

// What the popup lists: the offered entries, a folder with "/" after it, in their
// order, and past most_rows_offered one last row, "…and N more", that cannot be picked.
class completion_model final : public QAbstractListModel {
    Q_OBJECT

public:
    explicit completion_model(QObject *parent);

    void offer(shared_listing listing, const offered_entries &offered);
    // The rows that can be picked: all but the last "…and N more".
    int pickable_rows() const;
    // The text of a pickable row as it goes into the box after the folder.
    QString completion_at(int row) const;
    bool is_folder_at(int row) const;
    // Fetches the style's folder and file icons, if not yet fetched.
    void fetch_icons() const;

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

private:
    shared_listing listing_;
    offered_entries offered_;
    std::size_t left_out() const;
    const QIcon &folder_icon() const;
    const QIcon &file_icon() const;

    mutable QIcon folder_icon_;
    mutable QIcon file_icon_;
};

// Completes folder and file names in a path box as the user types. The popup, just
// above the box, lists the matching entries of the typed folder and changes nothing in
// the box until an entry is picked with the arrow keys and Return, or by a click. It takes neither
// the focus nor the mouse from the window: the box keeps the keys, and a click elsewhere reaches
// its control as it would with no popup, closing the popup on the way. Each folder is read on a
// thread of its own that nothing ever waits for, so a slow, huge or dead folder holds up neither
// typing, nor the reading of other folders, nor the end of the program.
class path_completer final : public QObject {
    Q_OBJECT

public:
    explicit path_completer(QLineEdit *box);
    ~path_completer() override;

    // The popup, once it has first been shown; none before.
    QListView *popup() const { return popup_; }
    // True while a folder is being read.
    bool reading() const;
    // How long typing pauses before a count that it changed is said.
    static constexpr int count_pause = 600; // ms

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void on_box_text_edited(const QString &text);
    void on_box_text_changed(const QString &text);
    void on_folder_read(const folder_read *read, shared_listing listing);
    void on_popup_click(const QModelIndex &index);
    void on_count_pause_timeout();

    QListView *make_popup();
    bool popup_shown() const;
    void offer_for(const QString &text);
    void read_folder(const QString &folder);
    void show_popup();
    void hide_popup();
    void pick(int row);
    QString offered_text() const;
    void announce(const QString &text);
    void give_focus_back();
    void close_list();
    bool handle_key(QKeyEvent *event);
    void move_highlight(int rows);

    QLineEdit *box_;
    QListView *popup_ = nullptr;
    completion_model *model_;
    // The read whose result is wanted; none once it has come. A read it replaces goes
    // on to its end unheeded.
    std::shared_ptr<folder_read> read_;
    shared_listing listing_;
    // The listing is read again when the box next gets the focus: the folder may have
    // changed meanwhile.
    bool listing_stale_ = false;
    // Set while a pick edits the box, which is not the user typing.
    bool picking_ = false;
    // The text of the last edit, by typing or a pick: any other change of the text
    // (a dropped file) leaves the popup behind.
    QString last_edit_;
    // Closes the popup on a press elsewhere, while the popup is up.
    QObject *clicks_ = nullptr;
    // Speaks for the box to a screen reader; never seen.
    QWidget *announcer_ = nullptr;
    // The count of entries the last announcement said, and the pause in typing after
    // which a changed count is said.
    int announced_rows_ = -1;
    QTimer count_pause_;
};

// Gives a path box completion; the completer lives as long as the box.
path_completer *complete_paths(QLineEdit *box);

} // namespace quillrank
