// The three table editors, opened through the program's own window flow and driven
// through their real controls: opening empty and filled, Save and what it stores
// and writes, the parts and cities columns, the Tab chains and keys, the name
// filter, and a save under a file-size limit in the real program. Each test is one
// road taken for every episode; what the episodes add to the name and score columns
// is reached through one small driver.

#include "collect_scores.h"
#include "gui_test_support.h"
#include "score_test_support.h"
#include "stuff_module.h"
#include "window_flow.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QProcess>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTemporaryDir>

#include <csignal>
#include <cstring>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>

using namespace quillrank;
using namespace quillrank::testing;
using namespace Qt::Literals::StringLiterals;

namespace {

const char *const item_checks[part_count] = {"item1_check", "item2_check", "item3_check",
                                             "item4_check"};
const char *const part_names[part_count] = {"joystick", "car battery", "vacuum cleaner",
                                            "everclear"};

QCheckBox *part_box(QWidget *w, int part, int row)
{
    return control<QCheckBox>(w, item_checks[part], row);
}
QScrollBar *cities_scroll(QWidget *w, int row)
{
    return control<QScrollBar>(w, "cities_scroll", row);
}
QLabel *cities_label(QWidget *w, int row)
{
    return control<QLabel>(w, "cities_label", row);
}

// An editor opened as the program opens one, with the controls the tests drive. The
// episode's own column (the part boxes of episode 1, the cities bars of episode 2,
// none in episode 3) holds one number per row: the parts as bits, the joystick the
// lowest, or the cities saved.
class editor_driver : public editor_window {
public:
    editor_driver(gui_fixture &f, game_kind kind) : editor_window(f, kind), kind_(kind) {}

    QPushButton *save_button() const { return control<QPushButton>(window_, "save_button"); }
    QPushButton *main_button() const { return control<QPushButton>(window_, "main_button"); }

    // What the row's own column shows now, in words.
    QString column(int row) const
    {
        switch (kind_) {
        case game_kind::k1: {
            QStringList ticked;
            for (int p = 0; p < part_count; ++p) {
                if (part_box(window_, p, row)->isChecked())
                    ticked << QLatin1String(part_names[p]);
            }
            return ticked.join(u", ");
        }
        case game_kind::k2:
            return u"bar %1, label %2"_s.arg(cities_scroll(window_, row)->value())
                .arg(cities_label(window_, row)->text());
        case game_kind::k3:
            break;
        }
        return {};
    }

    // What the column shows for the number n. A bar stops at 8.
    QString shown(int n) const
    {
        switch (kind_) {
        case game_kind::k1: {
            QStringList ticked;
            for (int p = 0; p < part_count; ++p) {
                if (n >> p & 1)
                    ticked << QLatin1String(part_names[p]);
            }
            return ticked.join(u", ");
        }
        case game_kind::k2:
            return u"bar %1, label %1"_s.arg(std::min(n, max_cities));
        case game_kind::k3:
            break;
        }
        return {};
    }

    // The number a table holds for the row's column.
    int value_in(const score_table &t, int row) const
    {
        switch (kind_) {
        case game_kind::k1:
            return int(t.item1_flags[row]) | int(t.item2_flags[row]) << 1 |
                   int(t.item3_flags[row]) << 2 | int(t.item4_flags[row]) << 3;
        case game_kind::k2:
            return t.cities_saved[row];
        case game_kind::k3:
            break;
        }
        return 0;
    }

    // Sets the row's column to n as a user does: clicks on the part boxes that differ,
    // or Home and then Right n times on the bar.
    void set_column(int row, int n) const
    {
        if (kind_ == game_kind::k1) {
            for (int p = 0; p < part_count; ++p) {
                if (part_box(window_, p, row)->isChecked() != bool(n >> p & 1))
                    QTest::mouseClick(part_box(window_, p, row), Qt::LeftButton);
            }
        } else if (kind_ == game_kind::k2) {
            QScrollBar *bar = cities_scroll(window_, row);
            bar->setFocus();
            QTest::keyClick(bar, Qt::Key_Home);
            for (int step = 0; step < n; ++step)
                QTest::keyClick(bar, Qt::Key_Right);
        }
    }

    // What a Save takes from a column set to n: its parts go to the file, whatever
    // else happens; its cities go to the table, for a row that is collected.
    void expect_saved(int row, int n, bool collected, score_table &expected,
                      part_states &parts) const
    {
        if (kind_ == game_kind::k1) {
            for (int p = 0; p < part_count; ++p)
                parts[row][p] = n >> p & 1;
        } else if (kind_ == game_kind::k2 && collected) {
            expected.cities_saved[row] = std::uint8_t(std::min(n, max_cities));
        }
    }

private:
    game_kind kind_;
};

QByteArray file_bytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(no file)");
}

bool write_file(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QStringList folder_entries(const QString &path)
{
    return QDir(path).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
}

// Tests that save into a relative path work in a folder of their own.
struct current_dir_guard {
    QString old = QDir::currentPath();
    ~current_dir_guard() { QDir::setCurrent(old); }
};

// The ways the game, or a copy, changes a score file while it is open in an editor:
// written where it stands with a new time, or a new file of the same length and
// time moved over it (a new inode only).
enum class outside_change { in_place_new_time, renamed_over };

bool change_behind_our_back(const QString &path, outside_change how, const QByteArray &bytes)
{
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return false;
    timespec times[2] = {{0, UTIME_OMIT}, info.st_mtim};
    QString written = path;
    if (how == outside_change::in_place_new_time) {
        QFile file(path);
        if (!file.open(QIODevice::ReadWrite) || file.write(bytes) != bytes.size())
            return false;
        times[1].tv_sec += 1;
    } else {
        written = path + u".new"_s;
        if (!write_file(written, bytes))
            return false;
    }
    if (::utimensat(AT_FDCWD, QFile::encodeName(written).constData(), times, 0) != 0)
        return false;
    return written == path || ::rename(QFile::encodeName(written).constData(),
                                       QFile::encodeName(path).constData()) == 0;
}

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

QRect scroll_part(QScrollBar *bar, QStyle::SubControl part)
{
    QStyleOptionSlider opt;
    opt.initFrom(bar);
    opt.subControls = QStyle::SC_All;
    opt.orientation = bar->orientation();
    opt.minimum = bar->minimum();
    opt.maximum = bar->maximum();
    opt.sliderPosition = bar->sliderPosition();
    opt.sliderValue = bar->value();
    opt.singleStep = bar->singleStep();
    opt.pageStep = bar->pageStep();
    opt.upsideDown = bar->invertedAppearance();
    if (bar->orientation() == Qt::Horizontal)
        opt.state |= QStyle::State_Horizontal;
    return bar->style()->subControlRect(QStyle::CC_ScrollBar, &opt, part, bar);
}

void click_scroll_part(QScrollBar *bar, QStyle::SubControl part)
{
    QTest::mouseClick(bar, Qt::LeftButton, {}, scroll_part(bar, part).center());
}

// One step of a user's editing, "verb" or "verb text": typing, the three pastes
// (Ctrl+V, the context menu's Paste, a drop), an input method's text, the undo and
// redo keys, and moves and deletions.
bool edit_step(QLineEdit *box, const QString &step)
{
    const QString verb = step.section(u' ', 0, 0);
    const QString text = step.section(u' ', 1);
    const auto key = [box](Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) {
        QTest::keyClick(box, k, m);
        return true;
    };
    if (verb == u"type") {
        type_text(box, text);
    } else if (verb == u"paste") {
        QGuiApplication::clipboard()->setText(text);
        key(Qt::Key_V, Qt::ControlModifier);
    } else if (verb == u"menu-paste") {
        QGuiApplication::clipboard()->setText(text);
        QContextMenuEvent open(QContextMenuEvent::Mouse, QPoint(2, 2),
                               box->mapToGlobal(QPoint(2, 2)));
        QApplication::sendEvent(box, &open);
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (!menu)
            return false;
        QAction *paste = nullptr;
        for (QAction *action : menu->actions()) {
            if (action->text().section(u'\t', 0, 0) == QLineEdit::tr("&Paste"))
                paste = action;
        }
        if (paste)
            paste->trigger();
        menu->close();
        return paste != nullptr;
    } else if (verb == u"drop") {
        // Lets go at the box's right end, past the text.
        QMimeData data;
        data.setText(text);
        const QPoint end(box->width() - 2, box->height() / 2);
        QDragEnterEvent enter(end, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(box, &enter);
        QDropEvent drop(end, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(box, &drop);
    } else if (verb == u"input") {
        QInputMethodEvent input;
        input.setCommitString(text);
        QApplication::sendEvent(box, &input);
    } else if (verb == u"undo") {
        return key(Qt::Key_Z, Qt::ControlModifier);
    } else if (verb == u"redo") {
        return key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    } else if (verb == u"redo-y") {
        return key(Qt::Key_Y, Qt::ControlModifier);
    } else if (verb == u"select-all") {
        return key(Qt::Key_A, Qt::ControlModifier);
    } else if (verb == u"backspace") {
        return key(Qt::Key_Backspace);
    } else if (verb == u"delete") {
        return key(Qt::Key_Delete);
    } else if (verb == u"left") {
        return key(Qt::Key_Left);
    } else if (verb == u"right") {
        return key(Qt::Key_Right);
    } else if (verb == u"home") {
        return key(Qt::Key_Home);
    } else if (verb == u"end") {
        return key(Qt::Key_End);
    } else {
        return false;
    }
    return true;
}

// The text after each step, with the cursor when asked.
QStringList edit_steps(QLineEdit *box, const QStringList &steps, bool with_cursor)
{
    QStringList seen;
    for (const QString &step : steps) {
        if (!edit_step(box, step))
            seen << u"(cannot %1)"_s.arg(step);
        else if (with_cursor)
            seen << box->text() + u" (cursor %1)"_s.arg(box->cursorPosition());
        else
            seen << box->text();
    }
    return seen;
}

} // namespace

class test_editors : public QObject {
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

    void parts_go_to_the_file_not_to_the_flags();
    void cities_scroll_moves_by_one_from_0_to_8();
    void cities_label_follows_a_drag_on_release();

    void tab_chain_and_initial_focus_data();
    void tab_chain_and_initial_focus();
    void keys_press_only_a_focused_button_data();
    void keys_press_only_a_focused_button();

    void save_under_a_file_size_limit_keeps_the_work();

    void save_asks_before_replacing_a_changed_file_data();
    void save_asks_before_replacing_a_changed_file();
    void a_path_holding_a_zero_is_refused_on_save_and_load_data();
    void a_path_holding_a_zero_is_refused_on_save_and_load();
    void replace_question_box_data();
    void replace_question_box();

    void name_box_takes_what_a_file_can_store_data();
    void name_box_takes_what_a_file_can_store();
    void name_box_keeps_a_loaded_name_while_edited();
    void undo_and_redo_take_each_edit_as_a_step_data();
    void undo_and_redo_take_each_edit_as_a_step();

    void main_goes_back_to_the_main_window_data();
    void main_goes_back_to_the_main_window();
};

void test_editors::cleanup()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    const QWidgetList left = QApplication::topLevelWidgets();
    // Named before it goes: a test that failed half-way leaves its windows open.
    const QString first_left = describe(left.value(0));
    for (QWidget *w : left)
        delete w;
    QVERIFY2(left.isEmpty(), qPrintable(first_left));
}

void test_editors::opens_empty_for_a_new_table_data()
{
    one_row_per_episode();
}

void test_editors::opens_empty_for_a_new_table()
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

void test_editors::opens_showing_the_table_data()
{
    one_row_per_episode();
}

void test_editors::opens_showing_the_table()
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

void test_editors::save_stores_and_writes_the_cells_data()
{
    QTest::addColumn<game_kind>("kind");
    QTest::addColumn<int>("length");
    for (const episode &e : episodes)
        QTest::newRow(e.name) << e.kind << (e.kind == game_kind::k3 ? 203 : 204);
}

void test_editors::save_stores_and_writes_the_cells()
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

void test_editors::save_with_a_bad_score_stores_up_to_it_and_writes_nothing_data()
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
void test_editors::save_with_a_bad_score_stores_up_to_it_and_writes_nothing()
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

void test_editors::save_needs_a_path_of_any_text_data()
{
    QTest::addColumn<game_kind>("kind");
    QTest::addColumn<QString>("path");
    for (const episode &e : episodes) {
        QTest::addRow("%s, empty", e.name) << e.kind << QString();
        QTest::addRow("%s, one blank", e.name) << e.kind << QStringLiteral(" ");
    }
}

void test_editors::save_needs_a_path_of_any_text()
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

void test_editors::failed_save_warns_and_keeps_the_editor_data()
{
    one_row_per_episode();
}

// A folder where the file should go: the warning says so instead of "Data saved!",
// and the editor stays open with everything the user typed.
void test_editors::failed_save_warns_and_keeps_the_editor()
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

void test_editors::parts_go_to_the_file_not_to_the_flags()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("SCORES.CK1"));
    gui_fixture f;
    // Row 2 has the joystick and the everclear, nothing else anywhere.
    f.table.item1_flags[2] = true;
    f.table.item4_flags[2] = true;
    const score_table before = f.table;

    auto editor = std::make_unique<editor_driver>(f, game_kind::k1);
    QWidget *w = editor->window();
    for (int r = 0; r < row_count; ++r) {
        for (int p = 0; p < part_count; ++p) {
            QCOMPARE(part_box(w, p, r)->isChecked(), r == 2 && (p == joystick || p == everclear));
        }
    }
    QTest::mouseClick(part_box(w, joystick, 2), Qt::LeftButton);
    QTest::mouseClick(part_box(w, car_battery, 0), Qt::LeftButton);
    QTest::mouseClick(part_box(w, car_battery, 0), Qt::LeftButton); // and back off
    // A box takes a click anywhere on its area, and Space while it has the focus.
    QCheckBox *far = part_box(w, vacuum_cleaner, 6);
    QTest::mouseClick(far, Qt::LeftButton, {}, QPoint(far->width() - 2, far->height() / 2));
    part_box(w, everclear, 4)->setFocus();
    QTest::keyClick(part_box(w, everclear, 4), Qt::Key_Space);
    QTest::keyClicks(editor->file_path(), path);
    QTest::mouseClick(editor->save_button(), Qt::LeftButton);

    QCOMPARE(f.table.item1_flags, before.item1_flags);
    QCOMPARE(f.table.item3_flags, before.item3_flags);
    QCOMPARE(f.table.item4_flags, before.item4_flags);
    score_table reread;
    decode_scores(file_bytes(path), game_kind::k1, reread);
    part_states shown{};
    shown[2][everclear] = true;
    shown[6][vacuum_cleaner] = true;
    shown[4][everclear] = true;
    QCOMPARE(parts_from_flags(reread), shown);

    // Opened again from the file just written, the boxes are as they were saved.
    editor.reset();
    f.table.new_table = false;
    recording_notifier notes;
    QVERIFY(load_scores(f.table, path, game_kind::k1, notes));
    editor = std::make_unique<editor_driver>(f, game_kind::k1);
    QVERIFY(!part_box(editor->window(), joystick, 2)->isChecked());
    QVERIFY(part_box(editor->window(), everclear, 2)->isChecked());
    QVERIFY(part_box(editor->window(), vacuum_cleaner, 6)->isChecked());
    QVERIFY(part_box(editor->window(), everclear, 4)->isChecked());
}

void test_editors::cities_scroll_moves_by_one_from_0_to_8()
{
    gui_fixture f;
    f.table.new_table = true;
    editor_driver editor(f, game_kind::k2);
    QScrollBar *bar = cities_scroll(editor.window(), 1);
    QLabel *label = cities_label(editor.window(), 1);

    for (int click = 1; click <= 7; ++click)
        click_scroll_part(bar, QStyle::SC_ScrollBarAddLine);
    QCOMPARE(bar->value(), 7);
    QCOMPARE(label->text(), QStringLiteral("7"));
    for (int click = 0; click < 3; ++click)
        click_scroll_part(bar, QStyle::SC_ScrollBarAddLine);
    QCOMPARE(bar->value(), 8);
    QCOMPARE(label->text(), QStringLiteral("8"));

    click_scroll_part(bar, QStyle::SC_ScrollBarSubPage); // the track left of the thumb
    QCOMPARE(bar->value(), 7);
    for (int click = 0; click < 9; ++click)
        click_scroll_part(bar, QStyle::SC_ScrollBarSubLine);
    QCOMPARE(bar->value(), 0);
    QCOMPARE(label->text(), QStringLiteral("0"));
    click_scroll_part(bar, QStyle::SC_ScrollBarAddPage);
    QCOMPARE(bar->value(), 1);

    // The keys go the way they point: Right up, Left down.
    bar->setFocus();
    QTest::keyClick(bar, Qt::Key_Right);
    QTest::keyClick(bar, Qt::Key_Right);
    QCOMPARE(bar->value(), 3);
    QCOMPARE(label->text(), QStringLiteral("3"));
    QTest::keyClick(bar, Qt::Key_Left);
    QCOMPARE(bar->value(), 2);
    QTest::keyClick(bar, Qt::Key_End);
    QTest::keyClick(bar, Qt::Key_Right);
    QCOMPARE(bar->value(), 8);

    // Only that row moved.
    for (int r = 0; r < row_count; ++r) {
        if (r != 1)
            QCOMPARE(cities_label(editor.window(), r)->text(), QStringLiteral("0"));
    }
}

void test_editors::cities_label_follows_a_drag_on_release()
{
    gui_fixture f;
    f.table.new_table = true;
    editor_driver editor(f, game_kind::k2);
    QScrollBar *bar = cities_scroll(editor.window(), 3);
    QLabel *label = cities_label(editor.window(), 3);

    const QRect thumb = scroll_part(bar, QStyle::SC_ScrollBarSlider);
    const QPoint end = scroll_part(bar, QStyle::SC_ScrollBarAddLine).topLeft() + QPoint(-2, 2);
    QTest::mousePress(bar, Qt::LeftButton, {}, thumb.center());
    QTest::mouseMove(bar, QPoint((thumb.center().x() + end.x()) / 2, thumb.center().y()));
    QTest::mouseMove(bar, QPoint(end.x(), thumb.center().y()));
    QVERIFY(bar->sliderPosition() > 0);
    QCOMPARE(bar->value(), 0);
    QCOMPARE(label->text(), QStringLiteral("0"));
    QTest::mouseRelease(bar, Qt::LeftButton, {}, QPoint(end.x(), thumb.center().y()));
    QCOMPARE(bar->value(), 8);
    QCOMPARE(label->text(), QStringLiteral("8"));
}

void test_editors::tab_chain_and_initial_focus_data()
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

void test_editors::tab_chain_and_initial_focus()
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

void test_editors::keys_press_only_a_focused_button_data()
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

void test_editors::keys_press_only_a_focused_button()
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

// Under a file-size limit below a score file's length, the real program saves into a
// write that fails: it must say why and go on, not be ended by the signal such a
// write raises. The child keeps that signal as the system starts it.
void test_editors::save_under_a_file_size_limit_keeps_the_work()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("SCORES.CK3"));
    const QByteArray old_file = encode_scores(loaded_table(), game_kind::k3, {});
    QVERIFY(write_file(path, old_file));

    QProcess program;
    program.setProgram(QStringLiteral(QUILLRANK_PROGRAM_DRIVER));
    program.setArguments({path});
    program.setChildProcessModifier([] {
        rlimit limit{};
        ::getrlimit(RLIMIT_FSIZE, &limit);
        limit.rlim_cur = 100;
        ::setrlimit(RLIMIT_FSIZE, &limit);
        ::signal(SIGXFSZ, SIG_DFL);
    });
    program.start();
    QVERIFY(program.waitForStarted());
    if (!program.waitForFinished(60000))
        program.kill();
    const QString output = QString::fromLocal8Bit(program.readAllStandardOutput());

    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 0);
    QStringList expected{u"warning: The file could not be saved:|%1||%2"_s.arg(
                             path, QString::fromLocal8Bit(std::strerror(EFBIG))),
                         u"open: keen3_form"_s};
    for (int row = 0; row < row_count; ++row)
        expected << u"row %1: Keen %1"_s.arg(row);
    QCOMPARE(output.split(u'\n', Qt::SkipEmptyParts), expected);
    QCOMPARE(file_bytes(path), old_file);
    QCOMPARE(folder_entries(dir.path()), QStringList{QStringLiteral("SCORES.CK3")});
}

void test_editors::save_asks_before_replacing_a_changed_file_data()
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
void test_editors::save_asks_before_replacing_a_changed_file()
{
    QFETCH(game_kind, kind);
    QFETCH(outside_change, change);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("SCORES.CK"));
    QVERIFY(write_file(path, encode_scores(loaded_table(), kind, {})));

    gui_fixture f;
    QPointer<QWidget> editor = load_into_editor(f, int(kind), path);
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
    control<QAbstractButton>(main, "keen_option", int(kind))->click();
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

void test_editors::a_path_holding_a_zero_is_refused_on_save_and_load_data()
{
    one_row_per_episode();
}

// Cut at the zero, the path would name SCORES.CK, another file. Save warns and
// writes nothing; Load warns, leaves the table and stays in the load window.
void test_editors::a_path_holding_a_zero_is_refused_on_save_and_load()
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
    control<QAbstractButton>(load, "keen_option", int(kind))->click();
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

void test_editors::replace_question_box_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("replaces");
    QTest::newRow("Replace") << u"Replace"_s << true;
    QTest::newRow("Cancel") << u"Cancel"_s << false;
    // Cancel is the default button and Esc's: a key pressed out of habit keeps the file.
    QTest::newRow("Return") << u"Return"_s << false;
    QTest::newRow("Esc") << u"Esc"_s << false;
    QTest::newRow("the close box") << u"close"_s << false;
}

// The question the program shows: title, icon, text, the two buttons with Cancel
// the default, modal over the editor, and as wide as its title bar needs.
void test_editors::replace_question_box()
{
    QFETCH(QString, answer);
    QFETCH(bool, replaces);
    gui_fixture f;
    f.table.new_table = true;
    editor_driver editor(f, game_kind::k1);
    const QString text =
        u"/games/keen/SCORES.CK1 is not a high score file (0 bytes). Replace it?"_s;

    QMessageBox *seen = nullptr;
    QString title, shown_text, default_text;
    QStringList buttons;
    QMessageBox::Icon icon{};
    QWidget *parent = nullptr;
    bool modal = false;
    int width = 0;
    when_modal_opens([&](QWidget *w) {
        seen = qobject_cast<QMessageBox *>(w);
        if (!seen)
            return w->close();
        title = seen->windowTitle();
        shown_text = seen->text();
        icon = seen->icon();
        parent = seen->parentWidget();
        modal = seen->isModal();
        width = seen->width();
        for (QAbstractButton *b : seen->buttons())
            buttons << b->text().remove(u'&');
        if (seen->defaultButton())
            default_text = seen->defaultButton()->text().remove(u'&');
        if (answer == u"Return"_s)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        else if (answer == u"Esc"_s)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        else if (answer == u"close"_s)
            seen->close();
        else
            for (QAbstractButton *b : seen->buttons())
                if (b->text().remove(u'&') == answer)
                    QTest::mouseClick(b, Qt::LeftButton);
        return true;
    });
    QCOMPARE(message_box_presenter().ask_to_replace(editor.window(), text), replaces);
    QVERIFY(seen);
    QCOMPARE(title, QStringLiteral("Quillrank"));
    QCOMPARE(shown_text, text);
    QCOMPARE(icon, QMessageBox::Warning);
    buttons.sort();
    QCOMPARE(buttons, (QStringList{u"Cancel"_s, u"Replace"_s}));
    QCOMPARE(default_text, u"Cancel"_s);
    QCOMPARE(parent, editor.window());
    QVERIFY(modal);
    QVERIFY(width >= title_bar_width(QApplication::font()));
    QCOMPARE(only_open_window(), editor.window());
}

void test_editors::name_box_takes_what_a_file_can_store_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<int>("cursor");
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("after");
    QTest::addColumn<int>("cursor_after");

    // Latin-1 and the letters Windows-1252 adds in 0x80 to 0x9F.
    QTest::newRow("typed, code page letters") << "" << 0 << "type"
                                              << "Zo\u00EB \u00C6 \u20AC\u0160\u2122\u0178"
                                              << "Zo\u00EB \u00C6 \u20AC\u0160\u2122\u0178" << 10;
    QTest::newRow("typed, beyond the code page") << "" << 0 << "type"
                                                 << "a\u0100b\u6F22c\u2212"
                                                 << "abc" << 3;
    QTest::newRow("typed, past 12") << "" << 0 << "type"
                                    << "abcdefghijklmno"
                                    << "abcdefghijkl" << 12;
    QTest::newRow("pasted, controls and more") << "" << 0 << "paste"
                                               << "x\ty\u0001z\U0001F600\u00E9\u0081\n"
                                               << "xyz\u00E9" << 4;
    QTest::newRow("pasted, dropped ones take no room") << "" << 0 << "paste"
                                                       << "ab\tcd\u0100efghij\nklmnop"
                                                       << "abcdefghijkl" << 12;
    QTest::newRow("pasted, in the middle") << "abcd" << 2 << "paste"
                                           << "X\u0100Y"
                                           << "abXYcd" << 4;
    QTest::newRow("pasted, nothing fits") << "abcd" << 2 << "paste"
                                          << "\u0100\t"
                                          << "abcd" << 2;
    QTest::newRow("pasted, to the limit") << "abcdefghij" << 10 << "paste"
                                          << "\u0100XYZ"
                                          << "abcdefghijXY" << 12;
    // The context menu's Paste goes round the key handling.
    QTest::newRow("menu paste, in the middle") << "abcd" << 2 << "menu paste"
                                               << "X\u0001Y\U0001F600"
                                               << "abXYcd" << 4;

    // Every way in gives the same name: composed, then filtered, then cut to 12.
    for (const char *how : {"type", "paste", "menu paste", "insert", "drop"}) {
        QTest::addRow("%s, what no file holds comes first", how)
            << "" << 0 << how << "\U0001F600\U0001F600\U0001F600ABCDEFGHIJKLMN"
            << "ABCDEFGHIJKL" << 12;
        QTest::addRow("%s, a letter and its accent apart", how) << "" << 0 << how << "Jose\u0301"
                                                                << "Jos\u00E9" << 4;
        QTest::addRow("%s, an accent for the letter before", how) << "Jose" << 4 << how << "\u0301"
                                                                  << "Jos\u00E9" << 4;
        // A drop lands where the mouse lets go; this test lets go at the end.
        if (QByteArrayView(how) != "drop") {
            QTest::addRow("%s, an accent in the middle", how) << "Jose" << 2 << how << "\u0301"
                                                              << "J\u00F3se" << 2;
        }
    }
}

void test_editors::name_box_takes_what_a_file_can_store()
{
    QFETCH(QString, before);
    QFETCH(int, cursor);
    QFETCH(QString, how);
    QFETCH(QString, input);
    QFETCH(QString, after);
    QFETCH(int, cursor_after);

    gui_fixture f;
    f.table.new_table = true;
    editor_driver editor(f, game_kind::k3);
    QLineEdit *box = editor.name_box(2);
    box->setFocus();
    type_text(box, before);
    box->setCursorPosition(cursor);

    if (how == QLatin1String("type")) {
        type_text(box, input);
    } else if (how == QLatin1String("insert")) {
        box->insert(input);
    } else if (how == QLatin1String("drop")) {
        // As a drag does it: it enters the box, then lets go at its right end.
        QMimeData data;
        data.setText(input);
        const QPoint end(box->width() - 2, box->height() / 2);
        QDragEnterEvent enter(end, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(box, &enter);
        QDropEvent drop(end, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(box, &drop);
    } else {
        QGuiApplication::clipboard()->setText(input);
        if (how == QLatin1String("paste"))
            QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
        else
            box->paste();
    }
    QCOMPARE(box->text(), after);
    QCOMPARE(box->cursorPosition(), cursor_after);
}

void test_editors::name_box_keeps_a_loaded_name_while_edited()
{
    gui_fixture f;
    f.table.names[0] = QStringLiteral("a\u0001b\u0081"); // bytes 61 01 62 81 in a file
    editor_driver editor(f, game_kind::k3);
    QLineEdit *box = editor.name_box(0);
    QCOMPARE(box->text(), f.table.names[0]);

    box->setFocus();
    box->end(false);
    type_text(box, QStringLiteral("c\u0100"));
    QCOMPARE(box->text(), QStringLiteral("a\u0001b\u0081c"));
    box->setCursorPosition(1);
    QTest::keyClick(box, Qt::Key_Delete);
    QCOMPARE(box->text(), QStringLiteral("ab\u0081c"));
    QGuiApplication::clipboard()->setText(QStringLiteral("\tZ"));
    QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(box->text(), QStringLiteral("aZb\u0081c"));
}

void test_editors::undo_and_redo_take_each_edit_as_a_step_data()
{
    QTest::addColumn<QString>("cell");
    QTest::addColumn<QString>("loaded");
    QTest::addColumn<QStringList>("steps");
    // The text after each step; none where the filter changes nothing: then it is
    // what a plain QLineEdit shows, driven the same way, with its cursor.
    QTest::addColumn<QStringList>("texts");

    // Steps the filter lets through as they are.
    const QStringList plain_edits = {
        "type Keen", "paste  IV", "type !!", "undo",         "undo",   "redo", "redo-y",
        "left",      "backspace", "undo",    "menu-paste 4", "undo",   "redo", "drop x",
        "undo",      "input y",   "undo",    "select-all",   "type Z", "undo", "redo",
        "undo",      "undo",      "undo",    "undo",         "redo-y", "redo", "redo"};
    for (const char *cell : {"name_box", "score_box"})
        QTest::addRow("%s, edits that fit", cell)
            << cell << QString() << plain_edits << QStringList();
    QTest::newRow("score_box, what a name could not take")
        << "score_box" << QString()
        << QStringList{"type 1\u00A0000", "paste \u0100\t", "undo", "undo", "redo", "redo"}
        << QStringList();
    QTest::newRow("name_box, typed between and deleted")
        << "name_box" << QString()
        << QStringList{"type Kn", "left", "type ee", "end",  "type !", "home", "delete", "undo",
                       "undo",    "undo", "undo",    "redo", "redo",   "redo", "redo"}
        << QStringList();
    // Undo brings back what only a file could put in the cell.
    QTest::newRow("name_box, a loaded name's control characters")
        << "name_box" << u"a\u0001b\u0081"_s
        << QStringList{"home", "right", "delete", "end", "backspace",
                       "undo", "undo",  "redo",   "redo"}
        << QStringList();

    // Where the filter changes what comes in, the steps are still each edit.
    QTest::newRow("name_box, a paste the filter takes from")
        << "name_box" << QString()
        << QStringList{"type abc", "paste \u0100d", "undo", "undo", "redo",
                       "redo-y",   "type e",        "undo", "undo"}
        << QStringList{"abc", "abcd", "abc", "", "abc", "abcd", "abcde", "abcd", "abc"};
    QTest::newRow("name_box, a paste over a selection")
        << "name_box" << QString()
        << QStringList{"type Keen", "select-all", "paste \tBilly\u0100", "undo", "redo"}
        << QStringList{"Keen", "Keen", "Billy", "Keen", "Billy"};
    QTest::newRow("name_box, a paste into an emptied cell")
        << "name_box" << QString()
        << QStringList{"type ab", "select-all", "backspace", "paste \u0100\tx",
                       "undo",    "undo",       "redo",      "redo"}
        << QStringList{"ab", "ab", "", "x", "", "ab", "", "x"};
    QTest::newRow("name_box, a paste cut at 12")
        << "name_box" << QString()
        << QStringList{"type abcdefghij", "paste XYZ", "type Q", "undo", "redo", "undo", "undo"}
        << QStringList{"abcdefghij",
                       "abcdefghijXY",
                       "abcdefghijXY",
                       "abcdefghij",
                       "abcdefghijXY",
                       "abcdefghij",
                       ""};
    QTest::newRow("name_box, typed past 12")
        << "name_box" << QString() << QStringList{"type abcdefghijklmn", "undo", "redo"}
        << QStringList{"abcdefghijkl", "", "abcdefghijkl"};
    // Typed text is one step until the cursor moves, as in any text box.
    QTest::newRow("name_box, an accent typed after its letter")
        << "name_box" << QString()
        << QStringList{"type Jose", "type \u0301", "type !", "undo", "undo", "redo", "redo"}
        << QStringList{"Jose", "Jos\u00E9", "Jos\u00E9!", "Jose", "", "Jose", "Jos\u00E9!"};
    QTest::newRow("name_box, typed what no file holds")
        << "name_box" << QString() << QStringList{"type ab\u0100c", "undo", "redo"}
        << QStringList{"abc", "", "abc"};
    QTest::newRow("name_box, the context menu's Paste")
        << "name_box" << QString()
        << QStringList{"type ab", "menu-paste \u0001c", "undo", "redo", "type d", "undo"}
        << QStringList{"ab", "abc", "ab", "abc", "abcd", "abc"};
    // A drop and an input method's text go with the typing before, as in any text box.
    QTest::newRow("name_box, a drop")
        << "name_box" << QString() << QStringList{"type ab", "drop c\u0100", "undo", "redo"}
        << QStringList{"ab", "abc", "", "abc"};
    QTest::newRow("name_box, an input method's text")
        << "name_box" << QString() << QStringList{"type ab", "input \u0100c", "undo", "redo"}
        << QStringList{"ab", "abc", "", "abc"};
}

void test_editors::undo_and_redo_take_each_edit_as_a_step()
{
    QFETCH(QString, cell);
    QFETCH(QString, loaded);
    QFETCH(QStringList, steps);
    QFETCH(QStringList, texts);

    gui_fixture f;
    f.table.new_table = loaded.isEmpty();
    f.table.names[0] = loaded;
    editor_driver editor(f, game_kind::k1);
    QLineEdit *box = cell == u"name_box" ? editor.name_box(0) : editor.score_box(0);
    box->setFocus();
    box->end(false);

    if (!texts.isEmpty()) {
        QCOMPARE(edit_steps(box, steps, false), texts);
        return;
    }
    QLineEdit plain(box->text(), editor.window());
    plain.setGeometry(box->geometry());
    plain.show();
    const QStringList in_cell = edit_steps(box, steps, true);
    plain.setFocus();
    plain.end(false);
    QCOMPARE(in_cell, edit_steps(&plain, steps, true));
}

void test_editors::main_goes_back_to_the_main_window_data()
{
    QTest::addColumn<game_kind>("kind");
    QTest::addColumn<bool>("by_key");
    for (const episode &e : episodes) {
        QTest::addRow("%s, click", e.name) << e.kind << false;
        QTest::addRow("%s, Return", e.name) << e.kind << true;
    }
}

void test_editors::main_goes_back_to_the_main_window()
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

QTEST_MAIN(test_editors)
#include "test_editors.moc"
