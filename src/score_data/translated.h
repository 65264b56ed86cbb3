#pragma once

#include <QCoreApplication>
#include <QString>

namespace quillrank {

// A message kept as a constant in its English source text, marked with
// QT_TRANSLATE_NOOP(context, ...), in the language of the run. The constant is made
// before any translation is installed, so it is translated where it is shown.
inline QString translated(const char *context, const QString &source)
{
    return QCoreApplication::translate(context, source.toUtf8().constData());
}

} // namespace quillrank
