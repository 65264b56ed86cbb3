// The score data against the bytes of real score files: the layout, the reader, the
// writer, what a failed load leaves behind, and the questions asked before a save.
//
// When QUILLRANK_FUZZ_SEEDS names a folder, every byte fixture built here is also
// written there, as seeds for the fuzz target.

#include "posix_test_support.h"
#include "score_test_support.h"
#include "stuff_module.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <cstddef>
#include <functional>
#include <limits>
#include <optional>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace quillrank;
using namespace quillrank::testing;
using namespace Qt::Literals::StringLiterals;

namespace {

void set_flags(score_table &table, const part_states &parts)
{
    for (int r = 0; r < row_count; ++r) {
        table.item1_flags[r] = parts[r][joystick];
        table.item2_flags[r] = parts[r][car_battery];
        table.item3_flags[r] = parts[r][vacuum_cleaner];
        table.item4_flags[r] = parts[r][everclear];
    }
}

// The item flags as parts, read here rather than through the program's own helper.
part_states flags_of(const score_table &table)
{
    part_states parts{};
    for (int r = 0; r < row_count; ++r) {
        parts[r] = {table.item1_flags[r], table.item2_flags[r], table.item3_flags[r],
                    table.item4_flags[r]};
    }
    return parts;
}

// The name a game meant: the bytes before the first zero.
QByteArray before_zero(const QByteArray &field)
{
    const qsizetype zero = field.indexOf('\0');
    return zero < 0 ? field : field.left(zero);
}

// A table no load makes, so that whatever a load leaves alone shows.
score_table sentinel_table()
{
    score_table table;
    for (int r = 0; r < row_count; ++r) {
        table.names[r] = QStringLiteral("old %1").arg(r);
        table.scores[r] = 7000 + r;
        table.item1_flags[r] = r % 2 == 0;
        table.item2_flags[r] = r % 3 == 0;
        table.item3_flags[r] = r % 2 == 1;
        table.item4_flags[r] = r % 3 != 0;
        table.cities_saved[r] = std::uint8_t(40 + r);
    }
    table.new_table = true;
    return table;
}

// The table a load of this kind makes from a table saved as that kind.
score_table as_loaded(score_table table, game_kind kind, const part_states &parts,
                      const score_table &before)
{
    set_flags(table, kind == game_kind::k1 ? parts : flags_of(before));
    if (kind != game_kind::k2)
        table.cities_saved = before.cities_saved;
    table.new_table = before.new_table;
    return table;
}

class working_folder {
public:
    explicit working_folder(const QString &path) : old(QDir::currentPath())
    {
        QDir::setCurrent(path);
    }
    ~working_folder() { QDir::setCurrent(old); }
    working_folder(const working_folder &) = delete;
    working_folder &operator=(const working_folder &) = delete;

private:
    QString old;
};

// Sets a file's modification time, to the nanosecond.
bool set_modified(const QString &path, std::int64_t ns)
{
    const timespec times[2] = {{0, UTIME_OMIT},
                               {time_t(ns / 1'000'000'000), long(ns % 1'000'000'000)}};
    return ::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0) == 0;
}

std::int64_t modified_of(const QString &path)
{
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return -1;
    return std::int64_t(info.st_mtim.tv_sec) * 1'000'000'000 + info.st_mtim.tv_nsec;
}

// The ways another program (the game, a copy) changes a score file behind the
// editor's back, each touching one part of the stamp only where it can.
enum class outside_change {
    none,
    in_place_new_time,
    renamed_over,
    grown_same_time,
    to_no_score_file
};

// Changes the file at path as `how` says, to hold bytes; false if that failed.
bool change_behind_our_back(const QString &path, outside_change how, const QByteArray &bytes)
{
    const std::int64_t was = modified_of(path);
    switch (how) {
    case outside_change::none:
        return true;
    case outside_change::in_place_new_time: {
        // The same file and length, written where it stands, a second later.
        QFile file(path);
        return file.open(QIODevice::ReadWrite) && file.write(bytes) == bytes.size() &&
               file.resize(bytes.size()) && (file.close(), set_modified(path, was + 1'000'000'000));
    }
    case outside_change::renamed_over: {
        // A new file of the same length and time, moved into place: only its inode is new.
        const QString temporary = path + u".new"_s;
        return write_file(temporary, bytes) && set_modified(temporary, was) &&
               ::rename(QFile::encodeName(temporary).constData(),
                        QFile::encodeName(path).constData()) == 0;
    }
    case outside_change::grown_same_time:
    case outside_change::to_no_score_file: {
        QFile file(path);
        return file.open(QIODevice::Append) && file.write(bytes) == bytes.size() &&
               (file.close(), set_modified(path, was));
    }
    }
    return false;
}

// Logs what a save or load asks of it, in order: each wait, each message and each
// question. Each work runs on a thread of its own, as in the windows, which waits
// for it; from the wait numbered give_up_at on, the work is kept, not run, and the
// wait is given up, as when the program ends while a folder does not answer.
struct waiting_notifier : notifier {
    QStringList log;
    QStringList paths;
    bool replace = false;
    int give_up_at = 0; // 0: never
    std::vector<std::function<void()>> kept;

    void show_notice(const QString &text) override { log << u"notice: "_s + text; }
    void show_warning(const QString &text) override
    {
        log << u"warning: "_s + text.section(u'\n', 0, 0);
    }
    bool ask_to_replace(const QString &) override
    {
        log << u"question"_s;
        return replace;
    }
    bool wait_for(const QString &path, const std::function<void()> &work) override
    {
        log << u"wait"_s;
        paths << path;
        if (give_up_at > 0 && log.count(u"wait"_s) >= give_up_at) {
            kept.push_back(work);
            return false;
        }
        std::thread(work).join();
        return true;
    }
};

enum class disk_step { save, load };

} // namespace

class test_stuff_module : public QObject {
    Q_OBJECT

private slots:
    void layout_worked_example();
    void lengths_and_zero_regions_data();
    void lengths_and_zero_regions();
    void score_bytes_data();
    void score_bytes();
    void part_groups_both_ways();
    void part_slot_values_data();
    void part_slot_values();
    void cities_slot_data();
    void cities_slot();
    void name_fields_data();
    void name_fields();
    void short_and_long_files_data();
    void short_and_long_files();
    void writer_name_rules_data();
    void writer_name_rules();
    void game_like_files_data();
    void game_like_files();
    void random_table_round_trip_data();
    void random_table_round_trip();
    void tool_file_round_trip_data();
    void tool_file_round_trip();
    void load_replaces_only_its_kind_data();
    void load_replaces_only_its_kind();
    void load_failure_data();
    void load_failure();
    void file_exists_cases_data();
    void file_exists_cases();
    void literal_path_touches_one_file_data();
    void literal_path_touches_one_file();
    void a_path_holding_a_zero_is_refused_data();
    void a_path_holding_a_zero_is_refused();
    void save_asks_before_replacing_what_is_no_score_file_data();
    void save_asks_before_replacing_what_is_no_score_file();
    void save_asks_when_the_file_changed_since_loaded_data();
    void save_asks_when_the_file_changed_since_loaded();
    void a_save_elsewhere_remembers_the_new_file();
    void a_refused_save_asks_nothing();
    void the_disk_is_asked_through_the_wait_data();
    void the_disk_is_asked_through_the_wait();
    void a_wait_given_up_ends_the_save_or_load_there_data();
    void a_wait_given_up_ends_the_save_or_load_there();

private:
    QTemporaryDir exists_dir;
};

// Row 2 of an episode 1 file: "ABC", 500, the joystick and the everclear. Item flags
// and cities in the table must not leak into the file.
void test_stuff_module::layout_worked_example()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    score_table table;
    table.names[2] = QStringLiteral("ABC");
    table.scores[2] = 500;
    table.item2_flags.fill(true);
    table.item3_flags.fill(true);
    table.cities_saved.fill(5);
    part_states parts{};
    parts[2][joystick] = true;
    parts[2][everclear] = true;

    const QString path = dir.filePath(QStringLiteral("worked.ck1"));
    recording_notifier notes;
    QVERIFY(save_scores(table, path, game_kind::k1, parts, notes));
    QCOMPARE(notes.notices, QStringList{data_saved_text});
    QVERIFY(notes.warnings.isEmpty());

    image expected;
    expected.put(8, "\xF4\x01\x00\x00"_ba)
        .put(32, "\x01\x00"_ba)
        .put(46, "\x00\x00"_ba)
        .put(60, "\x01\x00"_ba)
        .put(74, "\x00\x00"_ba)
        .put(88, "\x00\x00"_ba)
        .put(138, "ABC\0\0\0\0\0\0\0\0\0\0"_ba);
    const QByteArray written = read_file(path);
    COMPARE_BYTES(written, expected.bytes);
    offer_seed(QStringLiteral("worked-example-k1"), written);

    score_table loaded;
    QVERIFY(load_scores(loaded, path, game_kind::k1, notes));
    QCOMPARE(loaded.names[2], QStringLiteral("ABC"));
    QCOMPARE(loaded.scores[2], 500);
    QCOMPARE(flags_of(loaded), parts);
    QCOMPARE(notes.notices.last(), data_loaded_text);
}

void test_stuff_module::lengths_and_zero_regions_data()
{
    QTest::addColumn<game_kind>("kind");
    QTest::addColumn<int>("length");
    QTest::newRow("k1") << game_kind::k1 << 204;
    QTest::newRow("k2") << game_kind::k2 << 204;
    QTest::newRow("k3") << game_kind::k3 << 203;
}

// Every field as full as it gets, saved over a longer file: whatever a kind does not
// carry, the padding, the 13th name bytes and the second slot bytes come out zero.
void test_stuff_module::lengths_and_zero_regions()
{
    QFETCH(game_kind, kind);
    QFETCH(int, length);

    score_table table;
    part_states parts{};
    for (int r = 0; r < row_count; ++r) {
        table.names[r] = QStringLiteral("ABCDEFGHIJKL");
        table.scores[r] = -1;
        table.cities_saved[r] = 255;
        parts[r].fill(true);
    }
    set_flags(table, parts);

    image expected(length);
    for (int r = 0; r < row_count; ++r) {
        expected.score(r, -1).name(r, "ABCDEFGHIJKL");
        if (kind == game_kind::k1) {
            for (const part_group &g : part_groups)
                expected.slot(g.at, r, 1);
        }
        if (kind == game_kind::k2)
            expected.slot(84, r, 255);
    }

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("full"));
    QVERIFY(write_file(path, QByteArray(1000, '\xAA')));
    recording_notifier notes;
    notes.replace = true; // a longer file is no score file: the user is asked first
    QVERIFY(save_scores(table, path, kind, parts, notes));
    QCOMPARE(notes.questions, QStringList{not_a_score_file_question(path, 1000)});
    const QByteArray written = read_file(path);
    QCOMPARE(written.size(), length);
    COMPARE_BYTES(written, expected.bytes);
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList{QStringLiteral("full")});
}

void test_stuff_module::score_bytes_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("score");
    QTest::newRow("-1") << "\xFF\xFF\xFF\xFF"_ba << -1;
    QTest::newRow("1000") << "\xE8\x03\x00\x00"_ba << 1000;
    QTest::newRow("lowest") << "\x00\x00\x00\x80"_ba << std::numeric_limits<int>::min();
    QTest::newRow("highest") << "\xFF\xFF\xFF\x7F"_ba << std::numeric_limits<int>::max();
    QTest::newRow("byte order") << "\x01\x02\x03\x04"_ba << 0x04030201;
}

// Each score both ways, in every row, beside other rows' scores.
void test_stuff_module::score_bytes()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, score);
    for (int row = 0; row < row_count; ++row) {
        image file;
        for (int r = 0; r < row_count; ++r)
            file.score(r, r == row ? 0 : 11 * (r + 1));
        file.put(4 * row, bytes);
        offer_seed(QStringLiteral("score-%1-row%2").arg(QTest::currentDataTag()).arg(row), file);

        score_table table;
        decode_scores(file.bytes, game_kind::k3, table);
        for (int r = 0; r < row_count; ++r)
            QCOMPARE(table.scores[r], r == row ? score : 11 * (r + 1));
        COMPARE_BYTES(encode_scores(table, game_kind::k1, {}).left(28), file.bytes.left(28));
    }
}

// The file keeps the everclear before the vacuum cleaner. Each slot of each group,
// alone, in both directions.
void test_stuff_module::part_groups_both_ways()
{
    for (const part_group &g : part_groups) {
        for (int row = 0; row < row_count; ++row) {
            const QString where = QStringLiteral("%1, row %2").arg(g.label).arg(row);
            part_states parts{};
            parts[row][g.which] = true;
            const QByteArray expected = image().slot(g.at, row, 1);
            const QString diff = byte_difference(encode_scores({}, game_kind::k1, parts), expected);
            QVERIFY2(diff.isEmpty(), qPrintable(where + u": "_s + diff));

            score_table table;
            decode_scores(expected, game_kind::k1, table);
            QVERIFY2(flags_of(table) == parts, qPrintable(where));
        }
    }
}

void test_stuff_module::part_slot_values_data()
{
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("second");
    QTest::addColumn<bool>("present");
    QTest::newRow("00 00") << 0x00 << 0x00 << false;
    QTest::newRow("01 00") << 0x01 << 0x00 << true;
    QTest::newRow("02 00") << 0x02 << 0x00 << false;
    QTest::newRow("FF 00") << 0xFF << 0x00 << false;
    QTest::newRow("01 05") << 0x01 << 0x05 << true;
    QTest::newRow("00 01") << 0x00 << 0x01 << false;
}

// Only a first byte of exactly 1 means the part; the second byte means nothing.
void test_stuff_module::part_slot_values()
{
    QFETCH(int, first);
    QFETCH(int, second);
    QFETCH(bool, present);
    image file;
    for (const part_group &g : part_groups) {
        for (int r = 0; r < row_count; ++r)
            file.slot(g.at, r, first, second);
    }
    offer_seed(QStringLiteral("slots-%1").arg(QTest::currentDataTag()), file);
    score_table table;
    decode_scores(file.bytes, game_kind::k1, table);
    part_states expected;
    for (auto &row : expected)
        row.fill(present);
    QCOMPARE(flags_of(table), expected);
}

void test_stuff_module::cities_slot_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("cities");
    QTest::newRow("8 in row 3") << 3 << 8;
    QTest::newRow("200 in row 0") << 0 << 200;
    QTest::newRow("255 in row 6") << 6 << 255;
}

// Cities pass unchanged both ways; the slot's second byte is neither read nor written.
void test_stuff_module::cities_slot()
{
    QFETCH(int, row);
    QFETCH(int, cities);
    score_table table;
    table.cities_saved[row] = std::uint8_t(cities);
    const QByteArray expected = image().slot(84, row, cities);
    COMPARE_BYTES(encode_scores(table, game_kind::k2, {}), expected);

    const QByteArray file = image().slot(84, row, cities, 0x33);
    offer_seed(QStringLiteral("cities-%1").arg(QTest::currentDataTag()), file);
    score_table loaded;
    decode_scores(file, game_kind::k2, loaded);
    for (int r = 0; r < row_count; ++r)
        QCOMPARE(int(loaded.cities_saved[r]), r == row ? cities : 0);
}

void test_stuff_module::name_fields_data()
{
    QTest::addColumn<QByteArray>("field");
    QTest::addColumn<QString>("name");
    QTest::newRow("zero first, old letters after") << "\0ORTENSIA\0\0\0\0"_ba << QString();
    QTest::newRow("41 42 00 43 44") << "AB\0CD\0\0\0\0\0\0\0\0"_ba << QStringLiteral("AB");
    QTest::newRow("leftover tail") << "JUNE\0HOLT\0\0\0\0"_ba << QStringLiteral("JUNE");
    QTest::newRow("12 letters, zero 13th") << "FREDERICKSON\0"_ba << QStringLiteral("FREDERICKSON");
    QTest::newRow("12 letters, letter 13th")
        << "ABCDEFGHIJKLM"_ba << QStringLiteral("ABCDEFGHIJKL");
    QTest::newRow("13 bytes FF") << QByteArray(13, '\xFF') << QString(12, QChar(0xFF));
    QTest::newRow("one letter") << "Q\0\0\0\0\0\0\0\0\0\0\0\0"_ba << QStringLiteral("Q");
    QTest::newRow("code page")
        << "\x80\x81\x8D\x8F\x90\x9D\x9F\xE9\x01 \x7F\0\0"_ba
        << QStringLiteral(u"\u20AC\u0081\u008D\u008F\u0090\u009D\u0178\u00E9\u0001 \u007F");
}

// A field's bytes, put in every row in turn, with every other row holding a
// 12-letter name right up to its 13th byte.
void test_stuff_module::name_fields()
{
    QFETCH(QByteArray, field);
    QFETCH(QString, name);
    for (int row = 0; row < row_count; ++row) {
        image file;
        for (int r = 0; r < row_count; ++r)
            file.name(r, "MNOPQRSTUVWX\x01");
        file.name(row, field);
        offer_seed(QStringLiteral("name-%1-row%2").arg(QTest::currentDataTag()).arg(row), file);

        score_table table = sentinel_table();
        decode_scores(file.bytes, game_kind::k3, table);
        for (int r = 0; r < row_count; ++r) {
            QCOMPARE(table.names[r], r == row ? name : QStringLiteral("MNOPQRSTUVWX"));
            QVERIFY(!table.names[r].contains(QChar(0)));
        }
    }
}

void test_stuff_module::short_and_long_files_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QByteArray>("same_as");

    const QByteArray full = image().score(0, 1234).name(0, "ALPHA").name(6, "OMEGALONGEST");
    QTest::newRow("empty") << QByteArray() << image().bytes;
    QTest::newRow("half a score") << "\x10\x27"_ba << image().score(0, 10000).bytes;
    QTest::newRow("cut inside a name")
        << full.left(114) << image().score(0, 1234).name(0, "AL").bytes;
    QTest::newRow("ends after the last read byte") << full.left(202) << full;
    QTest::newRow("k3 length") << full.left(203) << full;
    QTest::newRow("long tail of junk") << full + QByteArray(1 << 16, '\x7A') << full;
}

// Missing bytes count as zero, and nothing past the last name byte is read.
void test_stuff_module::short_and_long_files()
{
    QFETCH(QByteArray, file);
    QFETCH(QByteArray, same_as);
    offer_seed(QStringLiteral("length-%1").arg(QTest::currentDataTag()), file.left(4096));

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("scores"));
    QVERIFY(write_file(path, file));
    for (game_kind kind : {game_kind::k1, game_kind::k2, game_kind::k3}) {
        score_table loaded = sentinel_table();
        score_table expected = sentinel_table();
        decode_scores(same_as, kind, expected);
        recording_notifier notes;
        QVERIFY(load_scores(loaded, path, kind, notes));
        QCOMPARE(loaded, expected);
        QCOMPARE(notes.notices, QStringList{data_loaded_text});
    }
}

void test_stuff_module::writer_name_rules_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("field");
    QTest::newRow("empty") << QString() << QByteArray(13, '\0');
    QTest::newRow("12 letters") << QStringLiteral("ABCDEFGHIJKL") << "ABCDEFGHIJKL\0"_ba;
    QTest::newRow("too long") << QStringLiteral("ABCDEFGHIJKLMNOP") << "ABCDEFGHIJKL\0"_ba;
    QTest::newRow("no code") << QStringLiteral(u"a\u4E2Db\u0080") << "a?b?\0\0\0\0\0\0\0\0\0"_ba;
    QTest::newRow("outside the BMP")
        << QStringLiteral(u"x\U0001F600y") << "x?y\0\0\0\0\0\0\0\0\0\0"_ba;
    QTest::newRow("13 characters, last outside the BMP")
        << QStringLiteral(u"ABCDEFGHIJKL\U0001F600") << "ABCDEFGHIJKL\0"_ba;
    QTest::newRow("zero character")
        << QStringLiteral(u"ab") + QChar(0) + u"cd"_s << "ab?cd\0\0\0\0\0\0\0\0"_ba;
    QTest::newRow("code page") << QStringLiteral(u"\u20AC\u0178\u00E9\u2122\u0090")
                               << "\x80\x9F\xE9\x99\x90\0\0\0\0\0\0\0\0"_ba;
}

// A name takes at most 12 bytes, never a zero byte, and '?' where the code page
// has no code; the field's other bytes stay zero.
void test_stuff_module::writer_name_rules()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, field);
    score_table table;
    table.names[5] = name;
    for (game_kind kind : {game_kind::k1, game_kind::k2, game_kind::k3}) {
        const QByteArray bytes = encode_scores(table, kind, {});
        COMPARE_BYTES(bytes.mid(112 + 13 * 5, 13), field);
        COMPARE_BYTES(bytes.mid(112 + 13 * 6), QByteArray(bytes.size() - 190, '\0'));
    }
}

void test_stuff_module::game_like_files_data()
{
    QTest::addColumn<game_kind>("kind");
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<score_table>("table");
    QTest::addColumn<QByteArray>("saved");

    {
        // The table a game makes when there is no score file: one score, names repeating.
        const char *names[] = {"Ada", "Bertrand", "Cy!", "Ada", "Bertrand", "Cy!", "Ada"};
        image file(203);
        score_table table;
        for (int r = 0; r < row_count; ++r) {
            file.score(r, 100).name(r, names[r]);
            table.names[r] = QString::fromLatin1(names[r]);
            table.scores[r] = 100;
        }
        QTest::newRow("k3 fresh table") << game_kind::k3 << file.bytes << table << file.bytes;
    }
    {
        // Rows pushed down by a zero-terminated copy: an empty name over "SOLDE", and
        // "ISOLDE" over the tail of an older, longer name.
        const std::int32_t scores[] = {250000, 120500, 99000, 98000, 65000, 43000, 12000};
        const QByteArray fields[] = {"ISOLDE"_ba, "ISOLDE"_ba, "\0SOLDE"_ba,      "ISOLDE"_ba,
                                     "ISOLDE"_ba, "ISOLDE"_ba, "ISOLDE\0INGER"_ba};
        image file, saved;
        score_table table;
        part_states parts{};
        for (int r = 0; r < row_count; ++r) {
            const QByteArray name = before_zero(fields[r]);
            file.score(r, scores[r]).name(r, fields[r]);
            saved.score(r, scores[r]).name(r, name);
            table.scores[r] = scores[r];
            table.names[r] = QString::fromLatin1(name);
            for (const part_group &g : part_groups) {
                parts[r][g.which] = (r * 5 + g.at) % 4 < 2;
                file.slot(g.at, r, parts[r][g.which]);
                saved.slot(g.at, r, parts[r][g.which]);
            }
        }
        set_flags(table, parts);
        QTest::newRow("k1 parts and leftovers")
            << game_kind::k1 << file.bytes << table << saved.bytes;
    }
    {
        // 12-letter names up to the 13th byte, a cities count, letters after a zero.
        image file, saved;
        score_table table;
        const QByteArray fields[] = {"LONGESTNAMES"_ba, "ANOTHERTWELV"_ba, "SHORT\0e"_ba,
                                     "Ada\0e"_ba,       "Bertrand"_ba,     "Cy!"_ba,
                                     "Ada\0e"_ba};
        const std::int32_t scores[] = {148000, 41100, 4600, 100, 100, 100, 100};
        for (int r = 0; r < row_count; ++r) {
            const QByteArray name = before_zero(fields[r]);
            file.score(r, scores[r]).name(r, fields[r]);
            saved.score(r, scores[r]).name(r, name);
            table.scores[r] = scores[r];
            table.names[r] = QString::fromLatin1(name);
        }
        file.slot(84, 0, 2);
        saved.slot(84, 0, 2);
        table.cities_saved[0] = 2;
        QTest::newRow("k2 long names and cities")
            << game_kind::k2 << file.bytes << table << saved.bytes;
    }
}

// Files shaped like the games' own: they read as the game meant them, and saving
// them again writes the same rows with the leftovers cleared.
void test_stuff_module::game_like_files()
{
    QFETCH(game_kind, kind);
    QFETCH(QByteArray, file);
    QFETCH(score_table, table);
    QFETCH(QByteArray, saved);
    offer_seed(QStringLiteral("game-like-%1").arg(QTest::currentDataTag()), file);

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("GAME.CKx"));
    QVERIFY(write_file(path, file));
    recording_notifier notes;
    score_table loaded;
    QVERIFY(file_exists(path));
    QVERIFY(load_scores(loaded, path, kind, notes));
    QCOMPARE(loaded, table);

    QVERIFY(save_scores(loaded, path, kind, parts_from_flags(loaded), notes));
    COMPARE_BYTES(read_file(path), saved);
    QCOMPARE(notes.notices, (QStringList{data_loaded_text, data_saved_text}));
    QVERIFY(notes.warnings.isEmpty());
}

void test_stuff_module::random_table_round_trip_data()
{
    QTest::addColumn<game_kind>("kind");
    QTest::addColumn<quint32>("seed");
    QTest::newRow("k1") << game_kind::k1 << 0x6b31u;
    QTest::newRow("k2") << game_kind::k2 << 0x6b32u;
    QTest::newRow("k3") << game_kind::k3 << 0x6b33u;
}

// A table saved and loaded comes back as it was, in the fields the kind carries.
void test_stuff_module::random_table_round_trip()
{
    QFETCH(game_kind, kind);
    QFETCH(quint32, seed);
    part_states parts{};
    const score_table table = random_table(seed, parts);

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("random"));
    recording_notifier notes;
    QVERIFY(save_scores(table, path, kind, parts, notes));
    offer_seed(QStringLiteral("random-%1").arg(QTest::currentDataTag()), read_file(path));

    const score_table before = sentinel_table();
    score_table loaded = before;
    QVERIFY(load_scores(loaded, path, kind, notes));
    QCOMPARE(loaded, as_loaded(table, kind, parts, before));
}

void test_stuff_module::tool_file_round_trip_data()
{
    QTest::addColumn<game_kind>("kind");
    QTest::newRow("k1") << game_kind::k1;
    QTest::newRow("k2") << game_kind::k2;
    QTest::newRow("k3") << game_kind::k3;
}

// A file this program wrote, loaded and saved again (episode 1 with the boxes the
// editor would show after the load), is the same file byte for byte.
void test_stuff_module::tool_file_round_trip()
{
    QFETCH(game_kind, kind);
    part_states parts{};
    const score_table table = random_table(0x5eedu + quint32(kind), parts);

    QTemporaryDir dir;
    const QString first = dir.filePath(QStringLiteral("first"));
    const QString second = dir.filePath(QStringLiteral("second"));
    recording_notifier notes;
    QVERIFY(save_scores(table, first, kind, parts, notes));

    score_table loaded = sentinel_table();
    QVERIFY(load_scores(loaded, first, kind, notes));
    const part_states shown = kind == game_kind::k1 ? parts_from_flags(loaded) : part_states{};
    QVERIFY(save_scores(loaded, second, kind, shown, notes));
    COMPARE_BYTES(read_file(second), read_file(first));
}

void test_stuff_module::load_replaces_only_its_kind_data()
{
    QTest::addColumn<game_kind>("kind");
    QTest::newRow("k1") << game_kind::k1;
    QTest::newRow("k2") << game_kind::k2;
    QTest::newRow("k3 (an episode 1 file)") << game_kind::k3;
}

// Names and scores always; the parts only for k1, the cities only for k2; never
// new_table. The file holds parts and cities, both unlike those of the old table.
void test_stuff_module::load_replaces_only_its_kind()
{
    QFETCH(game_kind, kind);
    const QByteArray file = busy_k1_file();
    offer_seed(QStringLiteral("busy-k1"), file);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("busy.ck1"));
    QVERIFY(write_file(path, file));

    const score_table before = sentinel_table();
    score_table expected = before;
    part_states file_parts{};
    for (int r = 0; r < row_count; ++r) {
        expected.names[r] = QStringLiteral("Row%1").arg(r);
        expected.scores[r] = 90000 - 1000 * r;
        if (kind == game_kind::k2)
            expected.cities_saved[r] = std::uint8_t(200 + r);
        for (int g = 0; g < part_count; ++g)
            file_parts[r][part_groups[g].which] = busy_part(r, g);
    }
    QVERIFY(file_parts != flags_of(before));
    if (kind == game_kind::k1)
        set_flags(expected, file_parts);

    for (bool new_table : {true, false}) {
        score_table loaded = before;
        loaded.new_table = new_table;
        expected.new_table = new_table;
        recording_notifier notes;
        QVERIFY(load_scores(loaded, path, kind, notes));
        QCOMPARE(loaded, expected);
        QCOMPARE(notes.notices, QStringList{data_loaded_text});
        QVERIFY(notes.warnings.isEmpty());
    }
}

enum class load_blocker { nothing, folder, pipe };

void test_stuff_module::load_failure_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<load_blocker>("what");
    QTest::addColumn<QString>("reason");
    QTest::newRow("vanished") << u"gone.ck1"_s << load_blocker::nothing << system_reason(ENOENT);
    QTest::newRow("a folder") << u"folder.ck1"_s << load_blocker::folder << system_reason(EISDIR);
    QTest::newRow("under a file") << u"plain/scores.ck1"_s << load_blocker::nothing
                                  << system_reason(ENOTDIR);
    // Put where the file was after file_exists, or handed straight to the loader: read
    // as an empty file, it would wipe the table. A pipe with no writer must not hold
    // the program up either.
    QTest::newRow("a pipe") << u"pipe"_s << load_blocker::pipe << u"This is not a regular file."_s;
    QTest::newRow("a device") << u"/dev/null"_s << load_blocker::nothing
                              << u"This is not a regular file."_s;
}

// A load that cannot read leaves the table exactly as it was and says why.
void test_stuff_module::load_failure()
{
    QFETCH(QString, entry);
    QFETCH(load_blocker, what);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    QVERIFY(write_file(dir.filePath(QStringLiteral("plain")), busy_k1_file()));
    const QString path = entry.startsWith(u'/') ? entry : dir.filePath(entry);
    if (what == load_blocker::folder)
        QVERIFY(QDir().mkpath(path));
    if (what == load_blocker::pipe)
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    QVERIFY(!file_exists(path));

    for (game_kind kind : {game_kind::k1, game_kind::k2, game_kind::k3}) {
        score_table table = sentinel_table();
        recording_notifier notes;
        QVERIFY(!load_scores(table, path, kind, notes));
        QCOMPARE(table, sentinel_table());
        QVERIFY(notes.notices.isEmpty());
        QCOMPARE(notes.warnings,
                 QStringList{u"The file could not be read:\n%1\n\n%2"_s.arg(path, reason)});
    }
}

void test_stuff_module::file_exists_cases_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("exists");
    QVERIFY(exists_dir.isValid());
    const QDir dir(exists_dir.path());
    const auto file = [&](const QString &name) {
        QVERIFY(write_file(dir.filePath(name), busy_k1_file()));
    };
    file(QStringLiteral("plain.ck1"));
    file(QStringLiteral("a1b"));
    file(QStringLiteral("axb"));
    file(QStringLiteral("lit*er?al"));
    QVERIFY(write_file(dir.filePath(QStringLiteral("empty")), {}));
    QVERIFY(dir.mkdir(QStringLiteral("folder")));
    QCOMPARE(::mkfifo(QFile::encodeName(dir.filePath(QStringLiteral("pipe"))).constData(), 0600),
             0);
    QVERIFY(QFile::link(dir.filePath(QStringLiteral("plain.ck1")),
                        dir.filePath(QStringLiteral("to-file"))));
    QVERIFY(QFile::link(dir.filePath(QStringLiteral("folder")),
                        dir.filePath(QStringLiteral("to-folder"))));
    QVERIFY(QFile::link(dir.filePath(QStringLiteral("gone")),
                        dir.filePath(QStringLiteral("dangling"))));

    QTest::newRow("regular file") << dir.filePath(QStringLiteral("plain.ck1")) << true;
    QTest::newRow("empty file") << dir.filePath(QStringLiteral("empty")) << true;
    QTest::newRow("link to a file") << dir.filePath(QStringLiteral("to-file")) << true;
    QTest::newRow("nothing there") << dir.filePath(QStringLiteral("gone")) << false;
    QTest::newRow("folder") << dir.filePath(QStringLiteral("folder")) << false;
    QTest::newRow("folder, trailing slash") << dir.filePath(QStringLiteral("folder/")) << false;
    QTest::newRow("link to a folder") << dir.filePath(QStringLiteral("to-folder")) << false;
    QTest::newRow("dangling link") << dir.filePath(QStringLiteral("dangling")) << false;
    QTest::newRow("pipe") << dir.filePath(QStringLiteral("pipe")) << false;
    QTest::newRow("device") << QStringLiteral("/dev/null") << false;
    QTest::newRow("empty path") << QString() << false;
    QTest::newRow("* matching a file") << dir.filePath(QStringLiteral("a*b")) << false;
    QTest::newRow("? matching a file") << dir.filePath(QStringLiteral("a?b")) << false;
    QTest::newRow("* and ? in a real name") << dir.filePath(QStringLiteral("lit*er?al")) << true;
    QTest::newRow("file name after a file") << dir.filePath(QStringLiteral("plain.ck1/x")) << false;
}

void test_stuff_module::file_exists_cases()
{
    QFETCH(QString, path);
    QFETCH(bool, exists);
    QCOMPARE(file_exists(path), exists);
}

void test_stuff_module::literal_path_touches_one_file_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("blanks") << QStringLiteral("my scores.ck1");
    QTest::newRow("blanks around") << QStringLiteral("  padded  ");
    QTest::newRow("*") << QStringLiteral("*");
    QTest::newRow("?") << QStringLiteral("?");
    QTest::newRow("* and ?") << QStringLiteral("a*b?.ck1");
    QTest::newRow("letters beyond ASCII") << QStringLiteral(u"Pokal für Jürgen ✓ 得分.ck2");
    QTest::newRow("all at once") << QStringLiteral(u"  nöël *? ");
    QTest::newRow("leading colon") << QStringLiteral(":scores.ck1");
    QTest::newRow("leading tilde") << QStringLiteral("~");
}

// Saving, finding and loading a path with blanks, wildcards or letters beyond ASCII
// involves that one file and no other, whether it is new or replaced.
void test_stuff_module::literal_path_touches_one_file()
{
    QFETCH(QString, name);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // Files a pattern, a trim or a change of case would reach instead.
    const QStringList decoys = {QStringLiteral("my"),
                                QStringLiteral("scores.ck1"),
                                QStringLiteral("padded"),
                                QStringLiteral("axbz.ck1"),
                                QStringLiteral("ab.ck1"),
                                QStringLiteral("x"),
                                QStringLiteral("Pokal fur Jurgen.ck2"),
                                QStringLiteral("nöël"),
                                QStringLiteral("  NÖËL *? ")};
    for (const QString &decoy : decoys)
        QVERIFY(write_file(dir.filePath(decoy), "decoy " + decoy.toUtf8()));
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("sub")));

    // Through the working folder too, where a path is as bare as the user typed it.
    const working_folder in(dir.path());
    const QString full = dir.path() + u'/' + name; // filePath() reads ":..." as a resource
    for (const QString &path : {full, name}) {
        for (game_kind kind : {game_kind::k1, game_kind::k2, game_kind::k3}) {
            auto expected = snapshot(dir.path());
            part_states parts{};
            const score_table table = random_table(quint32(kind) * 31 + 5, parts);
            recording_notifier notes;
            QVERIFY(save_scores(table, path, kind, parts, notes));
            expected[name] = encode_scores(table, kind, parts);
            QCOMPARE(snapshot(dir.path()), expected);

            QVERIFY(file_exists(path));
            score_table loaded;
            QVERIFY(load_scores(loaded, path, kind, notes));
            QCOMPARE(loaded, as_loaded(table, kind, parts, score_table{}));
            QCOMPARE(snapshot(dir.path()), expected);
            QCOMPARE(notes.notices, (QStringList{data_saved_text, data_loaded_text}));
            QVERIFY2(notes.warnings.isEmpty(), qPrintable(notes.warnings.join(u'\n')));
        }
        QVERIFY(QFile::remove(full));
    }
}

void test_stuff_module::a_path_holding_a_zero_is_refused_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("after the name") << u"SCORES.CK1\u0000.bak"_s;
    QTest::newRow("at the end") << u"SCORES.CK1\u0000"_s;
    QTest::newRow("a folder's name cut short") << u"SCORES.CK1\u0000/x"_s;
    QTest::newRow("twice") << u"SCORES.CK1\u0000a\u0000b"_s;
}

// The system calls would cut the path at the zero and so reach SCORES.CK1, a
// different file: a save must not replace it, a load must not read it.
void test_stuff_module::a_path_holding_a_zero_is_refused()
{
    QFETCH(QString, name);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QByteArray old_file = busy_k1_file();
    QVERIFY(write_file(dir.filePath(u"SCORES.CK1"_s), old_file));
    const QString path = dir.path() + u'/' + name;
    const auto before = snapshot(dir.path());

    QVERIFY(!stamp_of(path));
    for (game_kind kind : {game_kind::k1, game_kind::k2, game_kind::k3}) {
        part_states parts{};
        const score_table table = random_table(23, parts);
        recording_notifier notes;
        known_file remembered{dir.filePath(u"SCORES.CK1"_s), {}};
        QVERIFY(!save_scores(table, path, kind, parts, notes, remembered));
        QCOMPARE(notes.warnings, QStringList{unnameable_path_text});
        QCOMPARE(notes.notices, QStringList());
        QCOMPARE(notes.questions, QStringList());
        QCOMPARE(snapshot(dir.path()), before);

        score_table loaded = sentinel_table();
        recording_notifier load_notes;
        QVERIFY(!load_scores(loaded, path, kind, load_notes, remembered));
        QCOMPARE(loaded, sentinel_table());
        QCOMPARE(load_notes.warnings, QStringList{unnameable_path_text});
        QCOMPARE(load_notes.notices, QStringList());
        QCOMPARE(remembered.canonical_path, dir.filePath(u"SCORES.CK1"_s));
    }
}

enum class at_path { nothing, file, link_to_file, dangling_link };

void test_stuff_module::save_asks_before_replacing_what_is_no_score_file_data()
{
    QTest::addColumn<at_path>("what");
    QTest::addColumn<int>("length"); // of the file there
    QTest::addColumn<bool>("asks");
    QTest::newRow("nothing there") << at_path::nothing << 0 << false;
    QTest::newRow("a dangling link") << at_path::dangling_link << 0 << false;
    QTest::newRow("203 bytes") << at_path::file << 203 << false;
    QTest::newRow("204 bytes") << at_path::file << 204 << false;
    QTest::newRow("an empty file") << at_path::file << 0 << true;
    QTest::newRow("202 bytes") << at_path::file << 202 << true;
    QTest::newRow("205 bytes") << at_path::file << 205 << true;
    QTest::newRow("a document") << at_path::file << 40000 << true;
    QTest::newRow("a link to 204 bytes") << at_path::link_to_file << 204 << false;
    QTest::newRow("a link to 5 bytes") << at_path::link_to_file << 5 << true;
}

// A file of neither score file length is something else the user may need: the
// save asks first. Cancel leaves the folder exactly as it was and shows nothing
// more; Replace saves as ever. A score file is replaced without a question.
void test_stuff_module::save_asks_before_replacing_what_is_no_score_file()
{
    QFETCH(at_path, what);
    QFETCH(int, length);
    QFETCH(bool, asks);
    for (const bool replace : {false, true}) {
        for (game_kind kind : {game_kind::k1, game_kind::k2, game_kind::k3}) {
            QTemporaryDir dir;
            QVERIFY(dir.isValid());
            // A "%1" in the name must stay as it is in the question.
            const QString path = dir.filePath(u"SCORES%1.CK"_s);
            const QString target = dir.filePath(u"target"_s);
            const QByteArray old_file(length, '\x42');
            if (what == at_path::file)
                QVERIFY(write_file(path, old_file));
            if (what == at_path::link_to_file)
                QVERIFY(write_file(target, old_file));
            if (what == at_path::link_to_file || what == at_path::dangling_link)
                QVERIFY(QFile::link(target, path));
            const auto before = snapshot(dir.path());

            part_states parts{};
            const score_table table = random_table(quint32(kind) + 40, parts);
            recording_notifier notes;
            notes.replace = replace;
            const bool saved = save_scores(table, path, kind, parts, notes);
            QCOMPARE(notes.questions,
                     asks ? QStringList{path + u" is not a high score file ("_s +
                                        QString::number(length) + u" bytes). Replace it?"_s}
                          : QStringList());
            QVERIFY2(notes.warnings.isEmpty(), qPrintable(notes.warnings.join(u'\n')));
            const bool writes = !asks || replace;
            QCOMPARE(saved, writes);
            QCOMPARE(notes.notices, writes ? QStringList{data_saved_text} : QStringList());
            // Where a dangling link's bytes land is the replace's business, not the question's.
            if (writes && what != at_path::dangling_link)
                COMPARE_BYTES(read_file(what == at_path::link_to_file ? target : path),
                              encode_scores(table, kind, parts));
            if (!writes)
                QCOMPARE(snapshot(dir.path()), before);
        }
    }
}

void test_stuff_module::save_asks_when_the_file_changed_since_loaded_data()
{
    QTest::addColumn<outside_change>("change");
    QTest::addColumn<QString>("loaded_as");
    QTest::addColumn<QString>("saved_as");
    QTest::addColumn<bool>("asks");
    const QString name = u"SCORES.CK1"_s;
    QTest::newRow("no change: the program's own saves")
        << outside_change::none << name << name << false;
    QTest::newRow("rewritten in place, a new time")
        << outside_change::in_place_new_time << name << name << true;
    QTest::newRow("renamed over, a new inode")
        << outside_change::renamed_over << name << name << true;
    QTest::newRow("grown in place, the same time")
        << outside_change::grown_same_time << name << name << true;
    QTest::newRow("loaded bare, saved through ./")
        << outside_change::in_place_new_time << name << u"./SCORES.CK1"_s << true;
    QTest::newRow("loaded through a link, saved bare")
        << outside_change::in_place_new_time << u"link"_s << name << true;
    QTest::newRow("saved through ./, no change")
        << outside_change::none << name << u"./SCORES.CK1"_s << false;
    // Changed and no longer of a score file's length: the change is asked about, alone.
    QTest::newRow("grown to no score file")
        << outside_change::to_no_score_file << name << name << true;
}

// The file loaded, or saved last, is stamped; when another program has written it
// since (the game keeping a new high score), Save asks before it replaces the file.
// Cancel keeps the other program's file; Replace saves, and the save after that
// does not ask again. The program's own saves never count as a change.
void test_stuff_module::save_asks_when_the_file_changed_since_loaded()
{
    QFETCH(outside_change, change);
    QFETCH(QString, loaded_as);
    QFETCH(QString, saved_as);
    QFETCH(bool, asks);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const working_folder in(dir.path());
    QVERIFY(write_file(u"SCORES.CK1"_s, busy_k1_file()));
    QVERIFY(QFile::link(u"SCORES.CK1"_s, u"link"_s));

    known_file remembered;
    score_table table;
    recording_notifier load_notes;
    QVERIFY(load_scores(table, loaded_as, game_kind::k1, load_notes, remembered));
    QCOMPARE(remembered.canonical_path, QFileInfo(u"SCORES.CK1"_s).canonicalFilePath());
    QCOMPARE(std::optional(remembered.stamp), stamp_of(u"SCORES.CK1"_s));

    part_states parts{};
    table = random_table(3, parts);
    for (int own = 0; own < 2; ++own) {
        recording_notifier notes;
        QVERIFY(save_scores(table, saved_as, game_kind::k1, parts, notes, remembered));
        QCOMPARE(notes.questions, QStringList());
        QCOMPARE(std::optional(remembered.stamp), stamp_of(u"SCORES.CK1"_s));
    }

    QByteArray theirs = encode_scores(random_table(4, parts), game_kind::k1, parts);
    if (change == outside_change::grown_same_time)
        theirs = "x";
    if (change == outside_change::to_no_score_file)
        theirs = QByteArray(300, 'y');
    QVERIFY(change_behind_our_back(u"SCORES.CK1"_s, change, theirs));
    const QByteArray changed = read_file(u"SCORES.CK1"_s);
    const QString question = changed_since_loaded_question(saved_as);
    QCOMPARE(question,
             saved_as + u" has changed since it was loaded, perhaps by the game. Replace it?"_s);

    const score_table ours = random_table(5, parts);
    recording_notifier cancelled;
    QCOMPARE(save_scores(ours, saved_as, game_kind::k1, parts, cancelled, remembered), !asks);
    QCOMPARE(cancelled.questions, asks ? QStringList{question} : QStringList());
    if (asks) {
        QCOMPARE(cancelled.notices, QStringList());
        QCOMPARE(cancelled.warnings, QStringList());
        COMPARE_BYTES(read_file(u"SCORES.CK1"_s), changed);
        QVERIFY(std::optional(remembered.stamp) != stamp_of(u"SCORES.CK1"_s));

        recording_notifier replaced;
        replaced.replace = true;
        QVERIFY(save_scores(ours, saved_as, game_kind::k1, parts, replaced, remembered));
        QCOMPARE(replaced.questions, QStringList{question});
        QCOMPARE(replaced.notices, QStringList{data_saved_text});
    }
    COMPARE_BYTES(read_file(u"SCORES.CK1"_s), encode_scores(ours, game_kind::k1, parts));
    recording_notifier again;
    QVERIFY(save_scores(ours, saved_as, game_kind::k1, parts, again, remembered));
    QCOMPARE(again.questions, QStringList());
}

// A save to another path asks nothing about the file loaded, and from then on the
// new file is the one remembered. A table with no file asks nothing either.
void test_stuff_module::a_save_elsewhere_remembers_the_new_file()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString first = dir.filePath(u"SCORES.CK3"_s);
    const QString second = dir.filePath(u"COPY.CK3"_s);
    QVERIFY(write_file(first, encode_scores(loaded_table(), game_kind::k3, {})));
    QVERIFY(write_file(second, encode_scores(loaded_table(), game_kind::k3, {})));

    known_file remembered;
    score_table table;
    recording_notifier notes;
    QVERIFY(load_scores(table, first, game_kind::k3, notes, remembered));
    const QByteArray theirs = encode_scores(sentinel_table(), game_kind::k3, {});
    QVERIFY(change_behind_our_back(first, outside_change::in_place_new_time, theirs));
    QVERIFY(save_scores(table, second, game_kind::k3, {}, notes, remembered));
    QCOMPARE(remembered.canonical_path, second);

    // The first file is no longer the one remembered; the second is.
    QVERIFY(change_behind_our_back(second, outside_change::in_place_new_time, theirs));
    QVERIFY(save_scores(table, first, game_kind::k3, {}, notes, remembered));
    QCOMPARE(notes.questions, QStringList());
    QVERIFY(change_behind_our_back(first, outside_change::renamed_over, theirs));
    QVERIFY(!save_scores(table, first, game_kind::k3, {}, notes, remembered));
    QCOMPARE(notes.questions, QStringList{changed_since_loaded_question(first)});

    known_file none;
    recording_notifier fresh;
    QVERIFY(save_scores(table, first, game_kind::k3, {}, fresh, none));
    QCOMPARE(fresh.questions, QStringList());
    QCOMPARE(none.canonical_path, first);
}

// Another user's link to a file of any length is refused at once: the user is not
// asked whether to replace a file that no answer would let the save replace.
void test_stuff_module::a_refused_save_asks_nothing()
{
    if (::geteuid() != 0)
        QSKIP("a link of another user's is made by root");
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString notes_path = dir.filePath(u"notes.txt"_s);
    const QByteArray notes_bytes = QByteArrayLiteral("the victim's notes\n");
    QVERIFY(write_file(notes_path, notes_bytes));
    const QString link = dir.filePath(u"SCORES.CK2"_s);
    QVERIFY(QFile::link(notes_path, link));
    QCOMPARE(::lchown(QFile::encodeName(link).constData(), other_user, other_user), 0);

    recording_notifier notes;
    notes.replace = true;
    QVERIFY(!save_scores(loaded_table(), link, game_kind::k2, {}, notes));
    QCOMPARE(notes.questions, QStringList());
    QCOMPARE(notes.warnings.size(), 1);
    QVERIFY(notes.warnings.first().contains(u"belongs to the user"_s));
    QCOMPARE(read_file(notes_path), notes_bytes);
}

void test_stuff_module::the_disk_is_asked_through_the_wait_data()
{
    QTest::addColumn<disk_step>("step");
    QTest::addColumn<QByteArray>("there");
    QTest::addColumn<bool>("replace");
    QTest::addColumn<QStringList>("log");
    const QByteArray score_file = encode_scores(loaded_table(), game_kind::k1, {});
    const QString saved = u"notice: "_s + data_saved_text;
    QTest::newRow("save of a new file")
        << disk_step::save << QByteArray() << false << QStringList{u"wait"_s, u"wait"_s, saved};
    QTest::newRow("save over a score file")
        << disk_step::save << score_file << false << QStringList{u"wait"_s, u"wait"_s, saved};
    QTest::newRow("save over no score file, cancelled")
        << disk_step::save << QByteArray("notes") << false << QStringList{u"wait"_s, u"question"_s};
    QTest::newRow("save over no score file, replaced")
        << disk_step::save << QByteArray("notes") << true
        << QStringList{u"wait"_s, u"question"_s, u"wait"_s, saved};
    QTest::newRow("load") << disk_step::load << score_file << false
                          << QStringList{u"wait"_s, u"notice: "_s + data_loaded_text};
    QTest::newRow("load of no file")
        << disk_step::load << QByteArray() << false
        << QStringList{u"wait"_s, u"warning: The file could not be read:"_s};
}

// Every look at the disk goes through the notifier's wait, each work on a thread of
// its own: a save's checks before its question, then its replace; a load's status
// and read in one. The messages and questions come in the same order as without a
// wait, each once the work before it has ended.
void test_stuff_module::the_disk_is_asked_through_the_wait()
{
    QFETCH(disk_step, step);
    QFETCH(QByteArray, there);
    QFETCH(bool, replace);
    QFETCH(QStringList, log);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(u"SCORES.CK1"_s);
    if (!there.isNull())
        QVERIFY(write_file(path, there));

    waiting_notifier notes;
    notes.replace = replace;
    known_file file;
    score_table table = loaded_table();
    const bool done = step == disk_step::save
                          ? save_scores(table, path, game_kind::k1, {}, notes, file)
                          : load_scores(table, path, game_kind::k1, notes, file);
    QCOMPARE(notes.log, log);
    QCOMPARE(done, log.last().startsWith(u"notice"_s));
    QCOMPARE(notes.paths, QStringList(log.count(u"wait"_s), path));
    if (done)
        QCOMPARE(file.canonical_path, path);
}

void test_stuff_module::a_wait_given_up_ends_the_save_or_load_there_data()
{
    QTest::addColumn<disk_step>("step");
    QTest::addColumn<int>("give_up_at");
    QTest::newRow("save, at its checks") << disk_step::save << 1;
    QTest::newRow("save, at its replace") << disk_step::save << 2;
    QTest::newRow("load") << disk_step::load << 1;
}

// The program ends while a folder does not answer: the wait is given up. The save
// or load then stops where it is, says nothing, and leaves the file, the table and
// what it remembers of the file as they were. The work given up may still end
// later, after all of the caller is gone: it owns everything it reads and writes
// (AddressSanitizer, in CI, would see it touch freed memory). Only the replace is not
// run late here: a folder that answers at last would get the new table then, whole.
void test_stuff_module::a_wait_given_up_ends_the_save_or_load_there()
{
    QFETCH(disk_step, step);
    QFETCH(int, give_up_at);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(u"SCORES.CK1"_s);
    const QByteArray old_file = encode_scores(sentinel_table(), game_kind::k1, {});
    QVERIFY(write_file(path, old_file));
    const std::int64_t old_time = modified_of(path);

    waiting_notifier notes;
    notes.give_up_at = give_up_at;
    notes.replace = true;
    {
        known_file file{u"/elsewhere/SCORES.CK1"_s, {1, 2, 3, 4}, "loaded"};
        const known_file file_before = file;
        score_table table = loaded_table();
        const bool done = step == disk_step::save
                              ? save_scores(table, path, game_kind::k1, {}, notes, file)
                              : load_scores(table, path, game_kind::k1, notes, file);
        QVERIFY(!done);
        QCOMPARE(notes.log, QStringList(give_up_at, u"wait"_s));
        QCOMPARE(table, loaded_table());
        QCOMPARE(file.canonical_path, file_before.canonical_path);
        QVERIFY(file.stamp == file_before.stamp);
        QCOMPARE(file.loaded_bytes, file_before.loaded_bytes);
    }
    QCOMPARE(read_file(path), old_file);
    QCOMPARE(modified_of(path), old_time);
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList{u"SCORES.CK1"_s});

    QCOMPARE(notes.kept.size(), std::size_t(1));
    if (step == disk_step::save && give_up_at == 2)
        return;
    std::thread(notes.kept.front()).join();
    QCOMPARE(read_file(path), old_file);
    QCOMPARE(notes.log, QStringList(give_up_at, u"wait"_s));
}

QTEST_GUILESS_MAIN(test_stuff_module)
#include "test_stuff_module.moc"
