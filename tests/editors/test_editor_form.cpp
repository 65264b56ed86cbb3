// The three table editors, opened through the program's own window flow and driven
// through their real controls: opening empty and filled, Save and what it stores
// and writes, the Tab chains and keys, and Main (saves under a file-size limit and
// into a folder that does not answer are in test_editor_form_posix). Each test case
// is one path through an editor, taken for every episode; what the episodes add to
// the name and score columns is reached through one small driver.

#include "collect_scores.h"
#include "file_change.h"
#include "gui_test_support.h"
#include "score_test_support.h"
#include "stuff_module.h"
#include "window_flow.h"

#include <QAbstractButton>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>

using namespace quillrank;
using namespace quillrank::testing;
using namespace quillrank::testing::editors;
using namespace Qt::Literals::StringLiterals;

namespace {

QStringList folder_entries(const QString &path)
{
    return QDir(path).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
}

// Tests that save into a relative path work in a folder of their own.
struct current_dir_guard {
    QString old = QDir::currentPath();
    ~current_dir_guard() { QDir::setCurrent(old); }
};

// Opens the load window as the main window's Load does, loads path as the choice's
// episode, and gives the editor that opens; null if none did.
QWidget *load_into_editor(gui_fixture &f, int choice, const QString &path)
{
    QWidget *load = build_window(f.ctx, window_id::load);
    if (!show_active(load))
        return nullptr;
    control<QAbstractButton>(load, "keen_option", choice)->click();
    QTest::keyClicks(control<QLineEdit>(load, "file_path"), path);
    QTest::mouseClick(control<QPushButton>(load, "load_button"), Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QWidget *editor = only_open_window();
    return editor && editor != load && show_active(editor) ? editor : nullptr;
}

QStringList cell_texts(QWidget *editor)
{
    QStringList texts;
    for (QLineEdit *box : editor->findChildren<QLineEdit *>())
        texts << describe(box) + u'=' + box->text();
    return texts;
}

} // namespace

class test_editor_form : public QObject {
    Q_OBJECT

private slots:
    void cleanup();

    void opens_empty_for_a_new_table_data();
    void opens_empty_for_a_new_table();
    void opens_showing_the_table_data();
    void opens_showing_the_table();

    void save_stores_and_writes_the_cells_data();
    void save_stores_and_writes_the_cells();
    void save_with_a_bad_score_stores_up_to_it_and_writes_nothing_data();
    void save_with_a_bad_score_stores_up_to_it_and_writes_nothing();
    void save_needs_a_path_of_any_text_data();
    void save_needs_a_path_of_any_text();
    void failed_save_warns_and_keeps_the_editor_data();
    void failed_save_warns_and_keeps_the_editor();

    void tab_chain_and_initial_focus_data();
    void tab_chain_and_initial_focus();
    void keys_press_only_a_focused_button_data();
    void keys_press_only_a_focused_button();

    void save_asks_before_replacing_a_changed_file_data();
    void save_asks_before_replacing_a_changed_file();
    void a_path_holding_a_zero_is_refused_on_save_and_load_data();
    void a_path_holding_a_zero_is_refused_on_save_and_load();

    void main_goes_back_to_the_main_window_data();
    void main_goes_back_to_the_main_window();
};

void test_editor_form::cleanup()
{
    const QStringList left = delete_widgets_left();
    QVERIFY2(left.isEmpty(), qPrintable(left.value(0)));
}

void test_editor_form::opens_empty_for_a_new_table_data()
{
    one_row_per_episode();
}

void test_editor_form::opens_empty_for_a_new_table()
{
    QFETCH(game_kind, kind);
    gui_fixture f;
    f.table = loaded_table();
    f.table.new_table = true;
    const score_table before = f.table;

    editor_driver editor(f, kind);
    for (int r = 0; r < row_count; ++r) {
        QCOMPARE(editor.name_box(r)->text(), QString());
        QCOMPARE(editor.score_box(r)->text(), QString());
        QCOMPARE(editor.column(r), editor.shown(0)); // no parts; bars at 0, labels "0"
    }
    QCOMPARE(editor.file_path()->text(), QString());
    QCOMPARE(f.table, before);
    QVERIFY(f.messages.shown.empty());
}

void test_editor_form::opens_showing_the_table_data()
{
    one_row_per_episode();
}

void test_editor_form::opens_showing_the_table()
{
    QFETCH(game_kind, kind);
    gui_fixture f;
    f.table = loaded_table();
    const score_table before = f.table;

    editor_driver editor(f, kind);
    for (int r = 0; r < row_count; ++r) {
        QCOMPARE(editor.name_box(r)->text(), before.names[r]);
        QCOMPARE(editor.score_box(r)->text(), loaded_score_texts[r]);
        // The parts of the flags; above 8 cities the bar stands at its right end.
        QCOMPARE(editor.column(r), editor.shown(editor.value_in(before, r)));
    }
    QCOMPARE(editor.file_path()->text(), QString());
    // The table keeps 200 and 255 cities until a Save collects the bars.
    QCOMPARE(f.table, before);
}

void test_editor_form::save_stores_and_writes_the_cells_data()
{
    QTest::addColumn<game_kind>("kind");
    QTest::addColumn<int>("length");
    for (const episode &e : episodes)
        QTest::newRow(e.name) << e.kind << (e.kind == game_kind::k3 ? 203 : 204);
}

void test_editor_form::save_stores_and_writes_the_cells()
{
    QFETCH(game_kind, kind);
    QFETCH(int, length);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("SCORES.CK"));
    // An old score file of the other length is replaced without a question.
    QVERIFY(write_file(path, QByteArray(407 - length, '\x55')));

    gui_fixture f;
    f.table = loaded_table();
    f.table.new_table = true;
    editor_driver editor(f, kind);

    const QStringList names = {"\u20ACuro Keen \u00E9", "", "Billy", "Yorp", "Garg", "Vorticon",
                               "ABCDEFGHIJKL"};
    const QStringList scores = {"1000", "-1", "+5", " 42 ", "2147483647", "-2147483648", "0"};
    const std::int32_t values[row_count] = {1000, -1, 5, 42, 2147483647, -2147483647 - 1, 0};
    // Parts of every kind and pair, or 1 to 6 cities and one step past the end.
    const int columns[row_count] = {1, 2, 3, 4, 5, 6, 9};
    score_table expected = f.table;
    part_states parts{};
    for (int r = 0; r < row_count; ++r) {
        type_text(editor.name_box(r), names[r]);
        type_text(editor.score_box(r), scores[r]);
        editor.set_column(r, columns[r]);
        expected.names[r] = names[r];
        expected.scores[r] = values[r];
        editor.expect_saved(r, columns[r], true, expected, parts);
    }
    QTest::keyClicks(editor.file_path(), path);
    QTest::mouseClick(editor.save_button(), Qt::LeftButton);

    QCOMPARE(f.messages.texts(), QStringList{data_saved_text});
    QCOMPARE(f.messages.questions(), QStringList());
    QCOMPARE(f.messages.shown[0].kind, message_kind::notice);
    QCOMPARE(f.messages.shown[0].over.data(), editor.window());
    QCOMPARE(f.table, expected); // the item flags stay as loaded
    const QByteArray bytes = file_bytes(path);
    QCOMPARE(bytes, encode_scores(expected, kind, parts));
    QCOMPARE(bytes.size(), length);
    QCOMPARE(bytes.mid(0, 4), QByteArray("\xE8\x03\x00\x00", 4));
    QCOMPARE(bytes.mid(112, 13), QByteArray("\x80uro Keen \xE9\0\0", 13));

    // The editor stays open with the cells as typed.
    QVERIFY(editor.window()->isVisible());
    for (int r = 0; r < row_count; ++r) {
        QCOMPARE(editor.name_box(r)->text(), names[r]);
        QCOMPARE(editor.score_box(r)->text(), scores[r]);
        QCOMPARE(editor.column(r), editor.shown(columns[r]));
    }
}

void test_editor_form::save_with_a_bad_score_stores_up_to_it_and_writes_nothing_data()
{
    QTest::addColumn<game_kind>("kind");
    QTest::addColumn<bool>("new_table");
    QTest::addColumn<int>("bad_row");
    QTest::addColumn<QString>("bad_text");
    for (const episode &e : episodes) {
        // New with an empty first score, over a real file: the case that cost users
        // their tables.
        QTest::addRow("%s, new, row 0 empty", e.name) << e.kind << true << 0 << QString();
        QTest::addRow("%s, loaded, row 4", e.name) << e.kind << false << 4 << u"1.5"_s;
        QTest::addRow("%s, loaded, row 6", e.name) << e.kind << false << 6 << u"12abc"_s;
    }
}

// A score that does not convert: the warning, and the save stops there. The file at
// the path is untouched, the cells keep what was typed, and the bad cell takes the
// focus with its text selected. The rows before it are in the table.
void test_editor_form::save_with_a_bad_score_stores_up_to_it_and_writes_nothing()
{
    QFETCH(game_kind, kind);
    QFETCH(bool, new_table);
    QFETCH(int, bad_row);
    QFETCH(QString, bad_text);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("SCORES.CK"));
    const QByteArray old_file = encode_scores(loaded_table(), kind, {});
    QVERIFY(write_file(path, old_file));

    gui_fixture f;
    f.table = loaded_table();
    f.table.new_table = new_table;
    editor_driver editor(f, kind);

    score_table expected = f.table;
    part_states parts{};
    for (int r = 0; r < bad_row; ++r) {
        const QString name = QStringLiteral("new %1").arg(r);
        retype(editor.name_box(r), name);
        retype(editor.score_box(r), QString::number(r * 7));
        expected.names[r] = name;
        expected.scores[r] = r * 7;
    }
    retype(editor.name_box(bad_row), QStringLiteral("bad one"));
    retype(editor.score_box(bad_row), bad_text);
    expected.names[bad_row] = QStringLiteral("bad one");
    for (int r = 0; r < row_count; ++r) {
        editor.set_column(r, 2);
        editor.expect_saved(r, 2, r < bad_row, expected, parts);
    }
    QTest::keyClicks(editor.file_path(), path);
    QTest::mouseClick(editor.save_button(), Qt::LeftButton);

    QCOMPARE(f.messages.texts(), QStringList{bad_score_text});
    QCOMPARE(f.messages.shown[0].kind, message_kind::warning);
    QCOMPARE(f.messages.shown[0].over.data(), editor.window());
    QCOMPARE(f.table, expected);
    QCOMPARE(file_bytes(path), old_file);
    QCOMPARE(folder_entries(dir.path()), QStringList{QStringLiteral("SCORES.CK")});
    QVERIFY(editor.window()->isVisible());
    QCOMPARE(editor.score_box(bad_row)->text(), bad_text);
    QCOMPARE(editor.name_box(bad_row)->text(), QStringLiteral("bad one"));
    QCOMPARE(QApplication::focusWidget(), editor.score_box(bad_row));
    QCOMPARE(editor.score_box(bad_row)->selectedText(), bad_text);
    for (int r = 0; r < row_count; ++r)
        QCOMPARE(editor.column(r), editor.shown(2));

    // Nothing was put right, so a second Save warns again and still writes nothing.
    QTest::mouseClick(editor.save_button(), Qt::LeftButton);
    QCOMPARE(f.messages.texts(), (QStringList{bad_score_text, bad_score_text}));
    QCOMPARE(file_bytes(path), old_file);

    // Typed over at once, the score is put right and Save writes the file.
    type_text(editor.score_box(bad_row), QStringLiteral("99"));
    for (int r = bad_row + 1; r < row_count; ++r)
        retype(editor.score_box(r), QStringLiteral("1"));
    QTest::mouseClick(editor.save_button(), Qt::LeftButton);
    QCOMPARE(f.messages.texts(), (QStringList{bad_score_text, bad_score_text, data_saved_text}));
    QCOMPARE(f.table.scores[bad_row], 99);
    QCOMPARE(file_bytes(path).mid(4 * bad_row, 4), QByteArray("\x63\0\0\0", 4));
}

void test_editor_form::save_needs_a_path_of_any_text_data()
{
    QTest::addColumn<game_kind>("kind");
    QTest::addColumn<QString>("path");
    for (const episode &e : episodes) {
        QTest::addRow("%s, empty", e.name) << e.kind << QString();
        QTest::addRow("%s, one blank", e.name) << e.kind << QStringLiteral(" ");
    }
}

void test_editor_form::save_needs_a_path_of_any_text()
{
    QFETCH(game_kind, kind);
    QFETCH(QString, path);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    current_dir_guard guard;
    QVERIFY(QDir::setCurrent(dir.path()));

    gui_fixture f;
    f.table = loaded_table();
    f.table.new_table = true;
    const score_table before = f.table;
    editor_driver editor(f, kind);
    // Cells that would change the table, if they were collected.
    for (int r = 0; r < row_count; ++r) {
        type_text(editor.name_box(r), QStringLiteral("Keen"));
        type_text(editor.score_box(r), QString::number(r));
    }
    type_text(editor.file_path(), path);
    QTest::mouseClick(editor.save_button(), Qt::LeftButton);

    const QStringList written = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden);
    if (path.isEmpty()) {
        QVERIFY(f.messages.shown.empty());
        QCOMPARE(f.table, before);
        QCOMPARE(written, QStringList());
    } else {
        QCOMPARE(f.messages.texts(), QStringList{data_saved_text});
        score_table expected = before;
        part_states parts{};
        for (int r = 0; r < row_count; ++r) {
            expected.names[r] = QStringLiteral("Keen");
            expected.scores[r] = r;
            editor.expect_saved(r, 0, true, expected, parts); // a new table's column
        }
        QCOMPARE(f.table, expected);
        QCOMPARE(written, QStringList{path});
        QCOMPARE(file_bytes(dir.filePath(path)), encode_scores(expected, kind, parts));
    }
}

void test_editor_form::failed_save_warns_and_keeps_the_editor_data()
{
    one_row_per_episode();
}

// A folder where the file should go: the warning says so instead of "Data saved!",
// and the editor stays open with everything the user typed.
void test_editor_form::failed_save_warns_and_keeps_the_editor()
{
    QFETCH(game_kind, kind);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("SCORES"));
    QVERIFY(QDir().mkdir(path));

    gui_fixture f;
    f.table.new_table = true;
    editor_driver editor(f, kind);
    type_text(editor.name_box(0), QStringLiteral("Keen"));
    for (int r = 0; r < row_count; ++r)
        type_text(editor.score_box(r), QStringLiteral("500"));
    editor.set_column(0, 0b1000); // the everclear, or 8 cities
    type_text(editor.file_path(), path);
    QTest::mouseClick(editor.save_button(), Qt::LeftButton);

    QCOMPARE(f.messages.shown.size(), std::size_t(1));
    QCOMPARE(f.messages.shown[0].kind, message_kind::warning);
    QVERIFY(f.messages.shown[0].text.contains(path));
    QVERIFY(!f.messages.texts().contains(data_saved_text));
    QVERIFY(editor.window()->isVisible());
    QCOMPARE(editor.name_box(0)->text(), QStringLiteral("Keen"));
    QCOMPARE(editor.score_box(0)->text(), QStringLiteral("500"));
    QCOMPARE(editor.file_path()->text(), path);
    QCOMPARE(editor.column(0), editor.shown(0b1000));
    QCOMPARE(f.table.scores[0], 500);
    QVERIFY(QFileInfo(path).isDir());
}

void test_editor_form::tab_chain_and_initial_focus_data()
{
    QTest::addColumn<game_kind>("kind");
    QTest::addColumn<QStringList>("chain");

    auto array = [](const char *name) {
        QStringList names;
        for (int r = 0; r < row_count; ++r)
            names << QStringLiteral("%1(%2)").arg(QLatin1String(name)).arg(r);
        return names;
    };
    const QStringList cells = array("name_box") + array("score_box");
    const QStringList path = {"file_path", "save_button", "main_button", "preview_button"};
    QTest::newRow("keen1") << game_kind::k1
                           << array("item1_check") + array("item2_check") + array("item3_check") +
                                  array("item4_check") + cells + path;
    QTest::newRow("keen2") << game_kind::k2 << cells + array("cities_scroll") + path;
    QTest::newRow("keen3") << game_kind::k3 << cells + path;
}

void test_editor_form::tab_chain_and_initial_focus()
{
    QFETCH(game_kind, kind);
    QFETCH(QStringList, chain);
    gui_fixture f;
    editor_driver editor(f, kind);

    // Round the whole chain and back to the start.
    QCOMPARE(described_tab_stops(chain.size()), chain + QStringList{chain.first()});
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    QCOMPARE(describe(QApplication::focusWidget()), chain.last());
}

void test_editor_form::keys_press_only_a_focused_button_data()
{
    QTest::addColumn<game_kind>("kind");
    QTest::addColumn<QString>("focus");
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("saves");
    for (const episode &e : episodes) {
        QTest::addRow("%s, Return on Save", e.name)
            << e.kind << "save_button" << int(Qt::Key_Return) << true;
        QTest::addRow("%s, Enter on Save", e.name)
            << e.kind << "save_button" << int(Qt::Key_Enter) << true;
        QTest::addRow("%s, Space on Save", e.name)
            << e.kind << "save_button" << int(Qt::Key_Space) << true;
        QTest::addRow("%s, Return in a name", e.name)
            << e.kind << "name_box" << int(Qt::Key_Return) << false;
        QTest::addRow("%s, Return in a score", e.name)
            << e.kind << "score_box" << int(Qt::Key_Return) << false;
        QTest::addRow("%s, Return in the path", e.name)
            << e.kind << "file_path" << int(Qt::Key_Return) << false;
        QTest::addRow("%s, Escape on Save", e.name)
            << e.kind << "save_button" << int(Qt::Key_Escape) << false;
        QTest::addRow("%s, Escape on Main", e.name)
            << e.kind << "main_button" << int(Qt::Key_Escape) << false;
    }
}

void test_editor_form::keys_press_only_a_focused_button()
{
    QFETCH(game_kind, kind);
    QFETCH(QString, focus);
    QFETCH(int, key);
    QFETCH(bool, saves);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("SCORES.CK"));

    gui_fixture f;
    f.table.new_table = true;
    editor_driver editor(f, kind);
    for (int r = 0; r < row_count; ++r)
        type_text(editor.score_box(r), QString::number(r));
    QTest::keyClicks(editor.file_path(), path);

    const int index =
        focus == QLatin1String("name_box") || focus == QLatin1String("score_box") ? 3 : -1;
    QWidget *target = control<QWidget>(editor.window(), qPrintable(focus), index);
    QVERIFY(target);
    target->setFocus();
    QTest::keyClick(target, Qt::Key(key));

    QVERIFY(editor.window()->isVisible());
    QCOMPARE(QApplication::focusWidget(), target);
    QCOMPARE(f.messages.texts(), saves ? QStringList{data_saved_text} : QStringList());
    QCOMPARE(QFile::exists(path), saves);
}

void test_editor_form::save_asks_before_replacing_a_changed_file_data()
{
    QTest::addColumn<game_kind>("kind");
    QTest::addColumn<outside_change>("change");
    for (const episode &e : episodes) {
        QTest::addRow("%s, rewritten in place", e.name)
            << e.kind << outside_change::in_place_new_time;
        QTest::addRow("%s, renamed over", e.name) << e.kind << outside_change::renamed_over;
    }
}

// Loaded, saved twice by the editor (never a question), then written by the game:
// Save asks over the editor. Cancel keeps the game's file and every cell; Replace
// saves. A New table afterwards has no file, so the same path is not asked about.
void test_editor_form::save_asks_before_replacing_a_changed_file()
{
    QFETCH(game_kind, kind);
    QFETCH(outside_change, change);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("SCORES.CK"));
    QVERIFY(write_file(path, encode_scores(loaded_table(), kind, {})));

    gui_fixture f;
    QPointer<QWidget> editor = load_into_editor(f, choice_of_kind(kind), path);
    QVERIFY(editor);
    QCOMPARE(f.messages.texts(), QStringList{data_loaded_text});
    QTest::keyClicks(control<QLineEdit>(editor, "file_path"), path);
    QPushButton *save = control<QPushButton>(editor, "save_button");
    QTest::mouseClick(save, Qt::LeftButton);
    QTest::mouseClick(save, Qt::LeftButton);
    QCOMPARE(f.messages.texts(), (QStringList{data_loaded_text, data_saved_text, data_saved_text}));
    QCOMPARE(f.messages.questions(), QStringList());

    const QByteArray theirs = encode_scores(score_table{}, kind, {});
    QVERIFY(change_behind_our_back(path, change, theirs));
    QCOMPARE(file_bytes(path), theirs);
    const QStringList cells = cell_texts(editor);
    const QString question = path + u" has changed since it was loaded, perhaps by the game. "
                                    u"Replace it?"_s;
    QTest::mouseClick(save, Qt::LeftButton);
    QCOMPARE(f.messages.questions(), QStringList{question});
    QCOMPARE(f.messages.asked[0].over.data(), editor.data());
    QCOMPARE(f.messages.shown.size(), std::size_t(3)); // Cancel shows nothing more
    QCOMPARE(file_bytes(path), theirs);
    QCOMPARE(cell_texts(editor), cells);
    QVERIFY(editor->isVisible());

    f.messages.replace = true;
    QTest::mouseClick(save, Qt::LeftButton);
    QCOMPARE(f.messages.questions(), (QStringList{question, question}));
    QCOMPARE(f.messages.texts().last(), data_saved_text);
    QCOMPARE(file_bytes(path), encode_scores(f.table, kind, parts_from_flags(f.table)));
    QVERIFY(file_bytes(path) != theirs);
    QTest::mouseClick(save, Qt::LeftButton);
    QCOMPARE(f.messages.questions().size(), 2);

    // Main, then New: the table has no file, so the game's new file is replaced unasked.
    QTest::mouseClick(control<QPushButton>(editor, "main_button"), Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!editor);
    QWidget *main = only_open_window();
    QVERIFY(main);
    control<QAbstractButton>(main, "keen_option", choice_of_kind(kind))->click();
    QTest::mouseClick(control<QPushButton>(main, "new_button"), Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    editor = only_open_window();
    QVERIFY(editor && editor != main);
    QVERIFY(change_behind_our_back(path, change, theirs));
    QTest::keyClicks(control<QLineEdit>(editor, "file_path"), path);
    for (int r = 0; r < row_count; ++r)
        QTest::keyClicks(control<QLineEdit>(editor, "score_box", r), QString::number(r));
    QTest::mouseClick(control<QPushButton>(editor, "save_button"), Qt::LeftButton);
    QCOMPARE(f.messages.questions().size(), 2);
    QCOMPARE(f.messages.texts().last(), data_saved_text);
    QVERIFY(file_bytes(path) != theirs);
    delete editor.data();
}

void test_editor_form::a_path_holding_a_zero_is_refused_on_save_and_load_data()
{
    one_row_per_episode();
}

// Cut at the zero, the path would name SCORES.CK, another file. Save warns and
// writes nothing; Load warns, leaves the table and stays in the load window.
void test_editor_form::a_path_holding_a_zero_is_refused_on_save_and_load()
{
    QFETCH(game_kind, kind);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString file = dir.filePath(QStringLiteral("SCORES.CK"));
    const QByteArray old_file = encode_scores(loaded_table(), kind, {});
    QVERIFY(write_file(file, old_file));
    const QString path = file + u"\u0000.bak"_s;

    gui_fixture f;
    f.table.new_table = true;
    {
        editor_driver editor(f, kind);
        for (int r = 0; r < row_count; ++r)
            type_text(editor.score_box(r), QString::number(r));
        QGuiApplication::clipboard()->setText(path);
        editor.file_path()->setFocus();
        QTest::keyClick(editor.file_path(), Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(editor.file_path()->text(), path);
        QTest::mouseClick(editor.save_button(), Qt::LeftButton);

        QCOMPARE(f.messages.texts(), QStringList{unnameable_path_text});
        QCOMPARE(f.messages.shown[0].kind, message_kind::warning);
        QCOMPARE(f.messages.shown[0].over.data(), editor.window());
        QCOMPARE(f.messages.questions(), QStringList());
        QCOMPARE(folder_entries(dir.path()), QStringList{QStringLiteral("SCORES.CK")});
        QCOMPARE(file_bytes(file), old_file);
        QVERIFY(editor.window()->isVisible());
    }

    f.messages.shown.clear();
    f.table = loaded_table();
    const score_table before = f.table;
    QWidget *load = build_window(f.ctx, window_id::load);
    QVERIFY(show_active(load));
    control<QAbstractButton>(load, "keen_option", choice_of_kind(kind))->click();
    QLineEdit *load_path = control<QLineEdit>(load, "file_path");
    load_path->setFocus();
    QTest::keyClick(load_path, Qt::Key_V, Qt::ControlModifier);
    QTest::mouseClick(control<QPushButton>(load, "load_button"), Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    QCOMPARE(f.messages.texts(), QStringList{unnameable_path_text});
    QCOMPARE(f.messages.shown[0].kind, message_kind::warning);
    QCOMPARE(f.messages.shown[0].over.data(), load);
    QCOMPARE(only_open_window(), load);
    QCOMPARE(load_path->text(), path);
    QCOMPARE(f.table, before);
    delete load;
}

void test_editor_form::main_goes_back_to_the_main_window_data()
{
    QTest::addColumn<game_kind>("kind");
    QTest::addColumn<bool>("by_key");
    for (const episode &e : episodes) {
        QTest::addRow("%s, click", e.name) << e.kind << false;
        QTest::addRow("%s, Return", e.name) << e.kind << true;
    }
}

void test_editor_form::main_goes_back_to_the_main_window()
{
    QFETCH(game_kind, kind);
    QFETCH(bool, by_key);
    gui_fixture f;
    f.table = loaded_table();
    const score_table before = f.table;
    editor_driver editor(f, kind);
    QVERIFY(editor.window()->isActiveWindow());
    retype(editor.name_box(0), QStringLiteral("dropped"));
    retype(editor.score_box(0), QStringLiteral("77"));
    type_text(editor.file_path(), QStringLiteral("unused"));

    QPushButton *main = editor.main_button();
    if (by_key) {
        main->setFocus();
        QTest::keyClick(main, Qt::Key_Return);
    } else {
        QTest::mouseClick(main, Qt::LeftButton);
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    QVERIFY(!editor.window()); // closed and discarded
    QWidget *now = only_open_window();
    QVERIFY(now);
    QCOMPARE(now->objectName(), QStringLiteral("main_form"));
    QVERIFY(!now->parentWidget());
    QCOMPARE(f.table, before);
    QVERIFY(f.messages.shown.empty());
    delete now;
}

QTEST_MAIN(test_editor_form)
#include "test_editor_form.moc"
