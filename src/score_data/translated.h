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

// A reason ended as a sentence, with one stop: some reasons (the program's own "This
// is not a regular file.") are whole sentences already, most (the system's own
// words, "EGAHEAD.CK1 ends early") are not.
inline QString as_sentence(const QString &reason)
{
    for (const QChar end : {u'.', u'!', u'?', u'…'}) {
        if (reason.endsWith(end))
            return reason;
    }
    return reason.isEmpty() ? reason : reason + u'.';
}

} // namespace quillrank
