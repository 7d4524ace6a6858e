/*
 * Checks how a typed value is laid out and drawn in a cell rectangle, and the font measuring and
 * colour helpers. LayoutTypedValue gives the text, its position and an optional currency with its
 * own position, and DrawTypedValue paints the value with a painter. The fixture fixes a font and a
 * rectangle, so each expected position follows from text advances.
 */
#include "gui/ProgramState.h"
#include "gui/wtAlgAllColours.h"
#include "gui/wtAlgAllDraw.h"

#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPalette>

#include <gtest/gtest.h>

namespace {

class TypedValueLayoutTest : public ::testing::Test
{
protected:
    QFont m_font{QStringLiteral("Liberation Sans"), 10};
    QFontMetrics m_metrics{m_font};
    QRect m_rect{10, 20, 200, 18};
    int width(const char* text) const { return m_metrics.horizontalAdvance(QString::fromUtf8(text)); }
};

TEST_F(TypedValueLayoutTest, TextsAndDatesAtTheLeft)
{
    for (TvalType type : {valTekst, valDatum, valJaarStr, valTekstMetAcc}) {
        // With the last two arguments 2 and 3, the text starts at (13, 22): the last argument is
        // added to the left edge and the one before it to the top.
        const TypedValueLayout l = LayoutTypedValue("abc", m_rect, m_metrics, "", vdNormaal, type, 2, 3);
        EXPECT_EQ(l.text, QStringLiteral("abc"));
        EXPECT_EQ(l.textPos, QPoint(13, 22));
        EXPECT_TRUE(l.currency.isEmpty());
    }
    // An empty number is drawn as text too (nothing right-aligned).
    EXPECT_EQ(LayoutTypedValue("", m_rect, m_metrics, "", vdNormaal, valInt, 0, 3).textPos, QPoint(13, 20));
}

TEST_F(TypedValueLayoutTest, NumbersRightAlignedWithTheCurrencyAtTheLeft)
{
    ProgramStateSaver saver;
    CurrencyText = "e";
    // With vdNormaal, the prefix that matches CurrencyText is split off and the spaces after it
    // are dropped, which leaves 1.234.
    const TypedValueLayout l = LayoutTypedValue("e      1.234", m_rect, m_metrics, "", vdNormaal, valInt, 1, 2);
    EXPECT_EQ(l.text, QStringLiteral("1.234"));
    // The number ends 2 pixels inside the right edge, 10 + 200 = 210, and the same inset puts the
    // currency at 10 + 2.
    EXPECT_EQ(l.textPos, QPoint(210 - width("1.234") - 2, 21));
    EXPECT_EQ(l.currency, QStringLiteral("e"));
    EXPECT_EQ(l.currencyPos, QPoint(12, 21));

    // The field's own text for vdSpeciaal; none for vdGeen.
    const TypedValueLayout own = LayoutTypedValue("EUR 5", m_rect, m_metrics, "EUR", vdSpeciaal, valExt, 0, 0);
    EXPECT_EQ(own.text, QStringLiteral("5"));
    EXPECT_EQ(own.currency, QStringLiteral("EUR"));
    const TypedValueLayout none = LayoutTypedValue("  5", m_rect, m_metrics, "EUR", vdGeen, valExt, 0, 0);
    EXPECT_EQ(none.text, QStringLiteral("5"));
    EXPECT_TRUE(none.currency.isEmpty());
}

TEST_F(TypedValueLayoutTest, CurrencyLeftOutWhenItWouldReachTheNumber)
{
    // One pixel wider than EUR and 123 side by side, with no insets. 123 leaves room for the
    // currency, but the wider 1234 would touch it, so the currency is dropped.
    const QRect narrow(0, 0, width("EUR") + width("123") + 1, 18);
    EXPECT_EQ(LayoutTypedValue("123", narrow, m_metrics, "EUR", vdSpeciaal, valInt, 0, 0).currency,
              QStringLiteral("EUR"));
    EXPECT_TRUE(LayoutTypedValue("1234", narrow, m_metrics, "EUR", vdSpeciaal, valInt, 0, 0).currency.isEmpty());
}

TEST(DrawTypedValue, PaintsInsideTheRectangleOnly)
{
    QImage image(100, 30, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        painter.setPen(Qt::black);
        // Twenty digits overflow 40 pixels, and the scan passes only if every dark pixel lies
        // within x 10..49 and y 5..24.
        DrawTypedValue("88888888888888888888", QRect(10, 5, 40, 20), painter, "", vdGeen, valTekst, 0, 2);
    }
    bool inside = false;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const bool dark = qGray(image.pixel(x, y)) < 128;
            const bool inRect = x >= 10 && x < 50 && y >= 5 && y < 25;
            if (dark && !inRect)
                FAIL() << "painted outside at " << x << "," << y;
            inside = inside || dark;
        }
    }
    EXPECT_TRUE(inside);
}

TEST(Measuring, ScaledEightPointAndTextWidths)
{
    // The expected sizes fit 768 divided by the resolution, rounded down: 768/120 = 6.4 gives 6
    // and 768/144 gives 5. A resolution of 0 gives the same 8 as 96.
    EXPECT_EQ(ScaledEightPoint(96), 8);
    EXPECT_EQ(ScaledEightPoint(120), 6);
    EXPECT_EQ(ScaledEightPoint(144), 5);
    EXPECT_EQ(ScaledEightPoint(0), 8);

    QFont font(QStringLiteral("Liberation Sans"), 10);
    const QFontMetrics metrics(font);
    EXPECT_EQ(MaxTextWidth({"a", "wwww", ""}, font), metrics.horizontalAdvance(QStringLiteral("wwww")));
    EXPECT_EQ(MaxTextWidth({}, font), 0);
    font.setItalic(true);
    EXPECT_EQ(MaxTextWidth({"ab"}, font), QFontMetrics(font).horizontalAdvance(QStringLiteral("ab ")));
    font.setItalic(false);
    // Going from one line to three adds two lines of 15, so the height grows by 30. The width
    // grows by the widest new line less the widest old one.
    const QSize delta = TextSizeDelta({"a"}, 15, font, {"a", "wwww", "b"});
    EXPECT_EQ(delta.height(), 30);
    EXPECT_EQ(delta.width(),
              metrics.horizontalAdvance(QStringLiteral("wwww")) - metrics.horizontalAdvance(QStringLiteral("a")));
}

TEST(Colours, ComponentsBrightnessAndBlends)
{
    const TColor white = RGBToColor(255, 255, 255);
    const TColor black = 0;
    EXPECT_EQ(AdjustBrightness(white, 20), white);
    EXPECT_EQ(AdjustBrightness(black, -20), black);
    // Each channel is shifted and clamped, so 250 + 10 stops at 255.
    EXPECT_EQ(AdjustBrightness(RGBToColor(10, 100, 250), 10), RGBToColor(20, 110, 255));
    EXPECT_EQ(AdjustBrightness(white, -2147483647 - 1), black);
    EXPECT_EQ(BlendColours(black, white), RGBToColor(127, 127, 127));
    EXPECT_EQ(RGBToColor(1, 2, 3), 0x030201u);

    EXPECT_TRUE(IsDarkColour(RGBToColor(128, 128, 128)));
    // A single channel of 129 is enough to make a colour not dark, and a single channel of 128 is
    // enough to make it not light.
    EXPECT_FALSE(IsDarkColour(RGBToColor(129, 0, 0)));
    EXPECT_TRUE(IsLightColour(RGBToColor(129, 129, 129)));
    EXPECT_FALSE(IsLightColour(RGBToColor(128, 255, 255)));

    // Palette-relative colours use their RGB part; system colours come from the application palette.
    const RgbParts relative = ColorToRGBParts(0x02030201u);
    EXPECT_EQ(relative.r, 1);
    EXPECT_EQ(relative.b, 3);
    const QColor base = QGuiApplication::palette().color(QPalette::Active, QPalette::Base);
    EXPECT_EQ(ToQColor(clWindow), QColor(base.red(), base.green(), base.blue()));
    EXPECT_EQ(FromQColor(QColor(1, 2, 3)), 0x030201u);
}

} // namespace
