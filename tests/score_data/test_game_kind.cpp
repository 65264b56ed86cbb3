// The episode's names: its choice in the windows, its number, the ending of its file
// names, and the episode a file's name points to.

#include "game_kind.h"

#include <QTest>

using namespace quillrank;

Q_DECLARE_METATYPE(quillrank::game_kind)

class test_game_kind : public QObject {
    Q_OBJECT

private slots:
    void names_of_each_kind_data();
    void names_of_each_kind();
    void choices_without_a_kind();
    void kind_of_file_name_data();
    void kind_of_file_name();
};

void test_game_kind::names_of_each_kind_data()
{
    QTest::addColumn<game_kind>("kind");
    QTest::addColumn<int>("choice");
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("suffix");
    QTest::newRow("episode 1") << game_kind::k1 << 0 << 1 << ".CK1";
    QTest::newRow("episode 2") << game_kind::k2 << 1 << 2 << ".CK2";
    QTest::newRow("episode 3") << game_kind::k3 << 2 << 3 << ".CK3";
}

// Each name leads back to the kind it was made from.
void test_game_kind::names_of_each_kind()
{
    QFETCH(game_kind, kind);
    QFETCH(int, choice);
    QFETCH(int, number);
    QFETCH(QString, suffix);
    QCOMPARE(choice_of_kind(kind), choice);
    QCOMPARE(kind_of_choice(choice), std::optional<game_kind>(kind));
    QCOMPARE(episode_number(kind), number);
    QCOMPARE(file_suffix(kind), suffix);
    QCOMPARE(quillrank::kind_of_file_name(QStringLiteral("SCORES") + suffix),
             std::optional<game_kind>(kind));
}

// Keen Dreams and episodes 4 to 6 have no editor; no index past them is a choice.
void test_game_kind::choices_without_a_kind()
{
    for (const int choice : {-1, 3, 4, 5, 6, 7})
        QVERIFY2(!kind_of_choice(choice), qPrintable(QString::number(choice)));
}

void test_game_kind::kind_of_file_name_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("kind"); // -1: none
    QTest::newRow("SCORES.CK1") << "SCORES.CK1" << 0;
    QTest::newRow("lower case") << "/x/scores.ck2" << 1;
    QTest::newRow("mixed case") << "a/Scores.Ck3" << 2;
    QTest::newRow("other data file") << "LEVEL01.CK1" << 0;
    QTest::newRow("episode 4") << "SCORES.CK4" << -1;
    QTest::newRow("no extension") << "SCORES" << -1;
    QTest::newRow("extension not at the end") << "SCORES.CK1.BAK" << -1;
    QTest::newRow("empty") << "" << -1;
}

void test_game_kind::kind_of_file_name()
{
    QFETCH(QString, path);
    QFETCH(int, kind);
    const std::optional<game_kind> found = quillrank::kind_of_file_name(path);
    QCOMPARE(found ? int(*found) : -1, kind);
}

QTEST_GUILESS_MAIN(test_game_kind)
#include "test_game_kind.moc"
