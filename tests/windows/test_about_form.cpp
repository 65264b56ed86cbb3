// The about box: modal over the main window, closed by OK, its keys or the close box.

#include "gui_test_support.h"

#include "about_form.h"
#include "window_flow.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <QLabel>
#include <QPushButton>
#include <QTest>

using namespace quillrank;
using namespace quillrank::testing;

class test_about_form : public QObject {
    Q_OBJECT

private slots:
    void cleanup();

    void about_box_is_modal_and_closes_by_ok_or_close_box();
    void about_box_closes_by_a_key_on_ok_data();
    void about_box_closes_by_a_key_on_ok();
    void about_box_says_where_the_readme_is();
};

void test_about_form::cleanup()
{
    const QStringList left = discard_windows();
    QVERIFY2(left.isEmpty(), qPrintable(left.join(u' ')));
}

void test_about_form::about_box_is_modal_and_closes_by_ok_or_close_box()
{
    gui_fixture f;
    QWidget *main = build_shown(f, window_id::main);
    choose(main, 4);

    QStringList seen;
    bool escape_kept_it_open = false;
    when_modal_opens([&](QWidget *box) {
        seen << box->objectName() << box->windowTitle();
        seen << describe(focus_in(box));
        for (QLabel *label : box->findChildren<QLabel *>())
            seen << label->text();
        // The main window takes no input meanwhile.
        seen << (QApplication::activeModalWidget() == box ? "modal" : "not modal");
        QTest::keyClick(box, Qt::Key_Escape);
        escape_kept_it_open = box->isVisible();
        QTest::mouseClick(control<QPushButton>(box, "ok_button"), Qt::LeftButton);
    });
    click(main, "about_button");
    QVERIFY(escape_kept_it_open);
    QCOMPARE(seen.mid(0, 3), (QStringList{"about_form", "Quillrank", "ok_button"}));
    QCOMPARE(seen.at(3), QStringLiteral("Quillrank (version 1.0)"));
    QVERIFY(seen.at(4).startsWith('"') && seen.at(4).endsWith('"'));
    QCOMPARE(seen.at(6), QStringLiteral("Please read readme.txt!"));
    QCOMPARE(seen.last(), QStringLiteral("modal"));
    QCOMPARE(only_open_window(), main);
    QCOMPARE(checked_choice(main), 4);

    // The close box does what Ok does.
    when_modal_opens([](QWidget *box) { box->close(); });
    click(main, "about_button");
    QCOMPARE(only_open_window(), main);
    main->close();
}

void test_about_form::about_box_closes_by_a_key_on_ok_data()
{
    QTest::addColumn<int>("key");
    QTest::newRow("Return") << int(Qt::Key_Return);
    QTest::newRow("Enter") << int(Qt::Key_Enter);
    QTest::newRow("Space") << int(Qt::Key_Space);
}

void test_about_form::about_box_closes_by_a_key_on_ok()
{
    QFETCH(int, key);
    gui_fixture f;
    QWidget *main = build_shown(f, window_id::main);
    QString focus;
    when_modal_opens([&](QWidget *box) {
        focus = describe(QApplication::focusWidget());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(key));
        // Should the key not close it, the test fails here instead of hanging.
        if (box->isVisible())
            box->close();
    });
    click(main, "about_button");
    QCOMPARE(focus, QStringLiteral("ok_button"));
    QCOMPARE(only_open_window(), main);
    main->close();
}

void test_about_form::about_box_says_where_the_readme_is()
{
    // The readme's place from the program's: the program of the build tree finds its
    // copy there, as an installed one finds the installed file.
    const QString program_dir = QFileInfo(QStringLiteral(QUILLRANK_PROGRAM)).absolutePath();
    QFile copy(program_dir + QStringLiteral("/" QUILLRANK_README_FROM_PROGRAM));
    QFile source(QStringLiteral(QUILLRANK_SOURCE_DIR "/readme.txt"));
    QVERIFY2(copy.open(QIODevice::ReadOnly), qPrintable(copy.fileName()));
    QVERIFY(source.open(QIODevice::ReadOnly));
    QCOMPARE(copy.readAll(), source.readAll());

    gui_fixture f;
    QWidget *main = build_shown(f, window_id::main);
    auto *box = new about_form(f.ctx, main);
    auto *where = control<QLabel>(box, "label5");
    QVERIFY(where);
    const QString expected = QDir::toNativeSeparators(
        QDir::cleanPath(QCoreApplication::applicationDirPath() +
                        QStringLiteral("/" QUILLRANK_README_FROM_PROGRAM)));
    QCOMPARE(where->accessibleName(), expected);
    QVERIFY2(where->text() == expected || where->text().contains(QChar(0x2026)),
             qPrintable(where->text()));
    // Within the box, below the line that asks to read it and above Ok.
    QVERIFY(box->rect().contains(where->geometry()));
    QVERIFY(where->y() >= control<QLabel>(box, "label4")->geometry().bottom());
    QVERIFY(where->geometry().bottom() < control<QPushButton>(box, "ok_button")->y());
    delete box;
    main->close();
}

QTEST_MAIN(test_about_form)
#include "test_about_form.moc"
