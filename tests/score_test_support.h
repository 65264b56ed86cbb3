#pragma once

// Shared by the tests of the score data and of the editors.

#include "notifier.h"
#include "score_table.h"
#include "table_parts.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QRandomGenerator>
#include <QStringList>
#include <QtTest>

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace quillrank {

// Lets QCOMPARE print a whole table when two differ.
inline char *toString(const score_table &table)
{
    QStringList rows;
    for (int r = 0; r < row_count; ++r) {
        rows << QStringLiteral("%1: \"%2\" %3 parts %4%5%6%7 cities %8")
                    .arg(r)
                    .arg(table.names[r])
                    .arg(table.scores[r])
                    .arg(int(table.item1_flags[r]))
                    .arg(int(table.item2_flags[r]))
                    .arg(int(table.item3_flags[r]))
                    .arg(int(table.item4_flags[r]))
                    .arg(table.cities_saved[r]);
    }
    rows << QStringLiteral("new_table %1").arg(int(table.new_table));
    return qstrdup(rows.join(u'\n').toUtf8().constData());
}

} // namespace quillrank

namespace quillrank::testing {

// The three episodes, for the rows of a table of cases: each test case is one path
// through the program, taken for every episode.
struct episode {
    game_kind kind;
    const char *name;
};
inline constexpr episode episodes[] = {
    {game_kind::k1, "keen1"}, {game_kind::k2, "keen2"}, {game_kind::k3, "keen3"}};

// A column "kind" and one row for each episode, for a test with no other data.
inline void one_row_per_episode()
{
    QTest::addColumn<game_kind>("kind");
    for (const episode &e : episodes)
        QTest::newRow(e.name) << e.kind;
}

// A table as if a file had just been read: every field away from its start value,
// with the odd things a file can bring.
inline score_table loaded_table()
{
    score_table t;
    t.names = {QStringLiteral("Commander"),
               QString(),
               QStringLiteral("ABCDEFGHIJKL"),
               QStringLiteral("a\u0001b"),
               QStringLiteral("\u20AC\u0081\u00FF"),
               QStringLiteral(" x "),
               QStringLiteral("Yorp")};
    t.scores = {-1, 0, 2147483647, -2147483647 - 1, 1000, 5, -5};
    t.item1_flags = {false, false, true, false, false, false, true};
    t.item2_flags = {false, false, false, false, false, false, true};
    t.item3_flags = {true, false, false, false, false, false, true};
    t.item4_flags = {false, false, true, false, false, false, true};
    t.cities_saved = {0, 1, 8, 200, 255, 7, 8};
    return t;
}

inline const QStringList loaded_score_texts = {"-1",   "0", "2147483647", "-2147483648",
                                               "1000", "5", "-5"};

// Keeps the texts the score data would show, without a window, and gives every
// question the answer the test sets: Cancel unless it says Replace.
struct recording_notifier : notifier {
    QStringList notices;
    QStringList warnings;
    QStringList questions;
    bool replace = false;
    void show_notice(const QString &text) override { notices << text; }
    void show_warning(const QString &text) override { warnings << text; }
    bool ask_to_replace(const QString &text) override
    {
        questions << text;
        return replace;
    }
};

// ---- Score files byte by byte, and the files and folders a load or save touches

// A score file built byte by byte. Offsets are spelled out here rather than taken
// from the program, so a wrong offset there cannot hide behind the same one here.
struct image {
    QByteArray bytes;

    explicit image(qsizetype length = 204) : bytes(length, '\0') {}

    image &put(qsizetype at, QByteArrayView data)
    {
        for (qsizetype i = 0; i < data.size(); ++i)
            bytes[at + i] = data[i];
        return *this;
    }
    image &byte(qsizetype at, int value) { return put(at, QByteArray(1, char(value))); }
    image &score(int row, std::int32_t value)
    {
        const auto v = static_cast<std::uint32_t>(value);
        const char le[4] = {char(v), char(v >> 8), char(v >> 16), char(v >> 24)};
        return put(4 * row, QByteArrayView(le, 4));
    }
    // The raw name field of a row: the name's bytes and whatever the game left after them.
    image &name(int row, QByteArrayView field) { return put(112 + 13 * row, field); }
    image &slot(int group_at, int row, int first, int second = 0)
    {
        return byte(group_at + 2 * row, first).byte(group_at + 2 * row + 1, second);
    }

    operator QByteArray() const { return bytes; }
};

// The four part groups as the file orders them, with the flag each one lands in.
struct part_group {
    const char *label;
    int at;
    part which;
};
inline constexpr part_group part_groups[] = {
    {"joystick", 28, joystick},
    {"car battery", 42, car_battery},
    {"everclear", 56, everclear},
    {"vacuum cleaner", 70, vacuum_cleaner},
};

// Empty when the two are equal, else where they first differ.
inline QString byte_difference(const QByteArray &actual, const QByteArray &expected)
{
    const qsizetype common = std::min(actual.size(), expected.size());
    for (qsizetype i = 0; i < common; ++i) {
        if (actual[i] != expected[i]) {
            return QStringLiteral("offset %1: %2, expected %3")
                .arg(i)
                .arg(quint8(actual[i]), 2, 16, QChar(u'0'))
                .arg(quint8(expected[i]), 2, 16, QChar(u'0'));
        }
    }
    if (actual.size() != expected.size())
        return QStringLiteral("length %1, expected %2").arg(actual.size()).arg(expected.size());
    return {};
}

#define COMPARE_BYTES(actual, expected)                                                            \
    do {                                                                                           \
        const QString diff_ = byte_difference((actual), (expected));                               \
        QVERIFY2(diff_.isEmpty(), qPrintable(diff_));                                              \
    } while (false)

inline QByteArray read_file(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return "<unreadable>";
    return file.readAll();
}

inline bool write_file(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Hands a fixture to the fuzz target's seed corpus when one is being gathered.
inline void offer_seed(const QString &label, const QByteArray &bytes)
{
    const QString folder = qEnvironmentVariable("QUILLRANK_FUZZ_SEEDS");
    if (folder.isEmpty() || !QDir().mkpath(folder))
        return;
    QString file = label;
    for (QChar &c : file) {
        if (!c.isLetterOrNumber())
            c = u'-';
    }
    write_file(folder + u'/' + file, bytes);
}

// Every entry below a folder with what it holds, to show what a call touched.
inline QMap<QString, QByteArray> snapshot(const QString &folder)
{
    QMap<QString, QByteArray> entries;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo info(it.next());
        const QString key = QDir(folder).relativeFilePath(info.filePath());
        if (info.isSymLink())
            entries[key] = "<link> " + info.symLinkTarget().toUtf8();
        else if (info.isDir())
            entries[key] = "<folder>";
        else if (info.isFile())
            entries[key] = read_file(info.filePath());
        else
            entries[key] = "<other>";
    }
    return entries;
}

// Whether row r of busy_k1_file has the part of group g (in file order): each group
// and each row with its own pattern, so that no two can be mixed up unseen.
inline bool busy_part(int row, int group)
{
    constexpr int held[row_count] = {0b0001, 0b0010, 0b0100, 0b1000, 0b0011, 0b0110, 0b1101};
    return (held[row] >> group) & 1;
}

// A file as a game leaves it after a few rounds: every field holds something.
inline QByteArray busy_k1_file()
{
    image file;
    for (int r = 0; r < row_count; ++r) {
        file.score(r, 90000 - 1000 * r).name(r, QByteArray("Row") + char('0' + r));
        for (int g = 0; g < part_count; ++g)
            file.slot(part_groups[g].at, r, busy_part(r, g) ? 1 : 0);
        file.slot(84, r, 200 + r, 9); // not a k1 field, but a reader of k2 would see it
    }
    return file;
}

// Characters the code page holds, from each of its ranges.
inline const QString storable_pool = QStringLiteral("ABCXYZabcxyz0189 !\"#~\x7F\x01\x1F") +
                                     QStringLiteral(u"\u00A0\u00E9\u00FF\u00C6\u00DF") +
                                     QStringLiteral(u"\u20AC\u0160\u0178\u2122\u201E\u02DC\u0192") +
                                     QStringLiteral(u"\u0081\u008D\u008F\u0090\u009D");

inline score_table random_table(quint32 seed, part_states &parts)
{
    QRandomGenerator random(seed);
    score_table table;
    for (int r = 0; r < row_count; ++r) {
        const int length = random.bounded(13);
        for (int i = 0; i < length; ++i)
            table.names[r].append(storable_pool[random.bounded(int(storable_pool.size()))]);
        table.scores[r] = static_cast<std::int32_t>(random.generate());
        table.cities_saved[r] = std::uint8_t(random.bounded(256));
        for (int p = 0; p < part_count; ++p)
            parts[r][p] = random.bounded(2) == 1;
    }
    return table;
}

inline QString system_reason(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

} // namespace quillrank::testing
