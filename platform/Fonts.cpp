#include "platform/Fonts.h"

#include <QApplication>
#include <QFont>
#include <QString>
#include <QStringList>

void InstallFontSubstitutions()
{
    struct Substitution
    {
        const char* family;
        const char* substitute;
    };
    // "MS Sans Serif" is a bitmap font with no metric twin; Arial's is the nearest in width.
    static constexpr Substitution kSubstitutions[] = {
        {"Arial", "Liberation Sans"},
        {"Courier New", "Liberation Mono"},
        {"Times New Roman", "Liberation Serif"},
        {"MS Sans Serif", "Liberation Sans"},
    };
    for (const Substitution& s : kSubstitutions) {
        const QString family = QString::fromLatin1(s.family);
        const QString substitute = QString::fromLatin1(s.substitute);
        if (!QFont::substitutes(family).contains(substitute, Qt::CaseInsensitive))
            QFont::insertSubstitution(family, substitute);
    }
}

void InstallProgramFont()
{
    QFont font = QApplication::font(); // the desktop's size stays
    font.setFamily(QStringLiteral("Arial"));
    QApplication::setFont(font);
}
