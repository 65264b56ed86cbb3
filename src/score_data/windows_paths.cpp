#include "windows_paths.h"

#include <QCoreApplication>
#include <QStringList>

namespace quillrank {

namespace {

bool is_separator(QChar c)
{
    return c == u'\\' || c == u'/';
}

bool is_drive(const QString &path)
{
    return path.size() >= 2 && path[1] == u':' && path[0].isLetter() && path[0].unicode() < 128;
}

// CON, PRN, AUX, NUL, COM1 to COM9 and LPT1 to LPT9 stand for devices in every
// folder, whatever follows them after a dot, and with blanks before that dot.
bool is_device_name(const QString &name)
{
    QString base = name.left(name.indexOf(u'.'));
    while (base.endsWith(u' '))
        base.chop(1);
    base = base.toUpper();
    if (base == u"CON" || base == u"PRN" || base == u"AUX" || base == u"NUL")
        return true;
    return base.size() == 4 && (base.startsWith(u"COM") || base.startsWith(u"LPT")) &&
           base[3] >= u'1' && base[3] <= u'9';
}

QString refused(const char *text, const QString &name)
{
    return QCoreApplication::translate("windows_paths", text).arg(name);
}

} // namespace

QString windows_path_refusal(const QString &path)
{
    // \\.\ and \\?\ open devices and bypass what Windows makes of a path, with
    // either separator.
    if (path.size() >= 4 && is_separator(path[0]) && is_separator(path[1]) &&
        (path[2] == u'.' || path[2] == u'?') && is_separator(path[3]))
        return QCoreApplication::translate(
                   "windows_paths",
                   "%1 is a device path (it starts with \\\\.\\ or \\\\?\\), not a file's "
                   "path. Nothing was written.")
            .arg(path);
    const qsizetype drive = is_drive(path) ? 2 : 0;
    if (path.indexOf(u':', drive) >= 0)
        return refused(
            QT_TRANSLATE_NOOP("windows_paths",
                              "The path %1 has a colon after the drive, which on Windows names a "
                              "stream hidden in a file (an alternate data stream), not a file. "
                              "Nothing was written."),
            path);
    QStringList names;
    qsizetype start = drive;
    for (qsizetype at = drive; at <= path.size(); ++at) {
        if (at == path.size() || is_separator(path[at])) {
            names.append(path.mid(start, at - start));
            start = at + 1;
        }
    }
    // A UNC path's server and share are no file's names.
    if (drive == 0 && path.size() >= 2 && is_separator(path[0]) && is_separator(path[1]))
        names = names.mid(4);
    for (const QString &name : std::as_const(names)) {
        if (name.isEmpty() || name == u"." || name == u"..")
            continue;
        if (is_device_name(name))
            return refused(
                QT_TRANSLATE_NOOP(
                    "windows_paths",
                    "%1 is the name of a device on Windows (CON, PRN, AUX, NUL, COM1 to "
                    "COM9 and LPT1 to LPT9 are, with any ending), not of a file. Nothing "
                    "was written."),
                name);
        if (name.endsWith(u'.') || name.endsWith(u' '))
            return refused(QT_TRANSLATE_NOOP(
                               "windows_paths",
                               "The name \"%1\" ends in a dot or a space, which Windows drops from "
                               "a name, so another file would be written. Nothing was written."),
                           name);
    }
    return {};
}

} // namespace quillrank
