#pragma once

// The paths Windows gives a meaning other than a file's. A pure function of the
// text, so that it is tested anywhere; only the Windows save applies it.

#include <QString>

namespace quillrank {

// Why a save to path would not write the file the user means, in words that name the
// reason, or nothing where the path is an ordinary one: a device path (\\.\ or \\?\),
// a device's reserved name (CON, PRN, AUX, NUL, COM1 to COM9, LPT1 to LPT9, with any
// ending, in any case), a name that ends in a dot or a space, which Windows drops, or
// a colon past the drive, which names a stream of a file.
QString windows_path_refusal(const QString &path);

} // namespace quillrank
