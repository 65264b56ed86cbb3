// The game's HIGH SCORES screen: decoding the games' own files, where the text of a
// score file goes, the notes, and the picture against the real game's.
//
// The real episode 1 files are read from QUILLRANK_GAMES_DIR; episodes 2 and 3, and
// every broken file, are small game files made here (an uncompressed latch, or one
// packed with literal codes only).
//
// When QUILLRANK_FUZZ_GAME_SEEDS names a folder, the game files made here are also
// written there, as seeds for the fuzz target of the decoders.

#include "game_files.h"
#include "game_files_support.h"
#include "game_screen.h"
#include "screen_model.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <limits>

#include <sys/stat.h>

using namespace quillrank;
using namespace quillrank::testing;

// The data tables below hold game_kind values, which pass through QVariant between a _data slot
// and QFETCH, so the type has to be known to Qt's meta-type system.
Q_DECLARE_METATYPE(quillrank::game_kind)

namespace {

// QUILLRANK_GAMES_DIR must come from the build as a string literal, because QStringLiteral takes
// nothing else.
const QString games_dir = QStringLiteral(QUILLRANK_GAMES_DIR);

QString keen1_folder()
{
    return games_dir + QStringLiteral("/keen1-shareware");
}

// A file that cannot be opened gives the same empty array as an empty file, so a caller that must
// tell them apart has to check first, as the real-screen test does for its folder.
QByteArray read_file(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

bool write_file(const QString &path, const QByteArray &bytes)
{
    // The byte count catches a short write. The QFile is destroyed on return, which flushes and
    // closes it, so the caller can have the file read back at once.
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
           file.write(bytes) == bytes.size();
}

// Decodes a game that is meant to be good. A QVERIFY cannot stand in a helper that returns a
// value, so a failure here ends the whole test program with the decoder's reason. Broken games
// must go to decode_game_files directly.
game_graphics decoded(const made_game &game)
{
    // The result is not const, so that the graphics can be moved out of the variant below instead
    // of copied.
    auto result = decode_game_files(game.head, game.latch, game.level, game.kind);
    if (auto *reason = std::get_if<QString>(&result))
        qFatal("the made game files do not decode: %s", qPrintable(*reason));
    return std::get<game_graphics>(std::move(result));
}

// Hands a made set of game files to the fuzz target's seeds: the kind, the lengths of
// EGAHEAD and LEVEL90 (16 bits each), the two, then EGALATCH.
void offer_seed(const QString &label, const made_game &game)
{
    // Without the variable, or when the folder cannot be made, nothing is written and the calling
    // test goes on as usual. Seeds are a by-product, so a failed write does not fail a test
    // either.
    const QString folder = qEnvironmentVariable("QUILLRANK_FUZZ_GAME_SEEDS");
    if (folder.isEmpty() || !QDir().mkpath(folder))
        return;
    // The five bytes are one for the kind and two for each length. EGALATCH goes last and needs no
    // length, being whatever is left after the other two files.
    QByteArray seed(5, '\0');
    // The kinds are spelled out as 0, 1 and 2 so that the seed format does not hang on the numeric
    // values of the enumeration.
    seed[0] = char(game.kind == game_kind::k1 ? 0 : game.kind == game_kind::k2 ? 1 : 2);
    put16(seed, 1, unsigned(game.head.size()));
    put16(seed, 3, unsigned(game.level.size()));
    write_file(folder + u'/' + label, seed + game.head + game.level + game.latch);
}

// A score file of the kind's length, all zero.
QByteArray empty_file(game_kind kind)
{
    // Seven names of 13 bytes from offset 112 end at 112 + 91 = 203. Episodes 1 and 2 have one
    // more byte, and while it is zero it ends a last name that fills its field; episode 3 has no
    // such byte.
    return QByteArray(kind == game_kind::k3 ? 203 : 204, '\0');
}

// Rows count from 0 here and in the other helpers, while the notes shown to the user count from 1.
void set_score(QByteArray &file, int row, std::int32_t score)
{
    // The scores open the file as seven 32-bit values. The cast keeps the bit pattern of a
    // negative score, so -1 is stored as 0xFFFFFFFF.
    put32(file, 4 * row, std::uint32_t(score));
}

// Writes bytes from the start of a row's name field on, into the next fields if long.
void set_name(QByteArray &file, int row, const QByteArray &name)
{
    // As many bytes are replaced as are put in, so the file keeps its length. A short name is
    // ended by the zeros already there; one of 13 bytes fills the field and leaves no zero before
    // the next row's name at 13 bytes further on.
    file.replace(112 + 13 * row, name.size(), name);
}

// A line of the screen's text as the model shows it: the byte of each cell, '.'
// where no text is.
QByteArray line_of(const screen_model &model, int line)
{
    // A full stop in a name would look like an empty cell here, so the names in these tests
    // contain none.
    QByteArray text(screen_columns, '.');
    for (int column = 0; column < screen_columns; ++column) {
        if (const text_write *w = model.shown_at(column, line))
            text[column] = char(w->byte);
    }
    return text;
}

// A line with texts put at columns.
QByteArray line_with(std::initializer_list<std::pair<int, QByteArray>> texts)
{
    // Starts from the same dots as line_of, so a comparison of the two also proves that nothing
    // stands in the cells not mentioned. The texts must end inside the line, or it would grow past
    // screen_columns and could not match.
    QByteArray line(screen_columns, '.');
    for (const auto &[column, text] : texts)
        line.replace(column, text.size(), text);
    return line;
}

// The reason of a failed decode, for a failure's message; empty on success.
QString reason_of(const std::variant<game_graphics, QString> &result)
{
    // The variant is either graphics or a reason, so a null pointer here means the decode
    // succeeded.
    const auto *reason = std::get_if<QString>(&result);
    return reason ? *reason : QString();
}

using line_expectations = QList<QPair<int, QByteArray>>;

} // namespace

// Qt Test runs the private slots in the order they are declared. A slot named with _data is not a
// test itself: it fills the table for the test of the same name, which then runs once for each
// row.
class test_game_screen : public QObject {
    Q_OBJECT

private slots:
    void real_screen_is_the_game_s();
    void real_folder_is_found_in_any_letter_case();
    void made_episodes_draw_their_pictures_data();
    void made_episodes_draw_their_pictures();
    void packed_latch_unpacks_as_the_plain_one();
    void lzw_codes_data();
    void lzw_codes();
    void broken_files_give_their_reason_data();
    void broken_files_give_their_reason();
    void folders_that_cannot_be_read_data();
    void folders_that_cannot_be_read();
    void text_goes_where_the_game_puts_it_data();
    void text_goes_where_the_game_puts_it();
    void notes_data();
    void notes();
    void part_slots_show_their_tiles();
    void sort_by_score_is_stable();
    void folders_are_decoded_once();
    void cells_show_what_a_save_writes();
};

void test_game_screen::real_screen_is_the_game_s()
{
    if (!QFileInfo(keen1_folder()).isDir())
        QSKIP("the real episode 1 files are not here (QUILLRANK_GAMES_DIR)");
    // Kept as a variable because the failure message below needs the reason from the same load.
    auto loaded = load_game_folder(keen1_folder(), game_kind::k1);
    QVERIFY2(std::holds_alternative<game_graphics>(loaded), qPrintable(reason_of(loaded)));
    const screen_model model =
        make_screen_model(read_file(keen1_folder() + QStringLiteral("/SCORES.CK1")), game_kind::k1);
    // The drawn picture is indexed and the reference may be stored in another format. Converting
    // both to RGB32 compares colours as they are seen, whatever the order of the palettes.
    const QImage drawn = draw_high_scores(std::get<game_graphics>(loaded), model)
                             .convertToFormat(QImage::Format_RGB32);
    const QImage reference = QImage(keen1_folder() + QStringLiteral("/high-scores-screen.png"))
                                 .convertToFormat(QImage::Format_RGB32);
    QCOMPARE(reference.size(), QSize(320, 200));
    // The sizes must agree before the loops, which read the same coordinates from both pictures.
    QCOMPARE(drawn.size(), reference.size());
    for (int y = 0; y < 200; ++y) {
        for (int x = 0; x < 320; ++x) {
            if (drawn.pixel(x, y) != reference.pixel(x, y)) {
                // Stops at the first difference in reading order and prints both pixels in
                // hexadecimal, since a count of differences would not show where the drawing goes
                // wrong.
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

// Needs a file system that tells letter case apart: two spellings of the LEVEL90 name have to
// stand in the folder as two different files.
void test_game_screen::real_folder_is_found_in_any_letter_case()
{
    if (!QFileInfo(keen1_folder()).isDir())
        QSKIP("the real episode 1 files are not here (QUILLRANK_GAMES_DIR)");
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // Links, so that the game's files are read where they are.
    const QDir real(keen1_folder());
    QVERIFY(QFile::link(real.filePath(QStringLiteral("EGAHEAD.CK1")),
                        dir.filePath(QStringLiteral("egahead.ck1"))));
    QVERIFY(QFile::link(real.filePath(QStringLiteral("EGALATCH.CK1")),
                        dir.filePath(QStringLiteral("EgaLatch.Ck1"))));
    QVERIFY(QFile::link(real.filePath(QStringLiteral("LEVEL90.CK1")),
                        dir.filePath(QStringLiteral("LEVEL90.CK1"))));
    // An exact name wins over another spelling, whatever their order.
    QVERIFY(write_file(dir.filePath(QStringLiteral("LEVEL90.ck1")), "not the map"));

    // Asks for the paths first, because they show which spelling was picked. The graphics alone
    // would not tell a wrong choice from another fault in loading.
    auto found = find_game_files(dir.path(), game_kind::k1);
    QVERIFY(std::holds_alternative<game_file_paths>(found));
    QCOMPARE(std::get<game_file_paths>(found).egalatch,
             dir.filePath(QStringLiteral("EgaLatch.Ck1")));
    QCOMPARE(std::get<game_file_paths>(found).level90, dir.filePath(QStringLiteral("LEVEL90.CK1")));

    auto from_links = load_game_folder(dir.path(), game_kind::k1);
    auto from_real = load_game_folder(keen1_folder(), game_kind::k1);
    QVERIFY2(std::holds_alternative<game_graphics>(from_links), qPrintable(reason_of(from_links)));
    // Equal graphics prove that the links led to the real files and that the text written under
    // the other spelling of LEVEL90 was not read.
    QVERIFY(std::get<game_graphics>(from_links) == std::get<game_graphics>(from_real));
    QCOMPARE(std::get<game_graphics>(from_real).tile_count, 611);

    // The same files read as episode 2 are missing: the names carry the episode.
    QCOMPARE(std::get<QString>(load_game_folder(dir.path(), game_kind::k2)),
             QStringLiteral("EGAHEAD.CK2 is missing from ") + dir.path());
}

void test_game_screen::made_episodes_draw_their_pictures_data()
{
    QTest::addColumn<game_kind>("kind");
    // This has an effect in episode 2 alone, where false takes the SAVED picture out of the made
    // game before it is decoded.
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
    // SAVED is the last of episode 2's pictures and the game must also load without it. The change
    // is made to the list of pictures, so make() has to run again to bring the file bytes into
    // line with it.
    if (kind == game_kind::k2 && !with_saved) {
        game.pictures.pop_back();
        game.make();
    }
    offer_seed(QStringLiteral("made-%1-%2").arg(int(kind)).arg(with_saved), game);
    const game_graphics graphics = decoded(game);
    QByteArray file = empty_file(kind);
    // A negative score of two digits checks the sign, and with it that the number is set from its
    // right end.
    set_score(file, 0, -12);
    set_name(file, 0, "Ab");
    put16(file, 84, 7); // cities of row 0, shown in episode 2 only
    const QImage screen = draw_high_scores(graphics, make_screen_model(file, kind));
    QCOMPARE(screen.size(), QSize(320, 200));
    QCOMPARE(screen.format(), QImage::Format_Indexed8);

    // Gives the colour the map alone would put at a pixel. The screen's top left corner is map
    // column 84, row 2, and tiles are 16 pixels wide and high: pixel (319, 199) is in column 84 +
    // 19 = 103, row 2 + 12 = 14, at (15, 7) inside that tile.
    const auto tile_pixel = [&](int x, int y) {
        return tile_colour(game.map_tile(84 + x / 16, 2 + y / 16), x % 16, y % 16);
    };
    QCOMPARE(screen.pixelIndex(0, 0), tile_pixel(0, 0));
    QCOMPARE(screen.pixelIndex(319, 199), tile_pixel(319, 199));
    // Each picture covers its box and nothing beside it.
    const bool k3 = kind == game_kind::k3;
    // Where a picture must lie, in pixels, and the single colour it is filled with. The colours
    // differ from picture to picture, so a swapped pair is caught.
    struct box {
        int x, y, width, height, colour;
    };
    // In episode 3 the second and third pictures lie 40 pixels further right than in the other
    // two, which is five text columns. The name and score columns further down move by the same
    // five.
    std::vector<box> boxes = {
        {88, 7, 24, 4, 9}, {k3 ? 80 : 40, 44, 16, 3, 10}, {k3 ? 192 : 152, 44, 16, 3, 11}};
    if (kind == game_kind::k1)
        boxes.push_back({232, 44, 16, 2, 12});
    // SAVED starts at the same x as episode 1's extra picture but four pixels higher, so the two
    // cannot share one position.
    if (kind == game_kind::k2 && with_saved)
        boxes.push_back({232, 40, 16, 5, 13});
    // Two opposite corners inside the box and two pixels just outside it fix its place and size.
    // For the first box these are (88, 7) and (111, 10) inside, then (112, 7) to the right and
    // (88, 11) below, which must show the map.
    for (const box &b : boxes) {
        QCOMPARE(screen.pixelIndex(b.x, b.y), b.colour);
        QCOMPARE(screen.pixelIndex(b.x + b.width - 1, b.y + b.height - 1), b.colour);
        QCOMPARE(screen.pixelIndex(b.x + b.width, b.y), tile_pixel(b.x + b.width, b.y));
        QCOMPARE(screen.pixelIndex(b.x, b.y + b.height), tile_pixel(b.x, b.y + b.height));
    }
    // Where the picture is absent the map shows through, with no blank box left behind.
    if (kind == game_kind::k2 && !with_saved)
        QCOMPARE(screen.pixelIndex(232, 40), tile_pixel(232, 40));

    // The text: font character b XOR 0x80, opaque, in its cell.
    const auto glyph_at = [&](int column, int line, char byte) {
        // Compares all 64 pixels of the cell, background included, which is what proves that the
        // text is opaque. The cast to an unsigned byte keeps a char above 127 from turning
        // negative before the XOR; 'A', 0x41, becomes font character 0xC1.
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
    // The column of a score's last digit. With 24, the text -12 takes columns 22 to 24, hence the
    // minus sign at score_end - 2.
    const int score_end = k3 ? 29 : 24;
    QVERIFY(glyph_at(name_at, 8, 'A'));
    QVERIFY(glyph_at(name_at + 1, 8, 'b'));
    QVERIFY(glyph_at(score_end - 2, 8, '-'));
    QVERIFY(glyph_at(score_end, 8, '2'));
    // The city count must be there in episode 2 and must be missing in the others, although the
    // same bytes are set in their files.
    QCOMPARE(glyph_at(32, 8, '7'), kind == game_kind::k2);
    // Row 1 (score 0) shows its "0"; its empty name nothing.
    QVERIFY(glyph_at(score_end, 10, '0'));
    // An empty name writes no cells at all, not even spaces, so the map is still visible where the
    // name would begin.
    QCOMPARE(screen.pixelIndex(8 * name_at, 80), tile_pixel(8 * name_at, 80));
}

void test_game_screen::packed_latch_unpacks_as_the_plain_one()
{
    // Enough literal codes to widen the codes to 12 bits and fill the dictionary.
    for (game_kind kind : {game_kind::k1, game_kind::k2, game_kind::k3}) {
        const made_game plain = game_of(kind);
        const made_game packed = game_of(kind, true);
        // There is one literal code for each byte. Codes 258 to 4095 make room for 3838 entries,
        // so more than 4096 codes fill the dictionary and then go on, which checks that the
        // decoder stays at 12 bits and stops adding entries.
        QVERIFY(packed.planes.size() > 4096);
        offer_seed(QStringLiteral("packed-%1").arg(int(kind)), packed);
        QVERIFY(decoded(plain) == decoded(packed));
    }
}

// Codes 0 to 255 are single bytes, 256 marks an error and 257 ends the data, so the first string
// the decoder defines gets 258.
void test_game_screen::lzw_codes_data()
{
    QTest::addColumn<QByteArray>("codes");
    QTest::addColumn<int>("size");
    QTest::addColumn<QString>("expected"); // the bytes, or the reason

    const QString f = QStringLiteral("EGALATCH.CK1");
    QTest::newRow("literals") << pack_codes({65, 66, 257}) << 2 << QStringLiteral("AB");
    // Reading 66 after 65 defines 258 as "AB", and the third code then repeats it: A, B, AB.
    QTest::newRow("an entry") << pack_codes({65, 66, 258, 257}) << 4 << QStringLiteral("ABAB");
    // Code 258 arrives while it is still being defined. It then stands for the previous string
    // plus that string's own first byte, "A" + "A", so the output is A followed by AA.
    QTest::newRow("the entry being defined")
        << pack_codes({65, 258, 257}) << 3 << QStringLiteral("AAA");
    // Reaching the promised size is enough; the end code may be absent.
    QTest::newRow("no end code after the size")
        << pack_codes({65, 66}) << 2 << QStringLiteral("AB");
    // After 65 the next entry to be defined is 258. It is the one undefined code that may appear
    // at that point, and 259 is one beyond it.
    QTest::newRow("a code not yet defined")
        << pack_codes({65, 259, 257}) << 3
        << f + QStringLiteral(" is damaged: it holds a code that is not yet defined");
    // As the first code, 258 has no previous string to be built from, so the rule for the entry
    // being defined does not apply.
    QTest::newRow("a code before any string")
        << pack_codes({258, 257}) << 2
        << f + QStringLiteral(" is damaged: it holds a code that is not yet defined");
    QTest::newRow("the error code")
        << pack_codes({65, 256, 257}) << 2
        << f + QStringLiteral(" is damaged: it holds the code that marks an error");
    // The third code would bring the output to 4 bytes where 3 are promised. The excess is an
    // error, not something to cut off.
    QTest::newRow("more than it says")
        << pack_codes({65, 66, 258, 257}) << 3
        << f + QStringLiteral(" is damaged: it unpacks to more than it says");
    QTest::newRow("an end code too soon")
        << pack_codes({65, 257}) << 2 << f + QStringLiteral(" ends early");
    QTest::newRow("codes run out") << pack_codes({65}) << 2 << f + QStringLiteral(" ends early");
    // The size is 1 because a size of 0 would be met by no input at all.
    QTest::newRow("nothing") << QByteArray() << 1 << f + QStringLiteral(" ends early");
}

void test_game_screen::lzw_codes()
{
    QFETCH(QByteArray, codes);
    QFETCH(int, size);
    QFETCH(QString, expected);
    // The 12 is the widest code in bits, the same width that a packed EGALATCH states in its own
    // head. The file name is passed in for use in the reasons.
    const auto result = unpack_lzw(codes, size, 12, QStringLiteral("EGALATCH.CK1"));
    // Both outcomes are compared with the same column, so a row that expects bytes also fails when
    // a reason comes back, and the other way round.
    if (const auto *reason = std::get_if<QString>(&result))
        QCOMPARE(*reason, expected);
    else
        QCOMPARE(QString::fromLatin1(std::get<QByteArray>(result)), expected);
}

// Each row starts from a good game and changes one thing, so the reason given must belong to that
// change. The header's fixed part is 48 bytes, followed by 16 bytes for each picture: the height
// is at 2, the position at 4 and the name at 8.
void test_game_screen::broken_files_give_their_reason_data()
{
    QTest::addColumn<game_kind>("kind");
    QTest::addColumn<QByteArray>("head");
    QTest::addColumn<QByteArray>("latch");
    QTest::addColumn<QByteArray>("level");
    QTest::addColumn<QString>("reason");

    // The change is applied to the finished file bytes and make() is not run again, so the files
    // stay inconsistent in just the way the row wants.
    const auto row = [](const char *name, game_kind kind, bool compressed,
                        const std::function<void(made_game &)> &change, const QString &reason) {
        made_game game = game_of(kind, compressed);
        change(game);
        QTest::newRow(name) << kind << game.head << game.latch << game.level << reason;
    };
    const auto k1 = game_kind::k1;
    const auto k2 = game_kind::k2;
    const auto k3 = game_kind::k3;
    const QString head2 = QStringLiteral("EGAHEAD.CK2");
    const QString latch2 = QStringLiteral("EGALATCH.CK2");
    const QString level2 = QStringLiteral("LEVEL90.CK2");

    // One byte less than the 48 of the fixed part. The next row keeps that part whole and cuts the
    // last picture's entry instead.
    row(
        "short header", k2, false, [](made_game &g) { g.head.truncate(47); },
        head2 + QStringLiteral(" ends early"));
    row(
        "picture table cut", k2, false, [](made_game &g) { g.head.chop(1); },
        head2 + QStringLiteral(" ends early"));
    row(
        "longer header", k2, false, [](made_game &g) { put32(g.head, 8, 54); },
        head2 + QStringLiteral(" is not a release this version knows"));
    row(
        "another font", k2, false, [](made_game &g) { put16(g.head, 16, 128); },
        head2 + QStringLiteral(" is not a release this version knows"));
    // 65537 is the first size above the limit, and the row after this one takes 0, the first below
    // it.
    row(
        "plane too large", k2, false, [](made_game &g) { put32(g.head, 0, 65537); },
        head2 +
            QStringLiteral(" is damaged: it gives latch planes of 65537 bytes, not 1 to 65536"));
    row(
        "no planes", k2, false, [](made_game &g) { put32(g.head, 0, 0); },
        head2 + QStringLiteral(" is damaged: it gives latch planes of 0 bytes, not 1 to 65536"));
    // The largest 32-bit position: adding the font's length to it in 32 bits would wrap round to a
    // small number and pass, so the sum has to be checked in a wider type.
    row(
        "font outside", k2, false, [](made_game &g) { put32(g.head, 18, 0xFFFFFFFF); },
        head2 + QStringLiteral(" is damaged: the font lies outside the latch planes"));
    row(
        "tiles outside", k2, false, [](made_game &g) { put16(g.head, 28, 0xFFFF); },
        head2 + QStringLiteral(" is damaged: the tiles lie outside the latch planes"));
    // Entry 1 of the picture table is NAME, and its position is 4 bytes into the entry.
    row(
        "picture outside", k2, false, [](made_game &g) { put32(g.head, 48 + 16 + 4, 0xFFFFFFF0); },
        head2 + QStringLiteral(" is damaged: the picture NAME lies outside the latch planes"));
    // Here the position is good and the height is not: SCORE, entry 2, claims 65535 lines and runs
    // off the end of the planes.
    row(
        "picture too large", k2, false, [](made_game &g) { put16(g.head, 48 + 32 + 2, 0xFFFF); },
        head2 + QStringLiteral(" is damaged: the picture SCORE lies outside the latch planes"));
    // This is the start shared by the pictures, so moving it puts them all outside. The reason
    // names the first one checked.
    row(
        "pictures outside", k2, false, [](made_game &g) { put32(g.head, 36, 0xFFFFFFFF); },
        head2 + QStringLiteral(" is damaged: the picture HIGHSCOR lies outside the latch planes"));
    // Turns the name of entry 1 from NAME into MAME. Pictures are looked up by name, not by their
    // place in the table.
    row(
        "picture missing", k3, false, [](made_game &g) { g.head[48 + 16 + 8] = 'M'; },
        QStringLiteral("EGAHEAD.CK3 is damaged: it has no picture named NAME"));
    // Episode 3's made game has three pictures. A count of 4 asks for 16 bytes that the header
    // does not have.
    row(
        "picture count too large", k3, false, [](made_game &g) { put16(g.head, 34, 4); },
        QStringLiteral("EGAHEAD.CK3 ends early"));
    // The highest part tile in the drawing test below is 245 + 3 = 248. Tiles count from 0, so
    // that needs 249 of them, and 248 is one too few.
    row(
        "too few tiles for the parts", k1, false, [](made_game &g) { put16(g.head, 28, 248); },
        QStringLiteral("EGAHEAD.CK1 is damaged: it lists only 248 tiles, too few for the parts"));

    row(
        "plain latch short", k2, false, [](made_game &g) { g.latch.chop(1); },
        latch2 + QStringLiteral(" ends early"));
    // The packed latch begins with a 32-bit size and a 16-bit code width, 6 bytes together; this
    // leaves 5.
    row(
        "packed latch head short", k2, true, [](made_game &g) { g.latch.truncate(5); },
        latch2 + QStringLiteral(" ends early"));
    row(
        "packed latch cut", k2, true, [](made_game &g) { g.latch.chop(100); },
        latch2 + QStringLiteral(" ends early"));
    row(
        "wider codes", k2, true, [](made_game &g) { put16(g.latch, 4, 13); },
        latch2 + QStringLiteral(" is not a release this version knows"));
    // The size is stated twice, in the latch's head and in EGAHEAD, and the two must agree. The
    // numbers in the message are worked out from a fresh game, so they follow if the made game
    // changes size.
    row(
        "packed size not the planes'", k2, true,
        [](made_game &g) { put32(g.latch, 0, std::uint32_t(g.planes.size() - 4)); },
        latch2 + QStringLiteral(" is damaged: it unpacks to %1 bytes, not the %2 that EGAHEAD.CK2 "
                                "gives")
                     .arg(game_of(k2).planes.size() - 4)
                     .arg(game_of(k2).planes.size()));
    // Byte 6 is the first byte of the codes. Codes start at 9 bits with the high bits first, so
    // eight ones make the first code 510 or 511, long before such an entry exists.
    row(
        "bad code", k2, true, [](made_game &g) { g.latch[6] = char(0xFF); },
        latch2 + QStringLiteral(" is damaged: it holds a code that is not yet defined"));

    // Cuts into the 32-bit size that opens the file, so there is not even a size to judge.
    row(
        "short map file", k2, false, [](made_game &g) { g.level.truncate(3); },
        level2 + QStringLiteral(" ends early"));
    row(
        "map cut", k2, false, [](made_game &g) { g.level.chop(2); },
        level2 + QStringLiteral(" ends early"));
    // The file ends with a run, and its count is the word 4 bytes from the end. A plane of 105 ×
    // 15 tiles has 1575 words, so a run of 1576 cannot fit, wherever in the plane it starts.
    row(
        "run past the end", k2, false,
        [](made_game &g) { put16(g.level, g.level.size() - 4, 105 * 15 + 1); },
        level2 + QStringLiteral(" is damaged: a run goes past the size it gives"));
    // A map is made of 16-bit words, so an odd number of bytes is impossible.
    row(
        "odd size", k2, false, [](made_game &g) { put32(g.level, 0, 1001); },
        level2 + QStringLiteral(" is damaged: it gives a size of 1001 bytes, which no map has"));
    // An even number on purpose: it passes the test for odd sizes and has to be refused for being
    // too big, instead of being used to reserve memory.
    row(
        "huge size", k2, false, [](made_game &g) { put32(g.level, 0, 0x7FFFFFFE); },
        level2 + QStringLiteral(" is damaged: it gives a size of 2147483646 bytes, which no map "
                                "has"));
    // The map's width is the first word after the 32-bit size, and its height the next. 104 is one
    // column less than the made map has.
    row(
        "map too narrow", k2, false, [](made_game &g) { put16(g.level, 4, 104); },
        level2 + QStringLiteral(" is damaged: its map of 104 × 15 tiles is too small for the "
                                "screen"));
    // The width is good, but 105 × 2000 is 210000 tiles where the stated size has room for 15
    // rows.
    row(
        "map larger than its size", k2, false, [](made_game &g) { put16(g.level, 6, 2000); },
        level2 + QStringLiteral(" is damaged: its map of 105 × 2000 tiles is larger than the size "
                                "it gives"));
    // Skips the 4 bytes of the size, then 16 words of map head, two rows of 105 and 84 columns:
    // word 310, byte 624, which is the tile in the screen's top left corner. With 8 tiles the last
    // valid number is 7, so 8 is the first bad one.
    row(
        "tile not in the latch", k2, false,
        [](made_game &g) { put16(g.level, 4 + 2 * (16 + 2 * 105 + 84), 8); },
        level2 + QStringLiteral(" shows tile 8, but EGAHEAD.CK2 lists only 8 tiles"));
}

void test_game_screen::broken_files_give_their_reason()
{
    QFETCH(game_kind, kind);
    QFETCH(QByteArray, head);
    QFETCH(QByteArray, latch);
    QFETCH(QByteArray, level);
    QFETCH(QString, reason);
    const auto result = decode_game_files(head, latch, level, kind);
    // Must be checked before std::get, which throws when the variant holds the other type.
    QVERIFY(std::holds_alternative<QString>(result));
    QCOMPARE(std::get<QString>(result), reason);
}

// The first word of a change says what is done and the rest is the file it is done to. Some names
// are in lower case, while the reasons give them in capitals whatever the spelling in the folder.
void test_game_screen::folders_that_cannot_be_read_data()
{
    QTest::addColumn<QString>("change"); // what is done to a good folder
    QTest::addColumn<QString>("reason"); // FOLDER stands for the folder's path
    QTest::newRow("missing file") << QStringLiteral("remove LEVEL90.CK3")
                                  << QStringLiteral("LEVEL90.CK3 is missing from FOLDER");
    // A folder with the right name does not count as the file, so the reason is the same as when
    // there is nothing there.
    QTest::newRow("folder in its place") << QStringLiteral("folder EGALATCH.CK3")
                                         << QStringLiteral("EGALATCH.CK3 is missing from FOLDER");
    // Opening a pipe that nobody writes to would wait without end. The loader has to see that it
    // is not a regular file before it reads, or this row would hang the test.
    QTest::newRow("pipe in its place") << QStringLiteral("pipe egalatch.ck3")
                                       << QStringLiteral("EGALATCH.CK3 cannot be read: This is "
                                                         "not a regular file.");
    // The name does stand in the folder, so the file is not called missing; it fails when it is
    // opened, with the system's own message.
    QTest::newRow("link to nothing") << QStringLiteral("dangling egahead.ck3")
                                     << QStringLiteral("EGAHEAD.CK3 cannot be read: No such file "
                                                       "or directory");
    QTest::newRow("too large") << QStringLiteral("grow EGALATCH.CK3")
                               << QStringLiteral("EGALATCH.CK3 is too large to be the game's");
    QTest::newRow("no folder") << QStringLiteral("no folder")
                               << QStringLiteral("FOLDER is not a folder");
}

void test_game_screen::folders_that_cannot_be_read()
{
    QFETCH(QString, change);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const made_game game = game_of(game_kind::k3);
    QVERIFY(write_file(dir.filePath(QStringLiteral("EGAHEAD.CK3")), game.head));
    QVERIFY(write_file(dir.filePath(QStringLiteral("EGALATCH.CK3")), game.latch));
    QVERIFY(write_file(dir.filePath(QStringLiteral("LEVEL90.CK3")), game.level));
    // Shows that the folder is good before it is changed, so the failure that follows comes from
    // the change alone.
    QVERIFY(std::holds_alternative<game_graphics>(load_game_folder(dir.path(), game_kind::k3)));

    const QString verb = change.section(u' ', 0, 0);
    const QString name = change.section(u' ', 1);
    QString folder = dir.path();
    // Takes capitals because the three files were written under capital names, while the row may
    // want its replacement in lower case. A QVERIFY that fails in here leaves the lambda, not the
    // test, though the test is still marked as failed.
    const auto remove = [&](const QString &file) {
        QVERIFY(QFile::remove(dir.filePath(file.toUpper())));
    };
    if (verb == u"remove") {
        remove(name);
    } else if (verb == u"folder") {
        remove(name);
        QVERIFY(QDir(dir.path()).mkdir(name));
    } else if (verb == u"pipe") {
        remove(name);
        // mkfifo takes the path in the system's own encoding and gives 0 on success.
        QCOMPARE(::mkfifo(QFile::encodeName(dir.filePath(name)).constData(), 0600), 0);
    } else if (verb == u"dangling") {
        remove(name);
        // The link's target is a name that was not created in the new folder.
        QVERIFY(QFile::link(dir.filePath(QStringLiteral("nothing")), dir.filePath(name)));
    } else if (verb == u"grow") {
        QFile file(dir.filePath(name));
        QVERIFY(file.open(QIODevice::ReadWrite));
        // One byte above the limit. Resizing makes the file longer without the test having to
        // write that much data.
        QVERIFY(file.resize(max_game_file_size + 1));
    } else if (verb == u"no") {
        // The path of a regular file, which exists but is not a folder.
        folder = dir.filePath(QStringLiteral("LEVEL90.CK3"));
    }
    const auto result = load_game_folder(folder, game_kind::k3);
    QVERIFY(std::holds_alternative<QString>(result));
    // FOLDER becomes the path that was really passed in, which for the last row is the path of a
    // file.
    QCOMPARE(std::get<QString>(result), QString(reason).replace(QStringLiteral("FOLDER"), folder));
}

// Each entry of a row is a screen line and its whole expected text; lines that are not listed are
// not checked. Names begin at column 5 and scores end at column 24, in episode 3 at 10 and 29, and
// city counts begin at column 32.
void test_game_screen::text_goes_where_the_game_puts_it_data()
{
    QTest::addColumn<game_kind>("kind");
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<line_expectations>("lines");

    QByteArray file = empty_file(game_kind::k1);
    set_name(file, 0, "Keen");
    set_score(file, 0, 100);
    // The longest score, 11 characters with its sign, fills columns 14 to 24. It also has no
    // positive counterpart in 32 bits, so it cannot be printed by negating it first.
    set_score(file, 1, std::numeric_limits<std::int32_t>::min());
    QTest::newRow("episode 1") << game_kind::k1 << file
                               << line_expectations{{8, line_with({{5, "Keen"}, {22, "100"}})},
                                                    {9, line_with({})},
                                                    {10, line_with({{14, "-2147483648"}})},
                                                    {12, line_with({{24, "0"}})}};

    file = empty_file(game_kind::k2);
    set_name(file, 6, "ZZ");
    set_score(file, 6, -1);
    // Row 6's count is the word at 84 + 2 × 6. 0x8000 read as signed is -32768, six characters
    // from column 32 on.
    put16(file, 84 + 12, 0x8000); // the cities, signed 16-bit
    QTest::newRow("episode 2") << game_kind::k2 << file
                               << line_expectations{
                                      {20, line_with({{5, "ZZ"}, {23, "-1"}, {32, "-32768"}})},
                                      {8, line_with({{24, "0"}, {32, "0"}})}};

    file = empty_file(game_kind::k3);
    set_name(file, 3, "Vorticon");
    // Ten digits ending at column 29 start at 20, clear of the name, which ends at 17.
    set_score(file, 3, 2147483647);
    QTest::newRow("episode 3") << game_kind::k3 << file
                               << line_expectations{
                                      {14, line_with({{10, "Vorticon"}, {20, "2147483647"}})}};

    // 12 bytes and a 10-digit score: the name covers the score's first 2 digits.
    file = empty_file(game_kind::k1);
    set_name(file, 0, "ABCDEFGHIJKL");
    // The name takes columns 5 to 16 and the score 15 to 24, so the digits 2 and 1 at columns 15
    // and 16 are hidden and 47483647 is left from column 17.
    set_score(file, 0, 2147483647);
    QTest::newRow("name over the score")
        << game_kind::k1 << file
        << line_expectations{{8, line_with({{5, "ABCDEFGHIJKL"}, {17, "47483647"}})}};

    // 13 bytes, no zero: the name runs on into the next row's name.
    file = empty_file(game_kind::k1);
    set_name(file, 0, "ABCDEFGHIJKLM");
    // These bytes are drawn twice: after the 13 of row 0, at columns 18 and 19 of its line, and
    // again as row 1's own name two lines down.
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
    // Fills the 91 bytes of names, and episode 3's file ends right after them. From column 10
    // there are 30 cells to the screen's edge: two names of 13 and the first 4 letters of a third.
    // They also cover row 0's score.
    for (int r = 0; r < 7; ++r)
        set_name(file, r, "abcdefghijklm");
    QTest::newRow("name to the file's end")
        << game_kind::k3 << file
        << line_expectations{{8, line_with({{10, "abcdefghijklmabcdefghijklmabcd"}})}};
}

void test_game_screen::text_goes_where_the_game_puts_it()
{
    QFETCH(game_kind, kind);
    QFETCH(QByteArray, file);
    QFETCH(line_expectations, lines);
    const screen_model model = make_screen_model(file, kind);
    // The model alone is checked here, without graphics, so a fault in placing the text is not
    // mixed up with one in drawing it.
    for (const auto &[line, text] : lines)
        QCOMPARE(line_of(model, line), text);
}

// The whole list is compared, so a row also fails on a note too many or on notes in another order.
void test_game_screen::notes_data()
{
    QTest::addColumn<game_kind>("kind");
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QStringList>("notes");

    const auto k1 = game_kind::k1;
    QByteArray file = empty_file(k1);
    // Seven equal scores count as being in order, so a tie gives no note.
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
    // Two characters, at columns 23 and 24. The 19 characters of the name reach column 23 and hide
    // the minus sign. As -5 is also below the 0 of the next row, the note on the order appears
    // too.
    set_score(file, 1, -5);
    // 13 bytes and row 3's 6: 19 characters, over the "-" of -5.
    set_name(file, 1, "ABCDEFGHIJKLM");
    set_name(file, 2, "NOPQRS");
    QTest::newRow("fits, and the last digit")
        << k1 << file
        << QStringList{QStringLiteral("Row 2's name has no end in the file: the game runs it into "
                                      "row 3's name."),
                       QStringLiteral("Row 2: the game shows only the last digit of -5: the name "
                                      "covers the first 1."),
                       QStringLiteral("Rows 2 and 3 are not in score order: the game shows them as "
                                      "they are, but puts a new high score above the first lower "
                                      "score it finds.")};

    file = empty_file(k1);
    set_score(file, 3, 1);
    set_score(file, 4, 2);
    // The second é gives no second note, and the t and the space give none. With the high bit
    // taken off, 0xE9 is the letter i, 0x80 the item picture 0, 0xA0 a space and 0xFF the arrow at
    // 0x7F, which is why these are described as inverted forms.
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
    // Each part has seven 16-bit slots, one for each row, so row 2 is 2 bytes in. The game shows a
    // part for a word that is not zero. The three words here that the editor reads as empty have
    // low bytes of 2, 0 and 0xFF, while the one it reads as there has a low byte of 1.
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
    // Counts of 9 and -1 lie just outside 0 to 8 and get a note; the 8 in the third row is the
    // highest one allowed and gets none.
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
    // The last name fills bytes 190 to 202. Byte 203, the last of the file, is still zero and ends
    // it, so the name is long for its field but does have an end.
    set_name(file, 6, "ABCDEFGHIJKLM");
    QTest::newRow("last name, its file's last zero")
        << game_kind::k1 << file
        << QStringList{QStringLiteral("Row 7's name has no end in its field: the game shows all "
                                      "13 of its bytes.")};
    file = empty_file(game_kind::k3);
    // The same name in the file that is one byte shorter: byte 202 is the last, and no zero
    // follows.
    set_name(file, 6, "ABCDEFGHIJKLM");
    QTest::newRow("last name, past the file's end")
        << game_kind::k3 << file
        << QStringList{QStringLiteral("Row 7's name has no end in the file: the game runs it on "
                                      "past the file's end.")};

    file = empty_file(game_kind::k2);
    // Three full fields in a row. Row 1 runs on for 39 characters from column 5, past column 39,
    // over both the score and the cities. Row 2 has 26 and ends at column 30, which hides the
    // score and leaves the cities. Row 3 has 13 and hides nothing.
    for (int r = 0; r < 3; ++r)
        set_name(file, r, "abcdefghijklm");
    set_score(file, 0, 5);
    QTest::newRow("past the right edge")
        << game_kind::k2 << file
        << QStringList{
               QStringLiteral("Row 1's name has no end in the file: the game runs it into row 2's "
                              "name."),
               QStringLiteral("Row 1: the game does not show the score 5: the name covers all of "
                              "it."),
               QStringLiteral("Row 1: the game shows the cities saved, 0, only in part: other "
                              "text covers them."),
               QStringLiteral("Row 1: the name runs past the screen's right edge: the game draws "
                              "the rest elsewhere or not at all, and this picture leaves it out."),
               QStringLiteral("Row 2's name has no end in the file: the game runs it into row 3's "
                              "name."),
               QStringLiteral("Row 2: the game does not show the score 0: the name covers all of "
                              "it."),
               QStringLiteral("Row 3's name has no end in the file: the game runs it into row 4's "
                              "name.")};

    // Back to the line's start, the name covers the score from the left.
    file = empty_file(k1);
    // The 22 letters go to columns 0 to 21, and the score 12345 stands at 20 to 24, so 1 and 2 are
    // hidden and 345 is left. With its carriage return the name is 23 bytes long and takes up 10
    // of the next row's field.
    set_name(file, 0, "\rXXXXXXXXXXXXXXXXXXXXXX");
    set_score(file, 0, 12345);
    QTest::newRow("carriage return over the score")
        << k1 << file
        << QStringList{
               QStringLiteral("Row 1's name has no end in the file: the game runs it into row 2's "
                              "name."),
               QStringLiteral("Row 1: the game shows only the last 3 digits of 12345: the name "
                              "covers the first 2."),
               QStringLiteral("Row 1: the game moves the rest of the name back to the line's "
                              "start, at a column the game takes from the screen shown before, "
                              "not known ahead (this picture uses column 0): this part of the "
                              "name appears elsewhere on the screen, or not at all.")};
}

void test_game_screen::notes()
{
    QFETCH(game_kind, kind);
    QFETCH(QByteArray, file);
    QFETCH(QStringList, notes);
    // Wanted and found lists are compared as they are, so the wording of the notes is part of what
    // is tested.
    QCOMPARE(screen_notes(make_screen_model(file, kind)), notes);
}

// The slots of the four parts start at 28, 42, 56 and 70 in the file. On screen they stand in tile
// columns 14 to 17, with the vacuum cleaner before the everclear, which is the reverse of their
// order in the file.
void test_game_screen::part_slots_show_their_tiles()
{
    const made_game game = game_of(game_kind::k1);
    const game_graphics graphics = decoded(game);
    QByteArray file = empty_file(game_kind::k1);
    put16(file, 28 + 0, 0x0001);  // row 0 joystick
    // The low byte is zero, so this would fail if the drawing looked at one byte of the slot
    // instead of the whole word.
    put16(file, 42 + 10, 0x0100); // row 5 car battery, high byte only
    put16(file, 70 + 12, 0x0002); // row 6 vacuum cleaner
    put16(file, 56 + 6, 0x0001);  // row 3 everclear
    const QImage screen = draw_high_scores(graphics, make_screen_model(file, game_kind::k1));
    // Takes a tile column and a score row, and compares the full 16 × 16 pixels with the given
    // tile. Row 0 starts at tile row 4, y = 64, level with the row's text.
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
    // An empty slot leaves the map in view. Row 1 is at screen tile row 5, and the screen starts
    // at map row 2, hence map row 7.
    QVERIFY(shows(14, 1, game.map_tile(84 + 14, 7)));
    QVERIFY(shows(17, 0, game.map_tile(84 + 17, 6)));
}

void test_game_screen::sort_by_score_is_stable()
{
    using scores = std::array<std::optional<std::int32_t>, row_count>;
    // The highest score comes first and equal scores keep their order: the sevens at 1 and 5, the
    // fives at 0, 2 and 6, then -1 at 4. The row without a score goes last, even below a negative
    // one.
    QCOMPARE(score_order(scores{5, 7, 5, std::nullopt, -1, 7, 5}),
             (std::array<int, row_count>{1, 5, 0, 2, 6, 4, 3}));
    // With both ends of the 32-bit range in one list, a comparison made by subtracting the scores
    // would overflow and sort them wrongly.
    QCOMPARE(score_order(scores{std::numeric_limits<std::int32_t>::min(), 0, -1,
                                std::numeric_limits<std::int32_t>::max(), 0, 0, 0}),
             (std::array<int, row_count>{3, 1, 4, 5, 6, 2, 0}));
    // Names, scores and extras move together.
    const std::array<QString, row_count> names = {
        QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("d"),
        QStringLiteral("e"), QStringLiteral("f"), QStringLiteral("g")};
    // Rising scores turn the order round to 6, 5, 4 and so on down to 0. Place i of the result
    // takes the value from row order[i], so the first name is g.
    const std::array<int, row_count> order = score_order(scores{1, 2, 3, 4, 5, 6, 7});
    QCOMPARE(in_order(names, order)[0], QStringLiteral("g"));
    QCOMPARE(in_order(names, order)[6], QStringLiteral("a"));
}

void test_game_screen::folders_are_decoded_once()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const made_game game = game_of(game_kind::k2);
    QVERIFY(write_file(dir.filePath(QStringLiteral("EGAHEAD.CK2")), game.head));
    QVERIFY(write_file(dir.filePath(QStringLiteral("EGALATCH.CK2")), game.latch));
    // LEVEL90 has not been written yet, so this first request must fail. The failure must not be
    // kept, or the request after the file is added would give the old reason again.
    const auto missing = cached_game_folder(dir.path(), game_kind::k2);
    QCOMPARE(std::get<QString>(missing),
             QStringLiteral("LEVEL90.CK2 is missing from ") + dir.path());

    // Mended, the folder is read again; then kept, whatever happens to its files.
    QVERIFY(write_file(dir.filePath(QStringLiteral("LEVEL90.CK2")), game.level));
    const auto first = cached_game_folder(dir.path(), game_kind::k2);
    QVERIFY(std::holds_alternative<shared_graphics>(first));
    QVERIFY(*std::get<shared_graphics>(first) == decoded(game));
    // Without this file a new read would fail, so the success that follows can only come from what
    // was kept.
    QVERIFY(QFile::remove(dir.filePath(QStringLiteral("EGALATCH.CK2"))));
    // The added "/." spells the same folder another way, which must lead to the same entry.
    const auto again = cached_game_folder(dir.path() + QStringLiteral("/."), game_kind::k2);
    QVERIFY(std::holds_alternative<shared_graphics>(again));
    // Compares the pointers, not the graphics: the one decoded object is shared, not decoded again
    // to an equal one.
    QCOMPARE(std::get<shared_graphics>(again).get(), std::get<shared_graphics>(first).get());
    // Another episode is another key.
    QVERIFY(std::holds_alternative<QString>(cached_game_folder(dir.path(), game_kind::k3)));
}

void test_game_screen::cells_show_what_a_save_writes()
{
    editor_cells cells;
    // The rows not set below need a score that is a number, or each of them would add its own note
    // to the list expected further down.
    cells.scores.fill(QStringLiteral("0"));
    cells.names[0] = QStringLiteral("Keen");
    // The spaces around the number must be dropped: 500 is expected at columns 22 to 24.
    cells.scores[0] = QStringLiteral(" 500 ");
    cells.cities[0] = 3;
    cells.names[1] = QStringLiteral("x");
    cells.scores[1] = QStringLiteral("lots");
    // Neither character can be stored in the score file, so a question mark is shown in place of
    // each one.
    cells.names[2] = QStringLiteral("日本");
    cells.scores[2] = QStringLiteral("600");
    part_states parts{};
    // Row index 3 is the fourth row. The same parts go to both episodes below, which must treat
    // them differently.
    parts[3][joystick] = true;

    // Episode 2 shows the cities and leaves out the parts. A row whose city count was not set
    // shows 0.
    const screen_model k2 = screen_of_cells(cells, parts, game_kind::k2);
    QCOMPARE(line_of(k2, 8), line_with({{5, "Keen"}, {22, "500"}, {32, "3"}}));
    QCOMPARE(line_of(k2, 10), line_with({{5, "x"}, {32, "0"}}));
    QCOMPARE(line_of(k2, 12), line_with({{5, "??"}, {22, "600"}, {32, "0"}}));
    // The rows beside the missing score are not compared.
    QCOMPARE(screen_notes(k2),
             QStringList{QStringLiteral("Row 2: the score is not a number: this picture leaves "
                                        "it out.")});
    QVERIFY(!k2.shows_part(3, joystick));

    // The same cells as episode 1: the part appears, and the 3 cities of the first row are gone
    // from its line.
    const screen_model k1 = screen_of_cells(cells, parts, game_kind::k1);
    QVERIFY(k1.shows_part(3, joystick));
    QVERIFY(!k1.shows_part(3, car_battery));
    QCOMPARE(line_of(k1, 8), line_with({{5, "Keen"}, {22, "500"}}));
}

// The class with Q_OBJECT is defined in this .cpp and not in a header, so the moc output has to be
// included at the end, after the class is complete.
QTEST_MAIN(test_game_screen)
#include "test_game_screen.moc"
