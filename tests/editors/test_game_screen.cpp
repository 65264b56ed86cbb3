// The game's HIGH SCORES screen as a picture: the real game's against its reference
// picture, the made episodes' pictures, the part tiles, and the screen an editor's
// cells give.
//
// The real episode 1 files are read from QUILLRANK_GAMES_DIR; episodes 2 and 3 are
// small game files made here.
//
// When QUILLRANK_FUZZ_GAME_SEEDS names a folder, the game files made here are also
// written there, as seeds for the fuzz target of the decoders.

#include "game_files.h"
#include "game_files_support.h"
#include "game_screen.h"
#include "screen_model.h"

#include <QTest>

using namespace quillrank;
using namespace quillrank::testing;

class test_game_screen : public QObject {
    Q_OBJECT

private slots:
    void real_screen_is_the_game_s();
    void made_episodes_draw_their_pictures_data();
    void made_episodes_draw_their_pictures();
    void part_slots_show_their_tiles();
    void animated_tiles_cover_the_text();
    void cells_show_what_a_save_writes();
};

void test_game_screen::real_screen_is_the_game_s()
{
    REQUIRE_REAL_GAME_FILES(keen1_folder());
    auto loaded = load_game_folder(keen1_folder(), game_kind::k1);
    QVERIFY2(std::holds_alternative<game_graphics>(loaded), qPrintable(reason_of(loaded)));
    const screen_model model =
        make_screen_model(read_file(keen1_folder() + QStringLiteral("/SCORES.CK1")), game_kind::k1);
    const QImage drawn = draw_high_scores(std::get<game_graphics>(loaded), model)
                             .convertToFormat(QImage::Format_RGB32);
    const QImage reference = QImage(keen1_folder() + QStringLiteral("/high-scores-screen.png"))
                                 .convertToFormat(QImage::Format_RGB32);
    QCOMPARE(reference.size(), QSize(320, 200));
    QCOMPARE(drawn.size(), reference.size());
    for (int y = 0; y < 200; ++y) {
        for (int x = 0; x < 320; ++x) {
            if (drawn.pixel(x, y) != reference.pixel(x, y)) {
                QFAIL(qPrintable(QStringLiteral("first different pixel at (%1, %2): %3, not %4")
                                     .arg(x)
                                     .arg(y)
                                     .arg(drawn.pixel(x, y), 6, 16)
                                     .arg(reference.pixel(x, y), 6, 16)));
            }
        }
    }
    // The file's rows are in score order and fit: nothing to note.
    QCOMPARE(screen_notes(model), QStringList());
}

void test_game_screen::made_episodes_draw_their_pictures_data()
{
    QTest::addColumn<game_kind>("kind");
    QTest::addColumn<bool>("with_saved");
    QTest::newRow("episode 1") << game_kind::k1 << false;
    QTest::newRow("episode 2") << game_kind::k2 << true;
    QTest::newRow("episode 2 without SAVED") << game_kind::k2 << false;
    QTest::newRow("episode 3") << game_kind::k3 << false;
}

void test_game_screen::made_episodes_draw_their_pictures()
{
    QFETCH(game_kind, kind);
    QFETCH(bool, with_saved);
    made_game game = game_of(kind);
    if (kind == game_kind::k2 && !with_saved) {
        game.pictures.pop_back();
        game.make();
    }
    offer_seed(QStringLiteral("made-%1-%2").arg(int(kind)).arg(with_saved), game);
    const game_graphics graphics = decoded(game);
    QByteArray file = empty_file(kind);
    set_score(file, 0, -12);
    set_name(file, 0, "Ab");
    put16(file, 84, 7); // cities of row 0, shown in episode 2 only
    const QImage screen = draw_high_scores(graphics, make_screen_model(file, kind));
    QCOMPARE(screen.size(), QSize(320, 200));
    QCOMPARE(screen.format(), QImage::Format_Indexed8);

    const auto tile_pixel = [&](int x, int y) {
        return tile_colour(game.map_tile(84 + x / 16, 2 + y / 16), x % 16, y % 16);
    };
    QCOMPARE(screen.pixelIndex(0, 0), tile_pixel(0, 0));
    QCOMPARE(screen.pixelIndex(319, 199), tile_pixel(319, 199));
    // Each picture covers its box and nothing beside it.
    const bool k3 = kind == game_kind::k3;
    struct box {
        int x, y, width, height, colour;
    };
    std::vector<box> boxes = {
        {88, 7, 24, 4, 9}, {k3 ? 80 : 40, 44, 16, 3, 10}, {k3 ? 192 : 152, 44, 16, 3, 11}};
    if (kind == game_kind::k1)
        boxes.push_back({232, 44, 16, 2, 12});
    if (kind == game_kind::k2 && with_saved)
        boxes.push_back({232, 40, 16, 5, 13});
    for (const box &b : boxes) {
        QCOMPARE(screen.pixelIndex(b.x, b.y), b.colour);
        QCOMPARE(screen.pixelIndex(b.x + b.width - 1, b.y + b.height - 1), b.colour);
        QCOMPARE(screen.pixelIndex(b.x + b.width, b.y), tile_pixel(b.x + b.width, b.y));
        QCOMPARE(screen.pixelIndex(b.x, b.y + b.height), tile_pixel(b.x, b.y + b.height));
    }
    if (kind == game_kind::k2 && !with_saved)
        QCOMPARE(screen.pixelIndex(232, 40), tile_pixel(232, 40));

    // The text: font character b XOR 0x80, opaque, in its cell.
    const auto glyph_at = [&](int column, int line, char byte) {
        for (int y = 0; y < 8; ++y) {
            for (int x = 0; x < 8; ++x) {
                if (screen.pixelIndex(8 * column + x, 8 * line + y) !=
                    glyph_colour(std::uint8_t(byte) ^ 0x80, x, y))
                    return false;
            }
        }
        return true;
    };
    const int name_at = k3 ? 10 : 5;
    const int score_end = k3 ? 29 : 24;
    QVERIFY(glyph_at(name_at, 8, 'A'));
    QVERIFY(glyph_at(name_at + 1, 8, 'b'));
    QVERIFY(glyph_at(score_end - 2, 8, '-'));
    QVERIFY(glyph_at(score_end, 8, '2'));
    QCOMPARE(glyph_at(32, 8, '7'), kind == game_kind::k2);
    // Row 1 (score 0) shows its "0"; its empty name nothing.
    QVERIFY(glyph_at(score_end, 10, '0'));
    QCOMPARE(screen.pixelIndex(8 * name_at, 80), tile_pixel(8 * name_at, 80));
}

void test_game_screen::part_slots_show_their_tiles()
{
    const made_game game = game_of(game_kind::k1);
    const game_graphics graphics = decoded(game);
    QByteArray file = empty_file(game_kind::k1);
    put16(file, 28 + 0, 0x0001);  // row 0 joystick
    put16(file, 42 + 10, 0x0100); // row 5 car battery, high byte only
    put16(file, 70 + 12, 0x0002); // row 6 vacuum cleaner
    put16(file, 56 + 6, 0x0001);  // row 3 everclear
    const QImage screen = draw_high_scores(graphics, make_screen_model(file, game_kind::k1));
    const auto shows = [&](int column, int row, int tile) {
        for (int y = 0; y < 16; ++y) {
            for (int x = 0; x < 16; ++x) {
                if (screen.pixelIndex(16 * column + x, 16 * (4 + row) + y) !=
                    tile_colour(tile, x, y))
                    return false;
            }
        }
        return true;
    };
    QVERIFY(shows(14, 0, 221));
    QVERIFY(shows(15, 5, 237 + 1));
    QVERIFY(shows(16, 6, 241 + 2));
    QVERIFY(shows(17, 3, 245 + 3));
    QVERIFY(shows(14, 1, game.map_tile(84 + 14, 7)));
    QVERIFY(shows(17, 0, game.map_tile(84 + 17, 6)));
}

// A 13-letter name running into a 12-letter one reaches the joystick's square: the
// game's redraw of the joystick covers its last two letters; without the joystick the
// letters show. A chain of such names reaches the border, which covers two more.
void test_game_screen::animated_tiles_cover_the_text()
{
    std::vector<std::pair<QString, game_graphics>> games;
    games.emplace_back(QStringLiteral("made"), decoded(game_of(game_kind::k1)));
    if (QFileInfo(keen1_folder()).isDir()) {
        auto real = load_game_folder(keen1_folder(), game_kind::k1);
        QVERIFY2(std::holds_alternative<game_graphics>(real), qPrintable(reason_of(real)));
        games.emplace_back(QStringLiteral("real"), std::get<game_graphics>(std::move(real)));
    }
    for (const auto &[label, graphics] : games) {
        const auto square_is = [&](const QImage &screen, int tx, int ty, int tile) {
            const std::uint8_t *pixels = graphics.tile(tile);
            for (int y = 0; y < 16; ++y) {
                for (int x = 0; x < 16; ++x) {
                    if (screen.pixelIndex(16 * tx + x, 16 * ty + y) != pixels[16 * y + x])
                        return false;
                }
            }
            return true;
        };
        const auto glyph_at = [&](const QImage &screen, int column, int line, char byte) {
            const std::uint8_t *pixels = graphics.glyph(std::uint8_t(byte) ^ 0x80);
            for (int y = 0; y < 8; ++y) {
                for (int x = 0; x < 8; ++x) {
                    if (screen.pixelIndex(8 * column + x, 8 * line + y) != pixels[8 * y + x])
                        return false;
                }
            }
            return true;
        };
        QByteArray file = empty_file(game_kind::k1);
        set_name(file, 0, "ABCDEFGHIJKLM");
        set_name(file, 1, "NOPQRSTUVWXY");
        QImage screen = draw_high_scores(graphics, make_screen_model(file, game_kind::k1));
        QVERIFY2(glyph_at(screen, 28, 8, 'X') && glyph_at(screen, 29, 8, 'Y'), qPrintable(label));

        put16(file, 28, 1); // row 1's joystick
        screen = draw_high_scores(graphics, make_screen_model(file, game_kind::k1));
        QVERIFY2(square_is(screen, 14, 4, 221), qPrintable(label));
        QVERIFY2(glyph_at(screen, 27, 8, 'W'), qPrintable(label));

        set_name(file, 1, "NOPQRSTUVWXYZ");
        set_name(file, 2, "abcdefghijklm");
        screen = draw_high_scores(graphics, make_screen_model(file, game_kind::k1));
        QVERIFY2(square_is(screen, 14, 4, 221), qPrintable(label));
        QVERIFY2(glyph_at(screen, 33, 8, 'c') && glyph_at(screen, 38, 8, 'h'), qPrintable(label));
        // The border stands where the background has an animated tile.
        const int border = graphics.background[std::size_t(4 * background_columns + 18)];
        QCOMPARE(square_is(screen, 18, 4, border), tile_is_animated(game_kind::k1, border));
        if (label == u"real")
            QVERIFY(square_is(screen, 18, 4, 395));
    }
}

void test_game_screen::cells_show_what_a_save_writes()
{
    editor_cells cells;
    cells.scores.fill(QStringLiteral("0"));
    cells.names[0] = QStringLiteral("Keen");
    cells.scores[0] = QStringLiteral(" 500 ");
    cells.cities[0] = 3;
    cells.names[1] = QStringLiteral("x");
    cells.scores[1] = QStringLiteral("lots");
    cells.names[2] = QStringLiteral("日本");
    cells.scores[2] = QStringLiteral("600");
    part_states parts{};
    parts[3][joystick] = true;

    const screen_model k2 = screen_of_cells(cells, parts, game_kind::k2);
    QCOMPARE(line_of(k2, 8), line_with({{5, "Keen"}, {22, "500"}, {32, "3"}}));
    QCOMPARE(line_of(k2, 10), line_with({{5, "x"}, {32, "0"}}));
    QCOMPARE(line_of(k2, 12), line_with({{5, "??"}, {22, "600"}, {32, "0"}}));
    // The rows beside the missing score are not compared.
    QCOMPARE(screen_notes(k2),
             QStringList{QStringLiteral("Row 2: the score is not a number: this picture leaves "
                                        "it out.")});
    QVERIFY(!k2.shows_part(3, joystick));

    const screen_model k1 = screen_of_cells(cells, parts, game_kind::k1);
    QVERIFY(k1.shows_part(3, joystick));
    QVERIFY(!k1.shows_part(3, car_battery));
    QCOMPARE(line_of(k1, 8), line_with({{5, "Keen"}, {22, "500"}}));
}

QTEST_MAIN(test_game_screen)
#include "test_game_screen.moc"
