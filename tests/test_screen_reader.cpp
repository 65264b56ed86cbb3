// What a screen reader is told: the accessibility events of the real windows, recorded
// in the order Qt sends them to the AT-SPI bridge, and the names it reads.

#include "gui_test_support.h"

#include <QAccessible>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListView>
#include <QTemporaryDir>
#include <QTest>
#include <private/qguiapplication_p.h>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>

#include <vector>

using namespace quillrank;
using namespace quillrank::testing;

Q_DECLARE_METATYPE(quillrank::window_id)

namespace {

struct heard_event {
    QAccessible::Event type;
    QObject *target;
    QString description; // the target's, as the event left it
};

std::vector<heard_event> heard;

void record(QAccessibleEvent *event)
{
    const auto *widget = qobject_cast<const QWidget *>(event->object());
    heard.push_back(
        {event->type(), event->object(), widget ? widget->accessibleDescription() : QString()});
}

// The events on one target, by index into `heard`, of one type; -1 for none.
qsizetype first_index(QObject *target, QAccessible::Event type)
{
    for (std::size_t i = 0; i < heard.size(); ++i) {
        if (heard[i].target == target && heard[i].type == type)
            return qsizetype(i);
    }
    return -1;
}

// The descriptions the box was given, in order, cleared ones included.
QStringList descriptions(QObject *box)
{
    QStringList given;
    for (const heard_event &e : heard) {
        if (e.target == box && e.type == QAccessible::DescriptionChanged)
            given << e.description;
    }
    return given;
}

// What a reader announced: it says nothing for a cleared description.
QStringList announced(QObject *box)
{
    QStringList said = descriptions(box);
    said.removeAll(QString());
    return said;
}

QWidget *build_shown(gui_fixture &f, window_id id)
{
    QWidget *w = build_window(f.ctx, id);
    show_active(w);
    return w;
}

bool make_file(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly);
}

} // namespace

class test_screen_reader : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void first_tab_into_path_box_is_heard_as_focus_data();
    void first_tab_into_path_box_is_heard_as_focus();
    void completion_announces_the_list_and_the_picked_path();
};

void test_screen_reader::initTestCase()
{
    // As a screen reader's bridge would: events flow once accessibility is on, and
    // the recorder takes them in the bridge's place.
    QAccessible::installUpdateHandler(record);
    QPlatformAccessibility *platform =
        QGuiApplicationPrivate::platformIntegration()->accessibility();
    QVERIFY(platform);
    platform->setActive(true);
    QVERIFY(QAccessible::isActive());
}

void test_screen_reader::cleanup()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        w->deleteLater();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    heard.clear();
}

void test_screen_reader::first_tab_into_path_box_is_heard_as_focus_data()
{
    QTest::addColumn<window_id>("window");
    QTest::newRow("load_form") << window_id::load;
    QTest::newRow("keen1_form") << window_id::keen1;
    QTest::newRow("keen2_form") << window_id::keen2;
    QTest::newRow("keen3_form") << window_id::keen3;
}

void test_screen_reader::first_tab_into_path_box_is_heard_as_focus()
{
    // A reader that hears the caret move in the box before the focus comes takes the
    // focus as already had and says nothing.
    QFETCH(window_id, window);
    gui_fixture f;
    QWidget *w = build_shown(f, window);
    auto *box = control<QLineEdit>(w, "file_path");
    QVERIFY(box);
    for (int presses = 0; presses < 60 && QApplication::focusWidget() != box; ++presses) {
        heard.clear();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    QCOMPARE(QApplication::focusWidget(), box);
    const qsizetype focus = first_index(box, QAccessible::Focus);
    const qsizetype caret = first_index(box, QAccessible::TextCaretMoved);
    QVERIFY(focus >= 0);
    QVERIFY2(caret < 0 || caret > focus,
             qPrintable(QStringLiteral("caret event %1, focus event %2").arg(caret).arg(focus)));
    w->close();
}

void test_screen_reader::completion_announces_the_list_and_the_picked_path()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString root = dir.path() + u'/';
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("KEEN1")));
    QVERIFY(make_file(root + QStringLiteral("KEEN1/SCORES.CK1")));
    QVERIFY(make_file(root + QStringLiteral("KEEN1/SCORES.BAK")));
    QVERIFY(make_file(root + QStringLiteral("kite.txt")));

    gui_fixture f;
    QWidget *w = build_shown(f, window_id::load);
    auto *box = control<QLineEdit>(w, "file_path");
    box->setFocus();
    QTest::keyClicks(box, root + QStringLiteral("k"));
    QVERIFY(QTest::qWaitFor([box] {
        const auto *popup = box->findChild<QListView *>(QStringLiteral("path_completions"));
        return popup && popup->isVisible();
    }));
    QCOMPARE(announced(box), QStringList{QStringLiteral("2 names offered, Down to choose")});
    // The box keeps its own name: it is what is read on every later visit.
    QCOMPARE(box->accessibleName(), QStringLiteral("High score file path"));

    // A picked folder opens its own list at once: one announcement says both.
    heard.clear();
    QTest::keyClick(box, Qt::Key_Down);
    QTest::keyClick(box, Qt::Key_Return);
    QCOMPARE(box->text(), root + QStringLiteral("KEEN1/"));
    QVERIFY(QTest::qWaitFor([box] { return !announced(box).isEmpty(); }));
    QCOMPARE(announced(box).first(),
             QStringLiteral("Completed: %1").arg(root + QStringLiteral("KEEN1/")));
    QVERIFY(QTest::qWaitFor([box] { return announced(box).size() == 2; }));
    QCOMPARE(announced(box).last(), QStringLiteral("2 names offered, Down to choose"));

    // A picked file is the end of it.
    heard.clear();
    QTest::keyClick(box, Qt::Key_Down);
    QTest::keyClick(box, Qt::Key_Return);
    const QString picked = root + QStringLiteral("KEEN1/SCORES.BAK");
    QCOMPARE(box->text(), picked);
    QCOMPARE(announced(box), QStringList{QStringLiteral("Completed: %1").arg(picked)});

    // The same announcement again is heard again: a reader skips a description that
    // did not change, so it is cleared first.
    const QString one = QStringLiteral("1 name offered, Down to choose");
    heard.clear();
    QTest::keyClick(box, Qt::Key_Backspace);
    QCOMPARE(descriptions(box), QStringList{one});
    QTest::keyClick(box, Qt::Key_Escape);
    heard.clear();
    QTest::keyClick(box, Qt::Key_Backspace);
    QCOMPARE(descriptions(box), (QStringList{QString(), one}));

    // Leaving the box leaves no announcement behind to be read with its name.
    QTest::keyClick(box, Qt::Key_Tab);
    QVERIFY(box->accessibleDescription().isEmpty());
    w->close();
}

QTEST_MAIN(test_screen_reader)
#include "test_screen_reader.moc"
