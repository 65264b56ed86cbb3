#include "path_names.h"

namespace quillrank {

bool is_path_separator(QChar c)
{
    return c == u'/';
}

qsizetype folder_part_length(const QString &text)
{
    return text.lastIndexOf(u'/') + 1;
}

bool is_entry_name(const QString &typed, const QString &name)
{
    return typed == name;
}

QStringList root_names()
{
    return {};
}

} // namespace quillrank
