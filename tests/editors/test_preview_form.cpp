// The editors' preview of the HIGH SCORES screen, opened through the program's own
// window flow and driven through the real controls: one window per editor, redrawn
// on every edit from the cells, the notes and Sort by score, where the game's files
// are looked for, Save picture, closing, Tab and Esc. The game's files are small ones
// made here, and the real episode 1 files from QUILLRANK_GAMES_DIR where present.

#include "file_size_limit.h"
#include "game_files_support.h"
#include "game_screen.h"
#include "gui_test_support.h"
#include "non_regular_files.h"
#include "path_completion.h"
#include "preview_form.h"
#include "score_test_support.h"
#include "screen_model.h"
#include "screen_png.h"
#include "stuff_module.h"
#include "window_flow.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTemporaryDir>

using namespace quillrank;
using namespace quillrank::testing;
using namespace Qt::Literals::StringLiterals;

// The edits a test makes in a row.
enum class edit { name, score, part, cities };
Q_DECLARE_METATYPE(edit)
Q_DECLARE_METATYPE(quillrank::game_file)

namespace {

// Object names of the part boxes, indexed by part number; together with a row they find one box.
// The order is that of the part constants, not that of the file, which part_slots_at below deals
// with.
const char *const item_checks[part_count] = {"item1_check", "item2_check", "item3_check",
                                             "item4_check"};
// Where each part's slots stand in the file: the file keeps the everclear before
// the vacuum cleaner.
const int part_slots_at[part_count] = {28, 42, 70, 56};

// The file the cells should make: all zero, then what the test sets.
QByteArray zero_file(game_kind kind)
{
    // The offsets used in these tests: scores as 4-byte numbers from 0, two bytes per row for
    // parts from 28, 42, 56 and 70 and for cities from 84, and names of 13 bytes per row from 112.
    // Seven names end at 112 + 7 * 13 = 203; episodes 1 and 2 have one byte more.
    return QByteArray(kind == game_kind::k3 ? 203 : 204, '\0');
}

// A table of seven rows named nothing, scoring 0, as if loaded: the cells show "0".
score_table zero_table()
{
    // An editor on this table should preview just what zero_file gives. A test can so make one
    // edit in the window and the same change in the bytes, and compare the two pictures.
    score_table t;
    t.new_table = false;
    return t;
}

// An editor with its part boxes, cities bars and Preview button.
class editor_driver : public editor_window {
public:
    using editor_window::editor_window;

    QCheckBox *part_box(int p, int row) const
    {
        // The row completes the lookup, since the four names in item_checks are shared by the
        // seven rows.
        return control<QCheckBox>(window_, item_checks[p], row);
    }
    QScrollBar *cities(int row) const { return control<QScrollBar>(window_, "cities_scroll", row); }

    // Presses Preview; the editor's one preview window.
    preview_form *preview() const
    {
        // A real click each time, so calling this again also tests what a second press on Preview
        // does.
        QTest::mouseClick(control<QPushButton>(window_, "preview_button"), Qt::LeftButton);
        const auto previews = window_->findChildren<preview_form *>();
        // A null result stands for no preview or for more than one. A second window would
        // therefore fail the caller's check instead of being overlooked.
        return previews.size() == 1 ? previews.first() : nullptr;
    }
};

// Waits for the preview's read of a game folder to end.
bool read_done(preview_form *preview)
{
    // Reading a game folder goes on in the background, so events must run until it ends. Without a
    // read under way this returns at once; after 10 seconds it gives up and returns false, which
    // callers check with QVERIFY.
    return QTest::qWaitFor([preview] { return !preview->reading(); }, 10000);
}

QString text_of(preview_form *preview, const char *label)
{
    return control<QLabel>(preview, label)->text();
}

// A made game and a temporary folder with its files. The folder is removed with this object, so
// tests declare it before the editor, which is then destroyed first.
struct game_folder {
    QTemporaryDir dir;
    made_game game;
    explicit game_folder(game_kind kind) : game(game_of(kind))
    {
        // A failed write is only reported here and does not end the test, which goes on with an
        // incomplete folder.
        if (!write_game_files(dir.path(), game))
            qWarning("the made game files could not be written");
    }
    QString path() const { return dir.path(); }
};

} // namespace

// The usual path of a test: gui_fixture holds the table, the context and the recorded messages,
// editor_driver opens an editor on them, and preview() presses its button. After read_done the
// picture is compared with draw_high_scores on bytes the test wrote itself. The game's files are
// looked for in the folder of the path box, so setting that box before Preview is pressed is how
// most tests provide them.
class test_preview_form : public QObject {
    Q_OBJECT

private slots:
    void cleanup();

    void preview_opens_one_window_per_editor_and_raises_it_data();
    void preview_opens_one_window_per_editor_and_raises_it();
    void every_edit_redraws_at_once_from_the_cells_data();
    void every_edit_redraws_at_once_from_the_cells();
    void a_bad_score_draws_the_row_without_it_data();
    void a_bad_score_draws_the_row_without_it();
    void loaded_bytes_are_shown_until_the_first_edit();
    void a_file_s_notes_are_those_of_screen_png_data();
    void a_file_s_notes_are_those_of_screen_png();
    void a_13_letter_name_is_told_until_it_is_saved();
    void a_new_table_tells_once_of_its_empty_scores_data();
    void a_new_table_tells_once_of_its_empty_scores();
    void sort_by_score_moves_whole_rows_stably_data();
    void sort_by_score_moves_whole_rows_stably();

    void game_folder_is_found_beside_the_score_file_data();
    void game_folder_is_found_beside_the_score_file();
    void a_folder_missing_a_file_says_which_data();
    void a_folder_missing_a_file_says_which();
    void a_reason_ends_with_one_stop_data();
    void a_reason_ends_with_one_stop();
    void a_chosen_folder_holds_for_the_run();
    void a_folder_that_served_keeps_serving_data();
    void a_folder_that_served_keeps_serving();
    void the_folder_box_says_what_its_path_is_data();
    void the_folder_box_says_what_its_path_is();
    void choose_folder_opens_qt_s_folder_dialog();
    void real_episode_1_screen_is_the_game_s();

    void save_picture_writes_the_picture_as_png();
    void save_picture_failure_warns_with_path_and_reason();
    void failed_picture_save_keeps_the_old_file();
    void save_picture_never_replaces_what_it_is_drawn_from_data();
    void save_picture_never_replaces_what_it_is_drawn_from();

    void preview_stands_beside_and_grows_with_the_screen_data();
    void preview_stands_beside_and_grows_with_the_screen();
    void preview_closes_with_the_editor();
    void tab_reaches_every_control_and_esc_closes_data();
    void tab_reaches_every_control_and_esc_closes();
};

void test_preview_form::cleanup()
{
    // Windows that were closed with deleteLater go first, so that the list below holds only those
    // nobody has disposed of.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Guarded pointers are needed because deleting an editor also deletes its preview, which is a
    // top-level widget in this list too; its entry then turns null instead of dangling.
    QList<QPointer<QWidget>> left;
    for (QWidget *w : QApplication::topLevelWidgets())
        left << w;
    // The description is taken now, since the widget no longer exists when the check below reports
    // it.
    const QString first_left = describe(left.value(0));
    // A preview goes with its editor.
    for (const QPointer<QWidget> &w : left) {
        // Widgets with a parent are skipped and go with that parent.
        if (w && !w->parentWidget())
            delete w.data();
    }
    // Checked after the deletion, so one test's leftover window fails that test but is gone before
    // the next one starts.
    QVERIFY2(left.isEmpty(), qPrintable(first_left));
}

void test_preview_form::preview_opens_one_window_per_editor_and_raises_it_data()
{
    one_row_per_episode();
}

void test_preview_form::preview_opens_one_window_per_editor_and_raises_it()
{
    QFETCH(game_kind, kind);
    gui_fixture f;
    f.table = zero_table();
    editor_driver editor(f, kind);
    // Edits with the preview never opened make none.
    retype(editor.name_box(0), u"AB"_s);
    // The preview window is made at the first press of the button, and until then an edit has
    // nothing to redraw.
    QVERIFY(editor.window()->findChildren<preview_form *>().isEmpty());

    preview_form *preview = editor.preview();
    QVERIFY(preview);
    QVERIFY(preview->isWindow());
    QVERIFY(preview->isVisible());
    QVERIFY(!preview->isModal());
    QCOMPARE(preview->windowTitle(), u"Quillrank"_s);
    QVERIFY(preview->zoom() >= 2);
    // The zoom counts device pixels for each game pixel, while Qt's sizes are divided by the
    // device pixel ratio. A zoom of 6 at a ratio of 2 gives a view of 960 x 600.
    QCOMPARE(control<QWidget>(preview, "screen_view")->contentsRect().size(),
             QSize(320, 200) * preview->zoom() / preview->devicePixelRatioF());

    // Closed and asked for again, and asked for while open: the same window.
    preview->close();
    QVERIFY(!preview->isVisible());
    // Comparing the pointers shows that closing only hides the window: the next press brings back
    // the same object instead of building another.
    QCOMPARE(editor.preview(), preview);
    QVERIFY(preview->isVisible());
    QCOMPARE(editor.preview(), preview);
    QVERIFY(editor.window()->isVisible());
}

// Part boxes are tried in episode 1 and the cities bars in episode 2, the episodes whose screens
// show them.
void test_preview_form::every_edit_redraws_at_once_from_the_cells_data()
{
    QTest::addColumn<game_kind>("kind");
    QTest::addColumn<edit>("what");
    QTest::newRow("keen1 name") << game_kind::k1 << edit::name;
    QTest::newRow("keen1 score") << game_kind::k1 << edit::score;
    QTest::newRow("keen1 part box") << game_kind::k1 << edit::part;
    QTest::newRow("keen2 name") << game_kind::k2 << edit::name;
    QTest::newRow("keen2 cities bar") << game_kind::k2 << edit::cities;
    QTest::newRow("keen3 name") << game_kind::k3 << edit::name;
    QTest::newRow("keen3 score") << game_kind::k3 << edit::score;
}

// Each edit shows in the picture before any event runs: the picture is what the
// game draws from the file the cells make, written here from the file's layout.
void test_preview_form::every_edit_redraws_at_once_from_the_cells()
{
    QFETCH(game_kind, kind);
    QFETCH(edit, what);
    const game_folder games(kind);
    gui_fixture f;
    f.table = zero_table();
    editor_driver editor(f, kind);
    // No score file has to exist at this path. The folder in front of the name is what the preview
    // searches for the game's files.
    editor.file_path()->setText(games.path() + u"/SCORES"_s + file_suffix(kind));
    preview_form *preview = editor.preview();
    QVERIFY(read_done(preview));
    const game_graphics graphics = decoded(games.game);
    QByteArray file = zero_file(kind);
    // The picture is compared before the edit as well; otherwise a later match could hide a
    // preview that was wrong from the start.
    QCOMPARE(preview->picture(), draw_high_scores(graphics, make_screen_model(file, kind)));

    switch (what) {
    case edit::name:
        editor.name_box(0)->setFocus();
        type_text(editor.name_box(0), u"AB"_s);
        // Row 0's name field starts at 112. Two bytes replace two, so the file keeps its length
        // and the zeros that follow end the name.
        file.replace(112, 2, "AB");
        break;
    case edit::score:
        retype(editor.score_box(1), u"-123456"_s);
        // Row 1's score is the second 4-byte number, at offset 4. The cast keeps the bit pattern
        // of the negative number, which is how the file stores it.
        put32(file, 4, std::uint32_t(-123456));
        break;
    case edit::part:
        QTest::mouseClick(editor.part_box(vacuum_cleaner, 2), Qt::LeftButton);
        // Row 2's vacuum cleaner slot is at 70 + 2 * 2 = 74. The low byte comes first, so a 1
        // there makes the slot's value 1.
        file[part_slots_at[vacuum_cleaner] + 4] = 1;
        break;
    case edit::cities:
        editor.cities(3)->setFocus();
        // One press of the Right key moves the bar a single step, from 0 to 1, and row 3's cities
        // are at 84 + 2 * 3 = 90.
        QTest::keyClick(editor.cities(3), Qt::Key_Right);
        file[84 + 6] = 1;
        break;
    }
    const screen_model expected = make_screen_model(file, kind);
    QCOMPARE(preview->picture(), draw_high_scores(graphics, expected));
    // The picture says nothing to a screen reader, so the view's description must follow the edit
    // as well, taken from the same model.
    QCOMPARE(control<QWidget>(preview, "screen_view")->accessibleDescription(),
             describe_rows(expected));
    // On screen, each game pixel a square of zoom pixels, none smoothed.
    QWidget *view = control<QWidget>(preview, "screen_view");
    // The view itself is grabbed, not the stored picture. Scaling with FastTransformation repeats
    // pixels without blending them, so smoothing on screen would show up as a difference.
    const QImage shown = view->grab(view->contentsRect()).toImage();
    QCOMPARE(shown.convertToFormat(QImage::Format_RGB32),
             preview->picture()
                 .scaled(shown.size(), Qt::IgnoreAspectRatio, Qt::FastTransformation)
                 .convertToFormat(QImage::Format_RGB32));
    if (what == edit::name) {
        QVERIFY(describe_rows(expected).startsWith(u"Row 1: AB, score 0"_s));
        // The notes and descriptions count rows from 1, the model from 0: "Row 1" is rows[0].
        QCOMPARE(preview->model().rows[0].name, QByteArray("AB"));
    }
}

void test_preview_form::a_bad_score_draws_the_row_without_it_data()
{
    one_row_per_episode();
}

void test_preview_form::a_bad_score_draws_the_row_without_it()
{
    QFETCH(game_kind, kind);
    const game_folder games(kind);
    gui_fixture f;
    f.table = zero_table();
    f.table.scores[2] = 777;
    editor_driver editor(f, kind);
    // The name has no suffix and no such file exists; again the folder alone matters here.
    editor.file_path()->setText(games.path() + u"/SCORES"_s);
    preview_form *preview = editor.preview();
    QVERIFY(read_done(preview));

    retype(editor.score_box(2), u"12x"_s);
    std::array<bool, row_count> missing{};
    missing[2] = true;
    // The expected bytes hold 0 for this row although the table had 777. It makes no difference to
    // the picture, because a row marked missing is drawn without a score.
    const screen_model expected = make_screen_model(zero_file(kind), kind, missing);
    QCOMPARE(preview->picture(), draw_high_scores(decoded(games.game), expected));
    QVERIFY(preview->model().score_missing[2]);
    QVERIFY2(text_of(preview, "notes_label").contains(u"Row 3: the score is not a number"_s),
             qPrintable(text_of(preview, "notes_label")));
    // The empty name leaves nothing between the colon and the comma.
    QVERIFY(describe_rows(preview->model()).contains(u"Row 3: , no score"_s));

    // Put right, the score is drawn again.
    retype(editor.score_box(2), u"777"_s);
    QVERIFY(!preview->model().score_missing[2]);
    // The picture's row must come back by the edit alone, with no new press on Preview and no new
    // read.
    QCOMPARE(preview->model().scores[2], 777);
}

// While the cells hold what was loaded, the preview shows the loaded file itself,
// with what the editor cannot hold; the first edit leaves it for what Save writes.
void test_preview_form::loaded_bytes_are_shown_until_the_first_edit()
{
    QTemporaryDir dir;
    QByteArray file = zero_file(game_kind::k1);
    // Row 5's field is bytes 164 to 176. With all 13 of them letters there is no room for the zero
    // that would end the name.
    file.replace(112 + 13 * 4, 13, "ABCDEFGHIJKLM"); // row 5: no zero in its field
    // Row 2's joystick slot is at 28 + 2 = 30. The game shows a part for a value of 2, while the
    // editor reads the slot as empty; its boxes cannot hold this state.
    file[part_slots_at[joystick] + 2] = 2;           // row 2: a joystick slot of 2
    const QString path = dir.filePath(u"SCORES.CK1"_s);
    {
        QFile out(path);
        QVERIFY(out.open(QIODevice::WriteOnly) && out.write(file) == file.size());
    }
    gui_fixture f;
    recording_notifier notes;
    QVERIFY(load_scores(f.table, path, game_kind::k1, notes, f.ctx.table_file));
    editor_driver editor(f, game_kind::k1);
    preview_form *preview = editor.preview();
    const QString run_on =
        u"Row 5's name has no end in the file: the game runs it into row 6's name."_s;
    const QString slot = u"Row 2: the game shows the joystick, but this editor reads the slot "
                         u"as empty; saving will remove it from the game's screen."_s;
    // One note stands on each line. Splitting the text makes contains() ask for a whole line, so a
    // longer note with the same words would not pass.
    QStringList shown = text_of(preview, "notes_label").split(u'\n');
    QVERIFY2(shown.contains(run_on) && shown.contains(slot), qPrintable(shown.join(u'\n')));
    QVERIFY(preview->model().shows_part(1, joystick));

    // Editing row 1 must end the notes on rows 5 and 2 as well, since from the first edit on the
    // whole model comes from the cells.
    type_text(editor.name_box(0), u"Z"_s);
    shown = text_of(preview, "notes_label").split(u'\n');
    QVERIFY2(!shown.contains(run_on) && !shown.contains(slot), qPrintable(shown.join(u'\n')));
    QVERIFY(!preview->model().shows_part(1, joystick));
    // The cell has held 12 letters since the load, so the M is gone from the model as soon as the
    // cells are what is shown.
    QCOMPARE(preview->model().rows[4].name, QByteArray("ABCDEFGHIJKL"));
}

void test_preview_form::a_file_s_notes_are_those_of_screen_png_data()
{
    QTest::addColumn<bool>("real");
    QTest::newRow("made game files") << false;
    QTest::newRow("the real game's files") << true;
}

// A loaded file's preview draws and notes what --screen-png draws and prints for it:
// a 13-letter name run on into a 12-letter one under row 1's joystick, a chain of
// them under row 3's car battery and the border.
void test_preview_form::a_file_s_notes_are_those_of_screen_png()
{
    QFETCH(bool, real);
    const QString real_folder = games_dir + u"/keen1-shareware"_s;
    if (real)
        REQUIRE_REAL_GAME_FILES(real_folder);
    const game_folder games(game_kind::k1);
    const QString folder = real ? real_folder : games.path();
    QByteArray file = zero_file(game_kind::k1);
    // Twenty-five letters from 112 fill row 1's field with A to M and the start of row 2's with N
    // to Y; byte 137 stays zero and ends the run. Drawn from column 5, the text ends in columns 28
    // and 29, under the joystick.
    file.replace(112, 25, "ABCDEFGHIJKLMNOPQRSTUVWXY");
    // Row 3's field starts at 112 + 26 = 138. The 41 letters fill the 39 bytes of rows 3, 4 and 5
    // and the first two of row 6, so the game sees one long name. The car battery covers columns
    // 30 and 31 of it.
    file.replace(112 + 26, 41, "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNO");
    file[part_slots_at[joystick]] = 1;
    // Row 3 has index 2, so its car battery slot is 4 bytes after the first one, at 46.
    file[part_slots_at[car_battery] + 4] = 1;
    const QString path = games.path() + u"/SCORES.CK1"_s;
    QVERIFY(make_file(path, file));

    QTemporaryDir out;
    // The command runs first on the same score file and game folder, and its output then serves as
    // the expected text and picture for the window.
    const screen_png_run run = write_screen_png(path, out.filePath(u"screen.png"_s), folder);
    QCOMPARE(run.status, 0);
    QVERIFY2(run.out.contains(u"Row 1: the joystick hides the last 2 letters of "
                              u"ABCDEFGHIJKLMNOPQRSTUVWXY.\n"_s),
             qPrintable(run.out));
    QVERIFY2(run.out.contains(u"Row 1: saving keeps 12 of the 13 letters of ABCDEFGHIJKLM.\n"_s),
             qPrintable(run.out));
    QVERIFY2(run.out.contains(u"Row 3: the car battery hides 2 letters of "
                              u"abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNO.\n"_s),
             qPrintable(run.out));
    // The made background has animated tiles of its own, but not the real border.
    if (real) {
        QVERIFY2(run.out.contains(u"Row 3: the border hides 2 letters of "
                                  u"abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNO.\n"_s),
                 qPrintable(run.out));
    }

    gui_fixture f;
    recording_notifier notes;
    QVERIFY(load_scores(f.table, path, game_kind::k1, notes, f.ctx.table_file));
    editor_driver editor(f, game_kind::k1);
    preview_form *preview = editor.preview();
    // The score file lies beside the made game's files, which the preview would find by itself.
    // The row with the real files therefore has to choose its folder.
    preview->choose_folder(folder);
    QVERIFY(read_done(preview));
    // The command ends each line with a line break, while the label has none after its last note;
    // hence the one added here.
    QCOMPARE(text_of(preview, "notes_label") + u'\n', run.out);
    QCOMPARE(preview->picture().convertToFormat(QImage::Format_RGB32),
             QImage(out.filePath(u"screen.png"_s)).convertToFormat(QImage::Format_RGB32));
}

// While a cell holds a name its file had 13 letters of, the notes say that saving
// keeps 12 of them, in the row the name stands in now; editing the name or saving
// ends it.
void test_preview_form::a_13_letter_name_is_told_until_it_is_saved()
{
    QTemporaryDir dir;
    QByteArray file = zero_file(game_kind::k1);
    file.replace(112 + 13 * 4, 13, "ABCDEFGHIJKLM"); // row 5: no zero in its field
    const QString path = dir.filePath(u"SCORES.CK1"_s);
    QVERIFY(make_file(path, file));
    gui_fixture f;
    recording_notifier notes;
    QVERIFY(load_scores(f.table, path, game_kind::k1, notes, f.ctx.table_file));
    editor_driver editor(f, game_kind::k1);
    preview_form *preview = editor.preview();
    // The expected note gives the name with its 13 letters, although the cell holds 12 of them.
    // The preview must therefore remember what the file had after the cells have taken over.
    const QString cut_5 = u"Row 5: saving keeps 12 of the 13 letters of ABCDEFGHIJKLM."_s;
    QVERIFY2(text_of(preview, "notes_label").split(u'\n').contains(cut_5),
             qPrintable(text_of(preview, "notes_label")));

    // Another row's edit: the picture shows the 12 letters a save writes, and the
    // note stays.
    retype(editor.score_box(0), u"9"_s);
    QCOMPARE(preview->model().rows[4].name, QByteArray("ABCDEFGHIJKL"));
    QVERIFY2(text_of(preview, "notes_label").split(u'\n').contains(cut_5),
             qPrintable(text_of(preview, "notes_label")));
    // Sorted to another row, the name takes its note along.
    retype(editor.score_box(4), u"99"_s);
    // Row 5 now has 99, row 1 has 9 and the others 0, so sorting puts the long name first.
    QTest::mouseClick(control<QPushButton>(preview, "sort_button"), Qt::LeftButton);
    QCOMPARE(editor.name_box(0)->text(), u"ABCDEFGHIJKL"_s);
    // The whole label is compared: after the sort the order is right, so this note must be the
    // only one, with its row number changed from 5 to 1.
    QCOMPARE(text_of(preview, "notes_label"),
             u"Row 1: saving keeps 12 of the 13 letters of ABCDEFGHIJKLM."_s);

    // Saved, the file holds the 12 letters: nothing more to say.
    editor.file_path()->setText(dir.filePath(u"SAVED.CK1"_s));
    QTest::mouseClick(control<QPushButton>(editor.window(), "save_button"), Qt::LeftButton);
    // The length of 13 is given because the expected field includes its final zero, which a plain
    // string literal would lose.
    QCOMPARE(read_file(dir.filePath(u"SAVED.CK1"_s)).mid(112, 13),
             QByteArray("ABCDEFGHIJKL\0", 13));
    // Saving under another name ends the note too, since the table then stands for a file with the
    // 12 letters.
    QVERIFY2(!text_of(preview, "notes_label").contains(u"saving keeps"_s),
             qPrintable(text_of(preview, "notes_label")));

    // Edited, the name is the user's own.
    gui_fixture g;
    // The first file still has its 13 letters, because the save above went to SAVED.CK1. A second
    // fixture loads it again, so nothing remembered by the first editor can affect this part.
    QVERIFY(load_scores(g.table, path, game_kind::k1, notes, g.ctx.table_file));
    editor_driver again(g, game_kind::k1);
    preview = again.preview();
    again.name_box(4)->setFocus();
    // A single key is edit enough: the note goes although nothing has been saved.
    QTest::keyClick(again.name_box(4), Qt::Key_Backspace);
    QVERIFY2(!text_of(preview, "notes_label").contains(u"saving keeps"_s),
             qPrintable(text_of(preview, "notes_label")));
}

void test_preview_form::a_new_table_tells_once_of_its_empty_scores_data()
{
    one_row_per_episode();
}

void test_preview_form::a_new_table_tells_once_of_its_empty_scores()
{
    QFETCH(game_kind, kind);
    gui_fixture f;
    // Unlike zero_table, a new table leaves the score cells empty, and an empty score is told
    // differently from one that is not a number.
    f.table.new_table = true;
    editor_driver editor(f, kind);
    preview_form *preview = editor.preview();
    // Seven empty rows give one note, not seven. The comparison is with the whole label, so a
    // further line would fail it.
    QCOMPARE(text_of(preview, "notes_label"),
             u"No row has a score yet: Save writes nothing until every row has one."_s);
    retype(editor.score_box(0), u"100"_s);
    retype(editor.score_box(2), u"x"_s);
    // Row 1 has a score and row 3 has text that is no number, so row 3 is left out of the list of
    // empty rows and gets a note of its own.
    QCOMPARE(text_of(preview, "notes_label"),
             u"Rows 2, 4, 5, 6 and 7 have no score: Save writes nothing until each has one.\n"
             u"Row 3: the score is not a number: this picture leaves it out."_s);
}

void test_preview_form::sort_by_score_moves_whole_rows_stably_data()
{
    one_row_per_episode();
}

void test_preview_form::sort_by_score_moves_whole_rows_stably()
{
    QFETCH(game_kind, kind);
    gui_fixture f;
    f.table.new_table = true;
    editor_driver editor(f, kind);
    // Two pairs of equal scores, the 9s in rows 1 and 4 and the 5s in rows 0 and 2, show whether
    // the sort keeps their order. The "x" shows where a row without a number goes.
    const QStringList scores = {"5", "9", "5", "x", "9", "1", "7"};
    for (int row = 0; row < row_count; ++row) {
        // The rows are named "a" to "g" by their first place, so after the sort a name tells where
        // its row came from.
        retype(editor.name_box(row), QString(QChar(u'a' + row)));
        retype(editor.score_box(row), scores[row]);
        // One box per row, part row % part_count, marks the row so that a sort moving names and
        // scores but not parts is noticed. Row 5 gets part 1. The cities below serve the same
        // purpose with row + 1.
        if (kind == game_kind::k1)
            editor.part_box(row % part_count, row)->setChecked(true);
        if (kind == game_kind::k2)
            editor.cities(row)->setValue(row + 1);
    }
    preview_form *preview = editor.preview();
    auto *sort = control<QPushButton>(preview, "sort_button");
    QVERIFY(sort->isVisible());
    // The first pair out of order is named: row 1 has 5 and row 2 has 9.
    QVERIFY(
        text_of(preview, "notes_label")
            .contains(u"Rows 1 and 2 are not in score order: the game shows them as they "
                      u"are, but puts a new high score above the first lower score it finds."_s));

    QTest::mouseClick(sort, Qt::LeftButton);
    // Highest first, equal scores in their order, the score that is no number last.
    const int order[row_count] = {1, 4, 6, 0, 2, 5, 3};
    for (int place = 0; place < row_count; ++place) {
        // For place 3 the row comes from 0: name "a", score 5, part 0 ticked and the other three
        // not, or 1 city in episode 2.
        const int from = order[place];
        QCOMPARE(editor.name_box(place)->text(), QString(QChar(u'a' + from)));
        QCOMPARE(editor.score_box(place)->text(), scores[from]);
        if (kind == game_kind::k1) {
            for (int p = 0; p < part_count; ++p)
                QCOMPARE(editor.part_box(p, place)->isChecked(), p == from % part_count);
        }
        if (kind == game_kind::k2)
            QCOMPARE(editor.cities(place)->value(), from + 1);
    }
    // With the rows in order the button has nothing left to do and hides, even though the last row
    // still has no number.
    QVERIFY(!sort->isVisible());
    QCOMPARE(preview->model().rows[0].name, QByteArray("b"));
    // Nothing else moved the rows: the table waits for Save.
    QCOMPARE(f.table.names, score_table{}.names);
}

void test_preview_form::game_folder_is_found_beside_the_score_file_data()
{
    QTest::addColumn<bool>("loaded_beside");
    QTest::addColumn<bool>("typed_beside");
    QTest::addColumn<bool>("loaded_elsewhere");
    QTest::newRow("none") << false << false << false;
    QTest::newRow("the loaded file's folder") << true << false << false;
    QTest::newRow("the path box's folder") << false << true << false;
    QTest::newRow("the path box's folder before the loaded file's") << false << true << true;
}

void test_preview_form::game_folder_is_found_beside_the_score_file()
{
    QFETCH(bool, loaded_beside);
    QFETCH(bool, typed_beside);
    QFETCH(bool, loaded_elsewhere);
    const game_folder games(game_kind::k1);
    QTemporaryDir elsewhere;
    gui_fixture f;
    f.table.new_table = true;
    if (loaded_beside || loaded_elsewhere) {
        // In the last row of the table the loaded file lies in a folder without game files. The
        // picture can then come only from the folder in the path box.
        const QString folder = loaded_beside ? games.path() : elsewhere.path();
        const QString path = folder + u"/SCORES.CK1"_s;
        QFile out(path);
        QVERIFY(out.open(QIODevice::WriteOnly) && out.write(zero_file(game_kind::k1)) == 204);
        // The file is closed before the load, or its bytes might still be in the buffer and the
        // load would read a shorter file.
        out.close();
        recording_notifier notes;
        QVERIFY(load_scores(f.table, path, game_kind::k1, notes, f.ctx.table_file));
    }
    editor_driver editor(f, game_kind::k1);
    // mine.ck1 is never made: a path typed for a later save is enough to find the game beside it.
    if (typed_beside)
        editor.file_path()->setText(games.path() + u"/mine.ck1"_s);
    preview_form *preview = editor.preview();
    QVERIFY(read_done(preview));

    const bool found = loaded_beside || typed_beside;
    // Compared with !found, so the row without a folder is checked as strictly as the others: no
    // picture, and no button to save one.
    QCOMPARE(preview->picture().isNull(), !found);
    QCOMPARE(control<QPushButton>(preview, "save_picture_button")->isEnabled(), found);
    if (found) {
        // Canonical paths are compared because a temporary folder can be reached under two
        // spellings, such as through a symbolic link.
        QCOMPARE(QFileInfo(preview->folder()).canonicalFilePath(),
                 QFileInfo(games.path()).canonicalFilePath());
        return;
    }
    // Without a folder to try, the preview asks for one and offers both ways to give it: a path
    // box with completion and the Choose button.
    QVERIFY(control<QLabel>(preview, "prompt_label")->isVisible());
    QCOMPARE(text_of(preview, "prompt_label"), no_game_folder_text);
    QVERIFY(control<QLineEdit>(preview, "folder_box")->findChild<path_completer *>());
    QVERIFY(control<QPushButton>(preview, "choose_button")->isVisible());
}

void test_preview_form::a_folder_missing_a_file_says_which_data()
{
    QTest::addColumn<game_kind>("kind");
    QTest::addColumn<game_file>("missing");
    QTest::newRow("keen1 EGAHEAD") << game_kind::k1 << game_file::egahead;
    QTest::newRow("keen2 EGALATCH") << game_kind::k2 << game_file::egalatch;
    QTest::newRow("keen3 LEVEL90") << game_kind::k3 << game_file::level90;
}

void test_preview_form::a_folder_missing_a_file_says_which()
{
    QFETCH(game_kind, kind);
    QFETCH(game_file, missing);
    QTemporaryDir dir;
    const made_game game = game_of(kind);
    // Two of the three files are written, so the reason can name just one as missing.
    for (game_file file : {game_file::egahead, game_file::egalatch, game_file::level90}) {
        if (file != missing)
            QVERIFY(write_game_files(dir.path(), game, {file}));
    }
    gui_fixture f;
    f.table = zero_table();
    editor_driver editor(f, kind);
    editor.file_path()->setText(dir.filePath(u"SCORES"_s));
    preview_form *preview = editor.preview();
    QVERIFY(read_done(preview));

    // The search returns either the files or a text with the reason. The window's text is compared
    // with that same reason, so the line after next checks separately that it names the right
    // file.
    const auto found = find_game_files(dir.path(), kind);
    QVERIFY(std::holds_alternative<QString>(found));
    const QString reason = std::get<QString>(found);
    QVERIFY2(reason.contains(game_file_name(missing, kind)), qPrintable(reason));
    // The reason comes without a full stop and the window adds it; the test after this one covers
    // reasons that already have one.
    QCOMPARE(text_of(preview, "reason_label"), reason + u'.');
    QVERIFY(control<QLabel>(preview, "reason_label")->isVisible());
    QVERIFY(preview->picture().isNull());
    QVERIFY(!control<QPushButton>(preview, "save_picture_button")->isEnabled());
    // The notes need no game files.
    QVERIFY(!text_of(preview, "notes_label").isEmpty());

    // The file put in and the folder shown again: read again, and drawn.
    QVERIFY(write_game_files(dir.path(), game, {missing}));
    auto *box = control<QLineEdit>(preview, "folder_box");
    box->setText(dir.path());
    // The path is the one already in use, so Return must start a new read even though the folder
    // has not changed.
    QTest::keyClick(box, Qt::Key_Return);
    QVERIFY(read_done(preview));
    QCOMPARE(preview->picture(),
             draw_high_scores(decoded(game), make_screen_model(zero_file(kind), kind)));
}

void test_preview_form::a_reason_ends_with_one_stop_data()
{
    QTest::addColumn<QString>("in_place"); // what stands in EGALATCH.CK1's place
    QTest::addColumn<QString>("shown");    // FOLDER stands for the folder's path
    // The program's own reason is a sentence already; the folder's is not.
    if (folders_hold_pipes())
        QTest::newRow("a pipe") << u"pipe"_s
                                << u"EGALATCH.CK1 cannot be read: This is not a regular file."_s;
    QTest::newRow("a folder") << u"folder"_s
                              << u"EGALATCH.CK1 in FOLDER is a folder, not a file."_s;
}

void test_preview_form::a_reason_ends_with_one_stop()
{
    QFETCH(QString, in_place);
    QFETCH(QString, shown);
    QTemporaryDir dir;
    // The two files beside EGALATCH.CK1 are proper ones, which makes sure the reason is about the
    // entry standing in its place.
    QVERIFY(write_game_files(dir.path(), game_of(game_kind::k1),
                             {game_file::egahead, game_file::level90}));
    const QString latch = dir.filePath(u"EGALATCH.CK1"_s);
    if (in_place == u"pipe")
        QVERIFY(make_pipe(latch));
    else
        QVERIFY(QDir().mkdir(latch));
    gui_fixture f;
    f.table = zero_table();
    editor_driver editor(f, game_kind::k1);
    editor.file_path()->setText(dir.filePath(u"SCORES.CK1"_s));
    preview_form *preview = editor.preview();
    QVERIFY(read_done(preview));
    // The whole text is compared, so a doubled full stop, or none, would fail. FOLDER is replaced
    // here because the temporary path is not known when the table is written.
    QCOMPARE(text_of(preview, "reason_label"), shown.replace(u"FOLDER"_s, dir.path()));
}

// A folder shown through the folder box holds for the run: another editor's preview
// uses it over its path box's folder. A path no folder can have is refused.
void test_preview_form::a_chosen_folder_holds_for_the_run()
{
    const game_folder games(game_kind::k2);
    QTemporaryDir other;
    gui_fixture f;
    f.table = zero_table();
    {
        editor_driver editor(f, game_kind::k2);
        preview_form *preview = editor.preview();
        auto *box = control<QLineEdit>(preview, "folder_box");
        // A null character inside the text makes a path that no file system call can take whole;
        // it is built from QChar(0) because a C string would end there.
        box->setText(u"/no"_s + QChar(0) + u"where"_s);
        QTest::keyClick(box, Qt::Key_Return);
        QCOMPARE(f.messages.texts(), QStringList{unnameable_path_text});
        // The refusal must come before anything else happens: no folder is taken over and no read
        // is started.
        QVERIFY(preview->folder().isEmpty());
        QVERIFY(!preview->reading());

        box->setText(games.path());
        QTest::keyClick(box, Qt::Key_Return);
        QVERIFY(read_done(preview));
        QVERIFY(!preview->picture().isNull());
    }
    // The first editor and its preview are gone by now, but the fixture is the same, so what is
    // tested is that the choice outlives the window it was made in.
    editor_driver again(f, game_kind::k2);
    again.file_path()->setText(other.filePath(u"SCORES.CK2"_s));
    preview_form *preview = again.preview();
    QVERIFY(read_done(preview));
    // The other folder has no game files. Had the path box been preferred, as it is without a
    // choice, the picture would be missing.
    QCOMPARE(preview->folder(), games.path());
    QVERIFY(!preview->picture().isNull());
    QCOMPARE(f.messages.texts(), QStringList{unnameable_path_text});
}

void test_preview_form::a_folder_that_served_keeps_serving_data()
{
    QTest::addColumn<bool>("loaded");
    QTest::newRow("beside the loaded file") << true;
    QTest::newRow("beside the path typed for a new table") << false;
}

// Saved elsewhere, the table is still the same game's: the folder whose files were
// shown stays until the user chooses another or opens another file.
void test_preview_form::a_folder_that_served_keeps_serving()
{
    // In one row the game folder is found through the loaded file and in the other through the
    // path box; what follows must come out the same.
    QFETCH(bool, loaded);
    const game_folder games(game_kind::k1);
    QTemporaryDir other;
    gui_fixture f;
    const QString beside = games.path() + u"/SCORES.CK1"_s;
    if (loaded) {
        QFile out(beside);
        QVERIFY(out.open(QIODevice::WriteOnly) && out.write(zero_file(game_kind::k1)) == 204);
        out.close();
        recording_notifier notes;
        QVERIFY(load_scores(f.table, beside, game_kind::k1, notes, f.ctx.table_file));
    }
    {
        editor_driver editor(f, game_kind::k1);
        if (!loaded)
            editor.file_path()->setText(beside);
        preview_form *preview = editor.preview();
        QVERIFY(read_done(preview));
        QVERIFY(!preview->picture().isNull());
        // Kept as the preview spells it, so the later comparisons can be exact without canonical
        // paths.
        const QString served = preview->folder();

        // This folder has no game files. A preview that simply followed the path box after the
        // save would lose its picture.
        editor.file_path()->setText(other.filePath(u"SCORES.CK1"_s));
        click(editor.window(), "save_button");
        // The save is checked first; had it failed, a folder that did not change would prove
        // nothing.
        QVERIFY(QFileInfo::exists(other.filePath(u"SCORES.CK1"_s)));
        QVERIFY(read_done(preview));
        QCOMPARE(preview->folder(), served);
        QVERIFY(!preview->picture().isNull());
        QVERIFY(control<QPushButton>(preview, "save_picture_button")->isEnabled());
        // An edit redraws from the same folder too.
        editor.name_box(0)->setText(u"KEEN"_s);
        QVERIFY(read_done(preview));
        QCOMPARE(preview->folder(), served);
        QVERIFY(!preview->picture().isNull());
    }
    // Another file opened: its own folder, which has no game.
    recording_notifier notes;
    // Loading the copy just saved ends the link with the earlier folder, so a new preview looks
    // beside the copy and finds no game.
    QVERIFY(load_scores(f.table, other.filePath(u"SCORES.CK1"_s), game_kind::k1, notes,
                        f.ctx.table_file));
    editor_driver again(f, game_kind::k1);
    preview_form *preview = again.preview();
    QVERIFY(read_done(preview));
    QCOMPARE(QFileInfo(preview->folder()).canonicalFilePath(),
             QFileInfo(other.path()).canonicalFilePath());
    QVERIFY(preview->picture().isNull());
}

void test_preview_form::the_folder_box_says_what_its_path_is_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("reason");
    QTest::newRow("a file") << u"SCORES.CK1"_s << u"%1 is not a folder."_s;
    QTest::newRow("nothing there") << u"KEEN1"_s << u"%1 does not exist."_s;
    QTest::newRow("nothing there, its folder neither")
        << u"KEEN/KEEN1"_s << u"%1 does not exist."_s;
}

// Typed into the folder box, as a user does, with the completion list at work: what is
// wrong with the path, never the message of the folder shown before.
void test_preview_form::the_folder_box_says_what_its_path_is()
{
    QFETCH(QString, name);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    QVERIFY(make_file(dir.filePath(u"SCORES.CK1"_s)));
    gui_fixture f;
    f.table = zero_table();
    editor_driver editor(f, game_kind::k1);
    editor.file_path()->setText(dir.filePath(u"SCORES.CK1"_s));
    preview_form *preview = editor.preview();
    QVERIFY(read_done(preview));
    // This first reason is the one that must not remain. The folder holds a score file but no
    // game, and of the missing files EGAHEAD is the one named.
    QCOMPARE(text_of(preview, "reason_label"),
             u"EGAHEAD.CK1 is missing from %1."_s.arg(dir.path()));

    auto *box = control<QLineEdit>(preview, "folder_box");
    box->setFocus();
    const QString path = dir.filePath(name);
    // Typed key by key rather than set at once, so the completer gets its chance to act on the
    // text before Return is pressed.
    QTest::keyClicks(box, path);
    QTest::keyClick(box, Qt::Key_Return);
    QVERIFY(read_done(preview));
    // The path in the reason must be the one typed, even for KEEN/KEEN1, where the folder above is
    // missing as well.
    QCOMPARE(text_of(preview, "reason_label"), reason.arg(path));
    QVERIFY(preview->picture().isNull());
}

void test_preview_form::choose_folder_opens_qt_s_folder_dialog()
{
    const game_folder games(game_kind::k3);
    gui_fixture f;
    f.table = zero_table();
    editor_driver editor(f, game_kind::k3);
    preview_form *preview = editor.preview();
    bool qt_s_own = false;
    // Set up before the click, because the click does not return until the dialog is closed; the
    // function runs from inside the dialog's own event loop.
    when_modal_opens([&](QWidget *modal) {
        auto *dialog = qobject_cast<QFileDialog *>(modal);
        // Another kind of window is closed at once, so the test does not hang on it; qt_s_own then
        // stays false and fails the check after the click.
        if (!dialog) {
            modal->close();
            return;
        }
        qt_s_own = dialog->testOption(QFileDialog::DontUseNativeDialog) &&
                   dialog->fileMode() == QFileDialog::Directory;
        dialog->setDirectory(games.path());
        // QFileDialog::accept is protected. Called through QDialog, where it is public and
        // virtual, it still runs the file dialog's own version.
        static_cast<QDialog *>(dialog)->accept();
    });
    QTest::mouseClick(control<QPushButton>(preview, "choose_button"), Qt::LeftButton);
    QVERIFY(qt_s_own);
    QVERIFY(read_done(preview));
    QCOMPARE(QFileInfo(preview->folder()).canonicalFilePath(),
             QFileInfo(games.path()).canonicalFilePath());
    QVERIFY(!preview->picture().isNull());
}

void test_preview_form::real_episode_1_screen_is_the_game_s()
{
    const QString folder = games_dir + u"/keen1-shareware"_s;
    REQUIRE_REAL_GAME_FILES(folder);
    gui_fixture f;
    recording_notifier notes;
    QVERIFY(
        load_scores(f.table, folder + u"/SCORES.CK1"_s, game_kind::k1, notes, f.ctx.table_file));
    // No path is typed and no folder chosen: the score file was loaded from the game's own folder,
    // and that is enough for the preview to find the files.
    editor_driver editor(f, game_kind::k1);
    preview_form *preview = editor.preview();
    QVERIFY(read_done(preview));
    const QImage reference = QImage(folder + u"/high-scores-screen.png"_s);
    QCOMPARE(preview->picture().convertToFormat(QImage::Format_RGB32),
             reference.convertToFormat(QImage::Format_RGB32));
}

void test_preview_form::save_picture_writes_the_picture_as_png()
{
    const game_folder games(game_kind::k1);
    gui_fixture f;
    f.table = zero_table();
    // A name makes the picture differ from that of an empty table, so a picture saved from the
    // wrong state would be noticed.
    f.table.names[0] = u"Keen"_s;
    editor_driver editor(f, game_kind::k1);
    editor.file_path()->setText(games.path() + u"/SCORES.CK1"_s);
    preview_form *preview = editor.preview();
    QVERIFY(read_done(preview));

    // The button asks with Qt's own dialog, offering the name next to the score file.
    const QString offered = games.path() + u"/high-scores-ck1.png"_s;
    QString seen;
    when_modal_opens([&seen](QWidget *modal) {
        auto *dialog = qobject_cast<QFileDialog *>(modal);
        if (!dialog) {
            modal->close();
            return;
        }
        // The offered path is copied while the dialog exists and compared after the click has
        // returned.
        seen = dialog->selectedFiles().value(0);
        static_cast<QDialog *>(dialog)->accept(); // QFileDialog::accept, as Save does
    });
    QTest::mouseClick(control<QPushButton>(preview, "save_picture_button"), Qt::LeftButton);
    QCOMPARE(seen, offered);
    const QImage written(offered);
    QCOMPARE(written.size(), QSize(320, 200));
    // PNG may come back in another pixel format than the picture in memory, so both are converted
    // before they are compared.
    QCOMPARE(written.convertToFormat(QImage::Format_RGB32),
             preview->picture().convertToFormat(QImage::Format_RGB32));
    // A picture saved without trouble shows no message box.
    QCOMPARE(f.messages.texts(), QStringList());
}

void test_preview_form::save_picture_failure_warns_with_path_and_reason()
{
    const game_folder games(game_kind::k3);
    gui_fixture f;
    f.table = zero_table();
    editor_driver editor(f, game_kind::k3);
    editor.file_path()->setText(games.path() + u"/SCORES.CK3"_s);
    preview_form *preview = editor.preview();
    QVERIFY(read_done(preview));

    const QString path = games.path() + u"/no such folder/p.png"_s;
    // Called directly, without the dialog, because a file dialog might not accept a name in a
    // folder that does not exist.
    QVERIFY(!preview->save_picture_to(path));
    QCOMPARE(f.messages.shown.size(), std::size_t(1));
    const shown_message &m = f.messages.shown.front();
    QCOMPARE(m.kind, message_kind::warning);
    // The warning must belong to the preview, where the user pressed the button, and not to the
    // editor behind it.
    QCOMPARE(m.over.data(), preview);
    const QString head = u"The picture could not be saved:\n"_s + path + u"\n\n"_s;
    // The system's reason differs between platforms, so the test asks only that some text follows
    // the path.
    QVERIFY2(m.text.startsWith(head) && m.text.size() > head.size(), qPrintable(m.text));
    QVERIFY(!QFileInfo::exists(path));

    // A path with a null character gets its own message, since it cannot be shown or tried like
    // the one above.
    QVERIFY(!preview->save_picture_to(u"p"_s + QChar(0) + u".png"_s));
    QCOMPARE(f.messages.texts().last(), unnameable_path_text);
}

void test_preview_form::failed_picture_save_keeps_the_old_file()
{
    const game_folder games(game_kind::k1);
    gui_fixture f;
    f.table = zero_table();
    editor_driver editor(f, game_kind::k1);
    editor.file_path()->setText(games.path() + u"/SCORES.CK1"_s);
    preview_form *preview = editor.preview();
    QVERIFY(read_done(preview));

    // A picture saved before, replaced by a write that the file-size limit cuts short
    // (as a full disk would): the old picture must stay whole, and nothing be left.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(u"scores.png"_s);
    const QByteArray old_picture = "an older picture";
    QVERIFY(write_file(path, old_picture));
    {
        // The limit holds while this object lives. The closing brace lifts it again, and the last
        // save of this test relies on that.
        const file_size_limit limit(200);
        if (!limit.active)
            QSKIP("This system has no file-size limit to lower");
        QVERIFY(!preview->save_picture_to(path));
    }
    QCOMPARE(read_file(path), old_picture);
    // Hidden files are listed too, since a half-written temporary file may have a name starting
    // with a dot.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{u"scores.png"_s});
    const QString head = u"The picture could not be saved:\n"_s + path + u"\n\n"_s;
    QCOMPARE(f.messages.shown.size(), std::size_t(1));
    QVERIFY2(f.messages.texts().front().startsWith(head), qPrintable(f.messages.texts().front()));

    // With room again, the same save replaces it.
    QVERIFY(preview->save_picture_to(path));
    QCOMPARE(QImage(path).size(), QSize(320, 200));
}

void test_preview_form::save_picture_never_replaces_what_it_is_drawn_from_data()
{
    QTest::addColumn<QString>("out"); // GAME and OTHER stand for the two folders
    QTest::addColumn<QString>("reason");
    const QString itself = u"This is the score file itself."_s;
    QTest::newRow("the score file") << u"GAME/SCORES.CK1"_s << itself;
    // This row has a harmless .png name in another folder, so the name cannot give it away; it
    // takes a comparison of the files themselves to see that both names mean the score file.
    QTest::newRow("a hard link to the score file") << u"OTHER/table.png"_s << itself;
    QTest::newRow("the game's EGALATCH")
        << u"GAME/EGALATCH.CK1"_s
        << u"This is the game's file EGALATCH.CK1, which the picture is drawn from."_s;
    // Nothing exists under this name yet, so the refusal rests on the ending and the folder alone.
    QTest::newRow("a saved game not made yet")
        << u"GAME/SAVED1.CK1"_s
        << u"In the game's folder, the names ending in .CK1, .CK2, .CK3 or .EXE are the game's "
           u"own files."_s;
}

// Save picture keeps to the rule --screen-png keeps: a warning names the path and
// why, and the file there stays as it was, or is not made.
void test_preview_form::save_picture_never_replaces_what_it_is_drawn_from()
{
    QFETCH(QString, out);
    QFETCH(QString, reason);
    const game_folder games(game_kind::k1);
    QTemporaryDir other;
    const QString score = games.path() + u"/SCORES.CK1"_s;
    QVERIFY(write_file(score, zero_file(game_kind::k1)));
    // Made for every row, though only the hard link row writes to it; the link shares its contents
    // with the score file, so a write through either name would change both.
    QVERIFY(make_hard_link(score, other.filePath(u"table.png"_s)));
    gui_fixture f;
    f.table = zero_table();
    editor_driver editor(f, game_kind::k1);
    editor.file_path()->setText(score);
    preview_form *preview = editor.preview();
    QVERIFY(read_done(preview));
    QVERIFY(!preview->picture().isNull());

    // replace() changes the fetched string in place. A row's text has just one of the two words,
    // so one of the calls finds nothing to replace.
    const QString path = out.replace(u"GAME"_s, games.path()).replace(u"OTHER"_s, other.path());
    // A null array marks that there was no file, which selects the check further down: no file may
    // have appeared, or the old bytes must still be there.
    const QByteArray before = QFileInfo::exists(path) ? read_file(path) : QByteArray();
    QVERIFY(!preview->save_picture_to(path));
    QCOMPARE(f.messages.shown.size(), std::size_t(1));
    QCOMPARE(f.messages.shown.front().kind, message_kind::warning);
    QCOMPARE(f.messages.texts().front(),
             u"The picture could not be saved:\n%1\n\n%2"_s.arg(path, reason));
    if (before.isNull())
        QVERIFY(!QFileInfo::exists(path));
    else
        QCOMPARE(read_file(path), before);
    // Both files are checked in each row, whichever of them was the target.
    QCOMPARE(read_file(score), zero_file(game_kind::k1));
    QCOMPARE(read_file(games.path() + u"/EGALATCH.CK1"_s), games.game.latch);
    // Looks for files named after the program, such as a temporary one that a refused save might
    // leave in the game's folder.
    QCOMPARE(QDir(games.path()).entryList(QDir::Hidden | QDir::Files).filter(u"quillrank"_s),
             QStringList());
}

// A zoom of 3 needs 960 x 600, which on a 1920 x 1080 screen leaves room next to an editor. At 800
// x 800 a zoom of 2 takes 640 x 400, and the preview need not stand beside. Twice the pixels
// double the zoom to 6 at the same size in Qt's units.
void test_preview_form::preview_stands_beside_and_grows_with_the_screen_data()
{
    QTest::addColumn<QString>("screen"); // width, height, device pixel ratio
    QTest::addColumn<int>("zoom");
    QTest::addColumn<bool>("beside");
    QTest::newRow("800 x 800") << u"800, 800, 1"_s << 2 << false;
    QTest::newRow("1920 x 1080") << u"1920, 1080, 1"_s << 3 << true;
    QTest::newRow("1920 x 1080 at twice the pixels") << u"1920, 1080, 2"_s << 6 << true;
}

// The screen is Qt's offscreen one, of the size given, in a child run of this
// program (place_on_this_screen below).
void test_preview_form::preview_stands_beside_and_grows_with_the_screen()
{
    QFETCH(QString, screen);
    QFETCH(int, zoom);
    QFETCH(bool, beside);
    // Gives width, height and pixel ratio, still as text, to be put into the JSON below.
    const QStringList size = screen.split(u", "_s);
    QTemporaryDir dir;
    const QString config = dir.filePath(u"screen.json"_s);
    {
        QFile out(config);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(
            u"{\"screens\": [{\"name\": \"test\", \"x\": 0, \"y\": 0, \"width\": %1, "
            u"\"height\": %2, \"logicalDpi\": 96, \"dpr\": %3}]}"_s.arg(size[0], size[1], size[2])
                .toUtf8());
    }
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Named from the child's folder: Qt splits its platform's options at colons, and a
    // Windows path has one after its drive.
    child.setWorkingDirectory(dir.path());
    env.insert(u"QT_QPA_PLATFORM"_s, u"offscreen:configfile=screen.json"_s);
    // This variable makes main() run place_on_this_screen instead of these tests, so the child
    // does not start children of its own. Its value carries the expectation: "3 1" means zoom 3
    // and beside the editor.
    env.insert(u"QUILLRANK_PLACEMENT_CHECK"_s, u"%1 %2"_s.arg(zoom).arg(int(beside)));
    child.setProcessEnvironment(env);
    // With both channels merged, output has all the child wrote and can serve as the message when
    // a check fails.
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(), {});
    // A child that neither ends nor starts within a minute fails the test here.
    QVERIFY(child.waitForFinished(60000));
    const QString output = QString::fromLocal8Bit(child.readAll());
    QVERIFY2(child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0,
             qPrintable(output));
    // Qt Test counts initTestCase and cleanupTestCase as well, so one test function makes three
    // passes. An exit code of 0 alone would not show that the placement test was the one that ran.
    QVERIFY2(output.contains(u"Totals: 3 passed, 0 failed"_s), qPrintable(output));
}

void test_preview_form::preview_closes_with_the_editor()
{
    gui_fixture f;
    f.table = zero_table();
    // Built without editor_driver, because here the program's own window flow takes the editor
    // away.
    auto *editor = build_window(f.ctx, window_id::keen3);
    QVERIFY(show_active(editor));
    QTest::mouseClick(control<QPushButton>(editor, "preview_button"), Qt::LeftButton);
    // The guarded pointer turns null when the preview is destroyed, which the checks below wait
    // for.
    QPointer<preview_form> preview = editor->findChild<preview_form *>();
    QVERIFY(preview && preview->isVisible());
    QTest::mouseClick(control<QPushButton>(editor, "main_button"), Qt::LeftButton);
    // Right after the click the preview may still await its deletion, but it must no longer be
    // seen. Once the deferred deletions have run it must be gone.
    QVERIFY(!preview || !preview->isVisible());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!preview);
    QCOMPARE(open_windows().size(), 1);
    QCOMPARE(open_windows().first()->objectName(), u"main_form"_s);
    // The main window opened by the click belongs to nobody here, and left open it would make
    // cleanup() fail.
    delete open_windows().first();
}

void test_preview_form::tab_reaches_every_control_and_esc_closes_data()
{
    QTest::addColumn<bool>("with_files");
    QTest::addColumn<QStringList>("chain");
    QTest::newRow("the picture shown")
        << true << QStringList{"screen_view", "save_picture_button", "sort_button"};
    QTest::newRow("no game folder")
        << false << QStringList{"folder_box", "choose_button", "sort_button"};
}

void test_preview_form::tab_reaches_every_control_and_esc_closes()
{
    QFETCH(bool, with_files);
    QFETCH(QStringList, chain);
    const game_folder games(game_kind::k1);
    gui_fixture f;
    f.table = zero_table();
    // The row with 10 stands below rows with 0, and without this the Sort button would be hidden
    // and missing from both chains.
    f.table.scores[3] = 10; // out of order: Sort by score shows
    editor_driver editor(f, game_kind::k1);
    if (with_files)
        editor.file_path()->setText(games.path() + u"/SCORES.CK1"_s);
    preview_form *preview = editor.preview();
    QVERIFY(read_done(preview));
    // The press on Preview may still be activating the editor.
    QCoreApplication::processEvents();
    QVERIFY(show_active(preview));
    // Tab and Esc go to the active window, and activation can arrive late, so this waits for it
    // instead of checking once.
    QTRY_COMPARE(QApplication::activeWindow(), preview);

    // Every control a user reaches has a name a screen reader speaks.
    for (QWidget *w : preview->findChildren<QWidget *>()) {
        // The saved picture's line is named by its text, which it has once shown.
        if (w->objectName() == u"picture_saved_label"_s && w->isHidden())
            continue;
        // Widgets that take the focus and labels need a name. The reason label is excused, as it
        // may have no text to be named by.
        if (w->focusPolicy() != Qt::NoFocus || qobject_cast<QLabel *>(w))
            QVERIFY2(!w->accessibleName().isEmpty() || w->objectName() == u"reason_label"_s,
                     qPrintable(describe(w)));
    }
    QVERIFY(control<QWidget>(preview, "screen_view")
                ->accessibleDescription()
                .contains(u"Row 4: , score 10."_s));

    control<QWidget>(preview, chain.first().toLatin1())->setFocus();
    // The chain must close: after its last control, Tab comes back to the first, so the expected
    // list has the first name twice. A control missing from the chain would shift the list and
    // fail.
    QCOMPARE(described_tab_stops(chain.size()), chain + QStringList{chain.first()});

    // Sent to whichever control has the focus after the Tab round, so Esc has to work from inside
    // a control and not just on the window.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QVERIFY(!preview->isVisible());
    // Esc must end with the preview and not go on to close the editor too.
    QVERIFY(editor.window()->isVisible());
}

// Run in a child with a screen of a size its parent chose: the zoom and the place
// the preview takes on it.
class place_on_this_screen : public QObject {
    Q_OBJECT

private slots:
    void preview_takes_its_zoom_and_place();
};

void place_on_this_screen::preview_takes_its_zoom_and_place()
{
    // The value is the zoom and a 0 or 1, as the parent wrote it; "6 1" asks for a zoom of 6
    // beside the editor.
    const QStringList expected = qEnvironmentVariable("QUILLRANK_PLACEMENT_CHECK").split(u' ');
    const int zoom = expected.value(0).toInt();
    const bool beside = expected.value(1) == u"1"_s;
    gui_fixture f;
    f.table = zero_table();
    editor_driver editor(f, game_kind::k3);
    const QRect room = editor.window()->screen()->availableGeometry();
    // The editor goes near the top left corner, which leaves the widest free space on its right,
    // and it must stand there before Preview is pressed, since the preview takes its place when it
    // opens.
    editor.window()->move(room.topLeft() + QPoint(20, 20));
    preview_form *preview = editor.preview();
    QCOMPARE(preview->zoom(), zoom);
    // Turned back into device pixels: on the screen with a ratio of 2, a view of 960 x 600 is 1920
    // x 1200, which is 320 x 200 times 6.
    QCOMPARE(control<QWidget>(preview, "screen_view")->contentsRect().size() *
                 preview->devicePixelRatioF(),
             QSize(320, 200) * zoom);
    // The frame is included, so the title bar and borders must fit on the screen as well.
    const QRect shown = preview->frameGeometry();
    QVERIFY2(
        room.contains(shown),
        qPrintable(
            u"%1,%2 %3x%4"_s.arg(shown.x()).arg(shown.y()).arg(shown.width()).arg(shown.height())));
    // Beside means to the right of the editor, with the tops level and no overlap. On a screen too
    // small for that, the checks above are all that is asked: the right zoom and a window wholly
    // on the screen.
    if (beside) {
        QVERIFY(!shown.intersects(editor.window()->frameGeometry()));
        QVERIFY(shown.left() > editor.window()->frameGeometry().right());
        QCOMPARE(shown.top(), editor.window()->frameGeometry().top());
    }
}

// Written out instead of QTEST_MAIN because the program has two test classes. The environment
// variable picks one per run, and the exit code of that run is what the parent or the test runner
// sees.
int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QTEST_SET_MAIN_SOURCE_PATH
    if (qEnvironmentVariableIsSet("QUILLRANK_PLACEMENT_CHECK")) {
        // Reached in the child process, whose platform and screen were fixed by its environment
        // before QApplication was built.
        place_on_this_screen check;
        return QTest::qExec(&check, argc, argv);
    }
    test_preview_form tests;
    return QTest::qExec(&tests, argc, argv);
}

#include "test_preview_form.moc"
