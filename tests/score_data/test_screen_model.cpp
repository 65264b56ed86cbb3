// Where the game puts a score file's text on its HIGH SCORES screen, the notes on
// what it would not show as the file has it, and the order by score.

#include "game_files_support.h"
#include "screen_model.h"

#include <QTest>

#include <limits>

using namespace quillrank;
using namespace quillrank::testing;

namespace {

using line_expectations = QList<QPair<int, QByteArray>>;

} // namespace

class test_screen_model : public QObject {
    Q_OBJECT

private slots:
    void text_goes_where_the_game_puts_it_data();
    void text_goes_where_the_game_puts_it();
    void notes_data();
    void notes();
    void sort_by_score_is_stable();
};

void test_screen_model::text_goes_where_the_game_puts_it_data()
{
    QTest::addColumn<game_kind>("kind");
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<line_expectations>("lines");

    QByteArray file = empty_file(game_kind::k1);
    set_name(file, 0, "Keen");
    set_score(file, 0, 100);
    set_score(file, 1, std::numeric_limits<std::int32_t>::min());
    QTest::newRow("episode 1") << game_kind::k1 << file
                               << line_expectations{{8, line_with({{5, "Keen"}, {22, "100"}})},
                                                    {9, line_with({})},
                                                    {10, line_with({{14, "-2147483648"}})},
                                                    {12, line_with({{24, "0"}})}};

    file = empty_file(game_kind::k2);
    set_name(file, 6, "ZZ");
    set_score(file, 6, -1);
    put16(file, 84 + 12, 0x8000); // the cities, signed 16-bit
    QTest::newRow("episode 2") << game_kind::k2 << file
                               << line_expectations{
                                      {20, line_with({{5, "ZZ"}, {23, "-1"}, {32, "-32768"}})},
                                      {8, line_with({{24, "0"}, {32, "0"}})}};

    file = empty_file(game_kind::k3);
    set_name(file, 3, "Vorticon");
    set_score(file, 3, 2147483647);
    QTest::newRow("episode 3") << game_kind::k3 << file
                               << line_expectations{
                                      {14, line_with({{10, "Vorticon"}, {20, "2147483647"}})}};

    // 12 bytes and a 10-digit score: the name covers the score's first 2 digits.
    file = empty_file(game_kind::k1);
    set_name(file, 0, "ABCDEFGHIJKL");
    set_score(file, 0, 2147483647);
    QTest::newRow("name over the score")
        << game_kind::k1 << file
        << line_expectations{{8, line_with({{5, "ABCDEFGHIJKL"}, {17, "47483647"}})}};

    // 13 bytes, no zero: the name runs on into the next row's name.
    file = empty_file(game_kind::k1);
    set_name(file, 0, "ABCDEFGHIJKLM");
    set_name(file, 1, "no");
    QTest::newRow("13-byte name") << game_kind::k1 << file
                                  << line_expectations{
                                         {8, line_with({{5, "ABCDEFGHIJKLMno"}, {24, "0"}})},
                                         {10, line_with({{5, "no"}, {24, "0"}})}};

    // Bytes above 127 and control bytes draw as themselves, XOR 0x80 in the font.
    file = empty_file(game_kind::k1);
    set_name(file, 2, "\xE9\x01\x7F\xFF");
    QTest::newRow("bytes outside the letters")
        << game_kind::k1 << file
        << line_expectations{{12, line_with({{5, "\xE9\x01\x7F\xFF"}, {24, "0"}})}};

    // A line feed goes to the next line and a carriage return to the line's start,
    // both at column 0 here.
    file = empty_file(game_kind::k1);
    set_name(file, 0, "AB\nCD\rE");
    QTest::newRow("line feed and carriage return")
        << game_kind::k1 << file
        << line_expectations{{8, line_with({{5, "AB"}, {24, "0"}})}, {9, line_with({{0, "ED"}})}};

    // Two line feeds reach the next row's line, which is drawn after and covers it.
    file = empty_file(game_kind::k1);
    set_name(file, 0, "\n\nXXXXXXXXXX");
    set_name(file, 1, "R");
    QTest::newRow("line feeds into the next row")
        << game_kind::k1 << file
        << line_expectations{{8, line_with({{24, "0"}})},
                             {10, line_with({{0, "XXXXXRXXXX"}, {24, "0"}})}};

    // With no zero anywhere, row 0's name runs to the file's end, past the screen's
    // right edge; the rest is cut there.
    file = empty_file(game_kind::k3);
    for (int r = 0; r < 7; ++r)
        set_name(file, r, "abcdefghijklm");
    QTest::newRow("name to the file's end")
        << game_kind::k3 << file
        << line_expectations{{8, line_with({{10, "abcdefghijklmabcdefghijklmabcd"}})}};
}

void test_screen_model::text_goes_where_the_game_puts_it()
{
    QFETCH(game_kind, kind);
    QFETCH(QByteArray, file);
    QFETCH(line_expectations, lines);
    const screen_model model = make_screen_model(file, kind);
    for (const auto &[line, text] : lines)
        QCOMPARE(line_of(model, line), text);
}

void test_screen_model::notes_data()
{
    QTest::addColumn<game_kind>("kind");
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QStringList>("notes");

    const auto k1 = game_kind::k1;
    QByteArray file = empty_file(k1);
    QTest::newRow("nothing to note") << k1 << file << QStringList();

    file = empty_file(k1);
    set_name(file, 0, "ABCDEFGHIJKL");
    set_score(file, 0, 2147483647);
    QTest::newRow("name over the score")
        << k1 << file
        << QStringList{QStringLiteral("Row 1: the game shows only the last 8 digits of 2147483647: "
                                      "the name covers the first 2.")};

    file = empty_file(k1);
    set_score(file, 0, 2147483647);
    set_name(file, 0, "ABCDEFGHIJ"); // 10 + 10 = 20: they just fit
    set_score(file, 1, -5);
    // 13 bytes and row 3's 6: 19 characters, over the "-" of -5.
    set_name(file, 1, "ABCDEFGHIJKLM");
    set_name(file, 2, "NOPQRS");
    QTest::newRow("fits, and the last digit")
        << k1 << file
        << QStringList{QStringLiteral("Row 2's name has no end in the file: the game runs it into "
                                      "row 3's name."),
                       QStringLiteral("Row 2: saving keeps 12 of the 13 letters of ABCDEFGHIJKLM."),
                       QStringLiteral("Row 2: the game shows only the last digit of -5: the name "
                                      "covers the first 1."),
                       QStringLiteral("Rows 2 and 3 are not in score order: the game shows them as "
                                      "they are, but puts a new high score above the first lower "
                                      "score it finds.")};

    file = empty_file(k1);
    set_score(file, 3, 1);
    set_score(file, 4, 2);
    set_name(file, 1, "\xE9t\xE9 \x01\x7F\x80\xA0\xFF");
    QTest::newRow("bytes outside the letters, and the order")
        << k1 << file
        << QStringList{
               QStringLiteral("Row 2: the game draws é as an inverted i."),
               QStringLiteral("Row 2: the game draws the byte 0x01 as an item picture."),
               QStringLiteral("Row 2: the game draws the byte 0x7F as an arrow."),
               QStringLiteral("Row 2: the game draws € as an inverted item picture."),
               QStringLiteral("Row 2: the game draws the byte 0xA0 as an inverted space."),
               QStringLiteral("Row 2: the game draws ÿ as an inverted arrow."),
               QStringLiteral("Rows 3 and 4 are not in score order: the game shows them as they "
                              "are, but puts a new high score above the first lower score it "
                              "finds."),
               QStringLiteral("Rows 4 and 5 are not in score order: the game shows them as they "
                              "are, but puts a new high score above the first lower score it "
                              "finds.")};

    file = empty_file(k1);
    set_name(file, 4, "a\nb\rc");
    QTest::newRow("line feed and carriage return")
        << k1 << file
        << QStringList{
               QStringLiteral("Row 5: the game moves the rest of the name to the next line, at a "
                              "column the game takes from the screen shown before, not known "
                              "ahead (this picture uses column 0): this part of the name appears "
                              "elsewhere on the screen, or not at all."),
               QStringLiteral("Row 5: the game moves the rest of the name back to the line's "
                              "start, at a column the game takes from the screen shown before, "
                              "not known ahead (this picture uses column 0): this part of the "
                              "name appears elsewhere on the screen, or not at all.")};

    file = empty_file(k1);
    put16(file, 28 + 2, 0x0002);  // row 2's joystick: shown, read as empty
    put16(file, 42 + 2, 0x0100);  // row 2's car battery: shown, read as empty
    put16(file, 70 + 4, 0x0101);  // row 3's vacuum cleaner: shown, and read as there
    put16(file, 56 + 12, 0x00FF); // row 7's everclear
    QTest::newRow("part slots")
        << k1 << file
        << QStringList{QStringLiteral("Row 2: the game shows the joystick, but this editor reads "
                                      "the slot as empty; saving will remove it from the game's "
                                      "screen."),
                       QStringLiteral("Row 2: the game shows the car battery, but this editor "
                                      "reads the slot as empty; saving will remove it from the "
                                      "game's screen."),
                       QStringLiteral("Row 7: the game shows the everclear, but this editor reads "
                                      "the slot as empty; saving will remove it from the game's "
                                      "screen.")};

    file = empty_file(game_kind::k2);
    put16(file, 84, 9);
    put16(file, 86, 0xFFFF);
    put16(file, 88, 8);
    put16(file, 28, 2); // a part slot means nothing in episode 2
    QTest::newRow("cities")
        << game_kind::k2 << file
        << QStringList{QStringLiteral("Row 1: the game shows 9 cities saved, but this editor keeps "
                                      "only 0 to 8; saving will change it."),
                       QStringLiteral("Row 2: the game shows -1 cities saved, but this editor "
                                      "keeps only 0 to 8; saving will change it.")};

    file = empty_file(game_kind::k1);
    set_name(file, 6, "ABCDEFGHIJKLM");
    QTest::newRow("last name, its file's last zero")
        << game_kind::k1 << file
        << QStringList{QStringLiteral("Row 7's name has no end in its field: the game shows all "
                                      "13 of its bytes."),
                       QStringLiteral("Row 7: saving keeps 12 of the 13 letters of ABCDEFGHIJKLM.")};
    file = empty_file(game_kind::k3);
    set_name(file, 6, "ABCDEFGHIJKLM");
    QTest::newRow("last name, past the file's end")
        << game_kind::k3 << file
        << QStringList{QStringLiteral("Row 7's name has no end in the file: the game runs it on "
                                      "past the file's end."),
                       QStringLiteral("Row 7: saving keeps 12 of the 13 letters of ABCDEFGHIJKLM.")};

    file = empty_file(game_kind::k2);
    for (int r = 0; r < 3; ++r)
        set_name(file, r, "abcdefghijklm");
    set_score(file, 0, 5);
    QTest::newRow("past the right edge")
        << game_kind::k2 << file
        << QStringList{
               QStringLiteral("Row 1's name has no end in the file: the game runs it into row 2's "
                              "name."),
               QStringLiteral("Row 1: saving keeps 12 of the 13 letters of abcdefghijklm."),
               QStringLiteral("Row 1: the game does not show the score 5: the name covers all of "
                              "it."),
               QStringLiteral("Row 1: the game shows the cities saved, 0, only in part: other "
                              "text covers them."),
               QStringLiteral("Row 1: the name runs past the screen's right edge: the game draws "
                              "the rest elsewhere or not at all, and this picture leaves it out."),
               QStringLiteral("Row 2's name has no end in the file: the game runs it into row 3's "
                              "name."),
               QStringLiteral("Row 2: saving keeps 12 of the 13 letters of abcdefghijklm."),
               QStringLiteral("Row 2: the game does not show the score 0: the name covers all of "
                              "it."),
               QStringLiteral("Row 3's name has no end in the file: the game runs it into row 4's "
                              "name."),
               QStringLiteral("Row 3: saving keeps 12 of the 13 letters of abcdefghijklm.")};

    // Back to the line's start, the name covers the score from the left.
    file = empty_file(k1);
    set_name(file, 0, "\rXXXXXXXXXXXXXXXXXXXXXX");
    set_score(file, 0, 12345);
    QTest::newRow("carriage return over the score")
        << k1 << file
        << QStringList{
               QStringLiteral("Row 1's name has no end in the file: the game runs it into row 2's "
                              "name."),
               QStringLiteral("Row 1: saving keeps 12 of the 13 letters of ·XXXXXXXXXXXX."),
               QStringLiteral("Row 1: the game shows only the last 3 digits of 12345: the name "
                              "covers the first 2."),
               QStringLiteral("Row 1: the game moves the rest of the name back to the line's "
                              "start, at a column the game takes from the screen shown before, "
                              "not known ahead (this picture uses column 0): this part of the "
                              "name appears elsewhere on the screen, or not at all.")};
}

void test_screen_model::notes()
{
    QFETCH(game_kind, kind);
    QFETCH(QByteArray, file);
    QFETCH(QStringList, notes);
    QCOMPARE(screen_notes(make_screen_model(file, kind)), notes);
}

void test_screen_model::sort_by_score_is_stable()
{
    using scores = std::array<std::optional<std::int32_t>, row_count>;
    QCOMPARE(score_order(scores{5, 7, 5, std::nullopt, -1, 7, 5}),
             (std::array<int, row_count>{1, 5, 0, 2, 6, 4, 3}));
    QCOMPARE(score_order(scores{std::numeric_limits<std::int32_t>::min(), 0, -1,
                                std::numeric_limits<std::int32_t>::max(), 0, 0, 0}),
             (std::array<int, row_count>{3, 1, 4, 5, 6, 2, 0}));
    // Names, scores and extras move together.
    const std::array<QString, row_count> names = {
        QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("d"),
        QStringLiteral("e"), QStringLiteral("f"), QStringLiteral("g")};
    const std::array<int, row_count> order = score_order(scores{1, 2, 3, 4, 5, 6, 7});
    QCOMPARE(in_order(names, order)[0], QStringLiteral("g"));
    QCOMPARE(in_order(names, order)[6], QStringLiteral("a"));
}

QTEST_MAIN(test_screen_model)
#include "test_screen_model.moc"
