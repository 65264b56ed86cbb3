// Saves in the editors that only Windows refuses: the names Windows gives another
// meaning, a read-only file and a file another program holds open. Each ends in one
// warning that names the reason, with the file, the folder and the editor as they were.

#include "gui_test_support.h"
#include "score_test_support.h"
#include "stuff_module.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include <windows.h>

using namespace quillrank;
using namespace quillrank::testing;
using namespace quillrank::testing::editors;
using namespace Qt::Literals::StringLiterals;

namespace {

// Returns a pointer into the string's own UTF-16 buffer, so nothing is copied and the pointer
// lasts only as long as text lives unchanged. The cast fits because wchar_t has 16 bits on
// Windows.
const wchar_t *wide(const QString &text)
{
    return reinterpret_cast<const wchar_t *>(text.utf16());
}

// Hidden and system entries are listed too, so a temporary file that a refused save left behind
// would show up in the comparisons below.
QStringList folder_entries(const QString &path)
{
    return QDir(path).entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                QDir::NoDotAndDotDot);
}

} // namespace

// Qt Test calls each _data function first and then runs the test of the same name once per row,
// with cleanup after each row. Both tests put a score file in place, press Save through the real
// controls, and then compare the messages, the folder and the bytes.
class test_editor_form_windows : public QObject {
    Q_OBJECT

private slots:
    void cleanup();
    void save_refuses_windows_own_names_data();
    void save_refuses_windows_own_names();
    void save_keeps_a_file_it_may_not_change_data();
    void save_keeps_a_file_it_may_not_change();
};

// A window that a test leaves open fails that test here. With nothing left, value(0) gives an
// empty string, where at(0) would not be allowed on an empty list.
void test_editor_form_windows::cleanup()
{
    const QStringList left = delete_widgets_left();
    QVERIFY2(left.isEmpty(), qPrintable(left.value(0)));
}

void test_editor_form_windows::save_refuses_windows_own_names_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("named");
    QTest::newRow("one blank") << u" "_s << u"ends in a dot or a space"_s;
    QTest::newRow("trailing dot") << u"SCORES.CK1."_s << u"ends in a dot or a space"_s;
    QTest::newRow("device") << u"con.ck1"_s << u"the name of a device"_s;
    QTest::newRow("stream") << u"SCORES.CK1:x"_s << u"alternate data stream"_s;
}

// The old SCORES.CK1 matters to two rows: Windows drops a trailing dot, so "SCORES.CK1." would
// reach that very file, and "SCORES.CK1:x" names a stream inside it. Its bytes are therefore
// compared as well as the folder's listing.
void test_editor_form_windows::save_refuses_windows_own_names()
{
    QFETCH(QString, name);
    QFETCH(QString, named);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QByteArray old_file = encode_scores(loaded_table(), game_kind::k1, {});
    QVERIFY(write_file(dir.filePath(u"SCORES.CK1"_s), old_file));

    gui_fixture f;
    f.table = loaded_table();
    f.table.new_table = true;
    editor_driver editor(f, game_kind::k1);
    // With a name and a number in every row, the single warning expected below can only be about
    // the path.
    for (int r = 0; r < row_count; ++r) {
        type_text(editor.name_box(r), u"Keen"_s);
        type_text(editor.score_box(r), QString::number(r));
    }
    type_text(editor.file_path(), QDir::toNativeSeparators(dir.filePath(name)));
    QTest::mouseClick(editor.save_button(), Qt::LeftButton);

    QCOMPARE(f.messages.shown.size(), std::size_t(1));
    QCOMPARE(f.messages.shown[0].kind, message_kind::warning);
    QVERIFY2(f.messages.shown[0].text.contains(named), qPrintable(f.messages.shown[0].text));
    QVERIFY(editor.window()->isVisible());
    QCOMPARE(editor.name_box(0)->text(), u"Keen"_s);
    QCOMPARE(folder_entries(dir.path()), QStringList{u"SCORES.CK1"_s});
    QCOMPARE(file_bytes(dir.filePath(u"SCORES.CK1"_s)), old_file);
}

void test_editor_form_windows::save_keeps_a_file_it_may_not_change_data()
{
    QTest::addColumn<bool>("read_only"); // else held open by another program
    QTest::addColumn<QString>("named");
    QTest::newRow("read-only") << true << u"is read-only"_s;
    QTest::newRow("held open") << false << u"is in use by another program"_s;
}

void test_editor_form_windows::save_keeps_a_file_it_may_not_change()
{
    QFETCH(bool, read_only);
    QFETCH(QString, named);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = QDir::toNativeSeparators(dir.filePath(u"SCORES.CK1"_s));
    const QByteArray old_file = encode_scores(loaded_table(), game_kind::k1, {});
    QVERIFY(write_file(path, old_file));
    HANDLE held = INVALID_HANDLE_VALUE;
    if (read_only) {
        QVERIFY(SetFileAttributesW(wide(path), FILE_ATTRIBUTE_READONLY));
    } else {
        // Sharing is granted for reading alone, so opening the file for writing, renaming it or
        // deleting it fails while this handle is open. Windows checks sharing per handle, so this
        // process can play the other program.
        held = CreateFileW(wide(path), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
        QVERIFY(held != INVALID_HANDLE_VALUE);
    }

    gui_fixture f;
    f.table = loaded_table();
    editor_driver editor(f, game_kind::k1);
    const QString name = editor.name_box(0)->text();
    type_text(editor.file_path(), path);
    QTest::mouseClick(editor.save_button(), Qt::LeftButton);
    // The file is released before the checks, because a failing QCOMPARE returns at once and would
    // leave it held or read-only, and the temporary folder could then not be removed.
    if (held != INVALID_HANDLE_VALUE)
        CloseHandle(held);
    // FILE_ATTRIBUTE_NORMAL set on its own clears the read-only attribute.
    SetFileAttributesW(wide(path), FILE_ATTRIBUTE_NORMAL);

    QCOMPARE(f.messages.shown.size(), std::size_t(1));
    QCOMPARE(f.messages.shown[0].kind, message_kind::warning);
    QVERIFY2(f.messages.shown[0].text.contains(named), qPrintable(f.messages.shown[0].text));
    QCOMPARE(editor.name_box(0)->text(), name);
    QCOMPARE(folder_entries(dir.path()), QStringList{u"SCORES.CK1"_s});
    QCOMPARE(file_bytes(path), old_file);
}

QTEST_MAIN(test_editor_form_windows)
#include "test_editor_form_windows.moc"
