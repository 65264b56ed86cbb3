// Completion in the path boxes: how a typed path splits, what a folder offers, the
// list under the box and its keys and clicks, and what a screen reader is told.
// Folders whose reads never end are in test_path_completion_posix.

#include "gui_test_support.h"

#include "load_form.h"
#include "path_completion.h"
#include "path_names.h"
#include "window_flow.h"

#include <QAbstractItemModel>
#include <QDir>
#include <QFile>
#include <QIcon>
#include <QImage>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

using namespace quillrank;
using namespace quillrank::testing;

// Tests path completion at two levels. The lower tests call split_typed_path, list_folder,
// entries_to_offer and completion_model directly, in the order a typed path passes through them:
// split into folder and name, the folder read into a sorted listing, the listing narrowed to the
// name, the result shown as rows. The others type into the path box of a real window and drive the
// popup with keys and clicks. Folder reads finish on their own time, so those tests wait with
// popup_shows or reading_done before they look at the popup.
class test_path_completion : public QObject {
    Q_OBJECT

private slots:
    void cleanup();

    void split_typed_path_data();
    void split_typed_path();
    void entries_to_offer_data();
    void entries_to_offer();
    void list_folder_reads_and_sorts();
    void cancelled_read_stops_early_data();
    void cancelled_read_stops_early();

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
    void rows_show_the_style_icons();
    void model_offers_at_most_the_first_rows_data();
    void model_offers_at_most_the_first_rows();
    void popup_says_how_many_more_there_are();
};

namespace {

// Runs parallel to window_ids: the same index picks the window to build and names its data row.
// Index 0 is the load window, 1 to 3 are the editors.
const char *const window_names[] = {"load_form", "keen1_form", "keen2_form", "keen3_form"};

// Reads the text as displayed, so a folder ends in a slash, and a last row that counts further
// entries would be included too.
QStringList offered(QListView *popup)
{
    QStringList rows;
    const QAbstractItemModel *model = popup->model();
    for (int row = 0; row < model->rowCount(); ++row)
        rows << model->index(row, 0).data().toString();
    return rows;
}

// Waits until no folder is being read, so that a popup that should not show has had
// every chance to.
bool reading_done(QLineEdit *box)
{
    // Gives false when the box has no completer or when the wait times out, so callers must check
    // the result.
    auto *completer = box->findChild<path_completer *>();
    return completer && QTest::qWaitFor([completer] { return !completer->reading(); });
}

// A click as the window system delivers it: to the window under the mouse, where an
// open popup would see it first.
void click_through_window(QWidget *target)
{
    // The click goes to the QWindow with a position in window coordinates, and Qt then finds the
    // receiver. A click sent to the widget itself would skip a popup that grabs it. The window
    // must have been shown, as windowHandle() is null before.
    QWidget *window = target->window();
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {},
                      target->mapTo(window, target->rect().center()));
}

} // namespace

// Also runs after a row that failed, whose early return skipped the close() at its end. A window
// still open fails the row and is named in the message.
void test_path_completion::cleanup()
{
    const QStringList left = discard_windows();
    QVERIFY2(left.isEmpty(), qPrintable(left.join(u' ')));
}

void test_path_completion::split_typed_path_data()
{
    // In each row folder and name joined give back the text unchanged. The cut comes right after
    // the last slash, so "/home/me/KE" becomes "/home/me/" and "KE", and no blank or doubled slash
    // is tidied away.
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
    // With the slash at the end the name is empty, which means the whole folder is on offer.
    QTest::newRow("a folder") << "dos/keen/"
                              << "dos/keen/"
                              << "";
    QTest::newRow("doubled slash") << "//x"
                                   << "//"
                                   << "x";
    QTest::newRow("blanks kept") << " a / b"
                                 << " a /"
                                 << " b";
    QTest::newRow("tilde is a name") << "~/KE"
                                     << "~/"
                                     << "KE";
}

void test_path_completion::split_typed_path()
{
    QFETCH(QString, text);
    QFETCH(QString, folder);
    QFETCH(QString, name);
    // The qualification is needed: inside this class the plain name means the test method, which
    // hides the function.
    const typed_path typed = quillrank::split_typed_path(text);
    QCOMPARE(typed.folder, folder);
    QCOMPARE(typed.name, name);
}

void test_path_completion::entries_to_offer_data()
{
    // The name is what was typed after the last slash, offers the rows expected in order, and
    // worth whether they justify a popup.
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("offers");
    QTest::addColumn<bool>("worth");
    const QStringList all{"KEEN1/", "keen2/", "SCORES.CK1", "SCORES.CK1.BAK", "scores.txt", "Zeta"};
    QTest::newRow("nothing typed: all but hidden") << "" << all << true;
    QTest::newRow("a dot: the hidden ones") << "." << QStringList{".config/", ".hidden"} << true;
    QTest::newRow("letter case aside") << "k" << QStringList{"KEEN1/", "keen2/"} << true;
    QTest::newRow("several") << "sc" << QStringList{"SCORES.CK1", "SCORES.CK1.BAK", "scores.txt"}
                             << true;
    // The typed name is complete, yet the longer SCORES.CK1.BAK is still there to pick, so the
    // popup is worth showing.
    QTest::newRow("a file with a longer one")
        << "SCORES.CK1" << QStringList{"SCORES.CK1", "SCORES.CK1.BAK"} << true;
    // The one match is what the box already holds, so picking it would change nothing.
    QTest::newRow("exactly a file") << "scores.txt" << QStringList{"scores.txt"} << false;
    // Another file where letter case tells names apart; on Windows the same one, then
    // nothing is left to offer (test_path_completion_windows).
    QTest::newRow("a file in other letters")
        << "Scores.txt" << QStringList{"scores.txt"}
        << !is_entry_name(QStringLiteral("Scores.txt"), QStringLiteral("scores.txt"));
    // An exact folder name is still worth offering, because picking it adds the slash.
    QTest::newRow("exactly a folder") << "KEEN1" << QStringList{"KEEN1/"} << true;
    QTest::newRow("none") << "x" << QStringList{} << false;
}

void test_path_completion::entries_to_offer()
{
    QFETCH(QString, name);
    QFETCH(QStringList, offers);
    QFETCH(bool, worth);
    auto listing = std::make_shared<folder_listing>();
    // The entries are deliberately out of order, and the bool marks folders. Each one is stored
    // with its case-folded name as the key, which is what the sort goes by.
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
        listing->entries.push_back({text, text.toCaseFolded(), folder});
    }
    // Sorted by key, the names that share a beginning stand next to each other: keen1 and keen2
    // for "k", the three keys from scores.ck1 to scores.txt for "sc". The name itself decides
    // between equal keys, so the order does not depend on the input.
    std::sort(listing->entries.begin(), listing->entries.end(),
              [](const folder_entry &a, const folder_entry &b) {
                  return a.key < b.key || (a.key == b.key && a.name < b.name);
              });
    const offered_entries found = quillrank::entries_to_offer(*listing, name);
    // The model turns the found entries into rows, and completion_at gives the text that a pick
    // would enter, with the slash for folders.
    completion_model model(nullptr);
    model.offer(listing, found);
    QStringList rows;
    for (int row = 0; row < model.rowCount(); ++row)
        rows << model.completion_at(row);
    QCOMPARE(rows, offers);
    QCOMPARE(worth_offering(*listing, found, name), worth);
}

void test_path_completion::list_folder_reads_and_sorts()
{
    sample_folder sample;
    // A link to a folder has to be listed as a folder, so it is expected as "link/" below, at its
    // place in the alphabet and not next to its target.
    QVERIFY(QFile::link(sample.dir.filePath(QStringLiteral("KEEN1")),
                        sample.dir.filePath(QStringLiteral("link"))));
    const shared_listing listing = list_folder(sample.root);
    QCOMPARE(listing->folder, sample.root);
    QStringList names;
    // The slash is added here from is_folder: the listing holds bare names and keeps the kind
    // apart.
    for (const folder_entry &entry : listing->entries)
        names << entry.name + (entry.is_folder ? QStringLiteral("/") : QString());
    QCOMPARE(names, (QStringList{".config/", ".hidden", "KEEN1/", "keen2/", "link/", "SCORES.CK1",
                                 "SCORES.CK1.BAK", "scores.txt", "Zeta"}));
    // A folder that cannot be read offers nothing.
    QVERIFY(list_folder(sample.root + QStringLiteral("missing/"))->entries.empty());
}

void test_path_completion::cancelled_read_stops_early_data()
{
    QTest::addColumn<int>("answer"); // -1: nothing to ask; 0: never cancel; 1: cancel
    QTest::addColumn<bool>("whole");
    QTest::newRow("nothing to ask") << -1 << true;
    QTest::newRow("never cancelled") << 0 << true;
    QTest::newRow("cancelled") << 1 << false;
}

// A read asks whether to stop only every so many entries (1024), so the folder holds
// far more: a cancelled read must stop at the first question, well before the end,
// and one that is never cancelled must read every entry.
void test_path_completion::cancelled_read_stops_early()
{
    QFETCH(int, answer);
    QFETCH(bool, whole);
    // Nearly three times the interval between two questions, so a read that overlooks the answer
    // would clearly overshoot the limit checked below.
    constexpr std::size_t entry_count = 3000;
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // Padding to four digits makes the order by name the order by number. Without it entry10 would
    // sort before entry2 and the last entry would not be entry2999.
    for (std::size_t i = 0; i < entry_count; ++i)
        QVERIFY(make_file(dir.filePath(QStringLiteral("entry%1").arg(i, 4, 10, QChar(u'0')))));
    int asked = 0;
    // Stays empty for -1. Calling an empty std::function throws, so this row shows that
    // list_folder copes with having nobody to ask.
    std::function<bool()> cancelled;
    if (answer >= 0) {
        cancelled = [&asked, answer] {
            ++asked;
            return answer == 1;
        };
    }
    const shared_listing listing = list_folder(dir.path() + u'/', cancelled);
    const std::size_t read = listing->entries.size();
    if (whole) {
        QCOMPARE(read, entry_count);
        QCOMPARE(listing->entries.front().name, QStringLiteral("entry0000"));
        QCOMPARE(listing->entries.back().name, QStringLiteral("entry2999"));
    } else {
        // At most one interval of entries may have been read, and a single question must have been
        // enough to stop.
        QVERIFY2(read < entry_count && read <= 1024, qPrintable(QString::number(read)));
        QCOMPARE(asked, 1);
    }
}

void test_path_completion::popup_lists_the_typed_folder_data()
{
    QTest::addColumn<int>("window");
    // The row holds an index rather than the window's id; the test looks the id up in window_ids.
    for (int i = 0; i < 4; ++i)
        QTest::newRow(window_names[i]) << i;
}

void test_path_completion::popup_lists_the_typed_folder()
{
    QFETCH(int, window);
    sample_folder sample;
    gui_fixture f;
    QWidget *w = build_shown(f, window_ids[window]);
    QLineEdit *box = path_box(w);
    type_into(box, sample.root + QStringLiteral("sc"));
    QVERIFY(popup_shows(box));
    // Two lower-case letters find names in both cases, and the rows keep the spelling found on
    // disk.
    QCOMPARE(offered(popup_of(box)), (QStringList{"SCORES.CK1", "SCORES.CK1.BAK", "scores.txt"}));
    // The box holds what was typed, and nothing is highlighted yet.
    QCOMPARE(box->text(), sample.root + QStringLiteral("sc"));
    QVERIFY(!popup_of(box)->currentIndex().isValid());
    QCOMPARE(QApplication::focusWidget(), box);
    // Just above the box, as wide as it, and clear of every button, so that the next
    // click reaches its button.
    const QRect popup = popup_of(box)->geometry();
    // QRect::bottom() is the last row inside the rectangle, so the popup ends on the pixel row
    // directly above the box. With the top of the box at y 400 that row is 399: no gap and no
    // overlap.
    QCOMPARE(popup.bottomLeft(), box->mapToGlobal(QPoint(0, -1)));
    QCOMPARE(popup.width(), box->width());
    // Both rectangles are in screen coordinates, because the popup's geometry is not relative to
    // the form.
    for (QPushButton *button : w->findChildren<QPushButton *>()) {
        const QRect place(button->mapToGlobal(QPoint()), button->size());
        QVERIFY2(!popup.intersects(place), qPrintable(button->objectName()));
    }
    w->close();
}

void test_path_completion::arrows_and_return_pick_an_entry_data()
{
    // Runs over the same four windows.
    popup_lists_the_typed_folder_data();
}

void test_path_completion::arrows_and_return_pick_an_entry()
{
    QFETCH(int, window);
    sample_folder sample;
    gui_fixture f;
    f.table.new_table = true;
    QWidget *w = build_shown(f, window_ids[window]);
    QLineEdit *box = path_box(w);
    const QString typed = sample.root + QStringLiteral("SC");
    type_into(box, typed);
    QVERIFY(popup_shows(box));
    QListView *popup = popup_of(box);

    // Highlighting changes nothing in the box.
    QTest::keyClick(box, Qt::Key_Down);
    // With nothing highlighted the first Down goes to row 0. The next two reach rows 1 and 2, and
    // Up returns to row 1, which is SCORES.CK1.BAK.
    QTest::keyClick(box, Qt::Key_Down);
    QTest::keyClick(box, Qt::Key_Down);
    QTest::keyClick(box, Qt::Key_Up);
    QCOMPARE(popup->currentIndex().row(), 1);
    QCOMPARE(box->text(), typed);

    // Return picks and does nothing else: no Load, no Save, no message.
    QTest::keyClick(box, Qt::Key_Return);
    // The entry's own spelling replaces the typed "SC", not just the missing rest.
    QCOMPARE(box->text(), sample.root + QStringLiteral("SCORES.CK1.BAK"));
    QVERIFY(!popup->isVisible());
    QCOMPARE(only_open_window(), w);
    QVERIFY(f.messages.shown.empty());
    QVERIFY(f.table.new_table);
    QCOMPARE(QApplication::focusWidget(), box);
    // A Save set off by Return would have written to the path that was typed, so a file of that
    // name would show that the key got through.
    QVERIFY(!QFile::exists(sample.root + QStringLiteral("SC")));

    // Undo takes the pick back.
    QTest::keyClick(box, Qt::Key_Z, Qt::ControlModifier);
    // The pick has to be an edit that the box can undo as one step. QLineEdit::setText would clear
    // the undo history and leave nothing to take back.
    QCOMPARE(box->text(), typed);
    w->close();
}

void test_path_completion::picked_folder_is_listed_at_once()
{
    sample_folder sample;
    gui_fixture f;
    QWidget *w = build_shown(f, window_id::load);
    QLineEdit *box = path_box(w);
    type_into(box, sample.root + QStringLiteral("KE"));
    QVERIFY(popup_shows(box));
    // The typed letters match two folders; Down then highlights the first.
    QCOMPARE(offered(popup_of(box)), (QStringList{"KEEN1/", "keen2/"}));
    QTest::keyClick(box, Qt::Key_Down);
    QTest::keyClick(box, Qt::Key_Return);
    // The text now ends in a slash, so it names KEEN1 as the folder with an empty name after it.
    // Its content is offered without another key being typed.
    QCOMPARE(box->text(), sample.root + QStringLiteral("KEEN1/"));
    QVERIFY(popup_shows(box));
    QCOMPARE(offered(popup_of(box)), (QStringList{"LEVEL01.CK1", "SCORES.CK1"}));
    w->close();
}

void test_path_completion::click_on_an_entry_picks_it()
{
    sample_folder sample;
    gui_fixture f;
    QWidget *w = build_shown(f, window_id::keen3);
    QLineEdit *box = path_box(w);
    type_into(box, sample.root + QStringLiteral("z"));
    QVERIFY(popup_shows(box));
    QListView *popup = popup_of(box);
    // Zeta is the one entry that begins with z, so it is row 0.
    const QModelIndex entry = popup->model()->index(0, 0);
    // An item view takes its mouse events on the viewport, and visualRect is in the viewport's
    // coordinates too.
    QTest::mouseClick(popup->viewport(), Qt::LeftButton, {}, popup->visualRect(entry).center());
    QCOMPARE(box->text(), sample.root + QStringLiteral("Zeta"));
    QVERIFY(!popup->isVisible());
    QCOMPARE(QApplication::focusWidget(), box);
    QCOMPARE(only_open_window(), w);
    w->close();
}

void test_path_completion::hidden_entries_need_a_leading_dot()
{
    sample_folder sample;
    gui_fixture f;
    QWidget *w = build_shown(f, window_id::load);
    QLineEdit *box = path_box(w);
    // The path ends in a slash, so nothing is typed as a name yet and the folder's visible entries
    // are offered.
    type_into(box, sample.root);
    QVERIFY(popup_shows(box));
    QVERIFY(!offered(popup_of(box)).contains(QStringLiteral(".hidden")));
    QTest::keyClick(box, Qt::Key_Period);
    // Checked without another wait: the folder has already been read, and the dot only changes
    // which of its entries are offered.
    QCOMPARE(offered(popup_of(box)), (QStringList{".config/", ".hidden"}));
    w->close();
}

void test_path_completion::relative_paths_complete_in_the_working_folder()
{
    sample_folder sample;
    // The working folder belongs to the whole process. The results are therefore kept in locals
    // and the old folder is restored before the first check, since a failed check returns at once
    // and would leave the later tests in the temporary folder.
    const QString before = QDir::currentPath();
    QVERIFY(QDir::setCurrent(sample.dir.path()));
    gui_fixture f;
    QWidget *w = build_shown(f, window_id::keen1);
    QLineEdit *box = path_box(w);
    type_into(box, QStringLiteral("ke"));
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

void test_path_completion::escape_closes_only_the_popup()
{
    sample_folder sample;
    gui_fixture f;
    QWidget *w = build_shown(f, window_id::load);
    QLineEdit *box = path_box(w);
    type_into(box, sample.root + QStringLiteral("s"));
    QVERIFY(popup_shows(box));
    // Highlights an entry first, so that Esc is tested at the point where a pick would be
    // possible. The box must still hold the typed text afterwards.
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

void test_path_completion::tab_leaves_the_box_as_before_data()
{
    QTest::addColumn<int>("window");
    // The object name of the widget that Tab has to reach from the path box, on the load window
    // and on one editor.
    QTest::addColumn<QString>("next");
    QTest::newRow("load_form") << 0 << "load_button";
    QTest::newRow("keen2_form") << 2 << "save_button";
}

void test_path_completion::tab_leaves_the_box_as_before()
{
    QFETCH(int, window);
    QFETCH(QString, next);
    sample_folder sample;
    gui_fixture f;
    QWidget *w = build_shown(f, window_ids[window]);
    QLineEdit *box = path_box(w);
    type_into(box, sample.root + QStringLiteral("s"));
    QVERIFY(popup_shows(box));
    QTest::keyClick(box, Qt::Key_Down);
    // Tab with an entry highlighted must do what it does without a popup: move the focus on. It
    // does not pick, so the typed text stays.
    QTest::keyClick(box, Qt::Key_Tab);
    QCOMPARE(describe(QApplication::focusWidget()), next);
    QVERIFY(!popup_up(box));
    QCOMPARE(box->text(), sample.root + QStringLiteral("s"));
    // Going back shows that the box still has its place in the tab order after the popup was used.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    QCOMPARE(QApplication::focusWidget(), box);
    w->close();
}

void test_path_completion::typing_on_is_never_changed()
{
    sample_folder sample;
    gui_fixture f;
    QWidget *w = build_shown(f, window_id::load);
    QLineEdit *box = path_box(w);
    type_into(box, sample.root + QStringLiteral("S"));
    QVERIFY(popup_shows(box));
    // On past every entry, then back: the box takes exactly the keys.
    QTest::keyClicks(box, QStringLiteral("CORES.CK1.BAKX"));
    // The keys have built SCORES.CK1.BAKX, which matches nothing. Two steps back leave
    // SCORES.CK1.BA, which SCORES.CK1.BAK alone begins with, so the popup has to come up again.
    QTest::keyClick(box, Qt::Key_Backspace);
    QTest::keyClick(box, Qt::Key_Backspace);
    QCOMPARE(box->text(), sample.root + QStringLiteral("SCORES.CK1.BA"));
    QVERIFY(popup_up(box));
    QCOMPARE(offered(popup_of(box)), QStringList{"SCORES.CK1.BAK"});
    // Completes the last name on offer. Nothing longer begins with it, so there is nothing left to
    // pick.
    QTest::keyClicks(box, QStringLiteral("K"));
    QVERIFY(!popup_up(box)); // exactly a file now
    w->close();
}

void test_path_completion::no_popup_for_an_exact_file()
{
    QTemporaryDir dir;
    const QString path = write_scores(dir.filePath(QStringLiteral("SCORES.CK2")), game_kind::k2,
                                      QStringLiteral("Exact"));
    QVERIFY(!path.isEmpty());
    gui_fixture f;
    QWidget *load = build_shown(f, window_id::load);
    // The second option stands for the second game, matching the k2 file written above and the
    // keen2_form expected below.
    QTest::mouseClick(control<QRadioButton>(load, "keen_option", 1), Qt::LeftButton);
    QLineEdit *box = path_box(load);
    type_into(box, path);
    // Without this wait the check for no popup would pass merely because the folder had not been
    // read yet.
    QVERIFY(reading_done(box));
    // Handles what the end of the read may have queued, so that a popup about to open is open
    // before the check.
    QCoreApplication::processEvents();
    QVERIFY(!popup_up(box));

    // One click on Load, as the window system delivers it, loads the file.
    click_through_window(control<QPushButton>(load, "load_button"));
    QCOMPARE(f.messages.texts(), QStringList{"Data loaded!"});
    QWidget *editor = only_open_window();
    QVERIFY(editor);
    QCOMPARE(editor->objectName(), QStringLiteral("keen2_form"));
    QCOMPARE(control<QLineEdit>(editor, "name_box", 0)->text(), QStringLiteral("Exact"));
    editor->close();
}

void test_path_completion::click_on_load_with_the_popup_open_loads()
{
    QTemporaryDir dir;
    const QString path = write_scores(dir.filePath(QStringLiteral("SCORES.CK1")), game_kind::k1,
                                      QStringLiteral("Clicked"));
    // Its name begins with the full path typed below, which is what keeps the popup open although
    // that path is already an exact file.
    QVERIFY(make_file(dir.filePath(QStringLiteral("SCORES.CK1.BAK"))));
    gui_fixture f;
    QWidget *load = build_shown(f, window_id::load);
    QLineEdit *box = path_box(load);
    type_into(box, path);
    QVERIFY(popup_shows(box)); // a longer name starts with it
    // Loading leaves the load window for an editor, and the popup may be destroyed along with it.
    // QPointer turns null in that case, where a plain pointer would dangle.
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
    // One letter short of the existing file: SCORES.CK1.BA brings up the popup, but no file has
    // that name yet. Its existence after the click therefore proves that Save wrote to the typed
    // path and did not complete it.
    type_into(save_box, target.chopped(1));
    QVERIFY(popup_shows(save_box));
    click_through_window(control<QPushButton>(editor, "save_button"));
    QVERIFY(!popup_up(save_box));
    // The messages add up over the test and "Data loaded!" is still in the list, so the last one
    // is compared.
    QCOMPARE(f.messages.texts().last(), QStringLiteral("Data saved!"));
    QVERIFY(QFile::exists(target.chopped(1)));
    editor->close();
}

void test_path_completion::click_on_another_box_with_the_popup_open_focuses_it()
{
    sample_folder sample;
    gui_fixture f;
    QWidget *editor = build_shown(f, window_id::keen3);
    QLineEdit *box = path_box(editor);
    type_into(box, sample.root + QStringLiteral("s"));
    QVERIFY(popup_shows(box));
    QLineEdit *name = control<QLineEdit>(editor, "name_box", 4);
    // This single click has to close the popup and also move the focus; a popup that swallowed it
    // would leave the focus in the path box.
    click_through_window(name);
    QVERIFY(!popup_up(box));
    QCOMPARE(QApplication::focusWidget(), name);
    // Typed keys must reach the name box too, not just the focus: the completer may no longer
    // catch them.
    QTest::keyClicks(name, QStringLiteral("Keen"));
    QCOMPARE(name->text(), QStringLiteral("Keen"));

    // And Main moves on in one click.
    type_into(box, QStringLiteral("x"));
    // Leaves the box empty, so that the path is typed afresh and the popup opens a second time.
    box->clear();
    type_into(box, sample.root + QStringLiteral("s"));
    QVERIFY(popup_shows(box));
    // Again one click for both: the popup goes and the button is pressed, after which the main
    // window is the one left open.
    click_through_window(control<QPushButton>(editor, "main_button"));
    QWidget *main = only_open_window();
    QVERIFY(main);
    QCOMPARE(main->objectName(), QStringLiteral("main_form"));
    main->close();
}

void test_path_completion::popup_speaks_to_screen_readers()
{
    sample_folder sample;
    gui_fixture f;
    QWidget *w = build_shown(f, window_id::load);
    QLineEdit *box = path_box(w);
    type_into(box, sample.root + QStringLiteral("k"));
    QVERIFY(popup_shows(box));
    QListView *popup = popup_of(box);
    QVERIFY(!popup->accessibleName().isEmpty());
    const QModelIndex first = popup->model()->index(0, 0);
    // The accessible text leaves out the slash of the displayed "KEEN1/", and the description says
    // in words what the slash stands for.
    QCOMPARE(first.data(Qt::AccessibleTextRole).toString(), QStringLiteral("KEEN1"));
    QCOMPARE(first.data(Qt::AccessibleDescriptionRole).toString(), QStringLiteral("folder"));
    // The list counts as focused with the box, as Qt's own completer does, so that
    // the highlighted entry is announced.
    QVERIFY(popup->hasFocus());
    w->close();
}

void test_path_completion::rows_show_the_style_icons()
{
    sample_folder sample;
    gui_fixture f;
    QWidget *w = build_shown(f, window_id::load);
    QLineEdit *box = path_box(w);
    type_into(box, sample.root);
    QVERIFY(popup_shows(box));
    // The icons are fetched while the folder is read: each row must still show its
    // kind's, the style's own.
    const auto picture = [](const QIcon &icon) { return icon.pixmap(16).toImage(); };
    // QIcon has no comparison of its own, so each icon is drawn at 16 pixels and the images are
    // compared.
    const QImage folder_icon = picture(QApplication::style()->standardIcon(QStyle::SP_DirIcon));
    const QImage file_icon = picture(QApplication::style()->standardIcon(QStyle::SP_FileIcon));
    // If the style drew both kinds alike, the comparison of the rows below could not tell a wrong
    // icon from the right one.
    QVERIFY(folder_icon != file_icon);
    const QAbstractItemModel *model = popup_of(box)->model();
    int folders = 0;
    for (int row = 0; row < model->rowCount(); ++row) {
        const QModelIndex index = model->index(row, 0);
        // The displayed text tells the kind, independently of the icon being checked.
        const bool folder = index.data().toString().endsWith(u'/');
        folders += folder ? 1 : 0;
        QCOMPARE(picture(index.data(Qt::DecorationRole).value<QIcon>()),
                 folder ? folder_icon : file_icon);
    }
    // Both kinds must have occurred, otherwise one of the two icons would have gone untested.
    QVERIFY(folders > 0 && folders < model->rowCount());
    w->close();
}

void test_path_completion::model_offers_at_most_the_first_rows_data()
{
    // A listing of `before` entries "-a0000"..., three hidden ones, and `after` entries
    // "b0000"...; with nothing typed, the hidden ones are left out between two runs.
    QTest::addColumn<int>("before");
    QTest::addColumn<int>("after");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("last_entry");
    QTest::addColumn<QString>("more");
    const int most = int(most_rows_offered);
    QTest::newRow("fewer") << 5 << 5 << ""
                           << "b0004"
                           << "";
    // Exactly at the limit: the last of the 2000 matches is -a1999, and no counting row is
    // expected.
    QTest::newRow("exactly as many") << most << 0 << "-"
                                     << "-a1999"
                                     << "";
    QTest::newRow("one more") << most + 1 << 0 << "-a"
                              << "-a1999"
                              << "\u2026and 1 more";
    // The first run fills 1500 of the 2000 rows and the second the other 500, so the last one is
    // b0499. Of 3000 matches 1000 remain to be counted.
    QTest::newRow("over two runs") << 1500 << 1500 << ""
                                   << "b0499"
                                   << "\u2026and 1000 more";
    // Only the b entries match, so the limit counts from the start of that run: b1999 is the last
    // row, and 2000 of the 4000 are left over.
    QTest::newRow("in the second run") << 1500 << 4000 << "b"
                                       << "b1999"
                                       << "\u2026and 2000 more";
}

void test_path_completion::model_offers_at_most_the_first_rows()
{
    QFETCH(int, before);
    QFETCH(int, after);
    QFETCH(QString, name);
    QFETCH(QString, last_entry);
    QFETCH(QString, more);
    auto listing = std::make_shared<folder_listing>();
    // Appends without sorting. The loops below must therefore add the entries in sorted order,
    // which the groups' prefixes and the four-digit numbers ensure.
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

    // The number of real entries among the rows, without the one that counts the rest. It is also
    // that counting row's index when there is one.
    const int pickable = model.pickable_rows();
    QCOMPARE(pickable, int(std::min(found.count, most_rows_offered)));
    QCOMPARE(model.completion_at(pickable - 1), last_entry);
    QCOMPARE(model.index(pickable - 1, 0).data().toString(), last_entry);
    // The limit must not cost the last real entry its place: it can still be picked.
    QVERIFY(model.flags(model.index(pickable - 1, 0)) & Qt::ItemIsSelectable);
    if (more.isEmpty()) {
        // When everything fits there is no counting row, so the checks after this branch do not
        // apply.
        QCOMPARE(model.rowCount(), pickable);
        return;
    }
    // One last row counts the rest; it can be neither highlighted nor picked.
    QCOMPARE(model.rowCount(), pickable + 1);
    const QModelIndex last = model.index(pickable, 0);
    QCOMPARE(last.data().toString(), more);
    // A screen reader gets the same words, so the count is not mistaken for an entry's name.
    QCOMPARE(last.data(Qt::AccessibleTextRole).toString(), more);
    QVERIFY(!(model.flags(last) & (Qt::ItemIsSelectable | Qt::ItemIsEnabled)));
}

void test_path_completion::popup_says_how_many_more_there_are()
{
    QTemporaryDir dir;
    // Three files more than the limit of 2000, so 2003 in the folder, 2000 rows to pick from and
    // one that says "and 3 more".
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
    QCOMPARE(model->rowCount(), int(most_rows_offered) + 1);
    // Rows count from 0, so the index equal to the limit is the row right after the last entry.
    const QModelIndex more = model->index(int(most_rows_offered), 0);
    QCOMPARE(more.data().toString(), QStringLiteral("\u2026and 3 more"));

    // A click on the count picks nothing and leaves the list up.
    popup->scrollToBottom();
    // visualRect depends on the scroll position, so it is taken after the list has been scrolled
    // to its end; before that the row lies outside the viewport.
    QTest::mouseClick(popup->viewport(), Qt::LeftButton, {}, popup->visualRect(more).center());
    QCOMPARE(box->text(), typed);
    QVERIFY(popup->isVisible());
    // Up from the box goes to the last entry, past the count, and PageDown stays there.
    QTest::keyClick(box, Qt::Key_Up);
    QTest::keyClick(box, Qt::Key_PageDown);
    // The last entry is row 1999. The files are numbered from f0000 in sorted order, so this row
    // is f1999, the name that Return then enters.
    QCOMPARE(popup->currentIndex().row(), int(most_rows_offered) - 1);
    QTest::keyClick(box, Qt::Key_Return);
    QCOMPARE(box->text(), dir.path() + QStringLiteral("/f1999"));
    w->close();
}

// The tests need a QApplication for their widgets, which this macro creates before it runs them.
QTEST_MAIN(test_path_completion)
#include "test_path_completion.moc"
