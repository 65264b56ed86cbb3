// The three table editors, driven through their real controls: opening empty and
// filled, Save and what it stores and writes, the parts and cities columns, the
// Tab chains and keys, the name filter; and the collect step and score texts on
// their own.

#include "collect_scores.h"
#include "gui_test_support.h"
#include "keen1_form.h"
#include "keen2_form.h"
#include "keen3_form.h"
#include "score_test_support.h"
#include "score_text.h"
#include "stuff_module.h"

#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QProcess>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTemporaryDir>

#include <csignal>
#include <cstring>
#include <memory>

#include <sys/resource.h>

using namespace quillrank;
using namespace quillrank::testing;
using namespace Qt::Literals::StringLiterals;

namespace {

const char *const item_checks[part_count] = {"item1_check", "item2_check", "item3_check",
                                             "item4_check"};

game_kind kind_of(int episode)
{
    constexpr game_kind kinds[] = {game_kind::k1, game_kind::k2, game_kind::k3};
    return kinds[episode - 1];
}

std::unique_ptr<QWidget> build_editor(app_context &ctx, int episode)
{
    switch (episode) {
    case 1:
        return std::make_unique<keen1_form>(ctx);
    case 2:
        return std::make_unique<keen2_form>(ctx);
    default:
        return std::make_unique<keen3_form>(ctx);
    }
}

std::unique_ptr<QWidget> open_editor(gui_fixture &f, int episode)
{
    auto editor = build_editor(f.ctx, episode);
    if (!show_active(editor.get()))
        qWarning("the editor did not become active");
    return editor;
}

QLineEdit *name_box(QWidget *w, int row)
{
    return control<QLineEdit>(w, "name_box", row);
}
QLineEdit *score_box(QWidget *w, int row)
{
    return control<QLineEdit>(w, "score_box", row);
}
QLineEdit *file_path(QWidget *w)
{
    return control<QLineEdit>(w, "file_path");
}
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

// Types text as key presses that carry it, one character (not one QChar) each;
// QTest::keyClicks would turn anything beyond Latin-1 into nothing.
void type_text(QWidget *w, const QString &text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const qsizetype length = text[i].isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        const QString ch = text.mid(i, length);
        i += length - 1;
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, ch);
        QApplication::sendEvent(w, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, ch);
        QApplication::sendEvent(w, &release);
    }
}

// Replaces a cell's text the way a user does: select all, then type over it.
void retype(QLineEdit *box, const QString &text)
{
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(box, Qt::Key_Backspace);
    type_text(box, text);
}

QByteArray file_bytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(no file)");
}

// A table as if a file had just been read: every field away from its start value,
// with the odd things a file can bring.
score_table loaded_table()
{
    score_table t;
    t.names = {QStringLiteral("Commander"),
               QString(),
               QStringLiteral("ABCDEFGHIJKL"),
               QStringLiteral("a\u0001b"),
               QStringLiteral("\u20AC\u0081\u00FF"),
               QStringLiteral(" x "),
               QStringLiteral("Yorp")};
    t.scores = {-1, 0, 2147483647, -2147483647 - 1, 1000, 5, -5};
    t.item1_flags = {false, false, true, false, false, false, true};
    t.item2_flags = {false, false, false, false, false, false, true};
    t.item3_flags = {true, false, false, false, false, false, true};
    t.item4_flags = {false, false, true, false, false, false, true};
    t.cities_saved = {0, 1, 8, 200, 255, 7, 8};
    return t;
}

const QStringList loaded_score_texts = {"-1", "0", "2147483647", "-2147483648", "1000", "5", "-5"};

// Tests that save into a relative path work in a folder of their own.
struct current_dir_guard {
    QString old = QDir::currentPath();
    ~current_dir_guard() { QDir::setCurrent(old); }
};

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

} // namespace

class test_editors : public QObject {
    Q_OBJECT

private slots:
    void cleanup();

    void score_text_data();
    void score_text();
    void collect_stops_at_the_first_bad_score_data();
    void collect_stops_at_the_first_bad_score();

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

    void name_box_takes_what_a_file_can_store_data();
    void name_box_takes_what_a_file_can_store();
    void name_box_keeps_a_loaded_name_while_edited();

    void main_goes_back_to_the_main_window_data();
    void main_goes_back_to_the_main_window();
};

void test_editors::cleanup()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    const QWidgetList left = QApplication::topLevelWidgets();
    for (QWidget *w : left)
        delete w;
    QVERIFY2(left.isEmpty(), qPrintable(describe(left.value(0))));
}

void test_editors::score_text_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("converts");
    QTest::addColumn<int>("value");

    QTest::newRow("largest") << "2147483647" << true << 2147483647;
    QTest::newRow("smallest") << "-2147483648" << true << -2147483647 - 1;
    QTest::newRow("zero") << "0" << true << 0;
    QTest::newRow("minus zero") << "-0" << true << 0;
    QTest::newRow("plus sign") << "+5" << true << 5;
    QTest::newRow("leading zeros") << "007" << true << 7;
    QTest::newRow("blanks around") << " 42 " << true << 42;
    QTest::newRow("tabs around") << "\t-12\t" << true << -12;
    // Pasted from a web page or a word processor.
    QTest::newRow("no-break spaces around") << "\u00A01000\u00A0" << true << 1000;
    QTest::newRow("narrow and ideographic spaces") << "\u202F+7\u3000" << true << 7;
    QTest::newRow("no-break space inside") << "1\u00A0000" << false << 0;
    QTest::newRow("zero-width space") << "\u200B5" << false << 0;

    QTest::newRow("one past largest") << "2147483648" << false << 0;
    QTest::newRow("one past smallest") << "-2147483649" << false << 0;
    QTest::newRow("far too large") << "99999999999999999999" << false << 0;
    QTest::newRow("letters") << "Keen" << false << 0;
    QTest::newRow("minus alone") << "-" << false << 0;
    QTest::newRow("plus alone") << "+" << false << 0;
    QTest::newRow("two signs") << "+-5" << false << 0;
    QTest::newRow("sign then blank") << "- 5" << false << 0;
    QTest::newRow("empty") << "" << false << 0;
    QTest::newRow("blanks only") << "  " << false << 0;
    QTest::newRow("blank inside") << "1 000" << false << 0;
    QTest::newRow("fraction") << "1.5" << false << 0;
    QTest::newRow("exponent") << "1e3" << false << 0;
    QTest::newRow("hexadecimal") << "0x10" << false << 0;
    QTest::newRow("group separator") << "1,000" << false << 0;
    QTest::newRow("stray letters") << "12abc" << false << 0;
    QTest::newRow("unicode minus") << "\u22125" << false << 0;
    QTest::newRow("fullwidth digits") << "\uFF11\uFF12" << false << 0;
}

void test_editors::score_text()
{
    QFETCH(QString, text);
    QFETCH(bool, converts);
    QFETCH(int, value);

    const auto score = score_from_text(text);
    QCOMPARE(score.has_value(), converts);
    if (converts) {
        QCOMPARE(*score, value);
        // What the cell shows after a load reads back as the same score.
        QCOMPARE(score_from_text(text_of_score(value)), score);
    }
}

void test_editors::collect_stops_at_the_first_bad_score_data()
{
    QTest::addColumn<int>("episode");
    QTest::addColumn<int>("bad_row"); // -1: every score converts
    for (int episode = 1; episode <= 3; ++episode) {
        for (int bad_row : {-1, 0, 3, 6}) {
            QTest::addRow("keen%d, bad row %d", episode, bad_row) << episode << bad_row;
        }
    }
}

void test_editors::collect_stops_at_the_first_bad_score()
{
    QFETCH(int, episode);
    QFETCH(int, bad_row);

    const score_table before = loaded_table();
    editor_cells cells;
    for (int r = 0; r < row_count; ++r) {
        cells.names[r] = QStringLiteral("row %1").arg(r);
        cells.scores[r] = QString::number(-1000 * (r + 1));
        cells.cities[r] = r + 1;
    }
    if (bad_row >= 0)
        cells.scores[bad_row] = QStringLiteral("12abc");

    score_table table = before;
    recording_notifier notes;
    collect_scores(table, kind_of(episode), cells, notes);

    score_table expected = before;
    const int collected = bad_row < 0 ? row_count : bad_row;
    for (int r = 0; r < collected; ++r) {
        expected.names[r] = cells.names[r];
        expected.scores[r] = -1000 * (r + 1);
        if (episode == 2)
            expected.cities_saved[r] = std::uint8_t(r + 1);
    }
    if (bad_row >= 0)
        expected.names[bad_row] = cells.names[bad_row];
    QCOMPARE(table, expected);
    QCOMPARE(notes.warnings, bad_row < 0 ? QStringList() : QStringList{bad_score_text});
    QCOMPARE(notes.notices, QStringList());
}

void test_editors::opens_empty_for_a_new_table_data()
{
    QTest::addColumn<int>("episode");
    QTest::newRow("keen1") << 1;
    QTest::newRow("keen2") << 2;
    QTest::newRow("keen3") << 3;
}

void test_editors::opens_empty_for_a_new_table()
{
    QFETCH(int, episode);
    gui_fixture f;
    f.table = loaded_table();
    f.table.new_table = true;
    const score_table before = f.table;

    auto editor = open_editor(f, episode);
    for (int r = 0; r < row_count; ++r) {
        QCOMPARE(name_box(editor.get(), r)->text(), QString());
        QCOMPARE(score_box(editor.get(), r)->text(), QString());
        if (episode == 1) {
            for (int p = 0; p < part_count; ++p)
                QVERIFY(!part_box(editor.get(), p, r)->isChecked());
        }
        if (episode == 2) {
            QCOMPARE(cities_scroll(editor.get(), r)->value(), 0);
            QCOMPARE(cities_label(editor.get(), r)->text(), QStringLiteral("0"));
        }
    }
    QCOMPARE(file_path(editor.get())->text(), QString());
    QCOMPARE(f.table, before);
    QVERIFY(f.messages.shown.empty());
}

void test_editors::opens_showing_the_table_data()
{
    opens_empty_for_a_new_table_data();
}

void test_editors::opens_showing_the_table()
{
    QFETCH(int, episode);
    gui_fixture f;
    f.table = loaded_table();
    const score_table before = f.table;

    auto editor = open_editor(f, episode);
    for (int r = 0; r < row_count; ++r) {
        QCOMPARE(name_box(editor.get(), r)->text(), before.names[r]);
        QCOMPARE(score_box(editor.get(), r)->text(), loaded_score_texts[r]);
        if (episode == 1) {
            const bool flags[part_count] = {before.item1_flags[r], before.item2_flags[r],
                                            before.item3_flags[r], before.item4_flags[r]};
            for (int p = 0; p < part_count; ++p)
                QCOMPARE(part_box(editor.get(), p, r)->isChecked(), flags[p]);
        }
        if (episode == 2) {
            // Above 8 the bar stands at its right end.
            const int shown = std::min<int>(before.cities_saved[r], 8);
            QCOMPARE(cities_scroll(editor.get(), r)->value(), shown);
            QCOMPARE(cities_label(editor.get(), r)->text(), QString::number(shown));
        }
    }
    QCOMPARE(file_path(editor.get())->text(), QString());
    // The table keeps 200 and 255 cities until a Save collects the bars.
    QCOMPARE(f.table, before);
}

void test_editors::save_stores_and_writes_the_cells_data()
{
    opens_empty_for_a_new_table_data();
}

void test_editors::save_stores_and_writes_the_cells()
{
    QFETCH(int, episode);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("SCORES.CK"));
    QVERIFY(QFile(path).open(QIODevice::WriteOnly)); // an old file is replaced

    gui_fixture f;
    f.table = loaded_table();
    f.table.new_table = true;
    auto editor = open_editor(f, episode);
    QWidget *w = editor.get();

    const QStringList names = {"\u20ACuro Keen \u00E9", "", "Billy", "Yorp", "Garg", "Vorticon",
                               "ABCDEFGHIJKL"};
    const QStringList scores = {"1000", "-1", "+5", " 42 ", "2147483647", "-2147483648", "0"};
    const std::int32_t values[row_count] = {1000, -1, 5, 42, 2147483647, -2147483647 - 1, 0};
    for (int r = 0; r < row_count; ++r) {
        type_text(name_box(w, r), names[r]);
        type_text(score_box(w, r), scores[r]);
    }

    score_table expected = f.table;
    part_states parts{};
    if (episode == 1) {
        // One box by its caption, one by the far right of its area, one by Space.
        QTest::mouseClick(part_box(w, joystick, 0), Qt::LeftButton);
        QCheckBox *far = part_box(w, vacuum_cleaner, 4);
        QTest::mouseClick(far, Qt::LeftButton, {}, QPoint(far->width() - 2, far->height() / 2));
        part_box(w, everclear, 6)->setFocus();
        QTest::keyClick(part_box(w, everclear, 6), Qt::Key_Space);
        parts[0][joystick] = parts[4][vacuum_cleaner] = parts[6][everclear] = true;
    }
    if (episode == 2) {
        for (int r = 0; r < row_count; ++r) {
            cities_scroll(w, r)->setFocus();
            for (int step = 0; step < r + 1; ++step)
                QTest::keyClick(cities_scroll(w, r), Qt::Key_Right);
            expected.cities_saved[r] = std::uint8_t(std::min(r + 1, 8));
        }
    }
    for (int r = 0; r < row_count; ++r) {
        expected.names[r] = names[r];
        expected.scores[r] = values[r];
    }
    QTest::keyClicks(file_path(w), path);
    QTest::mouseClick(control<QPushButton>(w, "save_button"), Qt::LeftButton);

    QCOMPARE(f.messages.texts(), QStringList{data_saved_text});
    QCOMPARE(f.messages.shown[0].kind, message_kind::notice);
    QCOMPARE(f.messages.shown[0].over.data(), w);
    QCOMPARE(f.table, expected); // the item flags stay as loaded
    const QByteArray bytes = file_bytes(path);
    QCOMPARE(bytes, encode_scores(expected, kind_of(episode), parts));
    QCOMPARE(bytes.size(), episode == 3 ? 203 : 204);
    QCOMPARE(bytes.mid(0, 4), QByteArray("\xE8\x03\x00\x00", 4));
    QCOMPARE(bytes.mid(112, 13), QByteArray("\x80uro Keen \xE9\0\0", 13));

    // The editor stays open with the cells as typed.
    QVERIFY(w->isVisible());
    for (int r = 0; r < row_count; ++r) {
        QCOMPARE(name_box(w, r)->text(), names[r]);
        QCOMPARE(score_box(w, r)->text(), scores[r]);
    }
}

void test_editors::save_with_a_bad_score_stores_up_to_it_and_writes_nothing_data()
{
    QTest::addColumn<int>("episode");
    QTest::addColumn<bool>("new_table");
    QTest::addColumn<int>("bad_row");
    QTest::addColumn<QString>("bad_text");
    for (int episode = 1; episode <= 3; ++episode) {
        // New with an empty first score, over a real file: the case that cost users
        // their tables.
        QTest::addRow("keen%d, new, row 0 empty", episode) << episode << true << 0 << QString();
        QTest::addRow("keen%d, loaded, row 4", episode)
            << episode << false << 4 << QStringLiteral("1.5");
        QTest::addRow("keen%d, loaded, row 6", episode)
            << episode << false << 6 << QStringLiteral("12abc");
    }
}

// A score that does not convert: the warning, and the save stops there. The file at
// the path is untouched, the cells keep what was typed, and the bad cell takes the
// focus with its text selected. The rows before it are in the table.
void test_editors::save_with_a_bad_score_stores_up_to_it_and_writes_nothing()
{
    QFETCH(int, episode);
    QFETCH(bool, new_table);
    QFETCH(int, bad_row);
    QFETCH(QString, bad_text);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("SCORES.CK"));
    const QByteArray old_file = encode_scores(loaded_table(), kind_of(episode), {});
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(old_file) == old_file.size());
    }

    gui_fixture f;
    f.table = loaded_table();
    f.table.new_table = new_table;
    auto editor = open_editor(f, episode);
    QWidget *w = editor.get();

    score_table expected = f.table;
    for (int r = 0; r < bad_row; ++r) {
        const QString name = QStringLiteral("new %1").arg(r);
        retype(name_box(w, r), name);
        retype(score_box(w, r), QString::number(r * 7));
        expected.names[r] = name;
        expected.scores[r] = r * 7;
    }
    retype(name_box(w, bad_row), QStringLiteral("bad one"));
    retype(score_box(w, bad_row), bad_text);
    expected.names[bad_row] = QStringLiteral("bad one");
    if (episode == 1)
        QTest::mouseClick(part_box(w, joystick, 2), Qt::LeftButton);
    const bool ticked = episode == 1 && part_box(w, joystick, 2)->isChecked();
    if (episode == 2) {
        for (int r = 0; r < row_count; ++r) {
            cities_scroll(w, r)->setValue(2);
            if (r < bad_row)
                expected.cities_saved[r] = 2;
        }
    }
    QTest::keyClicks(file_path(w), path);
    QPushButton *save = control<QPushButton>(w, "save_button");
    QTest::mouseClick(save, Qt::LeftButton);

    QCOMPARE(f.messages.texts(), QStringList{bad_score_text});
    QCOMPARE(f.messages.shown[0].kind, message_kind::warning);
    QCOMPARE(f.messages.shown[0].over.data(), w);
    QCOMPARE(f.table, expected);
    QCOMPARE(file_bytes(path), old_file);
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList{QStringLiteral("SCORES.CK")});
    QVERIFY(w->isVisible());
    QCOMPARE(score_box(w, bad_row)->text(), bad_text);
    QCOMPARE(name_box(w, bad_row)->text(), QStringLiteral("bad one"));
    QCOMPARE(QApplication::focusWidget(), score_box(w, bad_row));
    QCOMPARE(score_box(w, bad_row)->selectedText(), bad_text);
    if (episode == 1)
        QCOMPARE(part_box(w, joystick, 2)->isChecked(), ticked);

    // Nothing was put right, so a second Save warns again and still writes nothing.
    QTest::mouseClick(save, Qt::LeftButton);
    QCOMPARE(f.messages.texts(), (QStringList{bad_score_text, bad_score_text}));
    QCOMPARE(file_bytes(path), old_file);

    // Typed over at once, the score is put right and Save writes the file.
    type_text(score_box(w, bad_row), QStringLiteral("99"));
    for (int r = bad_row + 1; r < row_count; ++r)
        retype(score_box(w, r), QStringLiteral("1"));
    QTest::mouseClick(save, Qt::LeftButton);
    QCOMPARE(f.messages.texts(), (QStringList{bad_score_text, bad_score_text, data_saved_text}));
    QCOMPARE(f.table.scores[bad_row], 99);
    QCOMPARE(file_bytes(path).mid(4 * bad_row, 4), QByteArray("\x63\0\0\0", 4));
}

void test_editors::save_needs_a_path_of_any_text_data()
{
    QTest::addColumn<int>("episode");
    QTest::addColumn<QString>("path");
    for (int episode = 1; episode <= 3; ++episode) {
        QTest::addRow("keen%d, empty", episode) << episode << QString();
        QTest::addRow("keen%d, one blank", episode) << episode << QStringLiteral(" ");
    }
}

void test_editors::save_needs_a_path_of_any_text()
{
    QFETCH(int, episode);
    QFETCH(QString, path);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    current_dir_guard guard;
    QVERIFY(QDir::setCurrent(dir.path()));

    gui_fixture f;
    f.table = loaded_table();
    f.table.new_table = true;
    const score_table before = f.table;
    auto editor = open_editor(f, episode);
    QWidget *w = editor.get();
    // Cells that would change the table, if they were collected.
    for (int r = 0; r < row_count; ++r) {
        type_text(name_box(w, r), QStringLiteral("Keen"));
        type_text(score_box(w, r), QString::number(r));
    }
    type_text(file_path(w), path);
    QTest::mouseClick(control<QPushButton>(w, "save_button"), Qt::LeftButton);

    const QStringList written = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden);
    if (path.isEmpty()) {
        QVERIFY(f.messages.shown.empty());
        QCOMPARE(f.table, before);
        QCOMPARE(written, QStringList());
    } else {
        QCOMPARE(f.messages.texts(), QStringList{data_saved_text});
        score_table expected = before;
        for (int r = 0; r < row_count; ++r) {
            expected.names[r] = QStringLiteral("Keen");
            expected.scores[r] = r;
            if (episode == 2)
                expected.cities_saved[r] = 0; // the bars of a new table
        }
        QCOMPARE(f.table, expected);
        QCOMPARE(written, QStringList{path});
        QCOMPARE(file_bytes(dir.filePath(path)), encode_scores(expected, kind_of(episode), {}));
    }
}

void test_editors::failed_save_warns_and_keeps_the_editor_data()
{
    QTest::addColumn<int>("episode");
    for (int episode = 1; episode <= 3; ++episode)
        QTest::addRow("keen%d", episode) << episode;
}

// A folder where the file should go: the warning says so instead of "Data saved!",
// and the editor stays open with everything the user typed.
void test_editors::failed_save_warns_and_keeps_the_editor()
{
    QFETCH(int, episode);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("SCORES"));
    QVERIFY(QDir().mkdir(path));

    gui_fixture f;
    f.table.new_table = true;
    auto editor = open_editor(f, episode);
    QWidget *w = editor.get();
    type_text(name_box(w, 0), QStringLiteral("Keen"));
    for (int r = 0; r < row_count; ++r)
        type_text(score_box(w, r), QStringLiteral("500"));
    if (episode == 1)
        QTest::mouseClick(part_box(w, everclear, 0), Qt::LeftButton);
    if (episode == 2)
        cities_scroll(w, 0)->setValue(3);
    type_text(file_path(w), path);
    QTest::mouseClick(control<QPushButton>(w, "save_button"), Qt::LeftButton);

    QCOMPARE(f.messages.shown.size(), std::size_t(1));
    QCOMPARE(f.messages.shown[0].kind, message_kind::warning);
    QVERIFY(f.messages.shown[0].text.contains(path));
    QVERIFY(!f.messages.texts().contains(data_saved_text));
    QVERIFY(w->isVisible());
    QCOMPARE(name_box(w, 0)->text(), QStringLiteral("Keen"));
    QCOMPARE(score_box(w, 0)->text(), QStringLiteral("500"));
    QCOMPARE(file_path(w)->text(), path);
    if (episode == 1)
        QVERIFY(part_box(w, everclear, 0)->isChecked());
    if (episode == 2)
        QCOMPARE(cities_scroll(w, 0)->value(), 3);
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

    auto editor = open_editor(f, 1);
    QWidget *w = editor.get();
    for (int r = 0; r < row_count; ++r) {
        for (int p = 0; p < part_count; ++p) {
            QCOMPARE(part_box(w, p, r)->isChecked(), r == 2 && (p == joystick || p == everclear));
        }
    }
    QTest::mouseClick(part_box(w, joystick, 2), Qt::LeftButton);
    QTest::mouseClick(part_box(w, car_battery, 0), Qt::LeftButton);
    QTest::mouseClick(part_box(w, car_battery, 0), Qt::LeftButton); // and back off
    QTest::mouseClick(part_box(w, vacuum_cleaner, 6), Qt::LeftButton);
    QTest::keyClicks(file_path(w), path);
    QTest::mouseClick(control<QPushButton>(w, "save_button"), Qt::LeftButton);

    QCOMPARE(f.table.item1_flags, before.item1_flags);
    QCOMPARE(f.table.item3_flags, before.item3_flags);
    QCOMPARE(f.table.item4_flags, before.item4_flags);
    score_table reread;
    decode_scores(file_bytes(path), game_kind::k1, reread);
    part_states shown{};
    shown[2][everclear] = true;
    shown[6][vacuum_cleaner] = true;
    QCOMPARE(parts_from_flags(reread), shown);

    // Opened again from the file just written, the boxes are as they were saved.
    editor.reset();
    f.table.new_table = false;
    recording_notifier notes;
    QVERIFY(load_scores(f.table, path, game_kind::k1, notes));
    editor = open_editor(f, 1);
    QVERIFY(!part_box(editor.get(), joystick, 2)->isChecked());
    QVERIFY(part_box(editor.get(), everclear, 2)->isChecked());
    QVERIFY(part_box(editor.get(), vacuum_cleaner, 6)->isChecked());
}

void test_editors::cities_scroll_moves_by_one_from_0_to_8()
{
    gui_fixture f;
    f.table.new_table = true;
    auto editor = open_editor(f, 2);
    QScrollBar *bar = cities_scroll(editor.get(), 1);
    QLabel *label = cities_label(editor.get(), 1);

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
            QCOMPARE(cities_label(editor.get(), r)->text(), QStringLiteral("0"));
    }
}

void test_editors::cities_label_follows_a_drag_on_release()
{
    gui_fixture f;
    f.table.new_table = true;
    auto editor = open_editor(f, 2);
    QScrollBar *bar = cities_scroll(editor.get(), 3);
    QLabel *label = cities_label(editor.get(), 3);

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
    QTest::addColumn<int>("episode");
    QTest::addColumn<QStringList>("chain");

    auto array = [](const char *name) {
        QStringList names;
        for (int r = 0; r < row_count; ++r)
            names << QStringLiteral("%1(%2)").arg(QLatin1String(name)).arg(r);
        return names;
    };
    const QStringList cells = array("name_box") + array("score_box");
    const QStringList path = {"file_path", "save_button", "main_button"};
    QTest::newRow("keen1") << 1
                           << array("item1_check") + array("item2_check") + array("item3_check") +
                                  array("item4_check") + cells + path;
    QTest::newRow("keen2") << 2 << cells + array("cities_scroll") + path;
    QTest::newRow("keen3") << 3 << cells + path;
}

void test_editors::tab_chain_and_initial_focus()
{
    QFETCH(int, episode);
    QFETCH(QStringList, chain);
    gui_fixture f;
    auto editor = open_editor(f, episode);

    QStringList seen{describe(QApplication::focusWidget())};
    for (qsizetype i = 0; i < chain.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        seen << describe(QApplication::focusWidget());
    }
    // Round the whole chain and back to the start.
    QCOMPARE(seen, chain + QStringList{chain.first()});
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    QCOMPARE(describe(QApplication::focusWidget()), chain.last());
}

void test_editors::keys_press_only_a_focused_button_data()
{
    QTest::addColumn<int>("episode");
    QTest::addColumn<QString>("focus");
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("saves");
    for (int episode = 1; episode <= 3; ++episode) {
        QTest::addRow("keen%d, Return on Save", episode)
            << episode << "save_button" << int(Qt::Key_Return) << true;
        QTest::addRow("keen%d, Enter on Save", episode)
            << episode << "save_button" << int(Qt::Key_Enter) << true;
        QTest::addRow("keen%d, Space on Save", episode)
            << episode << "save_button" << int(Qt::Key_Space) << true;
        QTest::addRow("keen%d, Return in a name", episode)
            << episode << "name_box" << int(Qt::Key_Return) << false;
        QTest::addRow("keen%d, Return in a score", episode)
            << episode << "score_box" << int(Qt::Key_Return) << false;
        QTest::addRow("keen%d, Return in the path", episode)
            << episode << "file_path" << int(Qt::Key_Return) << false;
        QTest::addRow("keen%d, Escape on Save", episode)
            << episode << "save_button" << int(Qt::Key_Escape) << false;
        QTest::addRow("keen%d, Escape on Main", episode)
            << episode << "main_button" << int(Qt::Key_Escape) << false;
    }
}

void test_editors::keys_press_only_a_focused_button()
{
    QFETCH(int, episode);
    QFETCH(QString, focus);
    QFETCH(int, key);
    QFETCH(bool, saves);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("SCORES.CK"));

    gui_fixture f;
    f.table.new_table = true;
    auto editor = open_editor(f, episode);
    QWidget *w = editor.get();
    for (int r = 0; r < row_count; ++r)
        type_text(score_box(w, r), QString::number(r));
    QTest::keyClicks(file_path(w), path);

    const int index =
        focus == QLatin1String("name_box") || focus == QLatin1String("score_box") ? 3 : -1;
    QWidget *target = control<QWidget>(w, qPrintable(focus), index);
    QVERIFY(target);
    target->setFocus();
    QTest::keyClick(target, Qt::Key(key));

    QVERIFY(w->isVisible());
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
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(old_file) == old_file.size());
    }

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
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList{QStringLiteral("SCORES.CK3")});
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
    auto editor = open_editor(f, 3);
    QLineEdit *box = name_box(editor.get(), 2);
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
    auto editor = open_editor(f, 3);
    QLineEdit *box = name_box(editor.get(), 0);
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

void test_editors::main_goes_back_to_the_main_window_data()
{
    QTest::addColumn<int>("episode");
    QTest::addColumn<bool>("by_key");
    for (int episode = 1; episode <= 3; ++episode) {
        QTest::addRow("keen%d, click", episode) << episode << false;
        QTest::addRow("keen%d, Return", episode) << episode << true;
    }
}

void test_editors::main_goes_back_to_the_main_window()
{
    QFETCH(int, episode);
    QFETCH(bool, by_key);
    gui_fixture f;
    f.table = loaded_table();
    const score_table before = f.table;
    QPointer<QWidget> editor = build_editor(f.ctx, episode).release();
    QVERIFY(show_active(editor));
    retype(name_box(editor, 0), QStringLiteral("dropped"));
    retype(score_box(editor, 0), QStringLiteral("77"));
    type_text(file_path(editor), QStringLiteral("unused"));

    QPushButton *main = control<QPushButton>(editor, "main_button");
    if (by_key) {
        main->setFocus();
        QTest::keyClick(main, Qt::Key_Return);
    } else {
        QTest::mouseClick(main, Qt::LeftButton);
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    QVERIFY(!editor); // closed and discarded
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
