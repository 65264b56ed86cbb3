#pragma once

#include <QLocale>
#include <QString>
#include <QTranslator>

#include <memory>

class QCoreApplication;

namespace quillrank {

// Where the program's own .qm files are: share/quillrank/translations beside the
// bin folder the program runs from, on Windows translations beside the program. The
// same holds in the build tree (build/src and build/share; on Windows the build
// folder's top), so an installed, a relocated and an uninstalled program all find
// theirs. Needs the application object.
QString program_translations_folder();

// The translators of one language while they are installed: the program's texts
// and Qt's own (the standard buttons, the command-line parser). Either may be
// missing; then those texts stay English.
class installed_translations {
public:
    installed_translations() = default;
    installed_translations(const installed_translations &) = delete;
    installed_translations &operator=(const installed_translations &) = delete;
    installed_translations(installed_translations &&) = default;
    installed_translations &operator=(installed_translations &&) = default;
    ~installed_translations();

    bool has_program_texts() const { return program_ != nullptr; }
    bool has_qt_texts() const { return qt_ != nullptr; }

private:
    friend installed_translations install_translations(const QLocale &, const QString &);
    std::unique_ptr<QTranslator> program_;
    std::unique_ptr<QTranslator> qt_;
};

// Loads quillrank_<language>.qm from folder and Qt's qtbase_<language>.qm from Qt's
// translations for the locale's languages, and installs what it found into the
// application. For English, and the C locale, nothing is found: the texts are the
// source texts.
installed_translations install_translations(const QLocale &locale = QLocale(),
                                            const QString &folder = program_translations_folder());

} // namespace quillrank
