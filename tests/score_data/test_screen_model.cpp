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

// Episode 1's background as the real LEVEL90 has it: tile 143 everywhere but the
// animated border (tile 395) on screen tile columns 1 and 18, rows 1 to 11.
game_graphics bordered_background(game_kind kind)
{
    game_graphics graphics;
    graphics.kind = kind;
    graphics.tile_count = 611;
    graphics.background.fill(143);
    for (int ty = 1; ty <= 11; ++ty) {
        graphics.background[std::size_t(ty * background_columns + 1)] = 395;
        graphics.background[std::size_t(ty * background_columns + 18)] = 395;
    }
    return graphics;
}

} // namespace

class test_screen_model : public QObject {
    Q_OBJECT

private slots:
    void text_goes_where_the_game_puts_it_data();
    void text_goes_where_the_game_puts_it();
    void notes_data();
    void notes();
    void animated_tiles_hide_letters_data();
    void animated_tiles_hide_letters();
    void empty_score_cells_are_told_once_data();
    void empty_score_cells_are_told_once();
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
        << QStringList{
               QStringLiteral("Row 7's name has no end in its field: the game shows all "
                              "13 of its bytes."),
               QStringLiteral("Row 7: saving keeps 12 of the 13 letters of ABCDEFGHIJKLM.")};
    file = empty_file(game_kind::k3);
    set_name(file, 6, "ABCDEFGHIJKLM");
    QTest::newRow("last name, past the file's end")
        << game_kind::k3 << file
        << QStringList{
               QStringLiteral("Row 7's name has no end in the file: the game runs it on "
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

void test_screen_model::animated_tiles_hide_letters_data()
{
    QTest::addColumn<game_kind>("kind");
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<bool>("with_border");
    QTest::addColumn<line_expectations>("lines");
    QTest::addColumn<QStringList>("notes");

    const auto k1 = game_kind::k1;
    const QString run_on =
        QStringLiteral("Row 1's name has no end in the file: the game runs it into row 2's name.");
    const QString cut =
        QStringLiteral("Row 1: saving keeps 12 of the 13 letters of ABCDEFGHIJKLM.");
    const QString score = QStringLiteral("Row 1: the game does not show the score 0: the name "
                                         "covers all of it.");
    const QString score_2 = QStringLiteral("Row 2: the game does not show the score 0: the name "
                                           "covers all of it.");

    // 13 letters and the next row's 12 reach columns 28 and 29, the joystick's square.
    QByteArray file = empty_file(k1);
    set_name(file, 0, "ABCDEFGHIJKLM");
    set_name(file, 1, "NOPQRSTUVWXY");
    QTest::newRow("run-on name, no joystick")
        << k1 << file << true
        << line_expectations{{8, line_with({{5, "ABCDEFGHIJKLMNOPQRSTUVWXY"}})}}
        << QStringList{run_on, cut, score};
    put16(file, 28, 1);
    QTest::newRow("run-on name under the joystick")
        << k1 << file << true
        << line_expectations{{8, line_with({{5, "ABCDEFGHIJKLMNOPQRSTUVW"}})}, {9, line_with({})}}
        << QStringList{run_on, cut, score,
                       QStringLiteral("Row 1: the joystick hides the last 2 letters of "
                                      "ABCDEFGHIJKLMNOPQRSTUVWXY.")};
    // The part slot's second byte shows the part too; row 2's own tile stays clear.
    put16(file, 28, 0);
    put16(file, 42, 0x0100);
    set_name(file, 1, "NOPQRSTUVWXYZ");
    set_name(file, 2, "ab");
    QTest::newRow("run-on name under the car battery")
        << k1 << file << true
        << line_expectations{{8, line_with({{5, "ABCDEFGHIJKLMNOPQRSTUVWXY"}, {32, "b"}})},
                             {10, line_with({{5, "NOPQRSTUVWXYZab"}, {24, "0"}})}}
        << QStringList{run_on,
                       cut,
                       QStringLiteral("Row 1: the game shows the car battery, but this editor "
                                      "reads the slot as empty; saving will remove it from the "
                                      "game's screen."),
                       score,
                       QStringLiteral("Row 1: the car battery hides 2 letters of "
                                      "ABCDEFGHIJKLMNOPQRSTUVWXYZab."),
                       QStringLiteral("Row 2's name has no end in the file: the game runs it "
                                      "into row 3's name."),
                       QStringLiteral("Row 2: saving keeps 12 of the 13 letters of "
                                      "NOPQRSTUVWXYZ.")};

    // A chain of 13-letter names to column 45: the joystick and the border each hide
    // 2 letters, and the screen's edge cuts the rest.
    file = empty_file(k1);
    set_name(file, 0, "ABCDEFGHIJKLM");
    set_name(file, 1, "NOPQRSTUVWXYZ");
    set_name(file, 2, "abcdefghijklm");
    set_name(file, 3, "no");
    put16(file, 28, 1);
    const QByteArray chain = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmno";
    QTest::newRow("chain under the joystick and the border")
        << k1 << file << true
        << line_expectations{{8, line_with({{5, "ABCDEFGHIJKLMNOPQRSTUVW"},
                                            {30, "Z"},
                                            {31, "abcde"},
                                            {38, "hi"}})}}
        << QStringList{run_on,
                       cut,
                       score,
                       QStringLiteral("Row 1: the name runs past the screen's right edge: the "
                                      "game draws the rest elsewhere or not at all, and this "
                                      "picture leaves it out."),
                       QStringLiteral("Row 1: the joystick hides 2 letters of %1.")
                           .arg(QString::fromLatin1(chain)),
                       QStringLiteral("Row 1: the border hides 2 letters of %1.")
                           .arg(QString::fromLatin1(chain)),
                       QStringLiteral("Row 2's name has no end in the file: the game runs it "
                                      "into row 3's name."),
                       QStringLiteral("Row 2: saving keeps 12 of the 13 letters of "
                                      "NOPQRSTUVWXYZ."),
                       score_2,
                       QStringLiteral("Row 3's name has no end in the file: the game runs it "
                                      "into row 4's name."),
                       QStringLiteral("Row 3: saving keeps 12 of the 13 letters of "
                                      "abcdefghijklm.")};
    // Without the game's background only the part tiles are known.
    QTest::newRow("chain, background not known")
        << k1 << file << false
        << line_expectations{{8,
                              line_with(
                                  {{5, "ABCDEFGHIJKLMNOPQRSTUVW"}, {30, "Z"}, {31, "abcdefghi"}})}}
        << QStringList{run_on,
                       cut,
                       score,
                       QStringLiteral("Row 1: the name runs past the screen's right edge: the "
                                      "game draws the rest elsewhere or not at all, and this "
                                      "picture leaves it out."),
                       QStringLiteral("Row 1: the joystick hides 2 letters of %1.")
                           .arg(QString::fromLatin1(chain)),
                       QStringLiteral("Row 2's name has no end in the file: the game runs it "
                                      "into row 3's name."),
                       QStringLiteral("Row 2: saving keeps 12 of the 13 letters of "
                                      "NOPQRSTUVWXYZ."),
                       score_2,
                       QStringLiteral("Row 3's name has no end in the file: the game runs it "
                                      "into row 4's name."),
                       QStringLiteral("Row 3: saving keeps 12 of the 13 letters of "
                                      "abcdefghijklm.")};

    // Back at column 0 here, a name's third and fourth letters lie under the border;
    // in the game the column is left over from the screen before, so no note says so.
    file = empty_file(k1);
    set_name(file, 4, "\rWXYZ");
    QTest::newRow("carriage return under the border")
        << k1 << file << true << line_expectations{{16, line_with({{0, "WX"}, {24, "0"}})}}
        << QStringList{
               QStringLiteral("Row 5: the game moves the rest of the name back to the line's "
                              "start, at a column the game takes from the screen shown before, "
                              "not known ahead (this picture uses column 0): this part of the "
                              "name appears elsewhere on the screen, or not at all.")};

    // Letters before the carriage return are known: the joystick hides them.
    file = empty_file(k1);
    set_name(file, 0, "ABCDEFGHIJKLM");
    set_name(file, 1, "NOPQRSTUVWX\rY");
    put16(file, 28, 1);
    QTest::newRow("letters before a carriage return")
        << k1 << file << true
        << line_expectations{{8, line_with({{0, "Y"}, {5, "ABCDEFGHIJKLMNOPQRSTUVW"}})}}
        << QStringList{run_on,
                       cut,
                       score,
                       QStringLiteral("Row 1: the game moves the rest of the name back to the "
                                      "line's start, at a column the game takes from the screen "
                                      "shown before, not known ahead (this picture uses column "
                                      "0): this part of the name appears elsewhere on the "
                                      "screen, or not at all."),
                       QStringLiteral("Row 1: the joystick hides a letter of "
                                      "ABCDEFGHIJKLMNOPQRSTUVWX·Y."),
                       QStringLiteral("Row 2's name has no end in the file: the game runs it "
                                      "into row 3's name."),
                       QStringLiteral("Row 2: saving keeps 12 of the 13 letters of "
                                      "NOPQRSTUVWX·Y."),
                       QStringLiteral("Row 2: the game moves the rest of the name back to the "
                                      "line's start, at a column the game takes from the screen "
                                      "shown before, not known ahead (this picture uses column "
                                      "0): this part of the name appears elsewhere on the "
                                      "screen, or not at all.")};

    // Episodes 2 and 3: no tile of theirs is known to be animated.
    file = empty_file(game_kind::k2);
    set_name(file, 0, "ABCDEFGHIJKLM");
    set_name(file, 1, "NOPQRSTUVWXY");
    QTest::newRow("episode 2") << game_kind::k2 << file << true
                               << line_expectations{{8, line_with({{5, "ABCDEFGHIJKLMNOPQRSTUVWXY"},
                                                                   {32, "0"}})}}
                               << QStringList{run_on, cut, score};
}

void test_screen_model::animated_tiles_hide_letters()
{
    QFETCH(game_kind, kind);
    QFETCH(QByteArray, file);
    QFETCH(bool, with_border);
    QFETCH(line_expectations, lines);
    QFETCH(QStringList, notes);
    screen_model model = make_screen_model(file, kind);
    if (with_border)
        with_background(model, bordered_background(kind));
    for (const auto &[line, text] : lines)
        QCOMPARE(line_of(model, line), text);
    QCOMPARE(screen_notes(model), notes);
}

void test_screen_model::empty_score_cells_are_told_once_data()
{
    QTest::addColumn<QList<int>>("empty");
    QTest::addColumn<QList<int>>("not_numbers");
    QTest::addColumn<QStringList>("notes");
    QTest::newRow("a new table") << QList<int>{0, 1, 2, 3, 4, 5, 6} << QList<int>{}
                                 << QStringList{QStringLiteral(
                                        "No row has a score yet: Save writes nothing until every "
                                        "row has one.")};
    QTest::newRow("one row") << QList<int>{3} << QList<int>{}
                             << QStringList{QStringLiteral(
                                    "Row 4 has no score: Save writes nothing until it has one.")};
    QTest::newRow("some rows, and one that is no number")
        << QList<int>{1, 3, 4} << QList<int>{2}
        << QStringList{QStringLiteral("Rows 2, 4 and 5 have no score: Save writes nothing until "
                                      "each has one."),
                       QStringLiteral("Row 3: the score is not a number: this picture leaves it "
                                      "out.")};
}

void test_screen_model::empty_score_cells_are_told_once()
{
    QFETCH(QList<int>, empty);
    QFETCH(QList<int>, not_numbers);
    QFETCH(QStringList, notes);
    std::array<bool, row_count> missing{};
    std::array<bool, row_count> blank{};
    for (const int row : empty)
        missing[row] = blank[row] = true;
    for (const int row : not_numbers)
        missing[row] = true;
    QCOMPARE(
        screen_notes(make_screen_model(empty_file(game_kind::k1), game_kind::k1, missing, blank)),
        notes);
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
