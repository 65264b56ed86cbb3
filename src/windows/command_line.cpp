#include "command_line.h"

#include <QCommandLineOption>
#include <QCommandLineParser>

#include <cstdio>

namespace quillrank {

namespace {

// The options QGuiApplication and QApplication take out of the arguments themselves.
// They are accepted here and left in place, so that they work as in any Qt program.
constexpr const char *qt_options_with_value[] = {
    "platform",    "platformpluginpath", "platformtheme",
    "plugin",      "qmljsdebugger",      "qwindowgeometry",
    "qwindowicon", "qwindowtitle",       "session",
    "style",       "stylesheet",         "display",
    "geometry",
};
constexpr const char *qt_flags[] = {"reverse", "widgetcount"};

QString usage_error(const QString &what)
{
    return QStringLiteral("quillrank: %1 Try 'quillrank --help'.\n").arg(what);
}

} // namespace

command_line parse_command_line(const QStringList &arguments)
{
    QCommandLineParser parser;
    // Qt's options are single-dash words: -platform, not -p -l -a ...
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.setApplicationDescription(
        QStringLiteral("Makes and edits the high-score files of Commander Keen 1, 2 and 3."));
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("Shows this help and ends."));
    const QCommandLineOption version({QStringLiteral("v"), QStringLiteral("version")},
                                     QStringLiteral("Shows the version and ends."));
    parser.addOption(help);
    parser.addOption(version);
    for (const char *name : qt_options_with_value) {
        QCommandLineOption option(QString::fromLatin1(name), QString(), QStringLiteral("value"));
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    }
    for (const char *name : qt_flags) {
        QCommandLineOption option(QString::fromLatin1(name));
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    }
    parser.addPositionalArgument(
        QStringLiteral("file"),
        QStringLiteral("A score file to open. One whose name ends in .CK1, .CK2 or .CK3 is "
                       "loaded into that episode's editor; any other path is put in the load "
                       "window."),
        QStringLiteral("[file]"));

    command_line result;
    if (!parser.parse(arguments)) {
        result.exit_status = 2;
        result.err = usage_error(parser.errorText());
        return result;
    }
    if (parser.isSet(help)) {
        result.exit_status = 0;
        // The parser names the program from the application, which does not exist yet.
        const QString text = parser.helpText();
        result.out =
            QStringLiteral("Usage: quillrank [options] [file]") + text.mid(text.indexOf(u'\n'));
        return result;
    }
    if (parser.isSet(version)) {
        result.exit_status = 0;
        result.out = QStringLiteral("Quillrank " QUILLRANK_VERSION "\n");
        return result;
    }
    const QStringList files = parser.positionalArguments();
    if (files.size() > 1) {
        result.exit_status = 2;
        result.err =
            usage_error(QStringLiteral("%1 files given; give at most one.").arg(files.size()));
        return result;
    }
    if (!files.isEmpty())
        result.file = files.first();
    return result;
}

command_line read_command_line(int argc, char *argv[])
{
    // As QCoreApplication::arguments() reads them.
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    command_line result = parse_command_line(arguments);
    std::fputs(result.out.toLocal8Bit().constData(), stdout);
    std::fputs(result.err.toLocal8Bit().constData(), stderr);
    return result;
}

std::optional<int> choice_of_file_name(const QString &path)
{
    const QString extensions[] = {QStringLiteral(".ck1"), QStringLiteral(".ck2"),
                                  QStringLiteral(".ck3")};
    for (int choice = 0; choice < 3; ++choice) {
        if (path.endsWith(extensions[choice], Qt::CaseInsensitive))
            return choice;
    }
    return std::nullopt;
}

} // namespace quillrank
