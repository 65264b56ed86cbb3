// Writes a score file of the given episode with a few rows filled, as the program
// itself writes it, for the real-display test to open, save again and compare.
//
// Usage: quillrank_sample_scores k1|k2|k3 PATH

#include "stuff_module.h"

#include <QFile>
#include <QString>

#include <cstdio>
#include <cstring>

int main(int argc, char *argv[])
{
    using namespace quillrank;
    if (argc != 3) {
        std::fputs("usage: quillrank_sample_scores k1|k2|k3 PATH\n", stderr);
        return 2;
    }
    const game_kind kinds[] = {game_kind::k1, game_kind::k2, game_kind::k3};
    const char *names[] = {"k1", "k2", "k3"};
    int episode = 0;
    while (episode < 3 && std::strcmp(argv[1], names[episode]) != 0)
        ++episode;
    if (episode == 3) {
        std::fprintf(stderr, "unknown kind %s\n", argv[1]);
        return 2;
    }
    score_table table;
    const char *players[] = {"Billy", "Yorp", "Garg", "Vorticon", "Meep", "Tantalus", "Mortimer"};
    for (int row = 0; row < row_count; ++row) {
        table.names[row] = QString::fromLatin1(players[row]);
        table.scores[row] = 70000 - 9000 * row;
        table.cities_saved[row] = std::uint8_t(row + 1);
    }
    part_states parts{};
    parts[0][joystick] = true;
    QFile file(QString::fromLocal8Bit(argv[2]));
    const QByteArray bytes = encode_scores(table, kinds[episode], parts);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
        std::fprintf(stderr, "could not write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
