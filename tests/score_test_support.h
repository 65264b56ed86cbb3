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

// Keeps the texts the score data would show, without a window.
struct recording_notifier : notifier {
    QStringList notices;
    QStringList warnings;
    void show_notice(const QString &text) override { notices << text; }
    void show_warning(const QString &text) override { warnings << text; }
};

} // namespace quillrank::testing
