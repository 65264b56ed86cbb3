#include "path_names.h"

#include <QDir>
#include <QFileInfo>

namespace quillrank {

bool is_path_separator(QChar c)
{
    return c == u'/' || c == u'\\';
}

qsizetype folder_part_length(const QString &text)
{
    qsizetype cut = text.size();
    while (cut > 0 && !is_path_separator(text[cut - 1]))
        --cut;
    if (cut == 0 && text.size() >= 2 && text[1] == u':' && text[0].isLetter())
        return 2;
    return cut;
}

bool is_entry_name(const QString &typed, const QString &name)
{
    return typed.compare(name, Qt::CaseInsensitive) == 0;
}

QStringList root_names()
{
    QStringList names;
    for (const QFileInfo &drive : QDir::drives())
        names << drive.filePath().left(2);
    return names;
}

} // namespace quillrank
