#include "platform/Fonts.h"

#include <QApplication>
#include <QFont>
#include <QFontMetrics>
#include <QString>
#include <QStringList>
#include <QThread>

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

BackgroundFontLoad::BackgroundFontLoad()
    : m_thread(QThread::create([] {
          // The database and the fallback lists are shared by the threads; the engines loaded here are this
          // thread's own and go with it.
          (void)QFontMetrics(QApplication::font()).height();
          for (const char* family : {"Courier New", "MS Sans Serif"})
              (void)QFontMetrics(QFont(QString::fromLatin1(family), 9)).height();
      }))
{
    m_thread->start();
}

BackgroundFontLoad::~BackgroundFontLoad() { m_thread->wait(); }
