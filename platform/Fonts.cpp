#include "platform/Fonts.h"

#include <QApplication>
#include <QFontMetrics>
#include <QStringList>

#include <initializer_list>
#include <span>
#include <vector>

namespace {

struct DrawnBy
{
    const char* family;
    const char* drawnBy;
};

// The program's choices, installed as Qt substitutes too: the metric twins, and for "MS Sans Serif", a bitmap
// font with no twin, Arial's, the nearest in width.
constexpr DrawnBy kChosen[] = {
    {"Arial", "Liberation Sans"},
    {"Courier New", "Liberation Mono"},
    {"Times New Roman", "Liberation Serif"},
    {"MS Sans Serif", "Liberation Sans"},
};

// Names with no twin installed: what fontconfig draws them with on Debian (fonts-dejavu-core). They stay out of
// the substitutes, which the report's font check counts as available fonts.
constexpr DrawnBy kFontconfigs[] = {
    {"Microsoft Sans Serif", "DejaVu Sans"},
    {"Tahoma", "DejaVu Sans"},
    {"Verdana", "DejaVu Sans"},
};

} // namespace

void InstallFontSubstitutions()
{
    for (const DrawnBy& s : kChosen) {
        const QString family = QString::fromLatin1(s.family);
        const QString substitute = QString::fromLatin1(s.drawnBy);
        if (!QFont::substitutes(family).contains(substitute, Qt::CaseInsensitive))
            QFont::insertSubstitution(family, substitute);
    }
}

QString DrawingFamily(const QString& family)
{
    for (const auto& table : {std::span<const DrawnBy>(kChosen), std::span<const DrawnBy>(kFontconfigs)})
        for (const DrawnBy& d : table)
            if (family.compare(QLatin1String(d.family), Qt::CaseInsensitive) == 0)
                return QString::fromLatin1(d.drawnBy);
    return family;
}

QFont DrawingFont(const QString& family, int pointSize, int weight, bool italic)
{
    return QFont(DrawingFamily(family), pointSize, weight, italic);
}

void InstallProgramFont()
{
    QFont font = QApplication::font(); // the desktop's size stays
    font.setFamily(DrawingFamily(QStringLiteral("Arial")));
    QApplication::setFont(font);
}

int MeasuredAdvance(const QFont& font, const QString& text)
{
    struct Measured
    {
        QFont font;
        qreal dpi;
        QString text;
        int width;
    };
    static std::vector<Measured> measured;
    const QFontMetrics metrics(font);
    const qreal dpi = metrics.fontDpi();
    for (const Measured& m : measured)
        if (m.text == text && m.dpi == dpi && m.font == font)
            return m.width;
    if (measured.size() >= 64)
        measured.clear();
    measured.push_back({font, dpi, text, metrics.horizontalAdvance(text)});
    return measured.back().width;
}
