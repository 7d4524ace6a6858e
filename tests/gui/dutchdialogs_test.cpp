// Qt's own dialogs in Dutch and the filter line of the open and save dialogs.

#include "platform/FileDialogs.h"
#include "platform/QtTranslations.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QLibraryInfo>
#include <QPushButton>
#include <QTranslator>

#include <filesystem>

TEST(FileDialogFilter, ThePatternIsShownOnce)
{
    struct Case
    {
        const char* description;
        const char* pattern;
        const char* filter;
    };
    const Case cases[] = {
        {"Quilvaart (*.S22V)", "*.S22V", "Quilvaart (*.S22V)"}, // the name already holds the pattern
        {"Quilvaart (*.S22V) ", "*.S22V", "Quilvaart (*.S22V)"},
        {"Zorpa bestanden", "*.S22V", "Zorpa bestanden (*.S22V)"},
        {"Oud (*.S21V)", "*.S22V", "Oud (*.S21V) (*.S22V)"}, // another pattern in the name is only a name
        {"", "*.txt", "*.txt"},
        {"Alles", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.description);
        EXPECT_EQ(FileDialogFilter(c.description, c.pattern), c.filter);
    }
}

TEST(QtTranslations, TheStandardButtonsSpeakDutch)
{
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    if (!std::filesystem::exists(std::filesystem::path(folder.toStdString()) / "qtbase_nl.qm"))
        GTEST_SKIP() << "Qt's Dutch translation is not installed (tools/ensure-deps.sh installs it)";
    ASSERT_TRUE(InstallDutchQtTranslations());
    QDialogButtonBox box(QDialogButtonBox::Cancel | QDialogButtonBox::Save);
    EXPECT_EQ(box.button(QDialogButtonBox::Cancel)->text().remove(QLatin1Char('&')), QStringLiteral("Annuleren"));
    EXPECT_EQ(box.button(QDialogButtonBox::Save)->text().remove(QLatin1Char('&')), QStringLiteral("Opslaan"));
    // Gone again, so the other tests see Qt's own texts.
    for (QTranslator* t : QCoreApplication::instance()->findChildren<QTranslator*>()) {
        QCoreApplication::removeTranslator(t);
        delete t;
    }
    EXPECT_FALSE(InstallDutchQtTranslations(QStringLiteral("/nonexistent")));
}
