// Completion of paths as Windows users write them: "\" and "/", a drive's "C:", UNC
// paths; names matched without regard to case; the drives offered from the start.

#include "gui_test_support.h"
#include "path_completion.h"
#include "window_flow.h"

#include <QAbstractItemModel>
#include <QDir>
#include <QLineEdit>
#include <QListView>
#include <QTest>

using namespace quillrank;
using namespace quillrank::testing;
using namespace Qt::Literals::StringLiterals;

// Checks path completion with Windows spellings at three levels: the splitting of typed text into
// folder and name, the listing and matching of entries, and the popup of the load window's path
// box driven by key presses. The lower levels are called directly, while the popup tests type into
// a real window and read the box's text back. Expected drives come from the machine's own root
// path, so no drive letter is assumed there. Both popup tests close their window at the end, and
// the cleanup after every test fails if any window is reported as left.
class test_path_completion_windows : public QObject {
    Q_OBJECT

private slots:
    void cleanup();
    void split_typed_path_data();
    void split_typed_path();
    void working_folder_lists_the_drives();
    void a_name_in_another_case_is_the_file();
    void popup_offers_the_drives_and_goes_into_one();
    void backslashes_complete_like_slashes();
};

void test_path_completion_windows::cleanup()
{
    const QStringList left = discard_windows();
    QVERIFY2(left.isEmpty(), qPrintable(left.join(u' ')));
}

// In each row folder and name joined give back the typed text, so the folder keeps its last
// separator or colon exactly as typed.
void test_path_completion_windows::split_typed_path_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("name");
    QTest::newRow("backslashes") << u"C:\\Games\\Keen\\SCO"_s << u"C:\\Games\\Keen\\"_s << u"SCO"_s;
    QTest::newRow("slashes") << u"C:/Games/sco"_s << u"C:/Games/"_s << u"sco"_s;
    QTest::newRow("mixed") << u"C:\\Games/Keen\\s"_s << u"C:\\Games/Keen\\"_s << u"s"_s;
    QTest::newRow("drive root") << u"D:\\"_s << u"D:\\"_s << QString();
    // With no separator the split falls after the colon. No slash is added, since "C:SCO" is
    // relative to the drive's current folder, not its root.
    QTest::newRow("drive-relative") << u"C:SCO"_s << u"C:"_s << u"SCO"_s;
    QTest::newRow("a drive alone") << u"c:"_s << u"c:"_s << QString();
    QTest::newRow("a letter alone") << u"c"_s << QString() << u"c"_s;
    QTest::newRow("UNC") << u"\\\\server\\share\\Keen\\s"_s << u"\\\\server\\share\\Keen\\"_s
                         << u"s"_s;
}

void test_path_completion_windows::split_typed_path()
{
    QFETCH(QString, text);
    QFETCH(QString, folder);
    QFETCH(QString, name);
    // Qualified because inside this slot the bare name would find the slot itself.
    const typed_path typed = quillrank::split_typed_path(text);
    QCOMPARE(typed.folder, folder);
    QCOMPARE(typed.name, name);
}

// Every path on Windows starts at a drive: the working folder's listing holds them
// as folders, and the system drive is always one.
void test_path_completion_windows::working_folder_lists_the_drives()
{
    // Upper case matters: the comparison below is exact, unlike the completion's matching.
    const QString system_drive = QDir::rootPath().left(2).toUpper(); // "C:"
    const shared_listing listing = list_folder(QString());
    const auto found = std::find_if(listing->entries.begin(), listing->entries.end(),
                                    [&](const folder_entry &e) { return e.name == system_drive; });
    QVERIFY(found != listing->entries.end());
    QVERIFY(found->is_folder);
    // Only there: a folder's own listing holds its entries alone.
    const shared_listing root = list_folder(QDir::rootPath());
    // Windows allows no colon in a file name, so one here could only come from a drive entry.
    QVERIFY(std::none_of(root->entries.begin(), root->entries.end(),
                         [](const folder_entry &e) { return e.name.contains(u':'); }));
}

// "scores.ck1" typed is the file SCORES.CK1: nothing is left to offer.
void test_path_completion_windows::a_name_in_another_case_is_the_file()
{
    sample_folder sample;
    const shared_listing listing = list_folder(sample.root);
    const offered_entries offered = entries_to_offer(*listing, u"scores.ck1"_s);
    QCOMPARE(offered.count, std::size_t(2)); // SCORES.CK1 and SCORES.CK1.BAK
    // The typed name is already a whole entry, but the longer .BAK name still makes the list worth
    // showing.
    QVERIFY(worth_offering(*listing, offered, u"scores.ck1"_s));
    const offered_entries exact = entries_to_offer(*listing, u"zeta"_s);
    QCOMPARE(exact.count, std::size_t(1));
    QVERIFY(!worth_offering(*listing, exact, u"zeta"_s));
}

void test_path_completion_windows::popup_offers_the_drives_and_goes_into_one()
{
    const QString system_drive = QDir::rootPath().left(2).toUpper();
    gui_fixture f;
    QWidget *w = build_shown(f, window_id::load);
    QLineEdit *box = path_box(w);
    type_into(box, system_drive.left(1).toLower());
    QVERIFY(popup_shows(box));
    QStringList rows;
    const QAbstractItemModel *model = popup_of(box)->model();
    for (int row = 0; row < model->rowCount(); ++row)
        rows << model->index(row, 0).data().toString();
    const qsizetype at = rows.indexOf(system_drive + u'/');
    QVERIFY2(at >= 0, qPrintable(rows.join(u' ')));
    // The bound is inclusive because the first Down only enters the list at row 0: a drive at row
    // 2 takes three presses.
    for (qsizetype row = 0; row <= at; ++row)
        QTest::keyClick(box, Qt::Key_Down);
    QTest::keyClick(box, Qt::Key_Return);
    QCOMPARE(box->text(), system_drive + u'/');
    // The drive's root is listed next.
    QVERIFY(popup_shows(box));
    w->close();
}

void test_path_completion_windows::backslashes_complete_like_slashes()
{
    sample_folder sample;
    gui_fixture f;
    QWidget *w = build_shown(f, window_id::load);
    QLineEdit *box = path_box(w);
    // The folder's odd case and the backslashes are both deliberate: the listing must still be
    // found.
    type_into(box, QDir::toNativeSeparators(sample.root) + u"kEEn1\\sc"_s);
    QVERIFY(popup_shows(box));
    QCOMPARE(popup_of(box)->model()->rowCount(), 1);
    QTest::keyClick(box, Qt::Key_Down);
    QTest::keyClick(box, Qt::Key_Return);
    // Only the name part is replaced, taking the file's own case: "sc" becomes "SCORES.CK1", while
    // "kEEn1\" stays as typed.
    QCOMPARE(box->text(), QDir::toNativeSeparators(sample.root) + u"kEEn1\\SCORES.CK1"_s);
    w->close();
}

QTEST_MAIN(test_path_completion_windows)
#include "test_path_completion_windows.moc"
