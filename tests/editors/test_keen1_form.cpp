// The episode 1 editor's part boxes: what they show and where a Save puts them.

#include "gui_test_support.h"
#include "score_test_support.h"
#include "stuff_module.h"

#include <QCheckBox>
#include <QTemporaryDir>

using namespace quillrank;
using namespace quillrank::testing;
using namespace quillrank::testing::editors;
using namespace Qt::Literals::StringLiterals;

class test_keen1_form : public QObject {
    Q_OBJECT

private slots:
    void cleanup();

    void parts_go_to_the_file_not_to_the_flags();
};

void test_keen1_form::cleanup()
{
    const QStringList left = delete_widgets_left();
    QVERIFY2(left.isEmpty(), qPrintable(left.value(0)));
}

void test_keen1_form::parts_go_to_the_file_not_to_the_flags()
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

QTEST_MAIN(test_keen1_form)
#include "test_keen1_form.moc"
