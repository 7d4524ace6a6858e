// The fonts of the window as the program starts: asked for by the installed families that draw the Windows names
// the forms give (no fallback search runs for them), and drawing exactly as those names did.
#include "base/ScopeGuard.h"
#include "platform/Fonts.h"
#include "tests/app/MainWindowKit.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QStringList>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

class StartFontsTest : public mainkit::MainWindowKit
{};

// A line of the first page's kind of text in the font, as the page draws it.
QImage Drawn(const QFont& font)
{
    QImage image(420, 48, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(image.rect(), Qt::AlignLeft | Qt::AlignVCenter,
                     QStringLiteral("Vermogen ouder 1: \u20ac 1.234.567,89 (Jan, Tr\u00e9sor) 0123456789"));
    return image;
}

std::string Described(const QFont& font) { return font.toString().toStdString(); }

} // namespace

TEST_F(StartFontsTest, TheWindowAsksForInstalledFamiliesThatDrawAsTheWindowsNamesDid)
{
    // The first page names these; the program's application object installs its substitutes and typeface.
    const QStringList windowsNames{QStringLiteral("MS Sans Serif"), QStringLiteral("Arial"),
                                   QStringLiteral("Courier New")};
    const QFont desktop = QApplication::font();
    std::map<QString, QStringList> substitutes;
    for (const QString& name : windowsNames)
        substitutes[name] = QFont::substitutes(name);
    const ScopeExit restore([&] {
        QApplication::setFont(desktop);
        for (const auto& [name, list] : substitutes) {
            QFont::removeSubstitutions(name);
            if (!list.isEmpty())
                QFont::insertSubstitutions(name, list);
        }
    });
    InstallFontSubstitutions();
    InstallProgramFont();
    Start();

    std::vector<QWidget*> widgets{&Main()};
    for (QWidget* child : Main().findChildren<QWidget*>())
        widgets.push_back(child);
    std::vector<QFont> fonts; // each font of the window once
    std::set<QString> families;
    for (QWidget* widget : widgets) {
        const QFont font = widget->font();
        EXPECT_EQ(DrawingFamily(font.family()), font.family())
            << widget->metaObject()->className() << " " << widget->objectName().toStdString() << " asks for "
            << Described(font);
        families.insert(font.family());
        if (std::find(fonts.begin(), fonts.end(), font) == fonts.end())
            fonts.push_back(font);
    }
    // The first page's grids, captions and numbers.
    EXPECT_TRUE(families.contains(DrawingFamily(QStringLiteral("Arial"))));
    EXPECT_TRUE(families.contains(DrawingFamily(QStringLiteral("Courier New"))));

    int compared = 0;
    for (const QFont& font : fonts)
        for (const QString& name : windowsNames) {
            if (DrawingFamily(name) != font.family())
                continue;
            QFont asked = font;
            asked.setFamily(name);
            EXPECT_TRUE(Drawn(asked) == Drawn(font)) << Described(font) << " draws otherwise as " << name.toStdString();
            ++compared;
        }
    EXPECT_GE(compared, 3);
}
