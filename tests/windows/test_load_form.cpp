// The load window: what Load does with an empty, missing, good or bad path, and
// Return in the path box. A load from a folder that does not answer is in
// test_load_form_posix.

#include "gui_test_support.h"

#include "stuff_module.h"
#include "window_flow.h"

#include <QFile>
#include <QLineEdit>
#include <QPointer>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>

using namespace quillrank;
using namespace quillrank::testing;

class test_load_form : public QObject {
    Q_OBJECT

private slots:
    void cleanup();

    void load_ignores_empty_or_missing_path_data();
    void load_ignores_empty_or_missing_path();
    void load_of_a_score_file_data();
    void load_of_a_score_file();
    void failed_load_keeps_load_form_open();
    void return_in_path_box_does_nothing();
};

namespace {

QString write_file(const QTemporaryDir &dir, const QByteArray &bytes)
{
    const QString path = dir.filePath(QStringLiteral("SCORES.CK2"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        return {};
    return path;
}

// What the control of a described name ("score_box(0)") shows, as "score_box(0)=12345":
// a text box its text, a scroll bar its value, a check box or option whether it is checked.
QString shown_in(QWidget *window, const QString &described)
{
    QString value = QStringLiteral("(no such control)");
    for (QWidget *w : window->findChildren<QWidget *>()) {
        if (describe(w) != described)
            continue;
        if (const auto *box = qobject_cast<QLineEdit *>(w))
            value = box->text();
        else if (const auto *bar = qobject_cast<QScrollBar *>(w))
            value = QString::number(bar->value());
        else if (const auto *button = qobject_cast<QAbstractButton *>(w))
            value = button->isChecked() ? QStringLiteral("checked") : QStringLiteral("unchecked");
    }
    return described + u'=' + value;
}

} // namespace

void test_load_form::cleanup()
{
    const QStringList left = discard_windows();
    QVERIFY2(left.isEmpty(), qPrintable(left.join(u' ')));
}

void test_load_form::load_ignores_empty_or_missing_path_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("new_table");
    QTest::addColumn<int>("choice");
    QTest::newRow("empty") << "" << true << 0;
    QTest::newRow("missing") << "/nonexistent/SCORES.CK1" << true << 1;
    QTest::newRow("directory") << "/tmp" << false << 2;
    // The path is looked at before the choice: no "support" message either.
    QTest::newRow("empty, Keen Dreams") << "" << false << 3;
    QTest::newRow("missing, Keen 6") << "/nonexistent/SCORES.CK6" << true << 6;
}

void test_load_form::load_ignores_empty_or_missing_path()
{
    QFETCH(QString, path);
    QFETCH(bool, new_table);
    QFETCH(int, choice);
    gui_fixture f;
    f.table.new_table = new_table;
    QWidget *load = build_shown(f, window_id::load);
    choose(load, choice);
    control<QLineEdit>(load, "file_path")->setText(path);
    click(load, "load_button");
    QCOMPARE(only_open_window(), load);
    QVERIFY(f.messages.shown.empty());
    QCOMPARE(f.table.new_table, new_table);
    load->close();
}

namespace {

// The one score file the load tests write, in the format of the file's episode:
// names and scores go into every format, the saved cities only into Keen 2's and
// the parts only into Keen 1's.
score_table written_scores()
{
    score_table t;
    t.names[0] = QStringLiteral("Keen");
    t.scores[0] = 12345;
    t.names[1] = QStringLiteral("Vorticon");
    t.cities_saved[6] = 8;
    return t;
}

part_states written_parts()
{
    part_states parts{};
    parts[1][joystick] = true;
    return parts;
}

// An empty table once that file is read as `kind`: the names and scores always, the
// parts only as Keen 1, the saved cities only as Keen 2.
score_table read_as(game_kind kind)
{
    const score_table written = written_scores();
    score_table t;
    t.names = written.names;
    t.scores = written.scores;
    if (kind == game_kind::k1)
        t.item1_flags[1] = true;
    if (kind == game_kind::k2)
        t.cities_saved = written.cities_saved;
    return t;
}

} // namespace

void test_load_form::load_of_a_score_file_data()
{
    QTest::addColumn<game_kind>("file_kind");
    QTest::addColumn<int>("choice");
    QTest::addColumn<QString>("opens");
    QTest::addColumn<QString>("message");
    QTest::addColumn<score_table>("after"); // the table, after the load
    QTest::addColumn<QStringList>("shows"); // by the window that opens
    const QString loaded = QStringLiteral("Data loaded!");
    QTest::newRow("Keen 2 file as Keen 2")
        << game_kind::k2 << 1 << "keen2_form" << loaded << read_as(game_kind::k2)
        << QStringList{"name_box(0)=Keen", "score_box(0)=12345", "cities_scroll(6)=8"};
    QTest::newRow("Keen 1 file as Keen 1")
        << game_kind::k1 << 0 << "keen1_form" << loaded << read_as(game_kind::k1)
        << QStringList{"name_box(1)=Vorticon", "score_box(0)=12345", "item1_check(1)=checked"};
    // The choice, not the file, says how the file is read: no parts as Keen 3.
    QTest::newRow("Keen 1 file as Keen 3")
        << game_kind::k1 << 2 << "keen3_form" << loaded << read_as(game_kind::k3)
        << QStringList{"name_box(1)=Vorticon", "score_box(0)=12345"};
    // An episode without an editor reads nothing; the load window keeps choice and path.
    QTest::newRow("Keen 1 file as Keen Dreams")
        << game_kind::k1 << 3 << "load_form"
        << "Keen Dreams support will be in version 2.0!" << score_table{} << QStringList{};
    QTest::newRow("Keen 2 file as Keen 6")
        << game_kind::k2 << 6 << "load_form"
        << "Commander Keen 6 support will be in version 2.0!" << score_table{} << QStringList{};
}

void test_load_form::load_of_a_score_file()
{
    QFETCH(game_kind, file_kind);
    QFETCH(int, choice);
    QFETCH(QString, opens);
    QFETCH(QString, message);
    QFETCH(score_table, after);
    QFETCH(QStringList, shows);
    QTemporaryDir dir;
    const QString path =
        write_file(dir, encode_scores(written_scores(), file_kind, written_parts()));
    QVERIFY(!path.isEmpty());

    gui_fixture f;
    f.table.new_table = true;
    // An editor that opens in its place discards the load window.
    const QPointer<QWidget> load = build_shown(f, window_id::load);
    choose(load, choice);
    control<QLineEdit>(load, "file_path")->setText(path);
    bool load_open_under_message = false;
    f.messages.on_message = [&](const shown_message &m) {
        load_open_under_message = m.over == load && load->isVisible() && open_windows().size() == 1;
    };
    click(load, "load_button");

    QCOMPARE(f.messages.texts(), QStringList{message});
    QCOMPARE(f.messages.shown[0].kind, message_kind::notice);
    QVERIFY(load_open_under_message);
    QCOMPARE(f.table, after); // new_table is false again: the editors show the table
    QWidget *now = only_open_window();
    QVERIFY(now);
    QCOMPARE(now->objectName(), opens);
    QStringList seen;
    for (const QString &shown : shows)
        seen << shown_in(now, shown.section(u'=', 0, 0));
    QCOMPARE(seen, shows);
    if (now == load) {
        QCOMPARE(checked_choice(load), choice);
        QCOMPARE(control<QLineEdit>(load, "file_path")->text(), path);
    } else {
        QTRY_VERIFY(load.isNull()); // closed windows are discarded
    }
    now->close();
}

void test_load_form::failed_load_keeps_load_form_open()
{
    // Opening succeeds, but reading fails with an I/O error, as root too.
    const QString path = QStringLiteral("/proc/self/mem");
    if (!file_exists(path))
        QSKIP("no /proc/self/mem here");
    gui_fixture f;
    f.table.names[0] = QStringLiteral("Before");
    const score_table before = [&] {
        score_table t = f.table;
        t.new_table = false;
        return t;
    }();
    QWidget *load = build_shown(f, window_id::load);
    control<QLineEdit>(load, "file_path")->setText(path);
    click(load, "load_button");

    QCOMPARE(f.messages.shown.size(), std::size_t(1));
    QCOMPARE(f.messages.shown[0].kind, message_kind::warning);
    QVERIFY(f.messages.shown[0].text.contains(path));
    QCOMPARE(f.table, before);
    QCOMPARE(only_open_window(), load);
    QCOMPARE(control<QLineEdit>(load, "file_path")->text(), path);
    load->close();
}

void test_load_form::return_in_path_box_does_nothing()
{
    QTemporaryDir dir;
    const QString path = write_file(dir, QByteArray(204, '\0'));
    gui_fixture f;
    QWidget *load = build_shown(f, window_id::load);
    auto *box = control<QLineEdit>(load, "file_path");
    box->setText(path);
    box->setFocus();
    QTest::keyClick(box, Qt::Key_Return);
    QTest::keyClick(box, Qt::Key_Enter);
    QCOMPARE(only_open_window(), load);
    QVERIFY(f.messages.shown.empty());
    load->close();
}

QTEST_MAIN(test_load_form)
#include "test_load_form.moc"
