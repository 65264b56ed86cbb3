// Feeds any bytes of any length to the reader, as each kind, and checks that every
// value lands where the table allows it and that nothing else moves.

#include "code_page.h"
#include "stuff_module.h"
#include "table_parts.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

using namespace quillrank;
using quillrank::testing::parts_from_flags;

namespace {

#define REQUIRE(condition)                                                                         \
    do {                                                                                           \
        if (!(condition)) {                                                                        \
            std::fprintf(stderr, "%s:%d: %s\n", __FILE__, __LINE__, #condition);                   \
            std::abort();                                                                          \
        }                                                                                          \
    } while (false)

// A table no reader would make, so that any field a load leaves alone shows it.
score_table marked_table()
{
    score_table table;
    for (int r = 0; r < row_count; ++r) {
        table.names[r] = QStringLiteral("untouched");
        table.scores[r] = -77;
        table.item1_flags[r] = r % 2 == 0;
        table.item2_flags[r] = r % 2 == 1;
        table.item3_flags[r] = r % 3 == 0;
        table.item4_flags[r] = r % 3 != 0;
        table.cities_saved[r] = std::uint8_t(250 - r);
    }
    table.new_table = true;
    return table;
}

unsigned byte_at(const std::uint8_t *data, std::size_t size, std::size_t at)
{
    return at < size ? data[at] : 0;
}

void check(const std::uint8_t *data, std::size_t size, game_kind kind)
{
    const QByteArrayView bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const score_table before = marked_table();
    score_table table = before;
    decode_scores(bytes, kind, table);

    for (int r = 0; r < row_count; ++r) {
        std::uint32_t score = 0;
        for (std::size_t i = 0; i < 4; ++i)
            score |= std::uint32_t(byte_at(data, size, 4 * r + i)) << (8 * i);
        REQUIRE(table.scores[r] == static_cast<std::int32_t>(score));

        const QString &name = table.names[r];
        REQUIRE(name.size() <= 12);
        for (qsizetype i = 0; i < name.size(); ++i) {
            REQUIRE(name[i] != QChar(0));
            REQUIRE(code_page::can_store(name[i].unicode()));
            REQUIRE(code_page::to_byte(name[i].unicode()) == byte_at(data, size, 112 + 13 * r + i));
        }
        // The name ends at a zero byte or at the field's 12th byte, nowhere else.
        REQUIRE(name.size() == 12 || byte_at(data, size, 112 + 13 * r + name.size()) == 0);

        if (kind == game_kind::k2)
            REQUIRE(table.cities_saved[r] == byte_at(data, size, 84 + 2 * r));
        else
            REQUIRE(table.cities_saved[r] == before.cities_saved[r]);
    }
    if (kind == game_kind::k1) {
        const std::size_t groups[part_count] = {28, 42, 70, 56}; // in the editor's order
        const part_states parts = parts_from_flags(table);
        for (int r = 0; r < row_count; ++r) {
            for (int p = 0; p < part_count; ++p)
                REQUIRE(parts[r][p] == (byte_at(data, size, groups[p] + 2 * r) == 1));
        }
    } else {
        REQUIRE(parts_from_flags(table) == parts_from_flags(before));
    }
    REQUIRE(table.new_table == before.new_table);

    // What was read writes back at the right length and reads back the same.
    const QByteArray written = encode_scores(table, kind, parts_from_flags(table));
    REQUIRE(written.size() == (kind == game_kind::k3 ? 203 : 204));
    score_table again = table;
    decode_scores(written, kind, again);
    REQUIRE(again == table);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    for (game_kind kind : {game_kind::k1, game_kind::k2, game_kind::k3})
        check(data, size, kind);
    return 0;
}
