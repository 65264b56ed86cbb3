#include "game_files.h"

#include "file_access.h"
#include "system_calls.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QMutexLocker>
#include <QtEndian>

#include <algorithm>
#include <array>
#include <bitset>
#include <cerrno>
#include <optional>
#include <span>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace quillrank {

namespace {

// Version 1.31's header: 48 bytes, the picture table right after it.
constexpr qsizetype header_size = 48;
// An entry holds the width in bytes and the height as 16-bit words, a 32-bit offset, then 8 bytes
// of name.
constexpr qsizetype picture_entry_size = 16;
constexpr int font_characters = 256;
// Eight rows of one byte each.
constexpr qsizetype font_bytes = 8;  // per character and plane
// Sixteen rows of two bytes each.
constexpr qsizetype tile_bytes = 32; // per tile and plane
// The EGA holds 64 KB per plane; no latch is larger.
constexpr std::uint32_t max_plane_size = 65536;
// A bit of the flags word at offset 46 of the header; when it is clear, the latch file holds the
// planes as they are.
constexpr std::uint16_t compressed_flag = 2;
// A 32-bit unpacked size, then the largest code width as a 16-bit word.
constexpr qsizetype lzw_head_size = 6;
constexpr int first_lzw_width = 9;
constexpr int max_lzw_width = 12;
// Codes 0 to 255 stand for single bytes and these two are reserved, so the first string the
// unpacker adds gets 258.
constexpr unsigned lzw_error_code = 256;
constexpr unsigned lzw_end_code = 257;
constexpr unsigned lzw_first_free = 258;
// The unpacked size of the map in bytes, as a 32-bit number.
constexpr qsizetype level_head_size = 4;
// Starts a run and is followed by a count and a value. A map word equal to the mark can therefore
// only be written as the value of a run.
constexpr std::uint16_t run_mark = 0xFEFE;
// Words before the first tile number of the map; the first two are its width and height.
constexpr qsizetype map_header_words = 16;
// Far more than the largest map of the games (about 8 KB).
constexpr std::uint32_t max_level_size = 1 << 20;

// The files' numbers are little-endian, 16 or 32 bits.
std::uint16_t u16(QByteArrayView bytes, qsizetype at)
{
    return qFromLittleEndian<std::uint16_t>(bytes.data() + at);
}

std::uint32_t u32(QByteArrayView bytes, qsizetype at)
{
    return qFromLittleEndian<std::uint32_t>(bytes.data() + at);
}

QString ends_early(const QString &file)
{
    return QCoreApplication::translate("game_files", "%1 ends early").arg(file);
}

QString damaged(const QString &file, const QString &why)
{
    // Both values go into one call of arg, which fills them in a single pass; with two calls, a %1
    // or %2 inside the first text could be replaced by the second.
    return QCoreApplication::translate("game_files", "%1 is damaged: %2").arg(file, why);
}

QString unknown_release(const QString &file)
{
    return QCoreApplication::translate("game_files", "%1 is not a release this version knows")
        .arg(file);
}

// Width-bytes × height pixels of the latch from `at`, row by row, into `out`: the
// colour index of a pixel takes bit k from plane k, eight pixels from each byte of
// the planes. The caller has checked that the block lies inside each plane.
void latch_pixels(const QByteArray &latch, qsizetype plane_size, qsizetype at, int width_bytes,
                  int height, std::uint8_t *out)
{
    const auto *planes = reinterpret_cast<const std::uint8_t *>(latch.constData()) + at;
    const qsizetype count = qsizetype(width_bytes) * height;
    for (qsizetype i = 0; i < count; ++i) {
        const std::uint8_t p0 = planes[i], p1 = planes[plane_size + i],
                           p2 = planes[2 * plane_size + i], p3 = planes[3 * plane_size + i];
        for (int bit = 7; bit >= 0; --bit)
            *out++ = std::uint8_t((p0 >> bit & 1) | (p1 >> bit & 1) << 1 | (p2 >> bit & 1) << 2 |
                                  (p3 >> bit & 1) << 3);
    }
}

// The width counts bytes of eight pixels. The offset is relative to the start of the picture area
// that the header gives, and is the same in each plane.
struct picture_entry {
    int width_bytes = 0;
    int height = 0;
    std::uint32_t offset = 0;
};

// The first entry of the picture table of that name (8 bytes, zero-padded).
std::optional<picture_entry> find_picture(QByteArrayView head, int count, const QString &name)
{
    // The caller has checked that head is long enough for count entries; nothing here does.
    const QByteArray wanted = name.toLatin1();
    for (int i = 0; i < count; ++i) {
        const qsizetype at = header_size + i * picture_entry_size;
        QByteArrayView stored = head.sliced(at + 8, 8);
        const qsizetype zero = stored.indexOf('\0');
        // A name that uses all 8 bytes has no zero after it and is compared whole.
        if (zero >= 0)
            stored = stored.first(zero);
        if (stored == wanted)
            return picture_entry{u16(head, at), u16(head, at + 2), u32(head, at + 4)};
    }
    return std::nullopt;
}

// Reads a whole regular file of at most max_game_file_size bytes.
std::variant<QByteArray, QString> read_game_file(const QString &path, const QString &name)
{
    const auto cannot_read = [&](const QString &why) {
        return QCoreApplication::translate("game_files", "%1 cannot be read: %2").arg(name, why);
    };
    const QString too_large =
        QCoreApplication::translate("game_files", "%1 is too large to be the game's").arg(name);
    auto opened = readable_file::open(path);
    if (const auto *why = std::get_if<QString>(&opened))
        return cannot_read(*why);
    readable_file &file = std::get<readable_file>(opened);
    if (file.size() > max_game_file_size)
        return too_large;
    // Room for what it holds and one byte more, to tell a file that grew meanwhile:
    // then the room grows, up to one byte more than allowed.
    QByteArray bytes(qsizetype(file.size()) + 1, Qt::Uninitialized);
    qsizetype done = 0;
    for (;;) {
        QString why;
        const qsizetype got =
            file.read(std::span<char>(bytes.data() + done, std::size_t(bytes.size() - done)), why);
        if (got < 0)
            return cannot_read(why);
        done += got;
        if (done < bytes.size() || bytes.size() > max_game_file_size)
            break;
        bytes.resize(std::min(2 * bytes.size(), max_game_file_size + 1));
    }
    bytes.truncate(done);
    if (bytes.size() > max_game_file_size)
        return too_large;
    return bytes;
}

// Qt takes a path that starts with ':' for one of its built-in resources; the user
// means the file of that name in the working folder.
QString literal_path(const QString &path)
{
    return path.startsWith(u':') ? QStringLiteral("./") + path : path;
}

// The error that keeps the folder's entries from being listed, or 0. QDir lists an
// unreadable folder as empty and says no more.
int listing_error(const QString &folder)
{
#ifdef Q_OS_UNIX
    // O_NONBLOCK: a pipe at the path must not hold the reader up.
    const QByteArray native = QFile::encodeName(literal_path(folder));
    const int fd = retry([&] {
        return ::open(native.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NONBLOCK);
    });
    if (fd < 0)
        return errno;
    ::close(fd);
    return 0;
#else
    const QFileInfo info(literal_path(folder));
    return !info.exists() ? ENOENT : !info.isDir() ? ENOTDIR : info.isReadable() ? 0 : EACCES;
#endif
}

QString folder_unreadable(const QString &folder, int error)
{
    return QCoreApplication::translate("game_files", "The folder %1 cannot be read: %2")
        .arg(folder, system_reason(error));
}

// True when both paths lead to the same file or folder, links followed: the same
// device and inode however each is spelled, a hard link among them.
bool same_entry(const QString &first, const QString &second)
{
#ifdef Q_OS_UNIX
    struct stat one {};
    struct stat other {};
    return ::stat(QFile::encodeName(first).constData(), &one) == 0 &&
           ::stat(QFile::encodeName(second).constData(), &other) == 0 &&
           one.st_dev == other.st_dev && one.st_ino == other.st_ino;
#else
    const QString canonical = QFileInfo(first).canonicalFilePath();
    return !canonical.isEmpty() && canonical == QFileInfo(second).canonicalFilePath();
#endif
}

// As many links as the system follows in a path.
constexpr int max_link_hops = 40;

// The games' data files all end in the episode's .CKn, and the game itself is an
// .EXE: names the game's folder keeps for the game.
bool is_a_game_file_name(const QString &name)
{
    return kind_of_file_name(name) || name.endsWith(u".EXE", Qt::CaseInsensitive);
}

} // namespace

bool tile_is_animated(game_kind kind, int tile)
{
    // Episode 1's animated tiles, first and last of each run; every one has 4 frames
    // but 167 and 168, which have 2.
    static constexpr std::array<int, 32> episode_1 = {
        83,  86,  167, 172, 208, 219, 221, 224, 237, 248, 250, 253, 266, 269, 279, 282,
        338, 345, 390, 393, 395, 398, 429, 432, 435, 438, 468, 471, 481, 488, 494, 497};
    // Looked up for every square of every redraw.
    static const std::bitset<512> animated = [] {
        std::bitset<512> bits;
        for (std::size_t run = 0; run < episode_1.size(); run += 2) {
            for (int t = episode_1[run]; t <= episode_1[run + 1]; ++t)
                bits.set(std::size_t(t));
        }
        return bits;
    }();
    return kind == game_kind::k1 && tile >= 0 && std::size_t(tile) < animated.size() &&
           animated.test(std::size_t(tile));
}

QString game_file_name(game_file file, game_kind kind)
{
    static const std::array<QString, 3> stems = {
        QStringLiteral("EGAHEAD"), QStringLiteral("EGALATCH"), QStringLiteral("LEVEL90")};
    return stems[std::size_t(file)] + file_suffix(kind);
}

std::variant<game_file_paths, QString> find_game_files(const QString &folder, game_kind kind)
{
    const int unlisted = listing_error(folder);
    const QFileInfo info(folder);
    if (!info.isDir()) {
        // A folder hidden behind one the user may not enter is there, but unreadable.
        if (unlisted == 0 || unlisted == ENOENT || unlisted == ENOTDIR) {
            return info.exists()
                       ? QCoreApplication::translate("game_files", "%1 is not a folder").arg(folder)
                       : QCoreApplication::translate("game_files", "%1 does not exist").arg(folder);
        }
        return folder_unreadable(folder, unlisted);
    }
    const QDir dir(folder);
    // QDir::System: links that lead nowhere and special files count as there, so that
    // reading them says what is wrong instead of "missing"; folders, so that one under
    // a file's name is called a folder.
    const QStringList entries = dir.entryList(
        QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::Name);
    const auto is_folder = [&dir](const QString &entry) {
        return QFileInfo(dir.filePath(entry)).isDir();
    };
    std::array<QString, 3> paths;
    for (const game_file file : {game_file::egahead, game_file::egalatch, game_file::level90}) {
        const QString wanted = game_file_name(file, kind);
        // The exact name before another spelling; a file before a folder.
        QString found;
        bool folder_found = false;
        for (const bool exact : {true, false}) {
            for (const QString &entry : entries) {
                if (exact ? entry != wanted : entry.compare(wanted, Qt::CaseInsensitive) != 0)
                    continue;
                if (!is_folder(entry)) {
                    found = entry;
                    break;
                }
                folder_found = true;
            }
            if (!found.isEmpty())
                break;
        }
        // A folder that cannot be listed may still open its files by their exact names
        // (one the user may enter but not read).
        if (found.isEmpty() && !folder_found) {
            const QFileInfo exact(dir.filePath(wanted));
            if (exact.isDir())
                folder_found = true;
            else if (exact.exists() || exact.isSymLink())
                found = wanted;
        }
        if (found.isEmpty()) {
            if (folder_found)
                return QCoreApplication::translate("game_files", "%1 in %2 is a folder, not a file")
                    .arg(wanted, folder);
            if (unlisted != 0)
                return folder_unreadable(folder, unlisted);
            return QCoreApplication::translate("game_files", "%1 is missing from %2")
                .arg(wanted, folder);
        }
        paths[std::size_t(file)] = dir.filePath(found);
    }
    return game_file_paths{paths[0], paths[1], paths[2]};
}

std::optional<QString> refused_picture_place(const QString &out, const QString &score_path,
                                             const QString &folder, game_kind kind)
{
    const QString target = literal_path(out);
    if (!score_path.isEmpty() && same_entry(target, literal_path(score_path)))
        return QCoreApplication::translate("game_files", "This is the score file itself.");
    const auto found = find_game_files(folder, kind);
    if (const auto *paths = std::get_if<game_file_paths>(&found)) {
        const std::array<const QString *, 3> path_of = {&paths->egahead, &paths->egalatch,
                                                        &paths->level90};
        for (std::size_t i = 0; i < 3; ++i) {
            if (same_entry(target, literal_path(*path_of[i])))
                return QCoreApplication::translate(
                           "game_files", "This is the game's file %1, which the picture is drawn "
                                         "from.")
                    .arg(game_file_name(game_file(i), kind));
        }
    }
    // Where the picture would land, through every link on the way: a new file there
    // is as much the game's as an old one (a saved game not made yet).
    QFileInfo landing(target);
    for (int hops = 0; landing.isSymLink() && hops < max_link_hops; ++hops)
        landing = QFileInfo(landing.symLinkTarget());
    if (is_a_game_file_name(landing.fileName()) &&
        same_entry(landing.absolutePath(), literal_path(folder)))
        return QCoreApplication::translate("game_files",
                                           "In the game's folder, the names ending in .CK1, .CK2, "
                                           ".CK3 or .EXE are the game's own files.");
    return std::nullopt;
}

std::variant<QByteArray, QString> unpack_lzw(QByteArrayView codes, qsizetype size,
                                             int largest_width, const QString &file)
{
    size = std::max<qsizetype>(size, 0);
    largest_width = std::clamp(largest_width, first_lzw_width, max_lzw_width);
    const unsigned limit = (1u << largest_width) - 1; // the dictionary stays below it
    std::vector<std::uint16_t> prefix(limit);
    std::vector<std::uint8_t> last(limit);
    std::vector<std::uint8_t> first(limit);
    std::vector<std::uint32_t> length(limit);
    for (unsigned c = 0; c < 256; ++c) {
        last[c] = first[c] = std::uint8_t(c);
        length[c] = 1;
    }

    QByteArray out(size, Qt::Uninitialized);
    char *const unpacked = out.data();
    qsizetype written = 0;
    const auto *bytes = reinterpret_cast<const std::uint8_t *>(codes.data());
    qsizetype read = 0;
    // The codes' bits, the first one highest: at most 7 bits more than a code.
    std::uint32_t pending = 0;
    int pending_bits = 0;
    int width = first_lzw_width;
    unsigned next = lzw_first_free;
    std::optional<unsigned> previous;
    for (;;) {
        while (pending_bits < width && read < codes.size()) {
            pending = pending << 8 | bytes[read++];
            pending_bits += 8;
        }
        if (pending_bits < width)
            break;
        pending_bits -= width;
        const unsigned code = (pending >> pending_bits) & ((1u << width) - 1);
        if (code == lzw_end_code)
            break;
        if (code == lzw_error_code)
            return damaged(file, QCoreApplication::translate(
                                     "game_files", "it holds the code that marks an error"));
        const bool defined = code < 256 || (code >= lzw_first_free && code < next);
        // A code just being defined: the previous string and its own first byte.
        const bool being_defined = code == next && previous && next < limit;
        if (!defined && !being_defined)
            return damaged(file, QCoreApplication::translate(
                                     "game_files", "it holds a code that is not yet defined"));
        if (previous && next < limit) {
            prefix[next] = std::uint16_t(*previous);
            first[next] = first[*previous];
            last[next] = being_defined ? first[*previous] : first[code];
            length[next] = length[*previous] + 1;
            ++next;
            if (next == (1u << width) - 1 && width < largest_width)
                ++width;
        }
        if (length[code] > size - written)
            return damaged(
                file, QCoreApplication::translate("game_files", "it unpacks to more than it says"));
        // Each entry's prefix is an earlier code, so this walk ends.
        qsizetype at = written + length[code];
        for (unsigned c = code;; c = prefix[c]) {
            unpacked[--at] = char(last[c]);
            if (c < 256)
                break;
        }
        written += length[code];
        previous = code;
    }
    if (written < size)
        return ends_early(file);
    return out;
}

std::variant<QByteArray, QString> unpack_runs(QByteArrayView words, qsizetype size,
                                              const QString &file)
{
    size = std::max<qsizetype>(size, 0);
    QByteArray out(size, Qt::Uninitialized);
    char *const unpacked = out.data();
    qsizetype written = 0;
    qsizetype at = 0;
    const auto append = [&](std::uint16_t word, qsizetype count) {
        for (qsizetype i = 0; i < count; ++i) {
            unpacked[written++] = char(word & 0xFF);
            unpacked[written++] = char(word >> 8);
        }
    };
    while (written < size) {
        if (at + 2 > words.size())
            return ends_early(file);
        const std::uint16_t word = u16(words, at);
        at += 2;
        qsizetype count = 1;
        std::uint16_t value = word;
        if (word == run_mark) {
            if (at + 4 > words.size())
                return ends_early(file);
            count = u16(words, at);
            value = u16(words, at + 2);
            at += 4;
        }
        if (2 * count > size - written)
            return damaged(file, QCoreApplication::translate("game_files",
                                                             "a run goes past the size it gives"));
        append(value, count);
    }
    return out;
}

namespace {

// What EGAHEAD tells of the latch: where the font, the tiles and the screen's
// pictures lie in each of its four planes, and whether it is compressed.
struct graphics_header {
    std::uint32_t plane_size = 0;
    std::uint32_t font_at = 0;
    std::uint16_t tile_count = 0;
    std::uint32_t tiles_at = 0;
    std::uint32_t pictures_at = 0;
    bool compressed = false;
    std::map<QString, picture_entry> pictures;
};

// The header, every place in it checked to lie inside the planes.
std::variant<graphics_header, QString> decode_header(QByteArrayView egahead, game_kind kind,
                                                     const QString &head_name)
{
    if (egahead.size() < header_size)
        return ends_early(head_name);
    graphics_header head;
    head.plane_size = u32(egahead, 0);
    const std::uint32_t picture_table = u32(egahead, 8);
    const std::uint16_t font_count = u16(egahead, 16);
    head.font_at = u32(egahead, 18);
    head.tile_count = u16(egahead, 28);
    head.tiles_at = u32(egahead, 30);
    const std::uint16_t picture_count = u16(egahead, 34);
    head.pictures_at = u32(egahead, 36);
    head.compressed = (u16(egahead, 46) & compressed_flag) != 0;
    // Later releases have a longer header, so their picture table starts elsewhere.
    if (picture_table != header_size || font_count != font_characters)
        return unknown_release(head_name);
    if (head.plane_size == 0 || head.plane_size > max_plane_size) {
        return damaged(head_name,
                       QCoreApplication::translate("game_files",
                                                   "it gives latch planes of %1 bytes, not 1 to %2")
                           .arg(head.plane_size)
                           .arg(max_plane_size));
    }
    if (egahead.size() < header_size + qsizetype(picture_count) * picture_entry_size)
        return ends_early(head_name);
    const auto inside_planes = [&](std::uint64_t at, std::uint64_t bytes) {
        return at <= head.plane_size && bytes <= head.plane_size - at;
    };
    if (!inside_planes(head.font_at, font_characters * font_bytes))
        return damaged(head_name, QCoreApplication::translate(
                                      "game_files", "the font lies outside the latch planes"));
    if (!inside_planes(head.tiles_at, std::uint64_t(head.tile_count) * tile_bytes))
        return damaged(head_name, QCoreApplication::translate(
                                      "game_files", "the tiles lie outside the latch planes"));
    if (kind == game_kind::k1 && head.tile_count <= parts_tiles[everclear].first_tile + 3) {
        return damaged(head_name, QCoreApplication::translate(
                                      "game_files", "it lists only %1 tiles, too few for the parts")
                                      .arg(head.tile_count));
    }
    std::vector<QString> wanted = {highscores_picture, name_picture, score_picture};
    if (kind == game_kind::k1)
        wanted.push_back(parts_picture);
    if (kind == game_kind::k2)
        wanted.push_back(saved_picture);
    for (const QString &name : wanted) {
        const std::optional<picture_entry> entry = find_picture(egahead, picture_count, name);
        if (!entry) {
            if (name == saved_picture)
                continue; // the screen goes without it
            return damaged(
                head_name,
                QCoreApplication::translate("game_files", "it has no picture named %1").arg(name));
        }
        if (!inside_planes(std::uint64_t(head.pictures_at) + entry->offset,
                           std::uint64_t(entry->width_bytes) * std::uint64_t(entry->height))) {
            return damaged(head_name,
                           QCoreApplication::translate(
                               "game_files", "the picture %1 lies outside the latch planes")
                               .arg(name));
        }
        head.pictures[name] = *entry;
    }
    return head;
}

// The latch's four planes, one after another, unpacked where the header says so.
std::variant<QByteArray, QString> decode_latch(QByteArrayView egalatch, const graphics_header &head,
                                               const QString &latch_name, const QString &head_name)
{
    const qsizetype latch_size = 4 * qsizetype(head.plane_size);
    if (!head.compressed) {
        if (egalatch.size() < latch_size)
            return ends_early(latch_name);
        return egalatch.first(latch_size).toByteArray();
    }
    if (egalatch.size() < lzw_head_size)
        return ends_early(latch_name);
    const std::uint32_t unpacked = u32(egalatch, 0);
    const int largest_width = u16(egalatch, 4);
    if (largest_width < first_lzw_width || largest_width > max_lzw_width)
        return unknown_release(latch_name);
    if (unpacked != std::uint64_t(latch_size)) {
        return damaged(latch_name, QCoreApplication::translate(
                                       "game_files", "it unpacks to %1 bytes, not the %2 that %3 "
                                                     "gives")
                                       .arg(unpacked)
                                       .arg(latch_size)
                                       .arg(head_name));
    }
    return unpack_lzw(egalatch.sliced(lzw_head_size), latch_size, largest_width, latch_name);
}

using background_tiles = std::array<std::uint16_t, background_columns * background_rows>;

// The tiles of the part of the map the screen shows, each one the header lists.
std::variant<background_tiles, QString> decode_background(QByteArrayView level90,
                                                          const graphics_header &head,
                                                          const QString &level_name,
                                                          const QString &head_name)
{
    if (level90.size() < level_head_size)
        return ends_early(level_name);
    const std::uint32_t level_size = u32(level90, 0);
    if (level_size % 2 != 0 || level_size < 2 * map_header_words || level_size > max_level_size) {
        return damaged(level_name,
                       QCoreApplication::translate("game_files",
                                                   "it gives a size of %1 bytes, which no map has")
                           .arg(level_size));
    }
    auto unpacked = unpack_runs(level90.sliced(level_head_size), level_size, level_name);
    if (auto *reason = std::get_if<QString>(&unpacked))
        return *reason;
    const QByteArray map = std::get<QByteArray>(std::move(unpacked));
    const int map_width = u16(map, 0);
    const int map_height = u16(map, 2);
    if (map_width < background_first_column + background_columns ||
        map_height < background_first_row + background_rows) {
        return damaged(level_name,
                       QCoreApplication::translate("game_files",
                                                   "its map of %1 × %2 tiles is too small for the "
                                                   "screen")
                           .arg(map_width)
                           .arg(map_height));
    }
    if (map_header_words + qsizetype(map_width) * map_height > map.size() / 2) {
        return damaged(level_name, QCoreApplication::translate(
                                       "game_files", "its map of %1 × %2 tiles is larger than the "
                                                     "size it gives")
                                       .arg(map_width)
                                       .arg(map_height));
    }
    background_tiles tiles{};
    for (int ty = 0; ty < background_rows; ++ty) {
        for (int tx = 0; tx < background_columns; ++tx) {
            const qsizetype word = map_header_words +
                                   qsizetype(background_first_row + ty) * map_width +
                                   background_first_column + tx;
            const std::uint16_t tile = u16(map, 2 * word);
            if (tile >= head.tile_count) {
                return QCoreApplication::translate("game_files",
                                                   "%1 shows tile %2, but %3 lists only %4 tiles")
                    .arg(level_name)
                    .arg(tile)
                    .arg(head_name)
                    .arg(head.tile_count);
            }
            tiles[std::size_t(ty * background_columns + tx)] = tile;
        }
    }
    return tiles;
}

} // namespace

std::variant<game_graphics, QString> decode_game_files(QByteArrayView egahead,
                                                       QByteArrayView egalatch,
                                                       QByteArrayView level90, game_kind kind)
{
    const QString head_name = game_file_name(game_file::egahead, kind);
    const QString latch_name = game_file_name(game_file::egalatch, kind);
    const QString level_name = game_file_name(game_file::level90, kind);

    auto header = decode_header(egahead, kind, head_name);
    if (auto *reason = std::get_if<QString>(&header))
        return *reason;
    const graphics_header &head = std::get<graphics_header>(header);
    auto unpacked = decode_latch(egalatch, head, latch_name, head_name);
    if (auto *reason = std::get_if<QString>(&unpacked))
        return *reason;
    const QByteArray latch = std::get<QByteArray>(std::move(unpacked));
    auto background = decode_background(level90, head, level_name, head_name);
    if (auto *reason = std::get_if<QString>(&background))
        return *reason;

    game_graphics graphics;
    graphics.kind = kind;
    graphics.background = std::get<background_tiles>(background);
    // The font's characters and the tiles lie one after another in the planes, each
    // row by row, so each block is unpacked in one pass.
    graphics.font.resize(font_characters * 64);
    latch_pixels(latch, head.plane_size, head.font_at, 1, font_characters * 8,
                 graphics.font.data());
    graphics.tile_count = head.tile_count;
    graphics.tiles.resize(std::size_t(head.tile_count) * 256);
    latch_pixels(latch, head.plane_size, head.tiles_at, 2, head.tile_count * 16,
                 graphics.tiles.data());
    for (const auto &[name, entry] : head.pictures) {
        ega_picture &picture = graphics.pictures[name];
        picture = {entry.width_bytes * 8, entry.height, {}};
        picture.pixels.resize(std::size_t(entry.width_bytes) * 8 * std::size_t(entry.height));
        latch_pixels(latch, head.plane_size, qsizetype(head.pictures_at) + entry.offset,
                     entry.width_bytes, entry.height, picture.pixels.data());
    }
    return graphics;
}

std::variant<game_graphics, QString> load_game_folder(const QString &folder, game_kind kind)
{
    auto found = find_game_files(folder, kind);
    if (auto *reason = std::get_if<QString>(&found))
        return *reason;
    const game_file_paths &paths = std::get<game_file_paths>(found);
    std::array<QByteArray, 3> bytes;
    const std::array<const QString *, 3> path_of = {&paths.egahead, &paths.egalatch,
                                                    &paths.level90};
    // The index doubles as the game_file value, so path_of, the names and the arguments of
    // decode_game_files must keep one order. The first file that cannot be read ends the load.
    for (std::size_t i = 0; i < 3; ++i) {
        auto read = read_game_file(*path_of[i], game_file_name(game_file(i), kind));
        if (auto *reason = std::get_if<QString>(&read))
            return *reason;
        bytes[i] = std::get<QByteArray>(std::move(read));
    }
    return decode_game_files(bytes[0], bytes[1], bytes[2], kind);
}

std::variant<shared_graphics, QString> cached_game_folder(const QString &folder, game_kind kind)
{
    static QMutex mutex;
    // Entries stay until the program ends, so files changed on disk later are not read again for
    // the same folder and kind. Failures are not stored, and the next call tries afresh.
    static std::map<std::pair<QString, game_kind>, shared_graphics> decoded;
    // Different spellings of a folder, or links to it, give the same key. The path is empty when
    // the folder does not exist.
    const QString canonical = QFileInfo(folder).canonicalFilePath();
    const auto key = std::make_pair(canonical, kind);
    if (!canonical.isEmpty()) {
        const QMutexLocker lock(&mutex);
        if (const auto found = decoded.find(key); found != decoded.end())
            return found->second;
    }
    // Read unlocked: two threads asking at once both read, and the first one's stays.
    auto result = load_game_folder(folder, kind);
    if (auto *reason = std::get_if<QString>(&result))
        return *reason;
    auto graphics =
        std::make_shared<const game_graphics>(std::get<game_graphics>(std::move(result)));
    // Without a canonical path there is no key to store it under; an empty one would be shared by
    // unrelated folders.
    if (canonical.isEmpty())
        return graphics;
    const QMutexLocker lock(&mutex);
    // If another thread has stored its result meanwhile, try_emplace keeps that one and this copy
    // is dropped, so both callers share one object.
    return decoded.try_emplace(key, std::move(graphics)).first->second;
}

} // namespace quillrank
