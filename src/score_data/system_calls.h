#pragma once

// Small helpers shared by the reader and the writer of score files.

#include "translated.h"

#include <QString>

#include <cerrno>
#include <cstring>

namespace quillrank {

inline const QString not_regular_text =
    QString::fromUtf8(QT_TRANSLATE_NOOP("system_calls", "This is not a regular file."));

// The system's own words for an error number.
inline QString system_reason(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// Runs a system call again for as long as a signal interrupts it.
template <typename Call> auto retry(Call call)
{
    decltype(call()) result;
    do
        result = call();
    while (result < 0 && errno == EINTR);
    return result;
}

// Why an entry that is not a regular file is no score file.
inline QString not_a_file_reason(bool folder)
{
    return folder ? system_reason(EISDIR) : translated("system_calls", not_regular_text);
}

} // namespace quillrank
