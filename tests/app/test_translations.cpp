// The program in another language: the German translation found for a German
// locale, every window's texts in German, captions that still fit their controls,
// and English locales that keep the source texts.

#include "../gui_test_support.h"

#include "about_form.h"
#include "collect_scores.h"
#include "game_files.h"
#include "game_screen.h"
#include "message_box.h"
#include "preview_form.h"
#include "screen_model.h"
#include "stuff_module.h"
#include "translations.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLibraryInfo>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QTest>

#include <map>
#include <memory>
#include <optional>
#include <set>

using namespace quillrank;
using namespace quillrank::testing;
using namespace Qt::StringLiterals;

class test_translations : public QObject {
    Q_OBJECT

private slots:
    void the_language_of_the_locale_is_loaded_data();
    void the_language_of_the_locale_is_loaded();
    void every_window_shows_german_data();
    void every_window_shows_german();
    void messages_are_german();
    void message_box_buttons_are_german();
    void german_captions_fit_data();
    void german_captions_fit();
    void english_locales_keep_the_source_texts_data();
    void english_locales_keep_the_source_texts();
    void the_program_speaks_the_language_of_lang_data();
    void the_program_speaks_the_language_of_lang();
    void nothing_shown_is_left_english();
    void german_help_names_its_values_as_its_usage_does();
};

namespace {

const QString program_folder = QStringLiteral(QUILLRANK_TRANSLATIONS_DIR);

bool qt_has_german()
{
    return QFileInfo::exists(QLibraryInfo::path(QLibraryInfo::TranslationsPath) +
                             u"/qtbase_de.qm"_s);
}

// The windows a user can open, each built as the program builds it.
enum class window_kind { main, load, about, keen1, keen2, keen3, preview };

// A built window, with whatever owns it, deleted at the end.
struct built_window {
    std::unique_ptr<QWidget> owner;
    QWidget *window = nullptr;
};

built_window build(gui_fixture &f, window_kind kind)
{
    built_window built;
    switch (kind) {
    case window_kind::main:
        built.owner.reset(build_window(f.ctx, window_id::main));
        break;
    case window_kind::load:
        built.owner.reset(build_window(f.ctx, window_id::load));
        break;
    case window_kind::keen1:
        built.owner.reset(build_window(f.ctx, window_id::keen1));
        break;
    case window_kind::keen2:
        built.owner.reset(build_window(f.ctx, window_id::keen2));
        break;
    case window_kind::keen3:
        built.owner.reset(build_window(f.ctx, window_id::keen3));
        break;
    case window_kind::about:
        built.owner.reset(build_window(f.ctx, window_id::main));
        built.window = new about_form(f.ctx, built.owner.get());
        return built;
    case window_kind::preview:
        built.owner.reset(build_window(f.ctx, window_id::keen1));
        built.window = new preview_form(f.ctx, game_kind::k1, built.owner.get());
        return built;
    }
    built.window = built.owner.get();
    return built;
}

// Every text a window shows or a screen reader speaks, by the widget's name and
// index, so that the same window in two languages can be set side by side.
std::map<QString, QString> texts_of(QWidget *window)
{
    std::map<QString, QString> texts;
    QWidgetList widgets = window->findChildren<QWidget *>();
    widgets.prepend(window);
    for (QWidget *w : widgets) {
        if (w->objectName().isEmpty() || (w != window && w->isWindow()))
            continue;
        const QString key = describe(w);
        QString shown;
        if (auto *button = qobject_cast<QAbstractButton *>(w))
            shown = button->text();
        else if (auto *label = qobject_cast<QLabel *>(w))
            shown = label->text();
        else if (auto *frame = qobject_cast<QGroupBox *>(w))
            shown = frame->title();
        if (!shown.isEmpty())
            texts[key + u" text"_s] = shown;
        if (!w->accessibleName().isEmpty())
            texts[key + u" name"_s] = w->accessibleName();
    }
    return texts;
}

// Texts that are the same in German: the games' names, the program's name, numbers,
// the one column title that is the same word, and the readme's path.
bool same_in_every_language(const QString &text)
{
    static const QRegularExpression same(
        u"^(Commander Keen [1-6]|Keen Dreams|Quillrank|NAME|[0-9]+|OK|.*[/\\\\]readme\\.txt)$"_s);
    return same.match(text).hasMatch();
}

// The window's texts in the language installed now.
std::map<QString, QString> texts_now(window_kind kind)
{
    gui_fixture f;
    built_window built = build(f, kind);
    return texts_of(built.window);
}

// A caption that does not fit its control, if any, in a window and its controls.
QStringList clipped_captions(QWidget *window)
{
    QStringList clipped;
    for (QWidget *w : window->findChildren<QWidget *>()) {
        if (w->isWindow())
            continue;
        bool fits = true;
        if (auto *button = qobject_cast<QAbstractButton *>(w))
            fits = button->sizeHint().width() <= button->width() &&
                   button->sizeHint().height() <= button->height();
        else if (auto *frame = qobject_cast<QGroupBox *>(w))
            fits = frame->minimumSizeHint().width() <= frame->width();
        else if (auto *label = qobject_cast<QLabel *>(w))
            fits = label->sizeHint().width() <= label->width();
        // A control's caption also ends inside its container.
        if (fits && w->parentWidget())
            fits = w->parentWidget()->rect().contains(w->geometry());
        if (!fits)
            clipped << describe(w) + u": "_s + w->property("text").toString() +
                           w->property("title").toString();
    }
    return clipped;
}

// Every text looked up that no translation installed after it had: installed first,
// it is asked last, and answers nothing.
class missed_texts final : public QTranslator {
public:
    bool isEmpty() const override { return false; }
    QString translate(const char *context, const char *source, const char *, int) const override
    {
        // Qt's own classes (contexts QLineEdit, QPlatformTheme...) ask for theirs too:
        // Qt's translation has those, and the program's own where it has one.
        if (context && *context != 'Q' && source && *source)
            missed.insert(QString::fromUtf8(context) + u": "_s + QString::fromUtf8(source));
        return {};
    }

    mutable std::set<QString> missed;
};

// The screens the preview is checked with: every byte zero, every byte 0xFF (names
// with no end, huge scores, odd part slots), and a mixture.
QList<QByteArray> sample_files(game_kind kind)
{
    const qsizetype size = kind == game_kind::k3 ? 203 : 204;
    QByteArray mixed(size, '\0');
    for (qsizetype i = 0; i < size; ++i)
        mixed[i] = char((i * 37 + 11) % 256);
    return {QByteArray(size, '\0'), QByteArray(size, '\xFF'), mixed};
}

// What the preview shows for each sample file, and for the cells of a new table, with
// no game files: its controls' texts and names, the notes and the rows as a screen
// reader hears them, by sample.
std::map<QString, QString> preview_texts()
{
    std::map<QString, QString> texts;
    for (const game_kind kind : {game_kind::k1, game_kind::k2, game_kind::k3}) {
        gui_fixture f;
        std::unique_ptr<QWidget> editor(build_window(f.ctx, editor_of(kind)));
        auto *preview = new preview_form(f.ctx, kind, editor.get());
        QList<screen_model> models;
        for (const QByteArray &file : sample_files(kind))
            models << make_screen_model(file, kind);
        models << screen_of_cells(editor_cells{}, part_states{}, kind);
        QTemporaryDir dir;
        for (qsizetype i = 0; i < models.size(); ++i) {
            // A folder with no game files, so that the reason is shown too.
            preview->show_cells({models[i], dir.filePath(u"SCORES.CK1"_s), dir.path()});
            if (!QTest::qWaitFor([preview] { return !preview->reading(); }, 10000))
                qWarning("the preview's folder was not read");
            const QString sample = u"episode %1 sample %2: "_s.arg(episode_number(kind)).arg(i);
            for (const auto &[key, text] : texts_of(preview))
                texts[sample + key] = text;
            const QStringList notes = screen_notes(models[i]);
            for (qsizetype n = 0; n < notes.size(); ++n)
                texts[sample + u"note %1"_s.arg(n)] = notes[n];
            texts[sample + u"rows"_s] = describe_rows(models[i]);
        }
    }
    return texts;
}

// The messages of loading, saving and their failures, as the boxes would show them.
QStringList message_texts()
{
    gui_fixture f;
    QTemporaryDir dir;
    const QString path = dir.filePath(u"SCORES.CK1"_s);
    window_notifier notes(f.messages, nullptr);
    save_scores(f.table, path, game_kind::k1, {}, notes, f.ctx.table_file);
    load_scores(f.table, path, game_kind::k1, notes, f.ctx.table_file);
    load_scores(f.table, dir.filePath(u"none/SCORES.CK2"_s), game_kind::k2, notes);
    save_scores(f.table, dir.filePath(u"none/SCORES.CK2"_s), game_kind::k2, {}, notes);
    load_scores(f.table, dir.path(), game_kind::k3, notes);
    editor_cells cells;
    cells.scores[0] = u"-"_s;
    collect_scores(f.table, game_kind::k2, cells, notes);
    return f.messages.texts();
}

} // namespace

void test_translations::the_language_of_the_locale_is_loaded_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<bool>("german");
    QTest::newRow("de_DE") << u"de_DE"_s << true;
    QTest::newRow("de_AT") << u"de_AT"_s << true;
    QTest::newRow("C") << u"C"_s << false;
    QTest::newRow("en_US") << u"en_US"_s << false;
    QTest::newRow("en_GB") << u"en_GB"_s << false;
    QTest::newRow("fr_FR, a language with no translation") << u"fr_FR"_s << false;
}

void test_translations::the_language_of_the_locale_is_loaded()
{
    QFETCH(QString, locale);
    QFETCH(bool, german);
    {
        const installed_translations installed =
            install_translations(QLocale(locale), program_folder);
        QCOMPARE(installed.has_program_texts(), german);
        if (german && qt_has_german())
            QVERIFY(installed.has_qt_texts());
        QCOMPARE(translated_caption("New"), german ? u"Neu"_s : u"New"_s);
    }
    // Once the translations end, the texts are English again.
    QCOMPARE(translated_caption("New"), u"New"_s);
}

void test_translations::every_window_shows_german_data()
{
    QTest::addColumn<window_kind>("kind");
    QTest::newRow("main") << window_kind::main;
    QTest::newRow("load") << window_kind::load;
    QTest::newRow("about") << window_kind::about;
    QTest::newRow("episode 1 editor") << window_kind::keen1;
    QTest::newRow("episode 2 editor") << window_kind::keen2;
    QTest::newRow("episode 3 editor") << window_kind::keen3;
    QTest::newRow("preview") << window_kind::preview;
}

void test_translations::every_window_shows_german()
{
    QFETCH(window_kind, kind);
    const std::map<QString, QString> english = texts_now(kind);
    const installed_translations installed =
        install_translations(QLocale(u"de_DE"_s), program_folder);
    QVERIFY(installed.has_program_texts());
    const std::map<QString, QString> german = texts_now(kind);

    QCOMPARE(german.size(), english.size());
    QStringList untranslated;
    for (const auto &[key, text] : english) {
        const auto found = german.find(key);
        QVERIFY2(found != german.end(), qPrintable(key));
        if (found->second == text && !same_in_every_language(text))
            untranslated << key + u": "_s + text;
    }
    QVERIFY2(untranslated.isEmpty(), qPrintable(untranslated.join(u'\n')));
}

void test_translations::messages_are_german()
{
    const installed_translations installed =
        install_translations(QLocale(u"de_DE"_s), program_folder);
    QVERIFY(installed.has_program_texts());

    // Loading a file and saving it: the notices the program shows.
    gui_fixture f;
    QTemporaryDir dir;
    const QString path = dir.filePath(u"SCORES.CK1"_s);
    window_notifier notes(f.messages, nullptr);
    f.table.scores[1] = 100; // above row 1's 0: out of score order
    QVERIFY(save_scores(f.table, path, game_kind::k1, {}, notes, f.ctx.table_file));
    QVERIFY(load_scores(f.table, path, game_kind::k1, notes, f.ctx.table_file));
    QCOMPARE(f.messages.texts(), (QStringList{u"Daten gespeichert!"_s, u"Daten geladen!"_s}));

    // The preview's notes on that file, and why it has no picture: no game files.
    const auto bytes = read_score_bytes(path, game_kind::k1);
    QVERIFY(std::holds_alternative<QByteArray>(bytes));
    const QStringList notes_shown =
        screen_notes(make_screen_model(std::get<QByteArray>(bytes), game_kind::k1));
    QCOMPARE(notes_shown.size(), 1);
    QVERIFY2(
        notes_shown.first().startsWith(u"Die Zeilen 1 und 2 sind nicht nach Punkten geordnet"_s),
        qPrintable(notes_shown.first()));
    // A 13-letter name run on under row 1's joystick; score cells left empty.
    QByteArray run_on(204, '\0');
    run_on.replace(112, 25, "ABCDEFGHIJKLMNOPQRSTUVWXY");
    run_on[28] = 1;
    std::array<bool, row_count> empty{};
    empty[5] = empty[6] = true;
    QCOMPARE(screen_notes(make_screen_model(run_on, game_kind::k1, empty, empty)).mid(1),
             (QStringList{u"Zeile 1: Speichern behält 12 der 13 Buchstaben von ABCDEFGHIJKLM."_s,
                          u"Zeile 1: Das Spiel zeigt die Punktzahl 0 nicht: Der Name verdeckt sie "
                          u"ganz."_s,
                          u"Zeile 1: Der Joystick verdeckt die letzten 2 Buchstaben von "
                          u"ABCDEFGHIJKLMNOPQRSTUVWXY."_s,
                          u"Die Zeilen 6 und 7 haben keine Punktzahl: Speichern schreibt nichts, "
                          u"bis jede eine hat."_s}));
    const auto found = find_game_files(dir.path(), game_kind::k1);
    QVERIFY(std::holds_alternative<QString>(found));
    QCOMPARE(std::get<QString>(found), u"EGAHEAD.CK1 fehlt in "_s + dir.path());

    // A score that is not a number.
    f.messages.shown.clear();
    editor_cells cells;
    cells.scores[0] = u"-"_s;
    QCOMPARE(collect_scores(f.table, game_kind::k2, cells, notes), std::optional<int>(0));
    QCOMPARE(f.messages.texts(),
             QStringList{u"Etwas stimmt nicht, wahrscheinlich mit den Punktzahlen."_s});

    // The answer for an episode with no editor yet, from the main window.
    f.messages.shown.clear();
    QWidget *main = build_window(f.ctx, window_id::main);
    main->show();
    QTest::mouseClick(control<QAbstractButton>(main, "keen_option", 3), Qt::LeftButton);
    QTest::mouseClick(control<QAbstractButton>(main, "new_button"), Qt::LeftButton);
    QCOMPARE(f.messages.texts(),
             QStringList{u"Unterstützung für Keen Dreams kommt mit Version 2.0!"_s});
    delete main;
}

void test_translations::message_box_buttons_are_german()
{
    if (!qt_has_german())
        QSKIP("Qt's German translation (qt6-translations-l10n) is not installed");
    const installed_translations installed =
        install_translations(QLocale(u"de_DE"_s), program_folder);
    QVERIFY(installed.has_qt_texts());
    QWidget main;
    main.show();
    QStringList buttons;
    when_modal_opens([&buttons](QWidget *w) {
        auto *box = qobject_cast<QMessageBox *>(w);
        if (!box) {
            w->close();
            return;
        }
        for (QAbstractButton *b : box->buttons())
            buttons << b->text().remove(u'&');
        box->reject();
    });
    ask_replace_box(&main, u"SCORES.CK1 ist keine Highscore-Datei (0 Bytes). Ersetzen?"_s);
    buttons.sort();
    QCOMPARE(buttons, (QStringList{u"Abbrechen"_s, u"Ersetzen"_s}));
}

void test_translations::german_captions_fit_data()
{
    // The fonts the clipping test of the English windows covers.
    QTest::addColumn<double>("font_scale");
    QTest::newRow("the application's font") << 1.0;
    QTest::newRow("a large font") << 1.8;
}

void test_translations::german_captions_fit()
{
    QFETCH(double, font_scale);
    const QFont normal = QApplication::font();
    QFont font = normal;
    font.setPointSizeF(normal.pointSizeF() * font_scale);
    QApplication::setFont(font);
    const double english_scale = choose_twips_scale(font);
    {
        const installed_translations installed =
            install_translations(QLocale(u"de_DE"_s), program_folder);
        QVERIFY(installed.has_program_texts());
        // Longer captions make the windows grow: the scale measures the German ones.
        const double german_scale = choose_twips_scale(font);
        QVERIFY2(german_scale > english_scale,
                 qPrintable(u"%1 <= %2"_s.arg(german_scale).arg(english_scale)));
        for (const window_kind kind :
             {window_kind::main, window_kind::load, window_kind::about, window_kind::keen1,
              window_kind::keen2, window_kind::keen3}) {
            gui_fixture f;
            QCOMPARE(f.ctx.px_per_twip, german_scale);
            built_window built = build(f, kind);
            const QStringList clipped = clipped_captions(built.window);
            QVERIFY2(clipped.isEmpty(),
                     qPrintable(built.window->objectName() + u": "_s + clipped.join(u", "_s)));
        }
    }
    QApplication::setFont(normal);
}

void test_translations::english_locales_keep_the_source_texts_data()
{
    QTest::addColumn<QString>("locale");
    QTest::newRow("C") << u"C"_s;
    QTest::newRow("en_US") << u"en_US"_s;
    QTest::newRow("en_GB") << u"en_GB"_s;
}

void test_translations::english_locales_keep_the_source_texts()
{
    QFETCH(QString, locale);
    const installed_translations installed = install_translations(QLocale(locale), program_folder);
    QVERIFY(!installed.has_program_texts());
    gui_fixture f;
    QCOMPARE(f.ctx.px_per_twip, choose_twips_scale(QApplication::font()));
    built_window main = build(f, window_kind::main);
    QCOMPARE(control<QAbstractButton>(main.window, "new_button")->text(), u"New"_s);
    QCOMPARE(control<QGroupBox>(main.window, "frame2")->title(),
             u"Load an existing high score file"_s);
    built_window editor = build(f, window_kind::keen2);
    QCOMPARE(control<QLabel>(editor.window, "label3")->text(), u"CITIES SAVED"_s);
    QCOMPARE(control<QWidget>(editor.window, "name_box", 2)->accessibleName(), u"Name, row 3"_s);
    QCOMPARE(translated(stuff_texts, data_saved_text), u"Data saved!"_s);
    QCOMPARE(translated("collect_scores", bad_score_text),
             u"Something's wrong, probably with the scores."_s);
}

void test_translations::the_program_speaks_the_language_of_lang_data()
{
    QTest::addColumn<QString>("lang");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("said");
    QTest::newRow("help, German") << u"de_DE.UTF-8"_s << QStringList{u"--help"_s} << 0
                                  << u"Zeigt diese Hilfe und beendet das Programm."_s;
    QTest::newRow("help, English")
        << u"C.UTF-8"_s << QStringList{u"--help"_s} << 0 << u"Shows this help and ends."_s;
    QTest::newRow("usage error, German")
        << u"de_DE.UTF-8"_s << QStringList{u"a.CK1"_s, u"b.CK1"_s} << 2
        << u"quillrank: 2 Dateien angegeben; höchstens eine ist möglich. Siehe 'quillrank "
           u"--help'.\n"_s;
    QTest::newRow("usage error, English")
        << u"en_US.UTF-8"_s << QStringList{u"a.CK1"_s, u"b.CK1"_s} << 2
        << u"quillrank: 2 files given; give at most one. Try 'quillrank --help'.\n"_s;
    QTest::newRow("no display, German")
        << u"de_DE.UTF-8"_s << QStringList{} << 1
        << u"quillrank: Es kann kein Fenster geöffnet werden: keine grafische Anzeige (DISPLAY "
           u"und WAYLAND_DISPLAY sind nicht gesetzt). Starten Sie Quillrank aus einer "
           u"Desktop-Sitzung.\n"_s;
}

void test_translations::the_program_speaks_the_language_of_lang()
{
    QFETCH(QString, lang);
    QFETCH(QStringList, arguments);
    QFETCH(int, status);
    QFETCH(QString, said);
    QProcess program;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char *name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "DISPLAY", "WAYLAND_DISPLAY",
                             "WAYLAND_SOCKET", "QT_QPA_PLATFORM"})
        env.remove(QString::fromLatin1(name));
    // No display at all, not even a Wayland socket in the runtime folder.
    QTemporaryDir runtime;
    env.insert(u"XDG_RUNTIME_DIR"_s, runtime.path());
    env.insert(u"LANG"_s, lang);
    program.setProcessEnvironment(env);
    program.start(QStringLiteral(QUILLRANK_PROGRAM), arguments);
    QVERIFY(program.waitForFinished(30000));
    QCOMPARE(program.exitCode(), status);
    const QString out =
        QString::fromUtf8(program.readAllStandardOutput() + program.readAllStandardError());
    QVERIFY2(status == 0 ? out.contains(said) : out == said, qPrintable(out));
}

void test_translations::nothing_shown_is_left_english()
{
    // German everywhere: every window, the preview with notes and without, its screen
    // reader rows, and the messages; both each text found German where it is English,
    // and no text looked up under a context that the translation does not hold (a text
    // marked under one context and looked up under another stays English).
    QStringList english_windows;
    for (const window_kind kind :
         {window_kind::main, window_kind::load, window_kind::about, window_kind::keen1,
          window_kind::keen2, window_kind::keen3, window_kind::preview}) {
        for (const auto &[key, text] : texts_now(kind))
            english_windows << key + u": "_s + text;
    }
    const std::map<QString, QString> english_preview = preview_texts();
    const QStringList english_messages = message_texts();

    missed_texts missed;
    QCoreApplication::installTranslator(&missed);
    QStringList german_windows;
    std::map<QString, QString> german_preview;
    QStringList german_messages;
    {
        const installed_translations installed =
            install_translations(QLocale(u"de_DE"_s), program_folder);
        QVERIFY(installed.has_program_texts());
        for (const window_kind kind :
             {window_kind::main, window_kind::load, window_kind::about, window_kind::keen1,
              window_kind::keen2, window_kind::keen3, window_kind::preview}) {
            for (const auto &[key, text] : texts_now(kind))
                german_windows << key + u": "_s + text;
        }
        german_preview = preview_texts();
        german_messages = message_texts();
    }
    QCoreApplication::removeTranslator(&missed);
    QCOMPARE(german_windows.size(), english_windows.size());
    QStringList left;
    for (const auto &[key, text] : english_preview) {
        const auto found = german_preview.find(key);
        QVERIFY2(found != german_preview.end(), qPrintable(key));
        if (found->second == text && !same_in_every_language(text))
            left << key + u": "_s + text;
    }
    QCOMPARE(german_messages.size(), english_messages.size());
    for (qsizetype i = 0; i < english_messages.size(); ++i) {
        if (german_messages[i] == english_messages[i])
            left << u"message: "_s + english_messages[i];
    }
    // The about box's first line is made from its design caption, which holds the
    // version, and at once given its translated text.
    missed.missed.erase(u"window_design: Quillrank (version " QUILLRANK_VERSION ")"_s);
    for (const QString &text : missed.missed) {
        if (!same_in_every_language(text.section(u": "_s, 1)))
            left << u"no translation under its context: "_s + text;
    }
    QVERIFY2(left.isEmpty(), qPrintable(left.join(u'\n')));
}

void test_translations::german_help_names_its_values_as_its_usage_does()
{
    // The usage line is one text, the option list the parser's: every <value> and
    // every argument the list names must be the usage line's own words.
    QProcess program;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char *name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES"})
        env.remove(QString::fromLatin1(name));
    env.insert(u"LANG"_s, u"de_DE.UTF-8"_s);
    program.setProcessEnvironment(env);
    program.start(QStringLiteral(QUILLRANK_PROGRAM), {u"--help"_s});
    QVERIFY(program.waitForFinished(30000));
    QCOMPARE(program.exitCode(), 0);
    const QStringList lines = QString::fromUtf8(program.readAllStandardOutput()).split(u'\n');
    QVERIFY(lines.size() > 3);
    QVERIFY2(lines[0].startsWith(u"Aufruf: quillrank"_s), qPrintable(lines[0]));
    const QString usage = lines[0] + lines[1];
    QStringList strangers;
    static const QRegularExpression value(u"<[^>]+>"_s);
    static const QRegularExpression argument(u"^  (\\S+) "_s);
    bool in_arguments = false;
    for (const QString &line : lines.mid(2)) {
        if (!line.startsWith(u' '))
            in_arguments = line == u"Argumente:"_s;
        if (line.startsWith(u"  -"_s)) {
            for (const auto &m : value.globalMatch(line.section(u"  "_s, 1, 1)))
                if (!usage.contains(m.captured()))
                    strangers << m.captured();
        } else if (in_arguments) {
            const auto m = argument.match(line);
            if (m.hasMatch() && !usage.contains(u'<' + m.captured(1) + u'>'))
                strangers << m.captured(1);
        }
    }
    QVERIFY2(strangers.isEmpty(), qPrintable(strangers.join(u", "_s)));
}

QTEST_MAIN(test_translations)
#include "test_translations.moc"
#include "window_designs.h"
