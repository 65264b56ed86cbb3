#pragma once

// Shared by the tests of the score data and of the editors.

#include "notifier.h"
#include "score_table.h"

#include <QStringList>
#include <QtTest>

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

// The three episodes, for the rows of a table of cases: each test is one road,
// taken for every episode.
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

} // namespace quillrank::testing
