#pragma once

// How a save puts the new bytes in place of the file at a path.

#include <QByteArray>
#include <QString>

#include <optional>

namespace quillrank {

enum class replace_outcome { replaced, failed, not_flushed };

// Replaces the file at path with bytes, or makes it. On Unix:
// - A final link is written through, to the file it leads to (a dangling one gets
//   its file made), but only a link of the user's own, of root's or of the owner of
//   its folder: another user's link could lead to any of the user's files.
// - Where a new file can keep all the old one had (permissions, owner and group,
//   ACL and extended attributes, its single name), it is made unnamed beside the
//   old one, readable by the user alone until it has the old file's permissions,
//   written, flushed, named and renamed over the old one.
// - Where it cannot (a folder the user may not write, an append-only folder, a
//   mounted file, hard links, another owner or group), the old file is written in
//   place: its bytes are read first and put back if the write fails.
// The reason of a failure is in plain words where the system's would mislead.
// Elsewhere QSaveFile does the replace.
replace_outcome replace_file(const QString &path, const QByteArray &bytes, QString &reason);

// Why replace_file would refuse path before writing anything (a link it may not
// follow, no regular file where the links lead), or nothing. Asked first, so that
// the user is not asked about a file that would not be replaced anyway.
std::optional<QString> reason_to_refuse(const QString &path);

} // namespace quillrank
