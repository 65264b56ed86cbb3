#include "stuff_module.h"

#include "code_page.h"
#include "file_access.h"
#include "file_replace.h"
#include "score_layout.h"
#include "system_calls.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtEndian>

#include <array>
#include <cerrno>
#include <cstring>
#include <memory>
#include <span>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace quillrank {

namespace {

using image = std::array<unsigned char, layout::k12_length>;

std::int32_t read_score(const image &bytes, std::size_t at)
{
    return qFromLittleEndian<std::int32_t>(bytes.data() + at);
}

void write_score(QByteArray &bytes, std::size_t at, std::int32_t score)
{
    qToLittleEndian(score, bytes.data() + at);
}

// Made in one piece: a character at a time, the name would grow a dozen times.
QString read_name(const image &bytes, std::size_t at)
{
    std::array<QChar, layout::name_chars> name;
    std::size_t length = 0;
    while (length < layout::name_chars && bytes[at + length] != 0) {
        name[length] = code_page::to_char(bytes[at + length]);
        ++length;
    }
    return QString(name.data(), qsizetype(length));
}

void write_name(QByteArray &bytes, std::size_t at, const QString &name)
{
    std::size_t i = 0;
    for (const char32_t ch : name.toUcs4()) {
        if (i == layout::name_chars)
            break;
        bytes[qsizetype(at + i++)] = char(code_page::to_byte(ch));
    }
}

// Qt takes a path that starts with ':' for one of its built-in resources; the user
// means the file of that name in the working folder.
QString literal_path(const QString &path)
{
    return path.startsWith(u':') ? QStringLiteral("./") + path : path;
}

} // namespace

void decode_scores(QByteArrayView bytes, game_kind kind, score_table &table)
{
    image file{};
    const auto used = std::min<std::size_t>(std::size_t(bytes.size()), layout::read_length);
    std::copy_n(bytes.begin(), used, file.begin());

    for (int row = 0; row < row_count; ++row) {
        table.scores[row] = read_score(file, layout::score_offset(row));
        table.names[row] = read_name(file, layout::name_offset(row));
        if (kind == game_kind::k1) {
            // Only a first byte of exactly 1 counts as having the part.
            table.item1_flags[row] = file[layout::part_offset(joystick, row)] == 1;
            table.item2_flags[row] = file[layout::part_offset(car_battery, row)] == 1;
            table.item3_flags[row] = file[layout::part_offset(vacuum_cleaner, row)] == 1;
            table.item4_flags[row] = file[layout::part_offset(everclear, row)] == 1;
        } else if (kind == game_kind::k2) {
            table.cities_saved[row] = file[layout::cities_offset(row)];
        }
    }
}

QByteArray encode_scores(const score_table &table, game_kind kind, const part_states &parts)
{
    QByteArray bytes(qsizetype(layout::file_length(kind)), '\0');
    for (int row = 0; row < row_count; ++row) {
        write_score(bytes, layout::score_offset(row), table.scores[row]);
        write_name(bytes, layout::name_offset(row), table.names[row]);
        if (kind == game_kind::k1) {
            for (int p = 0; p < part_count; ++p) {
                if (parts[row][p])
                    bytes[qsizetype(layout::part_offset(part(p), row))] = 1;
            }
        } else if (kind == game_kind::k2) {
            bytes[qsizetype(layout::cities_offset(row))] = char(table.cities_saved[row]);
        }
    }
    return bytes;
}

bool path_is_nameable(const QString &path)
{
    return !path.contains(QChar(u'\0'));
}

bool file_exists(const QString &path)
{
    return !path.isEmpty() && path_is_nameable(path) && QFileInfo(literal_path(path)).isFile();
}

std::optional<file_stamp> stamp_of(const QString &path)
{
    if (!path_is_nameable(path))
        return std::nullopt;
    return stamp_at(literal_path(path));
}

QString not_a_score_file_question(const QString &path, std::int64_t size)
{
    // One pass, so that a "%1" in the path stays as it is.
    return QCoreApplication::translate("stuff_module",
                                       "%1 is not a high score file (%2 bytes). Replace it?")
        .arg(path, QString::number(size));
}

QString changed_since_loaded_question(const QString &path)
{
    return QCoreApplication::translate(
               "stuff_module",
               "%1 has changed since it was loaded, perhaps by the game. Replace it?")
        .arg(path);
}

namespace {

bool is_score_file_length(std::int64_t size)
{
    return size == std::int64_t(layout::k12_length) || size == std::int64_t(layout::k3_length);
}

// The same file is the same canonical path, so that "./SCORES.CK1", "SCORES.CK1"
// and a link to it count as one.
QString canonical_path(const QString &path)
{
    return QFileInfo(literal_path(path)).canonicalFilePath();
}

// A path as given, made absolute and cleaned without following links: saving to the
// path a table was loaded from is saving to that file, whatever stands there now.
QString given_path(const QString &path)
{
    return QDir::cleanPath(QDir::current().absoluteFilePath(literal_path(path)));
}

// The file at path as a table remembers it. A stamp that could not be taken is one
// no file has, so the next save asks.
known_file remembered(const QString &path, const QString &canonical,
                      const std::optional<file_stamp> &stamp)
{
    return {canonical, stamp.value_or(file_stamp{}), {}, given_path(path)};
}

// What to ask before the file at the place is replaced, if anything. Nothing there,
// or no regular file (which the save then refuses), needs no question. When the file
// has changed since it was loaded or saved and is not of a score file's length
// either, only the change is asked about: one Replace answers both, and the change
// is the likelier reason for the length. The file is the one the save found, so a
// folder swapped for a link to another folder's file asks too.
std::optional<QString> question_before_replacing(const QString &path, const save_place &place,
                                                 const known_file *file)
{
    const std::optional<file_stamp> now = place.stamp();
    if (!now)
        return std::nullopt;
    if (file && !file->canonical_path.isEmpty() && *now != file->stamp &&
        (place.canonical_path() == file->canonical_path || given_path(path) == file->given_path))
        return changed_since_loaded_question(path);
    if (!is_score_file_length(now->size))
        return not_a_score_file_question(path, now->size);
    return std::nullopt;
}

// What a load reads from the disk, in one piece of work that owns it.
struct file_read {
    // Made in place and never copied; only its first `got` bytes are used.
    std::array<char, layout::read_length> buffer;
    qsizetype got = -1;
    QString reason;
    known_file file{};
};

bool load_into(score_table &table, const QString &path, game_kind kind, notifier &notes,
               known_file *file)
{
    if (!path_is_nameable(path)) {
        notes.show_warning(translated(stuff_texts, unnameable_path_text));
        return false;
    }
    const auto read = wait_for_result(notes, path, [path, stamped = file != nullptr] {
        file_read read;
        // Stamped before the read: a write in between then shows as a change at the
        // next save, a question too many, where a stamp taken after the read would
        // hide it and let that save replace a new high score unasked.
        std::optional<file_stamp> stamp;
        if (stamped)
            stamp = stamp_of(path);
        read.got = read_start(path, read.buffer, read.reason);
        if (read.got >= 0 && stamped)
            read.file = remembered(path, canonical_path(path), stamp);
        return read;
    });
    // Given up: the program is ending, and neither the table nor the user hears more.
    if (!read)
        return false;
    if (read->got < 0) {
        notes.show_warning(
            QCoreApplication::translate("stuff_module", "The file could not be read:\n%1\n\n%2")
                .arg(path, read->reason));
        return false;
    }

    // Nothing can fail from here on, so the table is filled in place.
    decode_scores(QByteArrayView(read->buffer.data(), read->got), kind, table);
    if (file) {
        *file = read->file;
        file->loaded_bytes = QByteArray(read->buffer.data(), read->got);
    }
    notes.show_notice(translated(stuff_texts, data_loaded_text));
    return true;
}

QString not_saved_text(const QString &path, const QString &reason)
{
    return QCoreApplication::translate("stuff_module", "The file could not be saved:\n%1\n\n%2")
        .arg(path, reason);
}

// What a save finds before it asks or writes anything: the place it would write
// to, shared so that the replace's work can own it too, or why it refuses.
struct save_checks {
    std::shared_ptr<save_place> place;
    std::optional<QString> refused;
    std::optional<QString> question;
};

// What the replace did, and the file it left.
struct save_result {
    replace_outcome outcome = replace_outcome::failed;
    QString reason;
    known_file file{};
};

bool save_from(const score_table &table, const QString &path, game_kind kind,
               const part_states &parts, notifier &notes, known_file *file)
{
    // Cut at the zero, the path would name another file, which would be replaced.
    if (!path_is_nameable(path)) {
        notes.show_warning(translated(stuff_texts, unnameable_path_text));
        return false;
    }
    // The disk is asked in two pieces of work, each through notes.wait_for, which
    // keeps the windows drawing while a folder does not answer: the checks before the
    // question, and the replace. Each owns copies of all it reads. Given up, the save
    // ends there, and nothing more is done with the file or shown.
    const std::optional<known_file> known = file ? std::optional<known_file>(*file) : std::nullopt;
    const auto checks = wait_for_result(notes, path, [path, known] {
        save_checks found;
        // A save that would be refused anyway (another user's link, a folder at the
        // path) says so at once, without asking about a file it will not replace.
        auto place = find_save_place(literal_path(path));
        if (auto *refused = std::get_if<QString>(&place)) {
            found.refused = std::move(*refused);
            return found;
        }
        found.place = std::make_shared<save_place>(std::move(std::get<save_place>(place)));
        found.question = question_before_replacing(path, *found.place, known ? &*known : nullptr);
        return found;
    });
    if (!checks)
        return false;
    if (checks->refused) {
        notes.show_warning(not_saved_text(path, *checks->refused));
        return false;
    }
    if (checks->question && !notes.ask_to_replace(*checks->question))
        return false;

    auto replace = [path, place = checks->place, remembering = file != nullptr,
                    bytes = encode_scores(table, kind, parts)] {
        save_result result;
        result.outcome = replace_file(*place, bytes, result.reason);
        // What is there now is this save's own file, even when its folder may not be
        // flushed yet: the next save must not take it for someone else's.
        if (remembering && result.outcome != replace_outcome::failed)
            result.file = remembered(path, place->canonical_path(), place->stamp());
        return result;
    };
    const auto saved = wait_for_result(notes, path, std::move(replace));
    if (!saved)
        return false;
    if (file && saved->outcome != replace_outcome::failed)
        *file = saved->file;
    switch (saved->outcome) {
    case replace_outcome::replaced:
        notes.show_notice(translated(stuff_texts, data_saved_text));
        return true;
    case replace_outcome::failed:
        notes.show_warning(not_saved_text(path, saved->reason));
        return false;
    case replace_outcome::not_flushed:
        notes.show_warning(
            QCoreApplication::translate("stuff_module",
                                        "The file was written, but it may not be safely on disk "
                                        "yet:\n%1\n\n%2")
                .arg(path, saved->reason));
        return false;
    }
    return false;
}

} // namespace

bool load_scores(score_table &table, const QString &path, game_kind kind, notifier &notes,
                 known_file &file)
{
    return load_into(table, path, kind, notes, &file);
}

bool load_scores(score_table &table, const QString &path, game_kind kind, notifier &notes)
{
    return load_into(table, path, kind, notes, nullptr);
}

bool save_scores(const score_table &table, const QString &path, game_kind kind,
                 const part_states &parts, notifier &notes, known_file &file)
{
    return save_from(table, path, kind, parts, notes, &file);
}

bool save_scores(const score_table &table, const QString &path, game_kind kind,
                 const part_states &parts, notifier &notes)
{
    return save_from(table, path, kind, parts, notes, nullptr);
}

std::variant<QByteArray, QString> read_score_bytes(const QString &path, game_kind kind)
{
    if (!path_is_nameable(path))
        return translated(stuff_texts, unnameable_path_text);
    QByteArray bytes(qsizetype(layout::file_length(kind)), '\0');
    QString reason;
    const qsizetype got = read_start(path, bytes, reason);
    if (got < 0)
        return reason;
    bytes.truncate(got);
    return bytes;
}

} // namespace quillrank
