#pragma once

// stuff_module: reading and writing score files, and telling whether a path names
// one. The table they fill and write is score_table.

#include "file_stamp.h"
#include "notifier.h"
#include "score_table.h"
#include "translated.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <cstdint>
#include <optional>
#include <variant>

namespace quillrank {

// The messages' English texts; shown through translated(stuff_texts, ...).
inline constexpr const char *stuff_texts = "stuff_module";
inline const QString data_loaded_text =
    QString::fromUtf8(QT_TRANSLATE_NOOP("stuff_module", "Data loaded!"));
inline const QString data_saved_text =
    QString::fromUtf8(QT_TRANSLATE_NOOP("stuff_module", "Data saved!"));
inline const QString unnameable_path_text = QString::fromUtf8(
    QT_TRANSLATE_NOOP("stuff_module", "The path contains a character that no file name can hold."));

// False for a path that no file can have: one holding U+0000, at which the system
// calls would cut it and so name a different, shorter file.
bool path_is_nameable(const QString &path);

// The stamp of the regular file at path, links followed; nothing when no regular
// file is there.
std::optional<file_stamp> stamp_of(const QString &path);

// The file a table was last read from or written to, and its stamp just then, so
// that a save can tell whether someone else has written it since. An empty path:
// the table has no file (a new one).
struct known_file {
    QString canonical_path;
    file_stamp stamp;
    // The bytes read when the table was loaded from it (the fields the load reads);
    // none once it was written. The preview shows from them what the game shows of
    // the file as it is.
    QByteArray loaded_bytes{};
    // The path as the user gave it, made absolute, links kept.
    QString given_path{};
};

// True only for a regular file, or a link to one, at exactly this path: no pattern
// is expanded, and a directory, pipe, device or socket is not a score file. A path
// that no file can have names none.
bool file_exists(const QString &path);

// Reads the file at path into the table as the given kind, then shows "Data
// loaded!" and remembers the file in `file`. Only a regular file is read. On
// failure (a path no file can have among them) the table and `file` are left
// exactly as they were, a warning says why, and false is returned.
bool load_scores(score_table &table, const QString &path, game_kind kind, notifier &notes,
                 known_file &file);
bool load_scores(score_table &table, const QString &path, game_kind kind, notifier &notes);

// The bytes of the regular file at path, as many as a score file of the kind holds
// at most, or the reason they cannot be read (a path no file can have among them).
std::variant<QByteArray, QString> read_score_bytes(const QString &path, game_kind kind);

// Replaces the file at path with the table written as the given kind (the parts
// are read for episode 1 only), then shows "Data saved!" and remembers the file
// in `file`. The file keeps its mode, owner, group, ACL, extended attributes and
// hard links. Where a new file can keep all that, the old one stays untouched
// until the new one is complete and flushed to disk, and "Data saved!" comes only
// once the folder's entry for it is on disk as well; where it cannot, the old file
// is written in place, and its old bytes are put back if that fails. A final link
// is followed only when it is the user's, root's or its folder owner's
// (replace_file tells the whole of it). On failure a warning names the path and
// the reason, and false is returned. A path no file can have is refused before
// anything is written. Before an existing file is replaced, the user is asked when
// it is not of a score file's length, or when it is `file` and has changed since;
// Cancel returns false with nothing written and nothing more shown.
bool save_scores(const score_table &table, const QString &path, game_kind kind,
                 const part_states &parts, notifier &notes, known_file &file);
bool save_scores(const score_table &table, const QString &path, game_kind kind,
                 const part_states &parts, notifier &notes);

// The questions save_scores asks, for the path as the user gave it.
QString not_a_score_file_question(const QString &path, std::int64_t size);
QString changed_since_loaded_question(const QString &path);

// The pure halves of reading and writing. decode_scores reads the first bytes of
// a file (missing bytes count as zero) into the fields its kind carries.
void decode_scores(QByteArrayView bytes, game_kind kind, score_table &table);
QByteArray encode_scores(const score_table &table, game_kind kind, const part_states &parts);

} // namespace quillrank
