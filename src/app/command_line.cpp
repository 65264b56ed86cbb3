#include "command_line.h"

#include "program_io.h"
#include "stuff_module.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QStringDecoder>

namespace quillrank {

namespace {

// The options Qt 6 takes out of the arguments itself in every program, and whether
// each takes a value: those of QCoreApplication, QGuiApplication (-geometry, -title
// and -icon being its X11 names for -qwindowgeometry, -qwindowtitle and
// -qwindowicon), QApplication and Qt's X11 platform. They are accepted here and
// handed to Qt, so that they work as in any Qt program.
struct qt_option {
    const char *name;
    bool takes_value;
};
constexpr qt_option qt_options[] = {
    {"qmljsdebugger", true}, {"platform", true},     {"platformpluginpath", true},
    {"platformtheme", true}, {"plugin", true},       {"qwindowgeometry", true},
    {"qwindowicon", true},   {"qwindowtitle", true}, {"reverse", false},
    {"session", true},       {"style", true},        {"geometry", true},
    {"icon", true},          {"title", true},        {"stylesheet", true},
    {"widgetcount", false},  {"display", true},      {"name", true},
    {"visual", true},        {"nograb", false},      {"dograb", false},
};

const qt_option *qt_option_named(QStringView name)
{
    for (const qt_option &option : qt_options) {
        if (name == QLatin1StringView(option.name))
            return &option;
    }
    return nullptr;
}

// An option's name without its dashes and its value: "--style=fusion" gives "style".
QStringView option_word(QStringView argument)
{
    argument = argument.mid(argument.startsWith(u"--") ? 2 : 1);
    return argument.left(argument.indexOf(u'='));
}

// Qt reads its arguments in several passes, each knowing only some of its options:
// a value that is itself one of them would be taken as that option by another pass
// (`-title -reverse` mirrors the windows where -title is not Qt's). Nor is "--" a
// value: it ends the options, and never reaches Qt.
bool reads_as_option(const QString &argument)
{
    return argument == QLatin1StringView("--") ||
           (argument.size() > 1 && argument.startsWith(u'-') &&
            qt_option_named(option_word(argument)));
}

bool is_utf8(QByteArrayView bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // The decoder runs once its result is made into a string.
    const QString decoded = utf8.decode(bytes);
    return !utf8.hasError();
}

QString usage_error(const QString &what)
{
    return QCoreApplication::translate("command_line", "quillrank: %1 Try 'quillrank --help'.\n")
        .arg(what);
}

command_line failure(const QString &err)
{
    command_line result;
    result.exit_status = 2;
    result.err = err;
    return result;
}

// Why --screen-png and --game-folder cannot be used as given, if they cannot.
std::optional<QString> screen_png_refusal(const QCommandLineParser &parser,
                                          const QCommandLineOption &screen_png,
                                          const QCommandLineOption &game_folder,
                                          const std::optional<QString> &file)
{
    for (const QCommandLineOption *option : {&screen_png, &game_folder}) {
        const QStringList values = parser.values(*option);
        const QString name = QStringLiteral("--") + option->names().first();
        if (values.size() > 1)
            return usage_error(
                QCoreApplication::translate("command_line", "'%1' given %2 times; give it once.")
                    .arg(name)
                    .arg(values.size()));
        if (values.size() == 1 && values.first().isEmpty())
            return usage_error(
                QCoreApplication::translate("command_line", "'%1' needs a path.").arg(name));
    }
    if (!parser.isSet(screen_png)) {
        if (parser.isSet(game_folder))
            return usage_error(QCoreApplication::translate(
                "command_line", "'--game-folder' goes with '--screen-png'."));
        return std::nullopt;
    }
    if (!file)
        return usage_error(
            QCoreApplication::translate("command_line", "'--screen-png' needs a score file."));
    if (!kind_of_file_name(*file))
        return usage_error(
            QCoreApplication::translate("command_line",
                                        "The episode of %1 is not known: its name must end in "
                                        ".CK1, .CK2 or .CK3.")
                .arg(shown_name(file->toUtf8())));
    return std::nullopt;
}

// bytes, when given, are the arguments as the system handed them over.
command_line parse(const QStringList &arguments, const QList<QByteArray> &bytes)
{
    QCommandLineParser parser;
    // Qt's options are single-dash words: -platform, not -p -l -a ...
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.setApplicationDescription(QCoreApplication::translate(
        "command_line", "Makes and edits the high-score files of Commander Keen 1, 2 and 3."));
    const QCommandLineOption help(
        {QStringLiteral("h"), QStringLiteral("help")},
        QCoreApplication::translate("command_line", "Shows this help and ends."));
    const QCommandLineOption version(
        {QStringLiteral("v"), QStringLiteral("version")},
        QCoreApplication::translate("command_line", "Shows the version and ends."));
    const QCommandLineOption screen_png(
        QStringLiteral("screen-png"),
        QCoreApplication::translate(
            "command_line",
            "Draws the file's HIGH SCORES screen as the game shows it into the PNG "
            "picture <out.png>, with no display, and prints one line for each place "
            "where the game shows the file otherwise than the editors do. The file's "
            "name tells the episode: it must end in .CK1, .CK2 or .CK3."),
        QStringLiteral("out.png"));
    const QCommandLineOption game_folder(
        QStringLiteral("game-folder"),
        QCoreApplication::translate(
            "command_line",
            "With --screen-png: the folder that holds the game's EGAHEAD, EGALATCH "
            "and LEVEL90 files of the episode; without it, the score file's folder."),
        // The same word as in the usage line.
        QCoreApplication::translate("command_line", "dir", "the value of --game-folder"));
    parser.addOption(help);
    parser.addOption(version);
    parser.addOption(screen_png);
    parser.addOption(game_folder);
    for (const qt_option &qt : qt_options) {
        QCommandLineOption option(QString::fromLatin1(qt.name));
        if (qt.takes_value)
            option.setValueName(QStringLiteral("value"));
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    }
    parser.addPositionalArgument(
        QCoreApplication::translate("command_line", "file", "the argument, as in the usage line"),
        QCoreApplication::translate(
            "command_line", "A score file to open. One whose name ends in .CK1, .CK2 or .CK3 is "
                            "loaded into that episode's editor; any other path is put in the load "
                            "window. With --screen-png, the score file whose screen is drawn."),
        QStringLiteral("[file]"));

    if (!parser.parse(arguments))
        return failure(usage_error(parser.errorText()));
    command_line result;
    if (parser.isSet(help)) {
        result.exit_status = 0;
        // The parser names the program from the application, which does not exist yet.
        const QString text = parser.helpText();
        result.out = QCoreApplication::translate(
                         "command_line", "Usage: quillrank [options] [file]\n"
                                         "       quillrank --screen-png <out.png> [--game-folder "
                                         "<dir>] <file>") +
                     text.mid(text.indexOf(u'\n'));
        return result;
    }
    if (parser.isSet(version)) {
        result.exit_status = 0;
        result.out = QStringLiteral("Quillrank " QUILLRANK_VERSION "\n");
        return result;
    }

    // The parser has taken every option, so an argument before "--" that starts with
    // a dash is one of Qt's, its value after '=' or in the next argument. Qt does not
    // read the '=' form of most of them: each value goes in an argument of its own.
    result.qt_arguments << arguments.value(0);
    QList<qsizetype> files;
    // Where the values of --screen-png and --game-folder are: the argument, and the
    // value's start in it.
    std::optional<std::pair<qsizetype, qsizetype>> out_at, folder_at;
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString &argument = arguments[i];
        if (argument == QLatin1StringView("--")) {
            while (++i < arguments.size())
                files << i;
            break;
        }
        const QStringView word = argument.size() > 1 && argument.startsWith(u'-')
                                     ? option_word(argument)
                                     : QStringView();
        if (word == u"screen-png" || word == u"game-folder") {
            // The parser has taken its value, after '=' or in the next argument.
            const qsizetype equals = argument.indexOf(u'=');
            const auto at = equals >= 0 ? std::pair(i, equals + 1) : std::pair(++i, qsizetype(0));
            (word == u"screen-png" ? out_at : folder_at) = at;
            continue;
        }
        const qt_option *option = word.isEmpty() ? nullptr : qt_option_named(word);
        if (!option) {
            files << i;
            continue;
        }
        result.qt_arguments << u'-' + option_word(argument).toString();
        if (!option->takes_value)
            continue;
        const qsizetype equals = argument.indexOf(u'=');
        const QString value = equals >= 0 ? argument.mid(equals + 1) : arguments.value(++i);
        if (reads_as_option(value))
            return failure(
                usage_error(QCoreApplication::translate(
                                "command_line", "The value of '%1' cannot be the option '%2'.")
                                .arg(argument.left(equals), value)));
        result.qt_arguments << value;
    }

    if (files.size() > 1)
        return failure(usage_error(
            QCoreApplication::translate("command_line", "%1 files given; give at most one.")
                .arg(files.size())));
    if (!files.isEmpty()) {
        const qsizetype at = files.first();
        if (at < bytes.size() && !is_utf8(bytes[at]))
            return failure(
                QCoreApplication::translate(
                    "command_line", "quillrank: cannot open %1: its name is not valid UTF-8\n")
                    .arg(shown_name(bytes[at])));
        // No system call can take this path whole.
        if (!path_is_nameable(arguments[at]))
            return failure(
                QCoreApplication::translate("command_line", "quillrank: cannot open %1: %2\n")
                    .arg(shown_name(arguments[at].toUtf8()),
                         translated(stuff_texts, unnameable_path_text)));
        result.file = arguments[at];
    }
    if (const auto refused = screen_png_refusal(parser, screen_png, game_folder, result.file))
        return failure(*refused);
    // The picture's and the folder's names, as the file's above.
    struct refusals {
        const char *not_utf8;
        const char *unnameable;
    };
    const refusals write_refusals{
        QT_TRANSLATE_NOOP("command_line",
                          "quillrank: cannot write %1: its name is not valid UTF-8\n"),
        QT_TRANSLATE_NOOP("command_line", "quillrank: cannot write %1: %2\n")};
    const refusals open_refusals{
        QT_TRANSLATE_NOOP("command_line",
                          "quillrank: cannot open %1: its name is not valid UTF-8\n"),
        QT_TRANSLATE_NOOP("command_line", "quillrank: cannot open %1: %2\n")};
    for (const auto &[value_at, refused] :
         {std::pair(out_at, write_refusals), std::pair(folder_at, open_refusals)}) {
        if (!value_at)
            continue;
        const auto [at, start] = *value_at;
        const QString value = arguments[at].mid(start);
        if (at < bytes.size() && !is_utf8(bytes[at]))
            return failure(QCoreApplication::translate("command_line", refused.not_utf8)
                               .arg(shown_name(bytes[at].mid(start))));
        if (!path_is_nameable(value))
            return failure(QCoreApplication::translate("command_line", refused.unnameable)
                               .arg(shown_name(value.toUtf8()),
                                    translated(stuff_texts, unnameable_path_text)));
    }
    if (parser.isSet(screen_png)) {
        result.screen_png = parser.value(screen_png);
        if (parser.isSet(game_folder))
            result.game_folder = parser.value(game_folder);
    }
    return result;
}

} // namespace

QString shown_name(QByteArrayView bytes)
{
    QString shown;
    qsizetype at = 0;
    while (at < bytes.size()) {
        QString character;
        qsizetype length = 1;
        for (; length <= 4 && at + length <= bytes.size(); ++length) {
            QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless |
                                                          QStringDecoder::Flag::ConvertInitialBom);
            character = utf8.decode(bytes.sliced(at, length));
            if (!utf8.hasError())
                break;
            character.clear();
        }
        const bool control =
            character.size() == 1 && (character[0].unicode() < 0x20 || character[0] == u'\x7f');
        if (character.isEmpty() || control) {
            shown += QStringLiteral("\\x") +
                     QString::number(uchar(bytes[at]), 16).toUpper().rightJustified(2, u'0');
            ++at;
        } else {
            shown += character;
            at += length;
        }
    }
    return shown;
}

command_line parse_command_line(const QStringList &arguments)
{
    return parse(arguments, {});
}

command_line parse_command_line_bytes(const QList<QByteArray> &arguments)
{
    // As QCoreApplication::arguments() reads them.
    QStringList strings;
    for (const QByteArray &argument : arguments)
        strings << QString::fromLocal8Bit(argument);
    return parse(strings, arguments);
}

command_line read_command_line(int argc, char *argv[])
{
    const program_arguments arguments = arguments_of(argc, argv);
    command_line result = parse(arguments.text, arguments.bytes);
    print_out(result.out);
    print_err(result.err);
    return result;
}

argument_vector::argument_vector(const QStringList &arguments)
{
    for (const QString &argument : arguments)
        bytes_.push_back(argument.toLocal8Bit());
    // Taken once every argument is in place, so that no pointer moves.
    for (QByteArray &argument : bytes_)
        pointers_.push_back(argument.data());
    pointers_.push_back(nullptr);
    argc_ = int(bytes_.size());
}

} // namespace quillrank
