#include "game_screen.h"

#include "file_replace.h"
#include "stuff_module.h"

#include <QBuffer>
#include <QImageWriter>

#include <algorithm>

namespace quillrank {

namespace {

struct placed_picture {
    const QString &name;
    int x;
    int y;
};

std::vector<placed_picture> pictures_of(game_kind kind)
{
    const bool k3 = kind == game_kind::k3;
    std::vector<placed_picture> placed = {
        {highscores_picture, 88, 7},
        {name_picture, k3 ? 80 : 40, 44},
        {score_picture, k3 ? 192 : 152, 44},
    };
    if (kind == game_kind::k1)
        placed.push_back({parts_picture, 232, 44});
    if (kind == game_kind::k2)
        placed.push_back({saved_picture, 232, 40});
    return placed;
}

// Copies a block of colour indices to the screen at (x, y), cut at its edges.
void put(QImage &screen, const std::uint8_t *pixels, int width, int height, int x, int y)
{
    const int left = std::max(0, -x);
    const int right = std::min(width, screen_width - x);
    if (left >= right)
        return;
    for (int row = std::max(0, -y); row < height && y + row < screen_height; ++row) {
        uchar *line = screen.scanLine(y + row);
        std::copy(pixels + row * width + left, pixels + row * width + right, line + x + left);
    }
}

} // namespace

const QList<QRgb> &ega_palette()
{
    static const QList<QRgb> palette = {
        qRgb(0x00, 0x00, 0x00), qRgb(0x00, 0x00, 0xAA), qRgb(0x00, 0xAA, 0x00),
        qRgb(0x00, 0xAA, 0xAA), qRgb(0xAA, 0x00, 0x00), qRgb(0xAA, 0x00, 0xAA),
        qRgb(0xAA, 0x55, 0x00), qRgb(0xAA, 0xAA, 0xAA), qRgb(0x55, 0x55, 0x55),
        qRgb(0x55, 0x55, 0xFF), qRgb(0x55, 0xFF, 0x55), qRgb(0x55, 0xFF, 0xFF),
        qRgb(0xFF, 0x55, 0x55), qRgb(0xFF, 0x55, 0xFF), qRgb(0xFF, 0xFF, 0x55),
        qRgb(0xFF, 0xFF, 0xFF)};
    return palette;
}

QImage draw_high_scores(const game_graphics &graphics, const screen_model &model)
{
    QImage screen(screen_width, screen_height, QImage::Format_Indexed8);
    screen.setColorTable(ega_palette());
    screen.fill(0);

    for (int ty = 0; ty < background_rows; ++ty) {
        for (int tx = 0; tx < background_columns; ++tx) {
            const int tile = tile_shown(model, graphics, tx, ty);
            if (tile < graphics.tile_count)
                put(screen, graphics.tile(tile), 16, 16, 16 * tx, 16 * ty);
        }
    }
    for (const placed_picture &placed : pictures_of(graphics.kind)) {
        const auto found = graphics.pictures.find(placed.name);
        if (found == graphics.pictures.end())
            continue; // only the episode 2 one may be missing
        const ega_picture &picture = found->second;
        put(screen, picture.pixels.data(), picture.width, picture.height, placed.x, placed.y);
    }
    if (graphics.font.size() == 256 * 64) {
        for (int line = 0; line < screen_lines; ++line) {
            for (int column = 0; column < screen_columns; ++column) {
                if (const text_write *w = model.written_at(column, line))
                    put(screen, graphics.glyph(w->glyph()), 8, 8, 8 * column, 8 * line);
            }
        }
    }
    // The game's first redraw of its animated tiles covers the text under them; a
    // square with no text keeps the tile drawn first.
    const std::array<mover, screen_squares> movers = movers_of(model, &graphics);
    const auto has_text = [&model](int tx, int ty) {
        return model.written_at(2 * tx, 2 * ty) || model.written_at(2 * tx + 1, 2 * ty) ||
               model.written_at(2 * tx, 2 * ty + 1) || model.written_at(2 * tx + 1, 2 * ty + 1);
    };
    for (int ty = 0; ty < background_rows; ++ty) {
        for (int tx = 0; tx < background_columns; ++tx) {
            if (movers[std::size_t(ty * background_columns + tx)] == mover::none ||
                !has_text(tx, ty))
                continue;
            const int tile = tile_shown(model, graphics, tx, ty);
            if (tile < graphics.tile_count)
                put(screen, graphics.tile(tile), 16, 16, 16 * tx, 16 * ty);
        }
    }
    return screen;
}

screen_model screen_of_cells(const editor_cells &cells, const part_states &parts, game_kind kind)
{
    // The cities as the cells hold them, as far as the file's byte holds them.
    const cells_table read = table_of_cells(cells, 255);
    std::array<bool, row_count> empty{};
    for (int row = 0; row < row_count; ++row)
        empty[row] = cells.scores[row].trimmed().isEmpty();
    return make_screen_model(encode_scores(read.table, kind, parts), kind, read.score_missing,
                             empty);
}

std::optional<QString> write_png(const QImage &picture, const QString &path)
{
    // Made in memory, then put in place as a score file is: a write cut short (a full
    // disk, a file-size limit) leaves the old file whole. QSaveFile cannot promise
    // that: it takes a write cut short for a complete one.
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    if (!writer.write(picture))
        return writer.errorString();
    QString reason;
    if (replace_file(path, png, reason) != replace_outcome::replaced)
        return reason;
    return std::nullopt;
}

} // namespace quillrank
