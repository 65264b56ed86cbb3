#pragma once

// How a save puts the new bytes in place of the file at a path.

#include "file_stamp.h"

#include <QByteArray>
#include <QString>

#include <memory>
#include <optional>
#include <variant>

namespace quillrank {

enum class replace_outcome { replaced, failed, not_flushed };

// Where a save puts its bytes. On Windows: the file's path, every link resolved, once
// the path is one Windows gives no other meaning (see windows_paths.h). On Unix: the folder of the
// file, opened once, and the file's name in it. Every link on the way, in the folders as at the
// end, is followed only when it belongs to the user, to root or to the owner of the folder that
// holds it: another user's link could lead to any of the user's files. Every later step of the save
// works in the folder opened here, so a folder swapped for a link meanwhile cannot lead the save
// anywhere else.
class save_place {
public:
    save_place();
    ~save_place();
    save_place(save_place &&) noexcept;
    save_place &operator=(save_place &&) noexcept;

    // The regular file there now, or nothing where there is none.
    std::optional<file_stamp> stamp() const;
    // The file's path with every link resolved, as the folder that was opened has it.
    QString canonical_path() const;

    struct state;

private:
    std::unique_ptr<state> d;
    friend std::variant<save_place, QString> find_save_place(const QString &path);
    friend replace_outcome replace_file(save_place &place, const QByteArray &bytes,
                                        QString &reason);
};

// The place a save of path would write to, or why it would refuse before writing
// anything (a link it may not follow, no regular file where the links lead, a file
// the user made read-only). Asked first, so that the user is not asked about a file
// that would not be replaced anyway.
std::variant<save_place, QString> find_save_place(const QString &path);

// The regular file at path now, stamped as its save_place stamps it (links followed),
// or nothing where there is none.
std::optional<file_stamp> stamp_at(const QString &path);

// Replaces the file at the place with bytes, or makes it. On Unix:
// - Where a new file can keep all the old one had (permissions, owner and group,
//   ACL and extended attributes, its single name), it is made unnamed beside the
//   old one, readable by the user alone until it has the old file's permissions,
//   written, flushed, named and renamed over the old one.
// - Where it cannot (a folder the user may not write, an append-only folder, a
//   mounted file, hard links, another owner or group), the old file is written in
//   place: its bytes are read first and put back if the write fails.
// - A save clears what killed saves of the user's left in the folder: their
//   temporary files, once a minute old.
// The reason of a failure is in plain words where the system's would mislead.
// On Windows a new file is written in the folder under a temporary name, flushed, and
// put in the old one's place by ReplaceFileW, which keeps its security descriptor,
// attributes and creation time, or named by MoveFileExW, written through, where there
// was none; a file another program holds is waited for up to a second. The same
// temporary names are cleared as on Unix.
replace_outcome replace_file(save_place &place, const QByteArray &bytes, QString &reason);
// Both steps at once.
replace_outcome replace_file(const QString &path, const QByteArray &bytes, QString &reason);

} // namespace quillrank
