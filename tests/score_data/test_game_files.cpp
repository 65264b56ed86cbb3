// The games' own files: finding them in a folder in any letter case, decoding them
// (an uncompressed latch, or one packed with literal codes only), the reasons a
// broken file or an unreadable folder gives (a folder the user may not list among
// them, as another user when the tests run as root), a folder decoded once, and the
// places a picture of the screen may not take.
//
// The real episode 1 files are read from QUILLRANK_GAMES_DIR; episodes 2 and 3, and
// every broken file, are small game files made here.
//
// When QUILLRANK_FUZZ_GAME_SEEDS names a folder, the game files made here are also
// written there, as seeds for the fuzz target of the decoders.

#include "game_files.h"
#include "game_files_support.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <optional>

#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace quillrank;
using namespace quillrank::testing;
using namespace Qt::Literals::StringLiterals;

class test_game_files : public QObject {
    Q_OBJECT

private slots:
    void real_folder_is_found_in_any_letter_case();
    void packed_latch_unpacks_as_the_plain_one();
    void lzw_codes_data();
    void lzw_codes();
    void broken_files_give_their_reason_data();
    void broken_files_give_their_reason();
    void folders_that_cannot_be_read_data();
    void folders_that_cannot_be_read();
    void folders_the_user_may_not_list_data();
    void folders_the_user_may_not_list();
    void folders_are_decoded_once();
    void pictures_never_replace_what_they_are_drawn_from_data();
    void pictures_never_replace_what_they_are_drawn_from();
    void animated_tiles_are_the_game_s();
};

namespace {

// The program image of an executable packed with LZEXE 0.91 (as the games' are), or
// empty when it is not one: after the MZ header, 16-bit words of flag bits (lowest
// first, the next word read as soon as one is used up) between the bytes; a 1 is a byte as it is, 0
// then 0 a copy of 2 to 5 bytes from up to 256 back, 0 then 1 one from up to 8 KiB back, its length
// in three bits or a byte of its own, where 0 ends the image and 1 marks a new segment.
QByteArray unpack_lzexe(const QByteArray &exe)
{
    if (exe.size() < 32 || !exe.startsWith("MZ") || exe.mid(0x1C, 4) != "LZ91")
        return {};
    qsizetype at = qsizetype(std::uint8_t(exe[8]) | std::uint8_t(exe[9]) << 8) * 16;
    const auto byte = [&]() -> int { return at < exe.size() ? std::uint8_t(exe[at++]) : -1; };
    unsigned flags = 0;
    int left = 0;
    const auto load = [&] {
        flags = unsigned(byte()) | unsigned(byte()) << 8;
        left = 16;
    };
    // The next word of flags is read as soon as the last bit of one is taken.
    load();
    const auto bit = [&]() -> unsigned {
        const unsigned b = flags & 1;
        flags >>= 1;
        if (--left == 0)
            load();
        return b;
    };
    QByteArray image;
    while (at < exe.size()) {
        if (bit()) {
            image.append(char(byte()));
            continue;
        }
        qsizetype length = 0;
        qsizetype back = 0;
        if (!bit()) {
            length = qsizetype(bit() << 1);
            length += qsizetype(bit()) + 2;
            back = 0x100 - byte();
        } else {
            const int low = byte();
            const int high = byte();
            back = 0x2000 - (low | (high & 0xF8) << 5);
            length = high & 7;
            if (length == 0) {
                length = byte();
                if (length == 0)
                    return image;
                if (length == 1)
                    continue;
                ++length;
            } else {
                length += 2;
            }
        }
        if (back > image.size())
            return {};
        for (qsizetype i = 0; i < length; ++i)
            image.append(image[image.size() - back]);
    }
    return {};
}

} // namespace

void test_game_files::real_folder_is_found_in_any_letter_case()
{
    REQUIRE_REAL_GAME_FILES(keen1_folder());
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

    auto found = find_game_files(dir.path(), game_kind::k1);
    QVERIFY(std::holds_alternative<game_file_paths>(found));
    QCOMPARE(std::get<game_file_paths>(found).egalatch,
             dir.filePath(QStringLiteral("EgaLatch.Ck1")));
    QCOMPARE(std::get<game_file_paths>(found).level90, dir.filePath(QStringLiteral("LEVEL90.CK1")));

    auto from_links = load_game_folder(dir.path(), game_kind::k1);
    auto from_real = load_game_folder(keen1_folder(), game_kind::k1);
    QVERIFY2(std::holds_alternative<game_graphics>(from_links), qPrintable(reason_of(from_links)));
    QVERIFY(std::get<game_graphics>(from_links) == std::get<game_graphics>(from_real));
    QCOMPARE(std::get<game_graphics>(from_real).tile_count, 611);

    // The same files read as episode 2 are missing: the names carry the episode.
    QCOMPARE(std::get<QString>(load_game_folder(dir.path(), game_kind::k2)),
             QStringLiteral("EGAHEAD.CK2 is missing from ") + dir.path());
}

void test_game_files::packed_latch_unpacks_as_the_plain_one()
{
    // Enough literal codes to widen the codes to 12 bits and fill the dictionary.
    for (game_kind kind : {game_kind::k1, game_kind::k2, game_kind::k3}) {
        const made_game plain = game_of(kind);
        const made_game packed = game_of(kind, true);
        QVERIFY(packed.planes.size() > 4096);
        offer_seed(QStringLiteral("packed-%1").arg(int(kind)), packed);
        QVERIFY(decoded(plain) == decoded(packed));
    }
}

void test_game_files::lzw_codes_data()
{
    QTest::addColumn<QByteArray>("codes");
    QTest::addColumn<int>("size");
    QTest::addColumn<QString>("expected"); // the bytes, or the reason

    const QString f = QStringLiteral("EGALATCH.CK1");
    QTest::newRow("literals") << pack_codes({65, 66, 257}) << 2 << QStringLiteral("AB");
    QTest::newRow("an entry") << pack_codes({65, 66, 258, 257}) << 4 << QStringLiteral("ABAB");
    QTest::newRow("the entry being defined")
        << pack_codes({65, 258, 257}) << 3 << QStringLiteral("AAA");
    QTest::newRow("no end code after the size")
        << pack_codes({65, 66}) << 2 << QStringLiteral("AB");
    QTest::newRow("a code not yet defined")
        << pack_codes({65, 259, 257}) << 3
        << f + QStringLiteral(" is damaged: it holds a code that is not yet defined");
    QTest::newRow("a code before any string")
        << pack_codes({258, 257}) << 2
        << f + QStringLiteral(" is damaged: it holds a code that is not yet defined");
    QTest::newRow("the error code")
        << pack_codes({65, 256, 257}) << 2
        << f + QStringLiteral(" is damaged: it holds the code that marks an error");
    QTest::newRow("more than it says")
        << pack_codes({65, 66, 258, 257}) << 3
        << f + QStringLiteral(" is damaged: it unpacks to more than it says");
    QTest::newRow("an end code too soon")
        << pack_codes({65, 257}) << 2 << f + QStringLiteral(" ends early");
    QTest::newRow("codes run out") << pack_codes({65}) << 2 << f + QStringLiteral(" ends early");
    QTest::newRow("nothing") << QByteArray() << 1 << f + QStringLiteral(" ends early");
}

void test_game_files::lzw_codes()
{
    QFETCH(QByteArray, codes);
    QFETCH(int, size);
    QFETCH(QString, expected);
    const auto result = unpack_lzw(codes, size, 12, QStringLiteral("EGALATCH.CK1"));
    if (const auto *reason = std::get_if<QString>(&result))
        QCOMPARE(*reason, expected);
    else
        QCOMPARE(QString::fromLatin1(std::get<QByteArray>(result)), expected);
}

void test_game_files::broken_files_give_their_reason_data()
{
    QTest::addColumn<game_kind>("kind");
    QTest::addColumn<QByteArray>("head");
    QTest::addColumn<QByteArray>("latch");
    QTest::addColumn<QByteArray>("level");
    QTest::addColumn<QString>("reason");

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
    row(
        "plane too large", k2, false, [](made_game &g) { put32(g.head, 0, 65537); },
        head2 +
            QStringLiteral(" is damaged: it gives latch planes of 65537 bytes, not 1 to 65536"));
    row(
        "no planes", k2, false, [](made_game &g) { put32(g.head, 0, 0); },
        head2 + QStringLiteral(" is damaged: it gives latch planes of 0 bytes, not 1 to 65536"));
    row(
        "font outside", k2, false, [](made_game &g) { put32(g.head, 18, 0xFFFFFFFF); },
        head2 + QStringLiteral(" is damaged: the font lies outside the latch planes"));
    row(
        "tiles outside", k2, false, [](made_game &g) { put16(g.head, 28, 0xFFFF); },
        head2 + QStringLiteral(" is damaged: the tiles lie outside the latch planes"));
    row(
        "picture outside", k2, false, [](made_game &g) { put32(g.head, 48 + 16 + 4, 0xFFFFFFF0); },
        head2 + QStringLiteral(" is damaged: the picture NAME lies outside the latch planes"));
    row(
        "picture too large", k2, false, [](made_game &g) { put16(g.head, 48 + 32 + 2, 0xFFFF); },
        head2 + QStringLiteral(" is damaged: the picture SCORE lies outside the latch planes"));
    row(
        "pictures outside", k2, false, [](made_game &g) { put32(g.head, 36, 0xFFFFFFFF); },
        head2 + QStringLiteral(" is damaged: the picture HIGHSCOR lies outside the latch planes"));
    row(
        "picture missing", k3, false, [](made_game &g) { g.head[48 + 16 + 8] = 'M'; },
        QStringLiteral("EGAHEAD.CK3 is damaged: it has no picture named NAME"));
    row(
        "picture count too large", k3, false, [](made_game &g) { put16(g.head, 34, 4); },
        QStringLiteral("EGAHEAD.CK3 ends early"));
    row(
        "too few tiles for the parts", k1, false, [](made_game &g) { put16(g.head, 28, 248); },
        QStringLiteral("EGAHEAD.CK1 is damaged: it lists only 248 tiles, too few for the parts"));

    row(
        "plain latch short", k2, false, [](made_game &g) { g.latch.chop(1); },
        latch2 + QStringLiteral(" ends early"));
    row(
        "packed latch head short", k2, true, [](made_game &g) { g.latch.truncate(5); },
        latch2 + QStringLiteral(" ends early"));
    row(
        "packed latch cut", k2, true, [](made_game &g) { g.latch.chop(100); },
        latch2 + QStringLiteral(" ends early"));
    row(
        "wider codes", k2, true, [](made_game &g) { put16(g.latch, 4, 13); },
        latch2 + QStringLiteral(" is not a release this version knows"));
    row(
        "packed size not the planes'", k2, true,
        [](made_game &g) { put32(g.latch, 0, std::uint32_t(g.planes.size() - 4)); },
        latch2 + QStringLiteral(" is damaged: it unpacks to %1 bytes, not the %2 that EGAHEAD.CK2 "
                                "gives")
                     .arg(game_of(k2).planes.size() - 4)
                     .arg(game_of(k2).planes.size()));
    row(
        "bad code", k2, true, [](made_game &g) { g.latch[6] = char(0xFF); },
        latch2 + QStringLiteral(" is damaged: it holds a code that is not yet defined"));

    row(
        "short map file", k2, false, [](made_game &g) { g.level.truncate(3); },
        level2 + QStringLiteral(" ends early"));
    row(
        "map cut", k2, false, [](made_game &g) { g.level.chop(2); },
        level2 + QStringLiteral(" ends early"));
    row(
        "run past the end", k2, false,
        [](made_game &g) { put16(g.level, g.level.size() - 4, 105 * 15 + 1); },
        level2 + QStringLiteral(" is damaged: a run goes past the size it gives"));
    row(
        "odd size", k2, false, [](made_game &g) { put32(g.level, 0, 1001); },
        level2 + QStringLiteral(" is damaged: it gives a size of 1001 bytes, which no map has"));
    row(
        "huge size", k2, false, [](made_game &g) { put32(g.level, 0, 0x7FFFFFFE); },
        level2 + QStringLiteral(" is damaged: it gives a size of 2147483646 bytes, which no map "
                                "has"));
    row(
        "map too narrow", k2, false, [](made_game &g) { put16(g.level, 4, 104); },
        level2 + QStringLiteral(" is damaged: its map of 104 × 15 tiles is too small for the "
                                "screen"));
    row(
        "map larger than its size", k2, false, [](made_game &g) { put16(g.level, 6, 2000); },
        level2 + QStringLiteral(" is damaged: its map of 105 × 2000 tiles is larger than the size "
                                "it gives"));
    row(
        "tile not in the latch", k2, false,
        [](made_game &g) { put16(g.level, 4 + 2 * (16 + 2 * 105 + 84), 8); },
        level2 + QStringLiteral(" shows tile 8, but EGAHEAD.CK2 lists only 8 tiles"));
}

void test_game_files::broken_files_give_their_reason()
{
    QFETCH(game_kind, kind);
    QFETCH(QByteArray, head);
    QFETCH(QByteArray, latch);
    QFETCH(QByteArray, level);
    QFETCH(QString, reason);
    const auto result = decode_game_files(head, latch, level, kind);
    QVERIFY(std::holds_alternative<QString>(result));
    QCOMPARE(std::get<QString>(result), reason);
}

void test_game_files::folders_that_cannot_be_read_data()
{
    QTest::addColumn<QString>("change"); // what is done to a good folder
    QTest::addColumn<QString>("reason"); // FOLDER stands for the folder's path
    QTest::newRow("missing file") << QStringLiteral("remove LEVEL90.CK3")
                                  << QStringLiteral("LEVEL90.CK3 is missing from FOLDER");
    QTest::newRow("folder in its place")
        << QStringLiteral("folder EGALATCH.CK3")
        << QStringLiteral("EGALATCH.CK3 in FOLDER is a folder, not a file");
    QTest::newRow("folder in its place, spelt otherwise")
        << QStringLiteral("folder egalatch.ck3")
        << QStringLiteral("EGALATCH.CK3 in FOLDER is a folder, not a file");
    QTest::newRow("folder beside it") << QStringLiteral("beside EgaLatch.Ck3") << QString();
    QTest::newRow("pipe in its place") << QStringLiteral("pipe egalatch.ck3")
                                       << QStringLiteral("EGALATCH.CK3 cannot be read: This is "
                                                         "not a regular file.");
    QTest::newRow("link to nothing") << QStringLiteral("dangling egahead.ck3")
                                     << QStringLiteral("EGAHEAD.CK3 cannot be read: No such file "
                                                       "or directory");
    QTest::newRow("too large") << QStringLiteral("grow EGALATCH.CK3")
                               << QStringLiteral("EGALATCH.CK3 is too large to be the game's");
    QTest::newRow("no folder") << QStringLiteral("no folder")
                               << QStringLiteral("FOLDER is not a folder");
    QTest::newRow("nothing there")
        << QStringLiteral("nothing there") << QStringLiteral("FOLDER does not exist");
}

void test_game_files::folders_that_cannot_be_read()
{
    QFETCH(QString, change);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const made_game game = game_of(game_kind::k3);
    QVERIFY(write_file(dir.filePath(QStringLiteral("EGAHEAD.CK3")), game.head));
    QVERIFY(write_file(dir.filePath(QStringLiteral("EGALATCH.CK3")), game.latch));
    QVERIFY(write_file(dir.filePath(QStringLiteral("LEVEL90.CK3")), game.level));
    QVERIFY(std::holds_alternative<game_graphics>(load_game_folder(dir.path(), game_kind::k3)));

    const QString verb = change.section(u' ', 0, 0);
    const QString name = change.section(u' ', 1);
    QString folder = dir.path();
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
        QCOMPARE(::mkfifo(QFile::encodeName(dir.filePath(name)).constData(), 0600), 0);
    } else if (verb == u"dangling") {
        remove(name);
        QVERIFY(QFile::link(dir.filePath(QStringLiteral("nothing")), dir.filePath(name)));
    } else if (verb == u"grow") {
        QFile file(dir.filePath(name));
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.resize(max_game_file_size + 1));
    } else if (verb == u"beside") {
        QVERIFY(QDir(dir.path()).mkdir(name));
    } else if (verb == u"no") {
        folder = dir.filePath(QStringLiteral("LEVEL90.CK3"));
    } else if (verb == u"nothing") {
        folder = dir.filePath(QStringLiteral("KEEN3"));
    }
    const auto result = load_game_folder(folder, game_kind::k3);
    if (reason.isEmpty()) {
        QVERIFY2(std::holds_alternative<game_graphics>(result), qPrintable(reason_of(result)));
        return;
    }
    QVERIFY(std::holds_alternative<QString>(result));
    QCOMPARE(std::get<QString>(result), QString(reason).replace(QStringLiteral("FOLDER"), folder));
}

namespace {

// What load_game_folder says in a child process, as the user "nobody" when the tests
// run as root (root lists and enters every folder, whatever its mode): the reason,
// an empty text when the files were read, or nothing if the child failed.
std::optional<QString> load_as_another_user(const QString &folder, game_kind kind)
{
    const passwd *nobody = ::geteuid() == 0 ? ::getpwnam("nobody") : nullptr;
    int channel[2];
    if (::pipe(channel) != 0)
        return std::nullopt;
    const pid_t child = ::fork();
    if (child < 0)
        return std::nullopt;
    if (child == 0) {
        ::close(channel[0]);
        if (nobody && (::setgroups(0, nullptr) != 0 || ::setgid(nobody->pw_gid) != 0 ||
                       ::setuid(nobody->pw_uid) != 0))
            ::_exit(3);
        const QByteArray said = reason_of(load_game_folder(folder, kind)).toUtf8();
        const bool sent =
            ::write(channel[1], said.constData(), size_t(said.size())) == ssize_t(said.size());
        ::_exit(sent ? 0 : 4);
    }
    ::close(channel[1]);
    QByteArray said;
    char buffer[4096];
    for (ssize_t got; (got = ::read(channel[0], buffer, sizeof buffer)) > 0;)
        said.append(buffer, got);
    ::close(channel[0]);
    int status = 0;
    if (::waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        qWarning("the child ended with status %d", status);
        return std::nullopt;
    }
    return QString::fromUtf8(said);
}

} // namespace

void test_game_files::folders_the_user_may_not_list_data()
{
    QTest::addColumn<int>("mode");       // of the game's folder, or of the one around it
    QTest::addColumn<bool>("exact");     // the files under the game's own spelling
    QTest::addColumn<bool>("behind");    // the mode is the folder around it
    QTest::addColumn<QString>("reason"); // empty: the files are read
    const QString unreadable =
        QStringLiteral("The folder FOLDER cannot be read: ") + system_reason(EACCES);
    QTest::newRow("entered, not listed: the exact names") << 0311 << true << false << QString();
    QTest::newRow("entered only: the exact names") << 0111 << true << false << QString();
    QTest::newRow("entered, not listed: names spelt otherwise")
        << 0311 << false << false << unreadable;
    QTest::newRow("neither entered nor listed") << 0 << true << false << unreadable;
    QTest::newRow("behind a folder not entered") << 0600 << true << true << unreadable;
    QTest::newRow("listed, not entered")
        << 0444 << true << false
        << QStringLiteral("EGAHEAD.CK1 cannot be read: ") + system_reason(EACCES);
}

// A folder the user may not list is neither empty nor missing its files: its files
// are read where their exact names open them, and otherwise the folder is named as
// unreadable, with the system's reason.
void test_game_files::folders_the_user_may_not_list()
{
    QFETCH(int, mode);
    QFETCH(bool, exact);
    QFETCH(bool, behind);
    QFETCH(QString, reason);
    if (::geteuid() == 0 && !::getpwnam("nobody"))
        QSKIP("running as root, which lists every folder, and there is no user \"nobody\" "
              "to read as");
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // The other user must reach the folder the test makes.
    QCOMPARE(::chmod(QFile::encodeName(dir.path()).constData(), 0755), 0);
    const QString outer = dir.filePath(QStringLiteral("outer"));
    const QString folder = behind ? outer + QStringLiteral("/keen1") : outer;
    QVERIFY(QDir().mkpath(folder));
    const made_game game = game_of(game_kind::k1);
    QVERIFY(write_game_files(folder, game));
    if (!exact) {
        for (const game_file file : {game_file::egahead, game_file::egalatch, game_file::level90}) {
            const QString name = game_file_name(file, game_kind::k1);
            QVERIFY(
                QFile::rename(QDir(folder).filePath(name), QDir(folder).filePath(name.toLower())));
        }
    }
    for (const QString &file : QDir(folder).entryList(QDir::Files))
        QCOMPARE(::chmod(QFile::encodeName(QDir(folder).filePath(file)).constData(), 0644), 0);
    for (const QString &path : {folder, outer})
        QCOMPARE(::chmod(QFile::encodeName(path).constData(), 0755), 0);
    const QByteArray locked = QFile::encodeName(behind ? outer : folder);
    QCOMPARE(::chmod(locked.constData(), mode_t(mode)), 0);
    const std::optional<QString> said = load_as_another_user(folder, game_kind::k1);
    QCOMPARE(::chmod(locked.constData(), 0755), 0);
    QVERIFY(said);
    QCOMPARE(*said, QString(reason).replace(QStringLiteral("FOLDER"), folder));
    // As the user who may list it, the same folder is read.
    if (!reason.isEmpty() && exact)
        QVERIFY(std::holds_alternative<game_graphics>(load_game_folder(folder, game_kind::k1)));
}

void test_game_files::folders_are_decoded_once()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const made_game game = game_of(game_kind::k2);
    QVERIFY(write_file(dir.filePath(QStringLiteral("EGAHEAD.CK2")), game.head));
    QVERIFY(write_file(dir.filePath(QStringLiteral("EGALATCH.CK2")), game.latch));
    const auto missing = cached_game_folder(dir.path(), game_kind::k2);
    QCOMPARE(std::get<QString>(missing),
             QStringLiteral("LEVEL90.CK2 is missing from ") + dir.path());

    // Mended, the folder is read again; then kept, whatever happens to its files.
    QVERIFY(write_file(dir.filePath(QStringLiteral("LEVEL90.CK2")), game.level));
    const auto first = cached_game_folder(dir.path(), game_kind::k2);
    QVERIFY(std::holds_alternative<shared_graphics>(first));
    QVERIFY(*std::get<shared_graphics>(first) == decoded(game));
    QVERIFY(QFile::remove(dir.filePath(QStringLiteral("EGALATCH.CK2"))));
    const auto again = cached_game_folder(dir.path() + QStringLiteral("/."), game_kind::k2);
    QVERIFY(std::holds_alternative<shared_graphics>(again));
    QCOMPARE(std::get<shared_graphics>(again).get(), std::get<shared_graphics>(first).get());
    // Another episode is another key.
    QVERIFY(std::holds_alternative<QString>(cached_game_folder(dir.path(), game_kind::k3)));
}

void test_game_files::pictures_never_replace_what_they_are_drawn_from_data()
{
    // Paths under a folder holding game/ (the game's files and SCORES.CK1) and
    // other/; a link is made as "link -> target", a hard link as "hard == target".
    QTest::addColumn<QString>("out");
    QTest::addColumn<QString>("made");    // what the test makes first, if anything
    QTest::addColumn<bool>("with_score"); // else no score file is named
    QTest::addColumn<QString>("reason");  // empty: the picture may go there
    const QString score = QStringLiteral("This is the score file itself.");
    const QString latch =
        QStringLiteral("This is the game's file EGALATCH.CK1, which the picture is drawn from.");
    const QString games_own = QStringLiteral("In the game's folder, the names ending in .CK1, "
                                             ".CK2, .CK3 or .EXE are the game's own files.");
    QTest::newRow("the score file") << u"game/SCORES.CK1"_s << QString() << true << score;
    QTest::newRow("the score file through ./")
        << u"./game/SCORES.CK1"_s << QString() << true << score;
    QTest::newRow("a link to the score file")
        << u"other/table.png"_s << u"other/table.png -> game/SCORES.CK1"_s << true << score;
    QTest::newRow("a hard link to the score file")
        << u"other/table.png"_s << u"other/table.png == game/SCORES.CK1"_s << true << score;
    QTest::newRow("the game's EGALATCH") << u"game/EGALATCH.CK1"_s << QString() << true << latch;
    QTest::newRow("a hard link to the game's EGALATCH")
        << u"other/latch.png"_s << u"other/latch.png == game/EGALATCH.CK1"_s << true << latch;
    QTest::newRow("the score file, none named")
        << u"game/SCORES.CK1"_s << QString() << false << games_own;
    QTest::newRow("a game file's name spelt otherwise")
        << u"game/egalatch.ck1"_s << QString() << true << games_own;
    QTest::newRow("a saved game not made yet")
        << u"game/SAVED1.CK1"_s << QString() << true << games_own;
    QTest::newRow("another episode's file")
        << u"game/EGAHEAD.CK3"_s << QString() << true << games_own;
    QTest::newRow("the game itself") << u"game/KEEN1.EXE"_s << QString() << true << games_own;
    QTest::newRow("a link to a game's name, not made yet")
        << u"other/saved.png"_s << u"other/saved.png -> game/SAVED9.CK1"_s << true << games_own;
    QTest::newRow("the game's folder through a link")
        << u"linked/EGASPRIT.CK1"_s << u"linked -> game"_s << true << games_own;
    QTest::newRow("a picture in the game's folder")
        << u"game/high-scores-ck1.png"_s << QString() << true << QString();
    QTest::newRow("an older picture in the game's folder")
        << u"game/old.png"_s << u"game/old.png == other/old.png"_s << true << QString();
    QTest::newRow("a game's name in another folder")
        << u"other/EGALATCH.CK1"_s << QString() << true << QString();
    QTest::newRow("a copy of the score file elsewhere")
        << u"other/SCORES.CK1"_s << u"other/SCORES.CK1 == other/copy"_s << true << QString();
}

// A picture may go anywhere but over the files it is drawn from, however the path
// to them is spelt, and over the game's own names in the game's folder.
void test_game_files::pictures_never_replace_what_they_are_drawn_from()
{
    QFETCH(QString, out);
    QFETCH(QString, made);
    QFETCH(bool, with_score);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QDir top(dir.path());
    QVERIFY(top.mkdir(QStringLiteral("game")) && top.mkdir(QStringLiteral("other")));
    const QString game = top.filePath(QStringLiteral("game"));
    QVERIFY(write_game_files(game, game_of(game_kind::k1)));
    QVERIFY(write_file(top.filePath(QStringLiteral("game/SCORES.CK1")), empty_file(game_kind::k1)));
    QVERIFY(write_file(top.filePath(QStringLiteral("other/copy")), empty_file(game_kind::k1)));
    QVERIFY(write_file(top.filePath(QStringLiteral("other/old.png")), "an older picture"));
    if (made.contains(u" -> "_s)) {
        QVERIFY(QFile::link(top.filePath(made.section(u" -> "_s, 1)),
                            top.filePath(made.section(u" -> "_s, 0, 0))));
    } else if (made.contains(u" == "_s)) {
        const QByteArray from = QFile::encodeName(top.filePath(made.section(u" == "_s, 1)));
        const QByteArray to = QFile::encodeName(top.filePath(made.section(u" == "_s, 0, 0)));
        QCOMPARE(::link(from.constData(), to.constData()), 0);
    }
    const QString before = QDir::currentPath();
    QVERIFY(QDir::setCurrent(dir.path()));
    const std::optional<QString> refused = refused_picture_place(
        out, with_score ? u"game/SCORES.CK1"_s : QString(), game, game_kind::k1);
    QVERIFY(QDir::setCurrent(before));
    QCOMPARE(refused.value_or(QString()), reason);
}

// The animated tiles held in the program are those the real game's executable gives:
// release 1.31 keeps a word per tile, its count of frames (0 or 1 when it stands
// still), at 0x130F8 of its image.
void test_game_files::animated_tiles_are_the_game_s()
{
    for (int tile = 0; tile < 1000; ++tile) {
        QVERIFY(!tile_is_animated(game_kind::k2, tile));
        QVERIFY(!tile_is_animated(game_kind::k3, tile));
    }
    QVERIFY(!tile_is_animated(game_kind::k1, -1));
    QVERIFY(tile_is_animated(game_kind::k1, 221) && tile_is_animated(game_kind::k1, 395));
    REQUIRE_REAL_GAME_FILES(keen1_folder());
    const QByteArray image = unpack_lzexe(read_file(keen1_folder() + QStringLiteral("/KEEN1.EXE")));
    QCOMPARE(image.size(), 99972);
    const auto graphics = load_game_folder(keen1_folder(), game_kind::k1);
    QVERIFY2(std::holds_alternative<game_graphics>(graphics), qPrintable(reason_of(graphics)));
    const int tiles = std::get<game_graphics>(graphics).tile_count;
    QCOMPARE(tiles, 611);
    constexpr qsizetype frames_at = 0x130F8;
    for (int tile = 0; tile < tiles + 100; ++tile) {
        const int frames = tile < tiles ? std::uint8_t(image[frames_at + 2 * tile]) |
                                              std::uint8_t(image[frames_at + 2 * tile + 1]) << 8
                                        : 0;
        QVERIFY2(tile_is_animated(game_kind::k1, tile) == (frames > 1),
                 qPrintable(QStringLiteral("tile %1 has %2 frames").arg(tile).arg(frames)));
    }
    // The tiles of the HIGH SCORES screen: the border, the parts, the still ground.
    for (const int tile : {395, 221, 224, 237, 241, 245, 248})
        QCOMPARE(std::uint8_t(image[frames_at + 2 * tile]), std::uint8_t(4));
    QCOMPARE(std::uint8_t(image[frames_at + 2 * 143]), std::uint8_t(1));
}

QTEST_MAIN(test_game_files)
#include "test_game_files.moc"
