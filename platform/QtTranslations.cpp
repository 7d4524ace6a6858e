#include "platform/QtTranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

bool InstallDutchQtTranslations(const QString& folder)
{
    QCoreApplication* app = QCoreApplication::instance();
    if (app == nullptr)
        return false;
    const QString where = folder.isEmpty() ? QLibraryInfo::path(QLibraryInfo::TranslationsPath) : folder;
    // Owned by the application, so it lives exactly as long as the texts it translates.
    auto* translator = new QTranslator(app);
    if (!translator->load(QLocale(QLocale::Dutch, QLocale::Netherlands), QStringLiteral("qtbase"), QStringLiteral("_"),
                          where)) {
        delete translator;
        return false;
    }
    // Only the texts: the default locale stays, so no number field changes its decimal sign.
    QCoreApplication::installTranslator(translator);
    return true;
}
