// The ways to a path without typing all of it: completion in the path boxes, files
// dropped on a window, and a file named on the command line.

#include "gui_test_support.h"

#include "command_line.h"
#include "load_form.h"
#include "path_completion.h"
#include "path_drop.h"
#include "stuff_module.h"
#include "window_flow.h"

#include <QAbstractItemModel>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListView>
#include <QMimeData>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QUrl>

using namespace quillrank;
using namespace quillrank::testing;

// Qt Test runs each private slot as a test, except a few fixed names and those ending in _data: a
// slot X_data fills the table for X, and X then runs once for each row. A new test therefore has
// to be declared here, with its data slot spelled exactly as the test plus _data. The window tests
// build their own fixture and window and close that window themselves, so no state passes from one
// test to the next but the process's working folder, which tests that change it put back.
class test_paths : public QObject {
    Q_OBJECT

private slots:
    // The name matters: Qt Test calls a slot called cleanup after each test and after each row of
    // a table, also when a check in it failed.
    void cleanup();

    void split_typed_path_data();
    void split_typed_path();
    void entries_to_offer_data();
    void entries_to_offer();
    void list_folder_reads_and_sorts();

    void popup_lists_the_typed_folder_data();
    void popup_lists_the_typed_folder();
    void arrows_and_return_pick_an_entry_data();
    void arrows_and_return_pick_an_entry();
    void picked_folder_is_listed_at_once();
    void click_on_an_entry_picks_it();
    void hidden_entries_need_a_leading_dot();
    void relative_paths_complete_in_the_working_folder();
    void escape_closes_only_the_popup();
    void tab_leaves_the_box_as_before_data();
    void tab_leaves_the_box_as_before();
    void typing_on_is_never_changed();
    void no_popup_for_an_exact_file();
    void click_on_load_with_the_popup_open_loads();
    void click_on_another_box_with_the_popup_open_focuses_it();
    void popup_speaks_to_screen_readers();
    void model_offers_at_most_the_first_rows_data();
    void model_offers_at_most_the_first_rows();
    void popup_says_how_many_more_there_are();
    void stuck_reads_hold_up_neither_others_nor_the_end_data();
    void stuck_reads_hold_up_neither_others_nor_the_end();

    void dropped_path_data();
    void dropped_path();
    void drop_fills_the_path_box_data();
    void drop_fills_the_path_box();
    void drop_of_no_local_file_changes_nothing_data();
    void drop_of_no_local_file_changes_nothing();
    void drop_of_a_path_no_file_can_have_is_refused_data();
    void drop_of_a_path_no_file_can_have_is_refused();
    void dragged_text_still_goes_into_a_name_box();
    void drop_closes_the_popup();
    void drop_chooses_the_episode_data();
    void drop_chooses_the_episode();

    void parse_command_line_data();
    void parse_command_line();
    void screen_png_options_data();
    void screen_png_options();
    void qt_is_handed_only_its_own_options_data();
    void qt_is_handed_only_its_own_options();
    void file_names_not_utf8_are_refused_data();
    void file_names_not_utf8_are_refused();
    void choice_of_file_name_data();
    void choice_of_file_name();
    void given_score_file_is_loaded_data();
    void given_score_file_is_loaded();
    void given_other_path_waits_in_load_window_data();
    void given_other_path_waits_in_load_window();
};

namespace {

// The two arrays run in the same order, because test rows store an index into both: window 2 is
// "keen2_form" and window_id::keen2. A window added to one has to go into the other at the same
// place.
const char *const window_names[] = {"load_form", "keen1_form", "keen2_form", "keen3_form"};
constexpr window_id window_ids[] = {window_id::load, window_id::keen1, window_id::keen2,
                                    window_id::keen3};

// True when the file could be opened and took every byte. An existing file is emptied first, and a
// folder missing from the path makes it fail, since open creates no folders. With no bytes given,
// write returns 0, which equals the size, so making an empty file counts as success.
bool make_file(const QString &path, const QByteArray &bytes = {})
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// A folder with a little of everything: files, folders, hidden entries, and names
// that differ only in letter case.
struct sample_folder {
    // Declared before root, whose initial value reads dir.path(): members are initialized in the
    // order of their declaration. The folder and all in it are deleted when the object goes, so it
    // has to outlive the windows that read it.
    QTemporaryDir dir;
    // Ends in a slash, so that a test can append the start of a name to it as a user would type
    // it.
    QString root = dir.path() + u'/';

    sample_folder()
    {
        // The folders come first, because the files below that lie in KEEN1 cannot be made before
        // it exists.
        for (const char *sub : {"KEEN1", "keen2", ".config"})
            QDir(dir.path()).mkdir(QString::fromLatin1(sub));
        // The names are not in sorted order here, and three of them start with "sc" once letter
        // case is set aside: SCORES.CK1, SCORES.CK1.BAK and scores.txt. Many tests type that
        // beginning and count on these three.
        for (const char *name : {"SCORES.CK1", "SCORES.CK1.BAK", "scores.txt", ".hidden", "Zeta",
                                 "KEEN1/SCORES.CK1", "KEEN1/LEVEL01.CK1"})
            make_file(dir.filePath(QString::fromLatin1(name)));
    }
};


QLineEdit *path_box(QWidget *window)
{
    return control<QLineEdit>(window, "file_path");
}

// The list is a child of its box, found by its object name, though it shows as a popup outside the
// box. The result is null until the popup has first been shown, so wait with popup_shows before
// using it.
QListView *popup_of(QLineEdit *box)
{
    return box->findChild<QListView *>(QStringLiteral("path_completions"));
}

// Reads what each row displays, in the model's order. When the folder holds more entries than the
// list offers, the last string is the row that counts the rest, not an entry.
QStringList offered(QListView *popup)
{
    QStringList rows;
    const QAbstractItemModel *model = popup->model();
    for (int row = 0; row < model->rowCount(); ++row)
        rows << model->index(row, 0).data().toString();
    return rows;
}

// Types into the box, with the focus in it, as a user does.
void type_into(QLineEdit *box, const QString &text)
{
    // The keys go in at the cursor and replace nothing that is not selected, so text already in
    // the box stays. A test that types a second path has to clear the box first.
    box->setFocus();
    QTest::keyClicks(box, text);
}

// Whether the box's popup is up; it is made only when first shown.
bool popup_up(QLineEdit *box)
{
    // A box whose popup was never made counts as one whose popup is down, so tests can ask this at
    // any moment.
    const QListView *popup = popup_of(box);
    return popup && popup->isVisible();
}

// Waits until the popup shows, which it does once its folder has been read.
bool popup_shows(QLineEdit *box)
{
    // Runs the event loop while it waits, which lets the result of the reading come in, and
    // returns false when the popup is still down after the default time of five seconds.
    return QTest::qWaitFor([box] { return popup_up(box); });
}

// Waits until no folder is being read, so that a popup that should not show has had
// every chance to.
bool reading_done(QLineEdit *box)
{
    // False also when the box has no completer at all. Asking popup_up right after typing would
    // prove nothing, for the popup is down in any case until the folder has been read.
    auto *completer = box->findChild<path_completer *>();
    return completer && QTest::qWaitFor([completer] { return !completer->reading(); });
}

// A click as the window system delivers it: to the window under the mouse, where an
// open popup would see it first.
void click_through_window(QWidget *target)
{
    // The click is sent to the QWindow and not to the widget: QTest hands a click on a widget
    // straight to that widget, past an open popup that would have caught it. The place is given in
    // the window's coordinates, hence mapTo. The window must have been shown, as windowHandle() is
    // null before the native window exists.
    QWidget *window = target->window();
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {},
                      target->mapTo(window, target->rect().center()));
}

// Returns the path it was given, or an empty string when the file could not be written, so a
// caller can check and use the result in one go. The first row holds first_name and 4242; tests
// look for these in row 0 of an editor to see that this very file was loaded.
QString write_scores(const QString &path, game_kind kind, const QString &first_name)
{
    score_table table;
    table.names[0] = first_name;
    table.scores[0] = 4242;
    return make_file(path, encode_scores(table, kind, {})) ? path : QString();
}

} // namespace

void test_paths::cleanup()
{
    // The names are collected before anything is deleted and checked at the very end. QVERIFY2
    // returns from the function when it fails, so a check made earlier would leave the windows
    // open for the next test as well.
    QStringList left;
    for (QWidget *w : open_windows())
        left << describe(w);
    // Windows that have a parent are skipped, as their parent deletes them.
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (!w->parentWidget())
            w->deleteLater();
    }
    // deleteLater only posts an event, which would wait for the event loop to come round. Sending
    // the deferred deletes here makes the windows go before the next test starts and looks for
    // open ones.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // A test that ends with a window still open fails here with the window's name, so each test
    // that opens one has to close it before it returns.
    QVERIFY2(left.isEmpty(), qPrintable(left.join(u' ')));
}

// The cut comes right after the last slash, so in each row folder and name put together give the
// typed text again. "/home/me/KE" splits into "/home/me/" and "KE"; with no slash the folder is
// empty, and with a slash at the end the name is.
void test_paths::split_typed_path_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("name");
    QTest::newRow("empty") << ""
                           << ""
                           << "";
    QTest::newRow("a name alone") << "SCO"
                                  << ""
                                  << "SCO";
    QTest::newRow("the root") << "/"
                              << "/"
                              << "";
    QTest::newRow("absolute") << "/home/me/KE"
                              << "/home/me/"
                              << "KE";
    QTest::newRow("a folder") << "dos/keen/"
                              << "dos/keen/"
                              << "";
    QTest::newRow("doubled slash") << "//x"
                                   << "//"
                                   << "x";
    // Blanks are legal in file names, so none are trimmed, at the ends or beside the slash.
    QTest::newRow("blanks kept") << " a / b"
                                 << " a /"
                                 << " b";
    // A tilde is not turned into the home folder: it stays the name of an ordinary folder.
    QTest::newRow("tilde is a name") << "~/KE"
                                     << "~/"
                                     << "KE";
}

void test_paths::split_typed_path()
{
    QFETCH(QString, text);
    QFETCH(QString, folder);
    QFETCH(QString, name);
    // The function is named with its namespace because this test has the same name: inside the
    // class, the plain name would find the test slot instead.
    const typed_path typed = quillrank::split_typed_path(text);
    QCOMPARE(typed.folder, folder);
    QCOMPARE(typed.name, name);
}

void test_paths::entries_to_offer_data()
{
    // For each typed name, `offers` is what the list would hold and `worth` is whether showing it
    // makes sense, that is, whether picking an entry could still change the text.
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("offers");
    QTest::addColumn<bool>("worth");
    // The order to expect is by name with letter case set aside, folders mixed with files. The
    // slash is not part of what is compared; it marks an entry as a folder.
    const QStringList all{"KEEN1/", "keen2/", "SCORES.CK1", "SCORES.CK1.BAK", "scores.txt", "Zeta"};
    QTest::newRow("nothing typed: all but hidden") << "" << all << true;
    QTest::newRow("a dot: the hidden ones") << "." << QStringList{".config/", ".hidden"} << true;
    QTest::newRow("letter case aside") << "k" << QStringList{"KEEN1/", "keen2/"} << true;
    QTest::newRow("several") << "sc" << QStringList{"SCORES.CK1", "SCORES.CK1.BAK", "scores.txt"}
                             << true;
    // The typed text is a whole file name already, but SCORES.CK1.BAK starts with it too, so there
    // is still something to pick.
    QTest::newRow("a file with a longer one")
        << "SCORES.CK1" << QStringList{"SCORES.CK1", "SCORES.CK1.BAK"} << true;
    // The one entry left is what the box holds already, so picking it would change nothing: it is
    // found, but not worth a popup.
    QTest::newRow("exactly a file") << "scores.txt" << QStringList{"scores.txt"} << false;
    // Worth offering, since picking it would turn the typed "Scores.txt" into the real name
    // "scores.txt", which is another file where letter case counts.
    QTest::newRow("a file in other letters") << "Scores.txt" << QStringList{"scores.txt"} << true;
    // Unlike an exactly typed file, a folder is still worth offering, because picking it adds the
    // slash and leads on to what is in it.
    QTest::newRow("exactly a folder") << "KEEN1" << QStringList{"KEEN1/"} << true;
    QTest::newRow("none") << "x" << QStringList{} << false;
}

void test_paths::entries_to_offer()
{
    QFETCH(QString, name);
    QFETCH(QStringList, offers);
    QFETCH(bool, worth);
    auto listing = std::make_shared<folder_listing>();
    // Given in no useful order on purpose of the sort below; each pair is a name and whether it is
    // a folder.
    for (const auto &[entry, folder] :
         std::initializer_list<std::pair<const char *, bool>>{{"Zeta", false},
                                                              {"scores.txt", false},
                                                              {".hidden", false},
                                                              {"SCORES.CK1.BAK", false},
                                                              {"keen2", true},
                                                              {"SCORES.CK1", false},
                                                              {".config", true},
                                                              {"KEEN1", true}}) {
        const QString text = QString::fromLatin1(entry);
        // The key is the name with its case folded. Keeping it beside the name lets entries be
        // compared without regard to case while the real spelling is what gets offered.
        listing->entries.push_back({text, text.toCaseFolded(), folder});
    }
    // By folded key first, then by the name itself, so that names differing in nothing but letter
    // case, such as "A" and "a", still have one fixed order.
    std::sort(listing->entries.begin(), listing->entries.end(),
              [](const folder_entry &a, const folder_entry &b) {
                  return a.key < b.key || (a.key == b.key && a.name < b.name);
              });
    const offered_entries found = quillrank::entries_to_offer(*listing, name);
    // The result of the search goes through the real model, so the comparison below covers two
    // steps at once: which entries match, and how the model turns a row into text, with a slash
    // after a folder.
    completion_model model(nullptr);
    model.offer(listing, found);
    QStringList rows;
    for (int row = 0; row < model.rowCount(); ++row)
        rows << model.completion_at(row);
    QCOMPARE(rows, offers);
    QCOMPARE(worth_offering(*listing, found, name), worth);
}

void test_paths::list_folder_reads_and_sorts()
{
    sample_folder sample;
    // A symbolic link to a folder, expected below as "link/": it has to be treated as the folder
    // it leads to, or nobody could go on through it.
    QVERIFY(QFile::link(sample.dir.filePath(QStringLiteral("KEEN1")),
                        sample.dir.filePath(QStringLiteral("link"))));
    const shared_listing listing = list_folder(sample.root);
    // The listing keeps the folder as it was asked for, slash included.
    QCOMPARE(listing->folder, sample.root);
    QStringList names;
    // Hidden entries are in the listing, since leaving them out depends on the typed name and is
    // left to entries_to_offer. What lies inside KEEN1 is not, as one folder is read at a time.
    // The slash is added here for the comparison; the entry's name has none.
    for (const folder_entry &entry : listing->entries)
        names << entry.name + (entry.is_folder ? QStringLiteral("/") : QString());
    QCOMPARE(names, (QStringList{".config/", ".hidden", "KEEN1/", "keen2/", "link/", "SCORES.CK1",
                                 "SCORES.CK1.BAK", "scores.txt", "Zeta"}));
    // A folder that cannot be read offers nothing, and a cancelled read stops.
    QVERIFY(list_folder(sample.root + QStringLiteral("missing/"))->entries.empty());
    QVERIFY(list_folder(sample.root, [] { return true; })->entries.size() <= 1024);
}

void test_paths::popup_lists_the_typed_folder_data()
{
    QTest::addColumn<int>("window");
    // One row for each window that has a path box, named after the window so that a failure tells
    // which one it was. arrows_and_return_pick_an_entry uses the same table.
    for (int i = 0; i < 4; ++i)
        QTest::newRow(window_names[i]) << i;
}

void test_paths::popup_lists_the_typed_folder()
{
    QFETCH(int, window);
    // Made before the fixture and so destroyed after it, as C++ destroys locals in reverse order:
    // the folder is still there while the window is.
    sample_folder sample;
    gui_fixture f;
    QWidget *w = build_shown(f, window_ids[window]);
    QLineEdit *box = path_box(w);
    type_into(box, sample.root + QStringLiteral("sc"));
    QVERIFY(popup_shows(box));
    // "sc" in small letters brings up SCORES.CK1 too, and each entry is shown in its own spelling.
    QCOMPARE(offered(popup_of(box)), (QStringList{"SCORES.CK1", "SCORES.CK1.BAK", "scores.txt"}));
    // The box holds what was typed, and nothing is highlighted yet.
    QCOMPARE(box->text(), sample.root + QStringLiteral("sc"));
    QVERIFY(!popup_of(box)->currentIndex().isValid());
    // The keyboard has to stay with the box while the list is open, or the next typed letter would
    // be lost to it.
    QCOMPARE(QApplication::focusWidget(), box);
    // Just above the box, as wide as it, and clear of every button, so that the next
    // click reaches its button.
    const QRect popup = popup_of(box)->geometry();
    // bottomLeft() is the last row of pixels inside the popup. With the box's top edge at 300 on
    // the screen, the popup has to end at 299: touching the box without covering any of it.
    QCOMPARE(popup.bottomLeft(), box->mapToGlobal(QPoint(0, -1)));
    QCOMPARE(popup.width(), box->width());
    for (QPushButton *button : w->findChildren<QPushButton *>()) {
        // Both rectangles are in screen coordinates, which the popup's geometry is in already. A
        // button's own geometry is relative to its parent and could not be compared with it.
        const QRect place(button->mapToGlobal(QPoint()), button->size());
        QVERIFY2(!popup.intersects(place), qPrintable(button->objectName()));
    }
    w->close();
}

void test_paths::arrows_and_return_pick_an_entry_data()
{
    popup_lists_the_typed_folder_data();
}

void test_paths::arrows_and_return_pick_an_entry()
{
    QFETCH(int, window);
    sample_folder sample;
    gui_fixture f;
    // A marker: loading a file sets new_table to false, as given_score_file_is_loaded checks, so
    // finding it still true further down shows that Return loaded nothing.
    f.table.new_table = true;
    QWidget *w = build_shown(f, window_ids[window]);
    QLineEdit *box = path_box(w);
    const QString typed = sample.root + QStringLiteral("SC");
    type_into(box, typed);
    QVERIFY(popup_shows(box));
    QListView *popup = popup_of(box);

    // Highlighting changes nothing in the box.
    QTest::keyClick(box, Qt::Key_Down);
    QTest::keyClick(box, Qt::Key_Down);
    QTest::keyClick(box, Qt::Key_Down);
    QTest::keyClick(box, Qt::Key_Up);
    // From no highlight, three times Down reaches row 2, scores.txt, and Up goes back to row 1,
    // SCORES.CK1.BAK.
    QCOMPARE(popup->currentIndex().row(), 1);
    QCOMPARE(box->text(), typed);

    // Return picks and does nothing else: no Load, no Save, no message.
    QTest::keyClick(box, Qt::Key_Return);
    // The picked name replaces the typed "SC" rather than being added to it.
    QCOMPARE(box->text(), sample.root + QStringLiteral("SCORES.CK1.BAK"));
    QVERIFY(!popup->isVisible());
    QCOMPARE(only_open_window(), w);
    QVERIFY(f.messages.shown.empty());
    QVERIFY(f.table.new_table);
    QCOMPARE(QApplication::focusWidget(), box);
    // In an editor, Return reaching Save would have written a file under the half-typed name, so
    // no such file may exist.
    QVERIFY(!QFile::exists(sample.root + QStringLiteral("SC")));

    // Undo takes the pick back.
    QTest::keyClick(box, Qt::Key_Z, Qt::ControlModifier);
    // One undo brings back exactly what was typed, so the pick has to go into the box as a single
    // edit. QLineEdit::setText would not do, as it clears the undo history.
    QCOMPARE(box->text(), typed);
    w->close();
}

void test_paths::picked_folder_is_listed_at_once()
{
    sample_folder sample;
    gui_fixture f;
    QWidget *w = build_shown(f, window_id::load);
    QLineEdit *box = path_box(w);
    type_into(box, sample.root + QStringLiteral("KE"));
    QVERIFY(popup_shows(box));
    QCOMPARE(offered(popup_of(box)), (QStringList{"KEEN1/", "keen2/"}));
    QTest::keyClick(box, Qt::Key_Down);
    QTest::keyClick(box, Qt::Key_Return);
    // A picked folder ends in a slash, so the text now names a folder with nothing typed after it.
    QCOMPARE(box->text(), sample.root + QStringLiteral("KEEN1/"));
    // No key is pressed in between: the pick itself has to start the reading of KEEN1 and bring
    // the popup back with its entries.
    QVERIFY(popup_shows(box));
    QCOMPARE(offered(popup_of(box)), (QStringList{"LEVEL01.CK1", "SCORES.CK1"}));
    w->close();
}

void test_paths::click_on_an_entry_picks_it()
{
    sample_folder sample;
    gui_fixture f;
    QWidget *w = build_shown(f, window_id::keen3);
    QLineEdit *box = path_box(w);
    type_into(box, sample.root + QStringLiteral("z"));
    QVERIFY(popup_shows(box));
    QListView *popup = popup_of(box);
    const QModelIndex entry = popup->model()->index(0, 0);
    // An item view gets its mouse events through its viewport, and visualRect gives the row's
    // place in the viewport's coordinates, so the click has to be sent there and not to the list
    // itself.
    QTest::mouseClick(popup->viewport(), Qt::LeftButton, {}, popup->visualRect(entry).center());
    QCOMPARE(box->text(), sample.root + QStringLiteral("Zeta"));
    QVERIFY(!popup->isVisible());
    // Clicking in the list must not take the focus away from the box, so that typing can go on.
    QCOMPARE(QApplication::focusWidget(), box);
    QCOMPARE(only_open_window(), w);
    w->close();
}

void test_paths::hidden_entries_need_a_leading_dot()
{
    sample_folder sample;
    gui_fixture f;
    QWidget *w = build_shown(f, window_id::load);
    QLineEdit *box = path_box(w);
    // The text ends in a slash, so the typed name is empty and every entry that is not hidden is
    // offered.
    type_into(box, sample.root);
    QVERIFY(popup_shows(box));
    QVERIFY(!offered(popup_of(box)).contains(QStringLiteral(".hidden")));
    QTest::keyClick(box, Qt::Key_Period);
    // Checked without waiting: the folder has been read already, and a further letter chooses anew
    // from the same listing.
    QCOMPARE(offered(popup_of(box)), (QStringList{".config/", ".hidden"}));
    w->close();
}

void test_paths::relative_paths_complete_in_the_working_folder()
{
    sample_folder sample;
    // The working folder belongs to the whole process, so it is remembered here and put back
    // before any check on the results.
    const QString before = QDir::currentPath();
    QVERIFY(QDir::setCurrent(sample.dir.path()));
    gui_fixture f;
    QWidget *w = build_shown(f, window_id::keen1);
    QLineEdit *box = path_box(w);
    type_into(box, QStringLiteral("ke"));
    // The results are kept in variables and checked further down. A check that fails returns from
    // the function, and one made here would leave later tests running in a folder that is deleted
    // with this test.
    const bool shown = popup_shows(box);
    const QStringList names = offered(popup_of(box));
    QTest::keyClick(box, Qt::Key_Down);
    QTest::keyClick(box, Qt::Key_Return);
    const QString picked = box->text();
    QDir::setCurrent(before);
    QVERIFY(shown);
    QCOMPARE(names, (QStringList{"KEEN1/", "keen2/"}));
    QCOMPARE(picked, QStringLiteral("KEEN1/")); // still relative, as typed
    w->close();
}

void test_paths::escape_closes_only_the_popup()
{
    sample_folder sample;
    gui_fixture f;
    QWidget *w = build_shown(f, window_id::load);
    QLineEdit *box = path_box(w);
    type_into(box, sample.root + QStringLiteral("s"));
    QVERIFY(popup_shows(box));
    // An entry is highlighted before Esc, so the text being unchanged below shows that Esc drops
    // the highlight and does not pick it.
    QTest::keyClick(box, Qt::Key_Down);
    QTest::keyClick(box, Qt::Key_Escape);
    QVERIFY(!popup_up(box));
    QCOMPARE(box->text(), sample.root + QStringLiteral("s"));
    QCOMPARE(only_open_window(), w);
    QCOMPARE(QApplication::focusWidget(), box);
    // Without the popup Esc does nothing, as before.
    QTest::keyClick(box, Qt::Key_Escape);
    QCOMPARE(only_open_window(), w);
    QCOMPARE(box->text(), sample.root + QStringLiteral("s"));
    w->close();
}

void test_paths::tab_leaves_the_box_as_before_data()
{
    QTest::addColumn<int>("window");
    // The control that Tab goes to differs: the Load window has its Load button after the path
    // box, an editor its Save button.
    QTest::addColumn<QString>("next");
    QTest::newRow("load_form") << 0 << "load_button";
    QTest::newRow("keen2_form") << 2 << "save_button";
}

void test_paths::tab_leaves_the_box_as_before()
{
    QFETCH(int, window);
    QFETCH(QString, next);
    sample_folder sample;
    gui_fixture f;
    QWidget *w = build_shown(f, window_ids[window]);
    QLineEdit *box = path_box(w);
    type_into(box, sample.root + QStringLiteral("s"));
    QVERIFY(popup_shows(box));
    // With an entry highlighted, Tab has something it could wrongly pick. It has to move on in one
    // press, close the popup and leave the text as typed.
    QTest::keyClick(box, Qt::Key_Down);
    QTest::keyClick(box, Qt::Key_Tab);
    QCOMPARE(describe(QApplication::focusWidget()), next);
    QVERIFY(!popup_up(box));
    QCOMPARE(box->text(), sample.root + QStringLiteral("s"));
    // Going back with Shift and Tab shows that the tab order still has the box right before that
    // control, with no popup in between.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    QCOMPARE(QApplication::focusWidget(), box);
    w->close();
}

void test_paths::typing_on_is_never_changed()
{
    sample_folder sample;
    gui_fixture f;
    QWidget *w = build_shown(f, window_id::load);
    QLineEdit *box = path_box(w);
    type_into(box, sample.root + QStringLiteral("S"));
    QVERIFY(popup_shows(box));
    // On past every entry, then back: the box takes exactly the keys.
    QTest::keyClicks(box, QStringLiteral("CORES.CK1.BAKX"));
    // The box now holds "SCORES.CK1.BAKX", which no entry starts with. Two letters back it is
    // "SCORES.CK1.BA", which SCORES.CK1.BAK starts with again, so the popup has to be up once more
    // without a new reading to wait for.
    QTest::keyClick(box, Qt::Key_Backspace);
    QTest::keyClick(box, Qt::Key_Backspace);
    QCOMPARE(box->text(), sample.root + QStringLiteral("SCORES.CK1.BA"));
    QVERIFY(popup_up(box));
    QCOMPARE(offered(popup_of(box)), QStringList{"SCORES.CK1.BAK"});
    QTest::keyClicks(box, QStringLiteral("K"));
    QVERIFY(!popup_up(box)); // exactly a file now
    w->close();
}

void test_paths::no_popup_for_an_exact_file()
{
    QTemporaryDir dir;
    // A file that stands alone in its folder, so its full name leaves no longer one to offer.
    const QString path = write_scores(dir.filePath(QStringLiteral("SCORES.CK2")), game_kind::k2,
                                      QStringLiteral("Exact"));
    QVERIFY(!path.isEmpty());
    gui_fixture f;
    QWidget *load = build_shown(f, window_id::load);
    // The episode is chosen by hand, because a path that is typed and not dropped is loaded as the
    // chosen episode's file.
    QTest::mouseClick(control<QRadioButton>(load, "keen_option", 1), Qt::LeftButton);
    QLineEdit *box = path_box(load);
    type_into(box, path);
    // The popup staying down means something only once the folder has been read; until then it
    // would be down anyway.
    QVERIFY(reading_done(box));
    // Lets anything queued when the reading ended run first, so that a popup on its way would be
    // up before the next check.
    QCoreApplication::processEvents();
    QVERIFY(!popup_up(box));

    // One click on Load, as the window system delivers it, loads the file.
    click_through_window(control<QPushButton>(load, "load_button"));
    // Exactly one message after one click: the click was not used up by closing something, and
    // nothing was loaded twice.
    QCOMPARE(f.messages.texts(), QStringList{"Data loaded!"});
    QWidget *editor = only_open_window();
    // The pointer is used right below, so the test stops here when no single window is open.
    QVERIFY(editor);
    QCOMPARE(editor->objectName(), QStringLiteral("keen2_form"));
    QCOMPARE(control<QLineEdit>(editor, "name_box", 0)->text(), QStringLiteral("Exact"));
    editor->close();
}

void test_paths::click_on_load_with_the_popup_open_loads()
{
    QTemporaryDir dir;
    const QString path = write_scores(dir.filePath(QStringLiteral("SCORES.CK1")), game_kind::k1,
                                      QStringLiteral("Clicked"));
    // An empty file is enough, as only its name counts: it makes SCORES.CK1 the start of a longer
    // name, so the popup opens although the typed file exists.
    QVERIFY(make_file(dir.filePath(QStringLiteral("SCORES.CK1.BAK"))));
    gui_fixture f;
    QWidget *load = build_shown(f, window_id::load);
    QLineEdit *box = path_box(load);
    type_into(box, path);
    QVERIFY(popup_shows(box)); // a longer name starts with it
    // Loading moves on to the editor, and the Load window may be deleted with its box and its
    // list. QPointer turns null then, where a plain pointer would be left pointing at freed
    // memory.
    const QPointer<QListView> popup = popup_of(box);

    click_through_window(control<QPushButton>(load, "load_button"));
    QVERIFY(popup.isNull() || !popup->isVisible());
    QCOMPARE(f.messages.texts(), QStringList{"Data loaded!"});
    QWidget *editor = only_open_window();
    QVERIFY(editor);
    QCOMPARE(editor->objectName(), QStringLiteral("keen1_form"));
    QCOMPARE(control<QLineEdit>(editor, "name_box", 0)->text(), QStringLiteral("Clicked"));

    // The same for Save in the editor: one click writes the file.
    QLineEdit *save_box = path_box(editor);
    const QString target = dir.filePath(QStringLiteral("SCORES.CK1.BAK"));
    // One letter short of the .BAK file: the text is "SCORES.CK1.BA", which keeps the popup open
    // and names a file that does not exist yet. Its being there after the click shows that Save
    // wrote it under the typed name, not under the offered one.
    type_into(save_box, target.chopped(1));
    QVERIFY(popup_shows(save_box));
    click_through_window(control<QPushButton>(editor, "save_button"));
    QVERIFY(!popup_up(save_box));
    // The last message is checked, as "Data loaded!" from the first half is still in the list.
    QCOMPARE(f.messages.texts().last(), QStringLiteral("Data saved!"));
    QVERIFY(QFile::exists(target.chopped(1)));
    editor->close();
}

void test_paths::click_on_another_box_with_the_popup_open_focuses_it()
{
    sample_folder sample;
    gui_fixture f;
    QWidget *editor = build_shown(f, window_id::keen3);
    QLineEdit *box = path_box(editor);
    type_into(box, sample.root + QStringLiteral("s"));
    QVERIFY(popup_shows(box));
    QLineEdit *name = control<QLineEdit>(editor, "name_box", 4);
    // One click has to do two things: close the popup and put the focus into the box under the
    // mouse.
    click_through_window(name);
    QVERIFY(!popup_up(box));
    QCOMPARE(QApplication::focusWidget(), name);
    QTest::keyClicks(name, QStringLiteral("Keen"));
    QCOMPARE(name->text(), QStringLiteral("Keen"));

    // And Main moves on in one click.
    type_into(box, QStringLiteral("x"));
    // The box still holds the path typed in the first half, and typing adds to what is there, so
    // it is emptied before the path is typed again.
    box->clear();
    type_into(box, sample.root + QStringLiteral("s"));
    QVERIFY(popup_shows(box));
    // Leaving for the main window closes the editor while its popup is open, and that too must
    // take no more than one click.
    click_through_window(control<QPushButton>(editor, "main_button"));
    QWidget *main = only_open_window();
    QVERIFY(main);
    QCOMPARE(main->objectName(), QStringLiteral("main_form"));
    main->close();
}

void test_paths::popup_speaks_to_screen_readers()
{
    sample_folder sample;
    gui_fixture f;
    QWidget *w = build_shown(f, window_id::load);
    QLineEdit *box = path_box(w);
    type_into(box, sample.root + QStringLiteral("k"));
    QVERIFY(popup_shows(box));
    QListView *popup = popup_of(box);
    // An unnamed list would be read out with no hint of what it is for.
    QVERIFY(!popup->accessibleName().isEmpty());
    const QModelIndex first = popup->model()->index(0, 0);
    // Spoken, an entry is its bare name with "folder" as its description; the slash that marks a
    // folder on the screen is left out.
    QCOMPARE(first.data(Qt::AccessibleTextRole).toString(), QStringLiteral("KEEN1"));
    QCOMPARE(first.data(Qt::AccessibleDescriptionRole).toString(), QStringLiteral("folder"));
    // The list counts as focused with the box, as Qt's own completer does, so that
    // the highlighted entry is announced.
    QVERIFY(popup->hasFocus());
    w->close();
}

void test_paths::model_offers_at_most_the_first_rows_data()
{
    // A listing of `before` entries "-a0000"..., three hidden ones, and `after` entries
    // "b0000"...; with nothing typed, the hidden ones are left out between two runs.
    QTest::addColumn<int>("before");
    QTest::addColumn<int>("after");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("last_entry");
    QTest::addColumn<QString>("more");
    // The names expected in these rows hold for a limit of 2000: counted from 0, the last row
    // offered is number 1999. A change of most_rows_offered means working out the names and counts
    // here anew.
    const int most = int(most_rows_offered);
    // 5 and 5 entries are well below the limit, so the last one offered is the last there is, and
    // no row counts the rest.
    QTest::newRow("fewer") << 5 << 5 << ""
                           << "b0004"
                           << "";
    // The edge of the limit: with just as many entries as rows, there must be no line saying "and
    // 0 more".
    QTest::newRow("exactly as many") << most << 0 << "-"
                                     << "-a1999"
                                     << "";
    // 2001 entries match: 2000 are offered, up to "-a1999", and one is left to count.
    QTest::newRow("one more") << most + 1 << 0 << "-a"
                              << "-a1999"
                              << "\u2026and 1 more";
    // 3000 entries match over both runs. The first run fills 1500 rows and the second the other
    // 500, "b0000" to "b0499", which leaves 1000. Taking rows straight from the first match on
    // would have brought in the hidden ones.
    QTest::newRow("over two runs") << 1500 << 1500 << ""
                                   << "b0499"
                                   << "\u2026and 1000 more";
    // "b" skips the first run altogether, so its 1500 entries must not be counted: of 4000 matches
    // 2000 are offered and 2000 are left.
    QTest::newRow("in the second run") << 1500 << 4000 << "b"
                                       << "b1999"
                                       << "\u2026and 2000 more";
}

void test_paths::model_offers_at_most_the_first_rows()
{
    QFETCH(int, before);
    QFETCH(int, after);
    QFETCH(QString, name);
    QFETCH(QString, last_entry);
    QFETCH(QString, more);
    auto listing = std::make_shared<folder_listing>();
    // Entries are added in the order in which they must end up, since nothing sorts the listing
    // afterwards.
    const auto add = [&listing](const QString &entry) {
        listing->entries.push_back({entry, entry.toCaseFolded(), false});
    };
    for (int i = 0; i < before; ++i)
        add(QStringLiteral("-a%1").arg(i, 4, 10, QChar(u'0')));
    for (const char *hidden : {".h1", ".h2", ".h3"})
        add(QString::fromLatin1(hidden));
    for (int i = 0; i < after; ++i)
        add(QStringLiteral("b%1").arg(i, 4, 10, QChar(u'0')));
    const offered_entries found = quillrank::entries_to_offer(*listing, name);
    completion_model model(nullptr);
    model.offer(listing, found);

    const int pickable = model.pickable_rows();
    // found.count is the number of all matches, and the model cuts it to the limit; the difference
    // is what the last row tells.
    QCOMPARE(pickable, int(std::min(found.count, most_rows_offered)));
    QCOMPARE(model.completion_at(pickable - 1), last_entry);
    QCOMPARE(model.index(pickable - 1, 0).data().toString(), last_entry);
    QVERIFY(model.flags(model.index(pickable - 1, 0)) & Qt::ItemIsSelectable);
    // An empty `more` means that everything fits, so the rows that can be picked are all the rows
    // there are.
    if (more.isEmpty()) {
        QCOMPARE(model.rowCount(), pickable);
        return;
    }
    // One last row counts the rest; it can be neither highlighted nor picked.
    QCOMPARE(model.rowCount(), pickable + 1);
    const QModelIndex last = model.index(pickable, 0);
    QCOMPARE(last.data().toString(), more);
    // The line has to be read out as it is shown, for it is no entry with a name of its own.
    QCOMPARE(last.data(Qt::AccessibleTextRole).toString(), more);
    // Without these two flags, neither the arrow keys nor a click can make the line the current
    // entry.
    QVERIFY(!(model.flags(last) & (Qt::ItemIsSelectable | Qt::ItemIsEnabled)));
}

void test_paths::popup_says_how_many_more_there_are()
{
    QTemporaryDir dir;
    // Three more than are offered: with the limit of 2000 these are f0000 to f2002, and the list
    // ends with "and 3 more".
    const int files = int(most_rows_offered) + 3;
    for (int i = 0; i < files; ++i)
        QVERIFY(make_file(dir.filePath(QStringLiteral("f%1").arg(i, 4, 10, QChar(u'0')))));
    gui_fixture f;
    QWidget *w = build_shown(f, window_id::load);
    QLineEdit *box = path_box(w);
    const QString typed = dir.path() + QStringLiteral("/f");
    type_into(box, typed);
    QVERIFY(popup_shows(box));
    QListView *popup = popup_of(box);
    const QAbstractItemModel *model = popup->model();
    // The rows offered and one for the count, which is therefore the row numbered
    // most_rows_offered, counting from 0.
    QCOMPARE(model->rowCount(), int(most_rows_offered) + 1);
    const QModelIndex more = model->index(int(most_rows_offered), 0);
    QCOMPARE(more.data().toString(), QStringLiteral("\u2026and 3 more"));

    // A click on the count picks nothing and leaves the list up.
    popup->scrollToBottom();
    // The row has been scrolled to first, as the rectangle of a row out of view lies outside the
    // viewport, where a click would not meet it.
    QTest::mouseClick(popup->viewport(), Qt::LeftButton, {}, popup->visualRect(more).center());
    QCOMPARE(box->text(), typed);
    QVERIFY(popup->isVisible());
    // Up from the box goes to the last entry, past the count, and PageDown stays there.
    QTest::keyClick(box, Qt::Key_Up);
    QTest::keyClick(box, Qt::Key_PageDown);
    // The last real entry is one row above the count. PageDown would normally go to the very last
    // row, so this shows that the count is passed over.
    QCOMPARE(popup->currentIndex().row(), int(most_rows_offered) - 1);
    QTest::keyClick(box, Qt::Key_Return);
    QCOMPARE(box->text(), dir.path() + QStringLiteral("/f1999"));
    w->close();
}

void test_paths::stuck_reads_hold_up_neither_others_nor_the_end_data()
{
    QTest::addColumn<int>("stuck");
    QTest::newRow("one folder") << 1;
    // More than any pool of threads the size of the machine would have.
    QTest::newRow("twice as many folders as cores") << 2 * QThread::idealThreadCount();
}

void test_paths::stuck_reads_hold_up_neither_others_nor_the_end()
{
    QFETCH(int, stuck);
    QTemporaryDir dir;
    // The folder that can be read, beside the stuck ones: its one entry has to be offered although
    // the other readings never end.
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("open")));
    QVERIFY(make_file(dir.filePath(QStringLiteral("open/SCORES.CK1"))));
    // Numbered from 1, and as many as the child is told of on its command line.
    for (int i = 1; i <= stuck; ++i)
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("stalled-folder-%1").arg(i)));

    // The real program, where opening those folders never returns.
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Set for the child alone, so the test itself goes on opening folders as usual. Both paths,
    // the library's here and the program's below, are string macros set by the build.
    env.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(QUILLRANK_STALLING_FOLDERS));
    // Under AddressSanitizer the preloaded library comes before the sanitizer's own.
    env.insert(QStringLiteral("ASAN_OPTIONS"), env.value(QStringLiteral("ASAN_OPTIONS")) +
                                                   QStringLiteral(":verify_asan_link_order=0"));
    child.setProcessEnvironment(env);
    // What the child writes to its error output goes straight to the test's own, where a
    // sanitizer's report can be read. Its standard output stays apart, because it is compared line
    // by line.
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QStringLiteral(QUILLRANK_COMPLETION_DRIVER), {dir.path(), QString::number(stuck)});
    QVERIFY(child.waitForStarted());
    QByteArray out;
    QElapsedTimer waited;
    waited.start();
    // Ends when the line has come, when the child is no longer running, or after a minute. The
    // output is gathered in one buffer and searched as a whole, since a line can arrive in pieces.
    while (!out.contains("closing the last window\n") && child.state() == QProcess::Running &&
           waited.elapsed() < 60000) {
        // Waits in short steps, so that the child's end and the time limit are noticed even when
        // nothing is printed.
        child.waitForReadyRead(100);
        out += child.readAllStandardOutput();
    }
    // Once its last window is closed, the program ends at once; "at once" is
    // generous here, against never.
    const bool ended = child.waitForFinished(2000);
    // Ended by force before the checks below, which return when they fail, so that no hanging
    // program is left behind. The second wait lets its end be taken note of before its output is
    // read.
    if (!ended) {
        child.kill();
        child.waitForFinished();
    }
    out += child.readAllStandardOutput();
    // arg() puts the number in for both places of %1, so 16 folders give "stuck reads: 16 of 16":
    // every stalled reading had begun and none had ended. The order of the lines counts too: the
    // entry was offered while they were stuck.
    QCOMPARE(QString::fromLocal8Bit(out).split(u'\n', Qt::SkipEmptyParts),
             (QStringList{QStringLiteral("stuck reads: %1 of %1").arg(stuck), "offered: SCORES.CK1",
                          "closing the last window"}));
    QVERIFY2(ended, "the program was still running 2 s after its last window closed");
    // A crash on the way out would also end the program in time, so the kind of ending and the
    // exit code are checked as well.
    QCOMPARE(child.exitStatus(), QProcess::NormalExit);
    QCOMPARE(child.exitCode(), 0);
}

void test_paths::dropped_path_data()
{
    QTest::addColumn<QStringList>("urls");
    // An empty path in this table means that no address in the list leads to a local file.
    QTest::addColumn<QString>("path");
    QTest::newRow("one file") << QStringList{"file:///games/KEEN2/SCORES.CK2"}
                              << "/games/KEEN2/SCORES.CK2";
    QTest::newRow("several: the first")
        << QStringList{"file:///a/SCORES.CK1", "file:///b/SCORES.CK2"} << "/a/SCORES.CK1";
    QTest::newRow("escaped blank")
        << QStringList{"file:///my%20games/SCORES.CK3"} << "/my games/SCORES.CK3";
    QTest::newRow("web address") << QStringList{"https://example.com/SCORES.CK1"} << "";
    QTest::newRow("share") << QStringList{"smb://server/keen/SCORES.CK1"} << "";
    // An address that is not local is passed over, and the search goes on to the next one.
    QTest::newRow("first local one")
        << QStringList{"http://x/a", "file:///b/SCORES.CK2"} << "/b/SCORES.CK2";
    QTest::newRow("none") << QStringList{} << "";
}

void test_paths::dropped_path()
{
    QFETCH(QStringList, urls);
    QFETCH(QString, path);
    QList<QUrl> list;
    for (const QString &url : urls)
        list << QUrl(url);
    // The empty optional and an empty path look the same in this comparison, which suits the
    // table, as it writes both as "".
    QCOMPARE(quillrank::dropped_path(list).value_or(QString()), path);
}

namespace {

// A drag from a file manager, entering `target`, then dropped on it. True when the
// drop was taken.
bool drag_and_drop(QWidget *target, QMimeData *mime, Qt::DropActions actions)
{
    // All three events use the middle of the target. Sent to a control that does not take them,
    // QApplication offers them to its parents in turn, so a drop on a button can be handled by the
    // window.
    const QPoint at = target->rect().center();
    QDragEnterEvent enter(at, actions, mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    // A target that refuses the entering drag gets no move and no drop, as with a real drag.
    if (!enter.isAccepted())
        return false;
    QDragMoveEvent move(at, actions, mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &move);
    QDropEvent drop(QPointF(at), actions, mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &drop);
    // A drop taken as a move does not count as a success: it would tell the source that the file
    // now lives elsewhere, and a file manager would delete it.
    return drop.isAccepted() && drop.dropAction() != Qt::MoveAction;
}

// The text of every box, the path box last.
// Where a drop lands: the window itself for an empty name, else the named control
// (the one in the given row where there are seven).
QWidget *drop_target(QWidget *window, const QString &name, int row)
{
    if (name.isEmpty())
        return window;
    // The control is first looked up as one of a numbered group and then by its plain name, so one
    // table can mix "name_box" with "save_button". Null when neither exists, which the tests
    // check.
    QWidget *on = control<QWidget>(window, qPrintable(name), row);
    return on ? on : control<QWidget>(window, qPrintable(name));
}

QStringList box_texts(QWidget *window)
{
    QStringList texts;
    // The path box is left out of the loop and added after it, wherever it stands among the
    // window's children. A test can then put the expected path into last() and compare all boxes
    // at once.
    for (QLineEdit *box : window->findChildren<QLineEdit *>()) {
        if (box != path_box(window))
            texts << box->text();
    }
    return texts << path_box(window)->text();
}

// The caller owns the result and has to keep it until the drop is over, because drag events hold
// no more than a pointer to it.
QMimeData *file_drag(const QStringList &urls)
{
    auto *mime = new QMimeData;
    QList<QUrl> list;
    for (const QString &url : urls)
        list << QUrl(url);
    // With text beside the addresses, a plain QLineEdit would take the drop as text and insert the
    // address. The drop tests thus also show that a file wins over that, even on a name box or a
    // score box.
    mime->setUrls(list);
    // File managers send the addresses as text too.
    mime->setText(urls.join(u'\n'));
    return mime;
}

} // namespace

void test_paths::drop_fills_the_path_box_data()
{
    // An index into window_ids. The targets cover boxes that accept text of their own, controls
    // that take no drops, and the window itself.
    QTest::addColumn<int>("window");
    QTest::addColumn<QString>("target");
    QTest::newRow("load_form, on the path box") << 0 << "file_path";
    QTest::newRow("load_form, on Load") << 0 << "load_button";
    QTest::newRow("load_form, on a choice") << 0 << "keen_option";
    QTest::newRow("load_form, on the window") << 0 << "";
    QTest::newRow("keen1_form, on a part box") << 1 << "item2_check";
    QTest::newRow("keen2_form, on a name box") << 2 << "name_box";
    QTest::newRow("keen2_form, on a cities bar") << 2 << "cities_scroll";
    QTest::newRow("keen3_form, on a score box") << 3 << "score_box";
    QTest::newRow("keen3_form, on Save") << 3 << "save_button";
}

void test_paths::drop_fills_the_path_box()
{
    QFETCH(int, window);
    QFETCH(QString, target);
    QTemporaryDir dir;
    const QString path = write_scores(dir.filePath(QStringLiteral("SCORES.CK1")), game_kind::k1,
                                      QStringLiteral("Dropped"));
    gui_fixture f;
    f.table.new_table = true;
    QWidget *w = build_shown(f, window_ids[window]);
    // Row 3 of a numbered group; a control that stands alone is found by its name, whatever the
    // row.
    QWidget *on = drop_target(w, target, 3);
    QVERIFY(on);
    // Text is put in beforehand to show that a drop replaces it and does not add to it.
    path_box(w)->setText(QStringLiteral("replaced"));
    // The focus is moved away from the path box, or finding it there after the drop would prove
    // nothing.
    control<QWidget>(w, "main_button")->setFocus();
    QStringList before = box_texts(w);

    // Two files are dropped, and the second must leave no trace, as a box holds one path.
    std::unique_ptr<QMimeData> mime(
        file_drag({QUrl::fromLocalFile(path).toString(), QStringLiteral("file:///other")}));
    // A file manager offers all three actions. drag_and_drop returns false if the window settles
    // on a move.
    QVERIFY(drag_and_drop(on, mime.get(), Qt::CopyAction | Qt::MoveAction | Qt::LinkAction));
    QCOMPARE(path_box(w)->text(), path);
    QCOMPARE(QApplication::focusWidget(), path_box(w));
    // Only the box is filled: nothing is loaded or saved, no other cell changes.
    QCOMPARE(only_open_window(), w);
    QVERIFY(f.messages.shown.empty());
    QVERIFY(f.table.new_table);
    // The expected state is the old one with the path box changed, so a change in any other box
    // makes the comparison fail.
    before.last() = path;
    QCOMPARE(box_texts(w), before);
    w->close();
}

void test_paths::drop_of_no_local_file_changes_nothing_data()
{
    QTest::addColumn<QStringList>("urls");
    // Kept as an int and turned back into Qt::DropActions when the test uses it.
    QTest::addColumn<int>("actions");
    QTest::addColumn<QString>("target");
    const int any = Qt::CopyAction | Qt::MoveAction | Qt::LinkAction;
    QTest::newRow("web address on the path box")
        << QStringList{"https://example.com/SCORES.CK1"} << any << "file_path";
    QTest::newRow("share on a name box")
        << QStringList{"smb://server/SCORES.CK1"} << any << "name_box";
    QTest::newRow("share on the window") << QStringList{"smb://server/SCORES.CK1"} << any << "";
    // A file that may only be moved is refused: taking it would let the file manager
    // delete it.
    QTest::newRow("move only") << QStringList{"file:///tmp/SCORES.CK1"} << int(Qt::MoveAction)
                               << "file_path";
}

void test_paths::drop_of_no_local_file_changes_nothing()
{
    QFETCH(QStringList, urls);
    QFETCH(int, actions);
    QFETCH(QString, target);
    gui_fixture f;
    QWidget *w = build_shown(f, window_id::keen3);
    QWidget *on = drop_target(w, target, 0);
    QVERIFY(on);
    path_box(w)->setText(QStringLiteral("kept"));
    const QStringList before = box_texts(w);
    std::unique_ptr<QMimeData> mime(file_drag(urls));
    // Refused as the drag enters or as it is dropped: drag_and_drop gives false for both, and the
    // boxes must be unchanged either way.
    QVERIFY(!drag_and_drop(on, mime.get(), Qt::DropActions(actions)));
    QCOMPARE(box_texts(w), before);
    QCOMPARE(path_box(w)->text(), QStringLiteral("kept"));
    w->close();
}

void test_paths::drop_of_a_path_no_file_can_have_is_refused_data()
{
    QTest::addColumn<int>("window");
    QTest::addColumn<QString>("target");
    QTest::newRow("load_form, on the path box") << 0 << "file_path";
    QTest::newRow("keen1_form, on a name box") << 1 << "name_box";
    QTest::newRow("keen3_form, on the window") << 3 << "";
}

// The system calls would cut the path at U+0000 and name another file.
void test_paths::drop_of_a_path_no_file_can_have_is_refused()
{
    QFETCH(int, window);
    QFETCH(QString, target);
    // %00 is the escaped form of the character U+0000.
    const QUrl url(QStringLiteral("file:///x%00y/SCORES.CK1"));
    // Makes sure first that Qt decodes it to the real character and does not cut or drop it.
    // Otherwise the rest of the test would be about an ordinary path.
    QCOMPARE(url.toLocalFile(),
             QStringLiteral("/x") + QChar(u'\0') + QStringLiteral("y/SCORES.CK1"));
    gui_fixture f;
    QWidget *w = build_shown(f, window_ids[window]);
    QWidget *on = drop_target(w, target, 0);
    QVERIFY(on);
    path_box(w)->setText(QStringLiteral("kept"));
    const QStringList before = box_texts(w);

    std::unique_ptr<QMimeData> mime(file_drag({url.toString()}));
    QVERIFY(!drag_and_drop(on, mime.get(), Qt::CopyAction | Qt::LinkAction));
    // Waits for the message, which need not be up when the drop returns. Going by the count, it
    // also asks for exactly one.
    QTRY_COMPARE(f.messages.shown.size(), std::size_t(1));
    QVERIFY(f.messages.shown[0].kind == message_kind::warning);
    QCOMPARE(f.messages.shown[0].text,
             QStringLiteral("The path contains a character that no file name can hold."));
    // The warning belongs to the window that was dropped on.
    QCOMPARE(f.messages.shown[0].over.data(), w);
    QCOMPARE(box_texts(w), before);
    QCOMPARE(only_open_window(), w);
    w->close();
}

void test_paths::drop_chooses_the_episode_data()
{
    QTest::addColumn<QString>("name");
    // The number of the radio button that must be chosen after the drop, counted from 0.
    QTest::addColumn<int>("choice");
    // Keen Dreams (choice 3) is chosen before each drop.
    QTest::newRow("SCORES.CK1") << "SCORES.CK1" << 0;
    QTest::newRow("scores.ck2") << "scores.ck2" << 1;
    QTest::newRow("Saved.Ck3") << "Saved.Ck3" << 2;
    QTest::newRow("no episode's name") << "scores.txt" << 3;
    QTest::newRow("an episode the program does not edit") << "SCORES.CK4" << 3;
    // The ending has to be the last thing in the name: ".CK1" followed by ".BAK" names no episode,
    // so the choice stays as it was.
    QTest::newRow("an episode's name with more after it") << "SCORES.CK1.BAK" << 3;
}

void test_paths::drop_chooses_the_episode()
{
    QFETCH(QString, name);
    QFETCH(int, choice);
    QTemporaryDir dir;
    // The contents are those of a Keen 2 file in every row, whatever the name says. The choice
    // follows from the name alone, as nothing is read at this point.
    const QString path = write_scores(dir.filePath(name), game_kind::k2, QStringLiteral("Dropped"));
    gui_fixture f;
    QWidget *w = build_shown(f, window_id::load);
    // A choice that no file name in the table leads to. Rows that expect 3 show that the drop left
    // it alone, the others that it was changed.
    control<QRadioButton>(w, "keen_option", 3)->click();
    std::unique_ptr<QMimeData> mime(file_drag({QUrl::fromLocalFile(path).toString()}));
    QVERIFY(drag_and_drop(w, mime.get(), Qt::CopyAction));
    QCOMPARE(path_box(w)->text(), path);
    // All seven buttons are looked at, so one that stays checked beside the right one would be
    // found.
    for (int i = 0; i < 7; ++i)
        QCOMPARE(control<QRadioButton>(w, "keen_option", i)->isChecked(), i == choice);
    // The drop only chooses: nothing is loaded.
    QCOMPARE(only_open_window(), w);
    QVERIFY(f.messages.shown.empty());
    w->close();
}

void test_paths::dragged_text_still_goes_into_a_name_box()
{
    gui_fixture f;
    QWidget *w = build_shown(f, window_id::keen3);
    QLineEdit *name = control<QLineEdit>(w, "name_box", 2);
    QMimeData mime;
    mime.setText(QStringLiteral("Yorp"));
    // The drag has text but no addresses, so it is no file drop and the box's own handling of text
    // has to go on working.
    QVERIFY(drag_and_drop(name, &mime, Qt::CopyAction));
    QCOMPARE(name->text(), QStringLiteral("Yorp"));
    QCOMPARE(path_box(w)->text(), QString());
    w->close();
}

void test_paths::drop_closes_the_popup()
{
    sample_folder sample;
    gui_fixture f;
    QWidget *w = build_shown(f, window_id::keen2);
    QLineEdit *box = path_box(w);
    type_into(box, sample.root + QStringLiteral("s"));
    QVERIFY(popup_shows(box));
    // An existing file and the only entry starting with "Zeta", so the new text gives no reason to
    // open the list again.
    const QString dropped = sample.dir.filePath(QStringLiteral("Zeta"));
    std::unique_ptr<QMimeData> mime(file_drag({QUrl::fromLocalFile(dropped).toString()}));
    // Dropped on the window, not on the box, so the popup has to close although its box never saw
    // the drag.
    QVERIFY(drag_and_drop(w, mime.get(), Qt::CopyAction));
    QCOMPARE(box->text(), dropped);
    QVERIFY(!popup_up(box));
    w->close();
}

void test_paths::parse_command_line_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("status"); // -1: the program runs
    // Empty when no file was given or the command line was refused.
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("out");
    QTest::addColumn<QString>("err");
    QTest::newRow("nothing") << QStringList{} << -1 << ""
                             << ""
                             << "";
    QTest::newRow("a file") << QStringList{"SCORES.CK1"} << -1 << "SCORES.CK1"
                            << ""
                            << "";
    QTest::newRow("a path with blanks")
        << QStringList{"/my games/SCORES.CK2"} << -1 << "/my games/SCORES.CK2"
        << ""
        << "";
    QTest::newRow("after --") << QStringList{"--", "-odd.CK3"} << -1 << "-odd.CK3"
                              << ""
                              << "";
    // "xcb" is the value of the option before it, so "a.CK1" is the one file. Without knowing
    // which options take a value, the parser would count two.
    QTest::newRow("Qt's own options")
        << QStringList{"-platform", "xcb", "-style=fusion", "a.CK1"} << -1 << "a.CK1"
        << ""
        << "";
    // The test compares the beginning of `out`, so the list of options that follows may change
    // without touching this row.
    QTest::newRow("--help") << QStringList{"--help"} << 0 << ""
                            << "Usage: quillrank [options] [file]"
                            << "";
    // Asking for help wins over the file, which is not reported at all, so the program has nothing
    // to open.
    QTest::newRow("-h with a file") << QStringList{"-h", "SCORES.CK1"} << 0 << ""
                                    << "Usage: quillrank [options] [file]"
                                    << "";
    QTest::newRow("--version") << QStringList{"--version"} << 0 << ""
                               << "Quillrank 1.0\n"
                               << "";
    QTest::newRow("-v") << QStringList{"-v"} << 0 << ""
                        << "Quillrank 1.0\n"
                        << "";
    QTest::newRow("unknown option")
        << QStringList{"--bogus"} << 2 << ""
        << ""
        << "quillrank: Unknown option 'bogus'. Try 'quillrank --help'.\n";
    QTest::newRow("missing value")
        << QStringList{"-style"} << 2 << ""
        << ""
        << "quillrank: Missing value after '-style'. Try 'quillrank --help'.\n";
    QTest::newRow("two files")
        << QStringList{"a.CK1", "b.CK2"} << 2 << ""
        << ""
        << "quillrank: 2 files given; give at most one. Try 'quillrank --help'.\n";
    // Every option Qt 6 takes itself, its X11 platform's included.
    QTest::newRow("all of Qt's options") << QStringList{"-platform",
                                                        "xcb",
                                                        "-platformpluginpath",
                                                        "/p",
                                                        "-platformtheme",
                                                        "gtk3",
                                                        "-plugin",
                                                        "evdevtouch",
                                                        "-qmljsdebugger",
                                                        "port:1234",
                                                        "-qwindowgeometry",
                                                        "10x10",
                                                        "-qwindowicon",
                                                        "q",
                                                        "-qwindowtitle",
                                                        "Q",
                                                        "-reverse",
                                                        "-session",
                                                        "s_k",
                                                        "-style",
                                                        "fusion",
                                                        "-stylesheet",
                                                        "a.qss",
                                                        "-widgetcount",
                                                        "-geometry",
                                                        "10x10+5+5",
                                                        "-title",
                                                        "T",
                                                        "-icon",
                                                        "i",
                                                        "-display",
                                                        ":1",
                                                        "-name",
                                                        "n",
                                                        "-visual",
                                                        "0x21",
                                                        "-nograb",
                                                        "-dograb",
                                                        "a.CK1"}
                                         << -1 << "a.CK1"
                                         << ""
                                         << "";
    QTest::newRow("Qt's options with =")
        << QStringList{"-title=T", "--platform=offscreen", "-name=", "a.CK1"} << -1 << "a.CK1"
        << ""
        << "";
    // A dash at the start does not make a value an option: "-10+20" is none that Qt knows, so it
    // is taken as the geometry.
    QTest::newRow("an X geometry that starts with a dash")
        << QStringList{"-geometry", "-10+20"} << -1 << ""
        << ""
        << "";
    // After "--" everything is a file name, even when it is spelled like an option.
    QTest::newRow("after --, Qt's option is the file")
        << QStringList{"--", "-reverse"} << -1 << "-reverse"
        << ""
        << "";
    QTest::newRow("a file before -- and one after")
        << QStringList{"a.CK1", "--", "-reverse"} << 2 << ""
        << ""
        << "quillrank: 2 files given; give at most one. Try 'quillrank --help'.\n";
    // Some of Qt would take the value as the option it looks like.
    QTest::newRow("a value that is one of Qt's options")
        << QStringList{"-title", "-reverse"} << 2 << ""
        << ""
        << "quillrank: The value of '-title' cannot be the option '-reverse'. Try 'quillrank "
           "--help'.\n";
    QTest::newRow("one after =")
        << QStringList{"--name=--platform=xcb"} << 2 << ""
        << ""
        << "quillrank: The value of '--name' cannot be the option '--platform=xcb'. Try "
           "'quillrank --help'.\n";
    QTest::newRow("-- as a value")
        << QStringList{"-title", "--", "a.CK1"} << 2 << ""
        << ""
        << "quillrank: The value of '-title' cannot be the option '--'. Try 'quillrank "
           "--help'.\n";
    QTest::newRow("a value after a flag")
        << QStringList{"-reverse=yes"} << 2 << ""
        << ""
        << "quillrank: Unexpected value after '-reverse'. Try 'quillrank --help'.\n";
    // A path with U+0000 in it would be cut there by the system calls. The message writes the
    // character as \x00, so the error output stays readable.
    QTest::newRow("a file holding U+0000")
        << QStringList{QStringLiteral("a") + QChar(u'\0') + QStringLiteral("b.CK1")} << 2 << ""
        << ""
        << "quillrank: cannot open a\\x00b.CK1: The path contains a character that no file name "
           "can hold.\n";
}

void test_paths::parse_command_line()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, status);
    QFETCH(QString, file);
    QFETCH(QString, out);
    QFETCH(QString, err);
    const command_line command =
        quillrank::parse_command_line(QStringList{"quillrank"} + arguments);
    QCOMPARE(command.exit_status.value_or(-1), status);
    QCOMPARE(command.file.value_or(QString()), file);
    // Checks that the file is really absent where the table has "": a file set to an empty string
    // would have passed the line above.
    QCOMPARE(command.file.has_value(), !file.isEmpty());
    // Where nothing should be printed the output has to be empty, not merely begin with an empty
    // string, which any text does. Hence the two cases.
    if (out.isEmpty())
        QCOMPARE(command.out, QString());
    else
        QVERIFY2(command.out.startsWith(out), qPrintable(command.out));
    QCOMPARE(command.err, err);
}

void test_paths::screen_png_options_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("status"); // -1: the program runs
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("screen_png"); // empty: not asked for
    QTest::addColumn<QString>("game_folder");
    QTest::addColumn<QString>("err");
    QTest::newRow("without it") << QStringList{"a.CK1"} << -1 << "a.CK1"
                                << ""
                                << ""
                                << "";
    QTest::newRow("the picture of a file")
        << QStringList{"--screen-png", "out.png", "SCORES.CK1"} << -1 << "SCORES.CK1"
        << "out.png"
        << ""
        << "";
    QTest::newRow("the file first, any letter case")
        << QStringList{"/g/scores.ck2", "--screen-png", "/p/out.png"} << -1 << "/g/scores.ck2"
        << "/p/out.png"
        << ""
        << "";
    // An option takes its value after "=" or as the next argument, and both ways can be mixed on
    // one command line.
    QTest::newRow("with a game folder, with =")
        << QStringList{"--screen-png=out.png", "--game-folder=/games/keen", "S.CK3"} << -1
        << "S.CK3"
        << "out.png"
        << "/games/keen"
        << "";
    QTest::newRow("one dash, among Qt's options")
        << QStringList{"-platform", "xcb", "-screen-png", "o.png", "-game-folder", "g", "a.CK1"}
        << -1 << "a.CK1"
        << "o.png"
        << "g"
        << "";
    // The values are no files, even when they look like score files.
    QTest::newRow("a value named like a score file")
        << QStringList{"--screen-png", "x.CK1", "--game-folder", "y.CK2", "a.CK3"} << -1 << "a.CK3"
        << "x.CK1"
        << "y.CK2"
        << "";
    QTest::newRow("the file after --")
        << QStringList{"--screen-png", "o.png", "--", "-odd.CK1"} << -1 << "-odd.CK1"
        << "o.png"
        << ""
        << "";
    QTest::newRow("no file") << QStringList{"--screen-png", "o.png"} << 2 << ""
                             << ""
                             << ""
                             << "quillrank: '--screen-png' needs a score file. Try 'quillrank "
                                "--help'.\n";
    // The picture needs to know the episode, and the ending of the file's name is the only place
    // the parser takes it from. In a window the user could choose; here there is nobody to ask.
    QTest::newRow("no episode in the name")
        << QStringList{"--screen-png", "o.png", "SCORES.CK4"} << 2 << ""
        << ""
        << ""
        << "quillrank: The episode of SCORES.CK4 is not known: its name must end in .CK1, .CK2 "
           "or .CK3. Try 'quillrank --help'.\n";
    QTest::newRow("a game folder alone")
        << QStringList{"--game-folder", "/g", "a.CK1"} << 2 << ""
        << ""
        << ""
        << "quillrank: '--game-folder' goes with '--screen-png'. Try 'quillrank --help'.\n";
    // Both ways of writing the option count as the same one, so the second is a repetition and not
    // an override.
    QTest::newRow("two pictures")
        << QStringList{"--screen-png", "a.png", "--screen-png=b.png", "a.CK1"} << 2 << ""
        << ""
        << ""
        << "quillrank: '--screen-png' given 2 times; give it once. Try 'quillrank --help'.\n";
    QTest::newRow("two game folders")
        << QStringList{"--screen-png",  "a.png", "--game-folder", "/g",
                       "--game-folder", "/h",    "a.CK1"}
        << 2 << ""
        << ""
        << ""
        << "quillrank: '--game-folder' given 2 times; give it once. Try 'quillrank --help'.\n";
    // "=" with nothing after it does give a value, an empty one, so the message differs from the
    // one for a missing value.
    QTest::newRow("an empty picture name")
        << QStringList{"--screen-png=", "a.CK1"} << 2 << ""
        << ""
        << ""
        << "quillrank: '--screen-png' needs a path. Try 'quillrank --help'.\n";
    QTest::newRow("no value")
        << QStringList{"a.CK1", "--screen-png"} << 2 << ""
        << ""
        << ""
        << "quillrank: Missing value after '--screen-png'. Try 'quillrank --help'.\n";
    QTest::newRow("two files")
        << QStringList{"--screen-png", "o.png", "a.CK1", "b.CK1"} << 2 << ""
        << ""
        << ""
        << "quillrank: 2 files given; give at most one. Try 'quillrank --help'.\n";
    // The message says "cannot write" for the picture and "cannot open" for the game folder, after
    // what would be done with each.
    QTest::newRow("a picture name holding U+0000")
        << QStringList{"--screen-png", QStringLiteral("o") + QChar(u'\0') + QStringLiteral(".png"),
                       "a.CK1"}
        << 2 << ""
        << ""
        << ""
        << "quillrank: cannot write o\\x00.png: The path contains a character that no file name "
           "can hold.\n";
    QTest::newRow("a game folder holding U+0000")
        << QStringList{"--screen-png", "o.png",
                       QStringLiteral("--game-folder=/g") + QChar(u'\0') + QStringLiteral("h"),
                       "a.CK1"}
        << 2 << ""
        << ""
        << ""
        << "quillrank: cannot open /g\\x00h: The path contains a character that no file name "
           "can hold.\n";
}

void test_paths::screen_png_options()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, status);
    QFETCH(QString, file);
    QFETCH(QString, screen_png);
    QFETCH(QString, game_folder);
    QFETCH(QString, err);
    const command_line command =
        quillrank::parse_command_line(QStringList{"quillrank"} + arguments);
    // Compared before the rest, so that a command line refused by mistake shows its message in the
    // test's output and not just a wrong status.
    QCOMPARE(command.err, err);
    QCOMPARE(command.exit_status.value_or(-1), status);
    QCOMPARE(command.out, QString());
    QCOMPARE(command.file.value_or(QString()), file);
    QCOMPARE(command.screen_png.value_or(QString()), screen_png);
    QCOMPARE(command.screen_png.has_value(), !screen_png.isEmpty());
    QCOMPARE(command.game_folder.value_or(QString()), game_folder);
    QCOMPARE(command.game_folder.has_value(), !game_folder.isEmpty());
}

void test_paths::qt_is_handed_only_its_own_options_data()
{
    QTest::addColumn<QStringList>("arguments");
    // What Qt must get after the program's name.
    QTest::addColumn<QStringList>("qt");
    QTest::newRow("nothing") << QStringList{} << QStringList{};
    QTest::newRow("a file") << QStringList{"SCORES.CK1"} << QStringList{};
    QTest::newRow("nothing after --")
        << QStringList{"-style", "fusion", "--", "-reverse"} << QStringList{"-style", "fusion"};
    // Each option is split at its first "=" and no further, so "-stylesheet=a=b.qss" gives the
    // value "a=b.qss". Two dashes become one, so Qt sees a single spelling.
    QTest::newRow("= split in two")
        << QStringList{"-platform=offscreen", "--style=fusion", "-stylesheet=a=b.qss"}
        << QStringList{"-platform", "offscreen", "-style", "fusion", "-stylesheet", "a=b.qss"};
    // The empty value stays as an argument of its own. Were it dropped, Qt would take the next
    // argument for the title.
    QTest::newRow("an empty value") << QStringList{"-title="} << QStringList{"-title", ""};
    QTest::newRow("one dash, in their order")
        << QStringList{"--title", "T", "a.CK1", "-nograb", "--reverse"}
        << QStringList{"-title", "T", "-nograb", "-reverse"};
    // "-reverse" and "-nograb" are values here, the picture's name and the game folder, and must
    // not reach Qt as the options they look like.
    QTest::newRow("not the picture's options")
        << QStringList{"--screen-png",          "-reverse", "-style", "fusion",
                       "--game-folder=-nograb", "a.CK1"}
        << QStringList{"-style", "fusion"};
}

void test_paths::qt_is_handed_only_its_own_options()
{
    QFETCH(QStringList, arguments);
    QFETCH(QStringList, qt);
    const command_line command =
        quillrank::parse_command_line(QStringList{"/usr/bin/quillrank"} + arguments);
    // Rows in this table are valid command lines; should one be refused, its message is shown.
    QVERIFY2(!command.exit_status, qPrintable(command.err));
    const QStringList expected = QStringList{"/usr/bin/quillrank"} + qt;
    QCOMPARE(command.qt_arguments, expected);

    // Turns the list back into the argc and argv that QApplication asks for. They are compared
    // item by item with what the parser handed over.
    argument_vector vector(command.qt_arguments);
    QCOMPARE(qsizetype(vector.argc()), expected.size());
    for (int i = 0; i < vector.argc(); ++i)
        QCOMPARE(QString::fromLocal8Bit(vector.argv()[i]), expected[i]);
    // C asks for a null pointer after the last argument, and code that walks argv without argc
    // stops there.
    QVERIFY(!vector.argv()[vector.argc()]);
}

void test_paths::file_names_not_utf8_are_refused_data()
{
    // Bytes as the system hands them over, before any decoding. When adding a row, mind that a \x
    // escape in a C++ string takes in every hex digit that follows it, so the next character must
    // not be one.
    QTest::addColumn<QByteArrayList>("arguments");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("err");
    // The byte 0xFF occurs nowhere in UTF-8. Had it been replaced while decoding, the name would
    // be that of another file, so the program refuses it and shows the byte as \xFF.
    QTest::newRow("a stray byte") << QByteArrayList{"bad\xff.CK2"} << ""
                                  << "quillrank: cannot open bad\\xFF.CK2: its name is not valid "
                                     "UTF-8\n";
    // C3 A9 is a complete character and is shown as such. E2 opens a character of three bytes, of
    // which one more follows, so these two are shown escaped.
    QTest::newRow("a character cut short, beside good ones")
        << QByteArrayList{"caf\xc3\xa9\xe2\x82.CK1"} << ""
        << "quillrank: cannot open caf\u00e9\\xE2\\x82.CK1: its name is not valid UTF-8\n";
    QTest::newRow("a control character is shown escaped")
        << QByteArrayList{"a\nb\xfe"} << ""
        << "quillrank: cannot open a\\x0Ab\\xFE: its name is not valid UTF-8\n";
    QTest::newRow("after --") << QByteArrayList{"--", "-\xff"} << ""
                              << "quillrank: cannot open -\\xFF: its name is not valid UTF-8\n";
    // EF BF BD is the proper encoding of U+FFFD, the very character decoders put in for bad bytes.
    // Looking for it in the decoded text would refuse this valid name, so the bytes themselves
    // have to be judged.
    QTest::newRow("U+FFFD itself is UTF-8")
        << QByteArrayList{"ok\xef\xbf\xbd.CK2"} << "ok\ufffd.CK2"
        << "";
    QTest::newRow("UTF-8") << QByteArrayList{"/jeux/caf\xc3\xa9/SCORES.CK1"}
                           << "/jeux/caf\u00e9/SCORES.CK1"
                           << "";
    // A window title opens no file, so a bad byte in it is no reason to refuse the command line.
    QTest::newRow("in a value for Qt")
        << QByteArrayList{"-qwindowtitle", "\xff", "a.CK1"} << "a.CK1"
        << "";
    QTest::newRow("the picture's name")
        << QByteArrayList{"--screen-png", "o\xff.png", "a.CK1"} << ""
        << "quillrank: cannot write o\\xFF.png: its name is not valid UTF-8\n";
    QTest::newRow("the game folder's name, after =")
        << QByteArrayList{"--screen-png", "o.png", "--game-folder=/g\xfe", "a.CK1"} << ""
        << "quillrank: cannot open /g\\xFE: its name is not valid UTF-8\n";
    QTest::newRow("UTF-8 in both") << QByteArrayList{"--screen-png=caf\xc3\xa9.png",
                                                     "--game-folder", "/jeux/caf\xc3\xa9", "a.CK1"}
                                   << "a.CK1"
                                   << "";
}

void test_paths::file_names_not_utf8_are_refused()
{
    QFETCH(QByteArrayList, arguments);
    QFETCH(QString, file);
    QFETCH(QString, err);
    const command_line command =
        quillrank::parse_command_line_bytes(QByteArrayList{"quillrank"} + arguments);
    QCOMPARE(command.err, err);
    // The table has no column for the status, as it follows from the message: 2 with an error,
    // otherwise none, which reads as -1.
    QCOMPARE(command.exit_status.value_or(-1), err.isEmpty() ? -1 : 2);
    QCOMPARE(command.file.value_or(QString()), file);
    QCOMPARE(command.out, QString());
}

void test_paths::choice_of_file_name_data()
{
    QTest::addColumn<QString>("path");
    // The index of the episode's radio button in the Load window, or -1 when the name tells of no
    // episode.
    QTest::addColumn<int>("choice");
    QTest::newRow("SCORES.CK1") << "SCORES.CK1" << 0;
    QTest::newRow("lower case") << "/x/scores.ck2" << 1;
    QTest::newRow("mixed case") << "a/Scores.Ck3" << 2;
    // The ending alone decides, so another data file of the same episode gives that episode too.
    QTest::newRow("other data file") << "LEVEL01.CK1" << 0;
    QTest::newRow("episode 4") << "SCORES.CK4" << -1;
    QTest::newRow("no extension") << "SCORES" << -1;
    QTest::newRow("extension not at the end") << "SCORES.CK1.BAK" << -1;
    QTest::newRow("empty") << "" << -1;
}

void test_paths::choice_of_file_name()
{
    QFETCH(QString, path);
    QFETCH(int, choice);
    QCOMPARE(quillrank::choice_of_file_name(path).value_or(-1), choice);
}

void test_paths::given_score_file_is_loaded_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("editor");
    // When true, the test moves into the file's folder and gives the bare name, as a user in a
    // terminal would.
    QTest::addColumn<bool>("relative");
    QTest::newRow("SCORES.CK2") << "SCORES.CK2" << int(game_kind::k2) << "keen2_form" << false;
    QTest::newRow("scores.ck1") << "scores.ck1" << int(game_kind::k1) << "keen1_form" << false;
    QTest::newRow("relative SCORES.CK3")
        << "SCORES.CK3" << int(game_kind::k3) << "keen3_form" << true;
}

void test_paths::given_score_file_is_loaded()
{
    QFETCH(QString, name);
    QFETCH(int, kind);
    QFETCH(QString, editor);
    QFETCH(bool, relative);
    QTemporaryDir dir;
    // The file is made while the path is still the full one, before the working folder may change.
    QVERIFY(!write_scores(dir.filePath(name), game_kind(kind), QStringLiteral("Given")).isEmpty());
    const QString before = QDir::currentPath();
    if (relative)
        QDir::setCurrent(dir.path());
    const QString path = relative ? name : dir.filePath(name);

    gui_fixture f;
    f.table.new_table = true;
    // The Load window may be deleted once the editor has opened, and the handler below still looks
    // at the pointer, so it has to turn null by itself.
    QPointer<load_form> load = new load_form(f.ctx);
    bool load_open_under_message = false;
    // Runs while the message is being shown, the one moment at which it can be seen whether the
    // Load window is still open beneath it. Looking afterwards would be too late, as the editor
    // has taken its place by then.
    f.messages.on_message = [&](const shown_message &m) {
        load_open_under_message = load && m.over == load && load->isVisible();
    };
    // The path is handed over before the window is shown.
    load->take_file(path);
    // The load runs from the event loop once the window is up: it is not waited for.
    load->show();
    // Waits for the editor to be the one open window. At that point the file has been read, so a
    // relative path needs the test's folder no longer.
    const bool moved = QTest::qWaitFor([&] {
        QWidget *w = only_open_window();
        return w && w->objectName() == editor;
    });
    // Put back before the first check, which would return from the test if the editor never came.
    QDir::setCurrent(before);
    QVERIFY(moved);
    QCOMPARE(f.messages.texts(), QStringList{"Data loaded!"});
    QVERIFY(load_open_under_message);
    QVERIFY(!f.table.new_table);
    QWidget *opened = only_open_window();
    // The name and the score that write_scores put into the first row, so the editor shows this
    // file and not a new table.
    QCOMPARE(control<QLineEdit>(opened, "name_box", 0)->text(), QStringLiteral("Given"));
    QCOMPARE(control<QLineEdit>(opened, "score_box", 0)->text(), QStringLiteral("4242"));
    opened->close();
}

void test_paths::given_other_path_waits_in_load_window_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("choice");
    // Though the file does not exist, its name still chooses the episode; only the load is left
    // out.
    QTest::newRow("missing SCORES.CK3") << "missing/SCORES.CK3" << 2;
    QTest::newRow("missing, lower case") << "scores.ck2" << 1;
    QTest::newRow("a file of no episode") << "notes.txt" << 0;
    // The name ends like a score file's, but a folder cannot be loaded, so the window has to wait
    // here as well.
    QTest::newRow("a folder named .CK1") << "folder.CK1" << 0;
    QTest::newRow("empty") << "" << 0;
}

void test_paths::given_other_path_waits_in_load_window()
{
    QFETCH(QString, name);
    QFETCH(int, choice);
    QTemporaryDir dir;
    QVERIFY(make_file(dir.filePath(QStringLiteral("notes.txt")), "some notes"));
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("folder.CK1")));
    // An empty name stays an empty path. Joined to the folder, it would have become the path of
    // the folder itself.
    const QString path = name.isEmpty() ? QString() : dir.filePath(name);

    gui_fixture f;
    // Stays true unless something is loaded, which is checked below.
    f.table.new_table = true;
    auto *load = new load_form(f.ctx);
    load->take_file(path);
    show_active(load);
    // A Load queued when the window was given the file would run before this.
    bool queue_ran = false;
    QTimer::singleShot(0, load, [&queue_ran] { queue_ran = true; });
    QTRY_VERIFY(queue_ran);
    // The cast gives both sides the same type, which QCOMPARE asks for.
    QCOMPARE(only_open_window(), static_cast<QWidget *>(load));
    QVERIFY(f.messages.shown.empty());
    QVERIFY(f.table.new_table);
    // The path stays in the box as it was given, so the user can correct it or choose another
    // episode.
    QCOMPARE(path_box(load)->text(), path);
    QVERIFY(control<QRadioButton>(load, "keen_option", choice)->isChecked());
    QCOMPARE(describe(QApplication::focusWidget()), QStringLiteral("load_button"));
    load->close();
}

// Makes the main function with a QApplication, which the widgets need. The include after it is as
// necessary: the class is declared in a .cpp file, so the code that moc generates for its slots
// has to be compiled in here.
QTEST_MAIN(test_paths)
#include "test_paths.moc"
