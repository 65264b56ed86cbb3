/*
 * Loads a locale's translators for the program and for Qt and installs them in the application
 * object, which must already exist. The returned object owns them, and its destructor takes them
 * out of the application before they are freed.
 */
#include "translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>

namespace quillrank {

namespace {

// Only a file that loads is kept.
std::unique_ptr<QTranslator> loaded(const QLocale &locale, const QString &name,
                                    const QString &folder)
{
    auto translator = std::make_unique<QTranslator>();
    // The search falls back from the full locale to the bare language, so de_AT can be served by
    // quillrank_de.qm.
    if (!translator->load(locale, name, QStringLiteral("_"), folder))
        return nullptr;
    QCoreApplication::installTranslator(translator.get());
    return translator;
}

} // namespace

QString program_translations_folder()
{
    return QCoreApplication::applicationDirPath() +
           QStringLiteral("/" QUILLRANK_TRANSLATIONS_FROM_PROGRAM);
}

installed_translations::~installed_translations()
{
    // A translator that was not found is null, and so are both pointers after a move, so only the
    // last owner removes anything.
    for (QTranslator *translator : {program_.get(), qt_.get()}) {
        if (translator)
            QCoreApplication::removeTranslator(translator);
    }
}

installed_translations install_translations(const QLocale &locale, const QString &folder)
{
    installed_translations installed;
    installed.program_ = loaded(locale, QStringLiteral("quillrank"), folder);
    installed.qt_ = loaded(locale, QStringLiteral("qtbase"),
                           QLibraryInfo::path(QLibraryInfo::TranslationsPath));
    return installed;
}

} // namespace quillrank
