/*
 * Tests the form helpers: the check on a new file name, saving and restoring window geometry on a
 * faked screen, computing font sizes, applying a font to a form's controls, print scaling with
 * centred bitmap printing, and resetting the palette. ScopedScreenInfo fixes the screen size,
 * pixels per inch and free area, so the geometry and font numbers can be worked out by hand.
 * FakeMessageBox records the boxes shown. PaletteSaver surrounds the tests that assign the palette
 * globals, and ScopedMainWindow installs a main window for the colour scheme.
 */
#include "FrameworkTestSupport.h"
#include "platform/Fonts.h"
#include "tests/support/testsupport.h"

#include "base/IniFile.h"
#include "base/VynErrors.h"
#include "framework/VynForms.h"
#include "framework/VynPalette.h"
#include "gui/wtAlgAllColours.h"
#include "platform/ScreenInfo.h"
#include "tests/doubles/FakeMessageBox.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QPushButton>
#include <QWidget>

#include <string>

namespace {

TEST(VynForms, CheckNewFileNameRefusesADotInTheName)
{
    struct Case
    {
        const char* name;
        bool ok;
        const char* box;
    };
    // Only the last path component is checked: "/home/a.b/jansen" passes although a folder has a
    // dot, and so does the backslash form. An empty name gets its own message.
    const Case cases[] = {
        {"", false, "U heeft geen bestandsnaam opgegeven"},
        {"jansen.v2", false, "U kunt geen punten in de bestandsnaam gebruiken"},
        {"/home/a.b/jansen.v2", false, "U kunt geen punten in de bestandsnaam gebruiken"},
        {"/home/a.b/jansen", true, nullptr},
        {"C:\\map.oud\\jansen", true, nullptr},
        {"jansen", true, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new recorder for each case, so Count covers that case alone.
        FakeMessageBox boxes;
        EXPECT_EQ(CheckNewFileName(c.name), c.ok);
        if (c.box != nullptr) {
            ASSERT_EQ(boxes.Count(), 1);
            EXPECT_EQ(boxes.Last().text, c.box);
        } else {
            EXPECT_EQ(boxes.Count(), 0);
        }
    }
}

TEST(VynForms, FormPositionIsKeptOnTheScreen)
{
    testsupport::TempDir dir;
    IniFile ini((dir.path() / "pos.ini").string());
    ScopedScreenInfo screen({1024, 768, 96});
    QWidget form;
    form.setGeometry(10, 20, 300, 200);
    // Saving stores the state "Normaal" and the width of 300.
    SaveFormPosition(&form, ini, "Venster");
    EXPECT_EQ(ini.ReadString("Venster", "WindowsState", ""), "Normaal");
    EXPECT_EQ(ini.ReadInteger("Venster", "Breedte", 0), 300);

    // A width of 5000 cannot fit 1024 pixels. It becomes 1024 - 16 = 1008 and x moves to 0, while
    // the height of 200 and y of 20 stay as saved.
    ini.WriteInteger("Venster", "Breedte", 5000);
    ini.WriteInteger("Venster", "PosX", 900);
    QWidget other;
    RestoreFormPosition(&other, ini, "Venster");
    EXPECT_EQ(other.width(), 1024 - 16) << "room for the frame's borders";
    EXPECT_EQ(other.x(), 0);
    EXPECT_EQ(other.height(), 200);
    EXPECT_EQ(other.y(), 20);

    // Width 500 at x 900 would overrun the right edge, so x becomes 1024 - 500 - 16 = 508.
    ini.WriteInteger("Venster", "Breedte", 500);
    ini.WriteInteger("Venster", "PosX", 900);
    QWidget third;
    RestoreFormPosition(&third, ini, "Venster");
    EXPECT_EQ(third.x(), 1024 - 500 - 16) << "moved so the whole window, frame included, shows";
}

TEST(VynForms, FormPositionKeepsTheTitleBarInTheFreeArea)
{
    testsupport::TempDir dir;
    IniFile ini((dir.path() / "pos.ini").string());
    // A panel of 24 pixels at the top; the frame is taken as 8 pixels around and a 32 pixel title bar.
    ScopedScreenInfo screen({1024, 768, 96, 24, 0, 24, 1024, 744});
    struct Case
    {
        const char* name;
        int x, y, width, height;
        QRect expected;
    };
    // Both y of -20 and y of 10 lie above the free area's top of 24 and are moved there. The large
    // window shrinks to 1024 - 16 = 1008 wide and 744 - 8 - 32 = 704 high, placed at (0, 24).
    const Case cases[] = {
        {"above the screen", 100, -20, 600, 400, {100, 24, 600, 400}},
        {"under the panel", 100, 10, 600, 400, {100, 24, 600, 400}},
        {"saved on a larger screen", 1500, 900, 1600, 1200, {0, 24, 1008, 704}},
        {"fits: kept", 50, 60, 600, 400, {50, 60, 600, 400}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ini.WriteString("Venster", "WindowsState", "Normaal");
        ini.WriteInteger("Venster", "PosX", c.x);
        ini.WriteInteger("Venster", "PosY", c.y);
        ini.WriteInteger("Venster", "Breedte", c.width);
        ini.WriteInteger("Venster", "Hoogte", c.height);
        QWidget form;
        RestoreFormPosition(&form, ini, "Venster");
        EXPECT_EQ(QRect(form.pos(), form.size()), c.expected);
    }
}

TEST(VynForms, FontSizeAtNinePointsStaysNine)
{
    ScopedScreenInfo screen({1024, 768, 96});
    EXPECT_EQ(CalcFontSize(9, "Arial"), 9);
    EXPECT_EQ(CachedFontSize(9, "Arial"), 9);
    // Even 1 point yields a size of at least 1.
    EXPECT_GE(CalcFontSize(1, "Arial"), 1);
}

// Arial is drawn by Liberation Sans: its size comes partly unmeasured, the same font named otherwise ("liberation
// sans", not one of the program's names) is measured each time; both give the same size.
TEST(VynForms, FontSizeLeftUnmeasuredIsTheMeasuredOne)
{
    // Run at two densities, so the equality holds at more than one scale.
    for (const int ppi : {96, 120}) {
        ScopedScreenInfo screen({1024, 768, ppi});
        for (int size = 6; size <= 12; ++size) {
            SCOPED_TRACE(std::to_string(size) + " points at " + std::to_string(ppi) + " ppi");
            EXPECT_EQ(CalcFontSize(size, "Arial"), CalcFontSize(size, "liberation sans"));
        }
    }
}

TEST(VynForms, FontWalkSizesButtonsAndStylesGrids)
{
    ScopedScreenInfo screen({1024, 768, 96});
    // Guards the premise that 9-point Arial computes to 9 at 96 ppi, which the expected sizes
    // below depend on.
    ASSERT_EQ(CachedFontSize(9, "Arial"), 9);
    QWidget form;
    struct Case
    {
        const char* name;
        bool bold;
        int size;
        int expected;
    };
    // Bold controls get the computed size minus one (8) whatever their own size. Other controls
    // are capped at 9, and smaller ones keep their size.
    const Case cases[] = {
        {"bold: one below the computed size", true, 12, 8},
        {"bold and small: still one below", true, 7, 8},
        {"larger: reduced to the computed size", false, 12, 9},
        {"smaller: keeps its size", false, 7, 7},
    };
    std::vector<QPushButton*> buttons;
    for (const Case& c : cases) {
        auto* button = new QPushButton(&form);
        QFont font(QStringLiteral("Times New Roman"), c.size);
        font.setBold(c.bold);
        button->setFont(font);
        buttons.push_back(button);
    }
    auto* grid = new TestGrid(&form);
    grid->setFont(QFont(QStringLiteral("Courier New"), 11));

    // A main window whose only meaningful answer is colour scheme 'B'.
    struct SchemeB final : TestMainWindowBase
    {
        QWidget* Window() override { return nullptr; }
        IDataForm* DataForm() override { return nullptr; }
        char ColourScheme() const override { return 'B'; }
    };
    PaletteSaver palette;
    // Two passes: without a main window the grid colour property is 0xFFFFFF, with scheme B it is
    // 0x000000. PaletteText is changed per pass to show the grid follows it.
    for (const bool schemeB : {false, true}) {
        SCOPED_TRACE(schemeB ? "scheme B" : "no main window");
        PaletteText = schemeB ? 0xFFFFFF : 0x123456;
        SchemeB main;
        ScopedMainWindow scoped(schemeB ? &main : nullptr);
        ApplyFontToControls(&form, 9, "Arial");
        for (std::size_t i = 0; i < buttons.size(); ++i) {
            SCOPED_TRACE(cases[i].name);
            EXPECT_EQ(buttons[i]->font().pointSize(), cases[i].expected);
            EXPECT_EQ(buttons[i]->font().family(), DrawingFamily(QStringLiteral("Arial")));
        }
        // The cells keep their family at 9 points; the fixed cells take the name at 8.
        EXPECT_EQ(grid->font().family(), QStringLiteral("Courier New"));
        EXPECT_EQ(grid->font().pointSize(), 9);
        EXPECT_EQ(grid->property(kFixedFontNameProperty).toString(), QStringLiteral("Arial"));
        EXPECT_EQ(grid->property(kFixedFontSizeProperty).toInt(), 8);
        EXPECT_EQ(grid->borderColour, 0x808080u);
        EXPECT_EQ(grid->property(kGridColourProperty).toUInt(), schemeB ? 0x000000u : 0xFFFFFFu);
        // Its texts, in the cells and beside them, in the text colour.
        EXPECT_EQ(grid->palette().color(QPalette::Text), ToQColor(PaletteText));
        EXPECT_EQ(grid->palette().color(QPalette::WindowText), ToQColor(PaletteText));
    }
    // Each ApplyFontToControls pass sized the grid once, so there are two calls.
    EXPECT_EQ(grid->sizeCalls, 2);
}

TEST(VynForms, PrintScaleFillsAtMostEightyPercent)
{
    EXPECT_DOUBLE_EQ(CalcPrintScale(1000, 2000, 500, 100, 500), 1.6);
    EXPECT_DOUBLE_EQ(CalcPrintScale(1000, 2000, 500, 25, 500), 0.8);
    // A zero third argument gives 0.0.
    EXPECT_DOUBLE_EQ(CalcPrintScale(1000, 2000, 0, 100, 500), 0.0);

    QImage page(400, 300, QImage::Format_RGB32);
    page.fill(Qt::white);
    QImage image(100, 50, QImage::Format_RGB32);
    image.fill(Qt::black);
    QPainter painter(&page);
    // With -1, -1 the 100x50 image is centred on the 400x300 page at scale 1, covering x 150 to
    // 249 and y 125 to 174. So (150, 125) is black and (149, 125) stays white.
    PrintBitmapCentred(painter, image, -1, -1, 1.0);
    painter.end();
    EXPECT_EQ(page.pixelColor(150, 125), QColor(Qt::black));
    EXPECT_EQ(page.pixelColor(149, 125), QColor(Qt::white));
    QPainter inactive;
    // A painter with no device makes printing throw EVynFouten.
    EXPECT_THROW(PrintBitmapCentred(inactive, image, 0, 0, 1.0), EVynFouten);
}

TEST(VynPalette, StartsWithTheInitialColours)
{
    PaletteSaver saver;
    PaletteForm = 0x123456;
    // ResetPalette overwrites the changed PaletteForm along with the other initial colours.
    ResetPalette();
    EXPECT_EQ(PaletteForm, 0xF6F6F6u);
    EXPECT_EQ(PaletteHeading, 0x800000u);
    EXPECT_EQ(PaletteAttention, 0x000080u);
    EXPECT_EQ(PaletteInput, 0xFFFFFFu);
    EXPECT_EQ(PaletteFill, 0xE0E0E0u);
}

} // namespace
