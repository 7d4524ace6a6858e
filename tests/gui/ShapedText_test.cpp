/*
 * Checks ShapedText, which lays text out once and draws it again from what it kept, pixel for
 * pixel against QPainter. Each case paints the text with QPainter::drawText into one image and
 * through ShapedText into another, both set up by Surface and Paint. The images must be equal on a
 * first pass that lays the text out and on a second that reuses the layout. For input it does not
 * handle, ShapedText must return false and leave the image untouched, so that the caller can draw
 * with Qt instead.
 */
#include "gui/ShapedText.h"

#include <QFont>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

// A widget-like surface: white, the painter moved as a child widget's is, a text pen.
QImage Surface(int dotsPerInch = 96)
{
    QImage image(160, 90, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    // The surface resolution is given in dots per metre: 96 dpi / 0.0254 is about 3779.5, rounded
    // to 3780. A painter on the image lays fonts out at this resolution.
    image.setDotsPerMeterX(qRound(dotsPerInch / 0.0254));
    image.setDotsPerMeterY(qRound(dotsPerInch / 0.0254));
    return image;
}

void Paint(QImage& image, const QFont& font, const std::function<void(QPainter&)>& draw)
{
    QPainter painter(&image);
    // The offset checks that ShapedText follows the painter's transform just as drawText does.
    painter.translate(7, 3);
    painter.setFont(font);
    painter.setPen(QColor(0x20, 0x40, 0x90));
    draw(painter);
}

std::vector<QFont> Fonts()
{
    QFont bold(QStringLiteral("Liberation Sans"), 10);
    bold.setBold(true);
    QFont italic(QStringLiteral("DejaVu Serif"), 9);
    italic.setItalic(true);
    return {QFont(QStringLiteral("Liberation Sans"), 9), bold, italic, QFont(QStringLiteral("Liberation Mono"), 8),
            QFont(QStringLiteral("DejaVu Sans"), 13)};
}

const std::vector<QString>& Texts()
{
    // The texts cover tabs, both line-break forms, leading and trailing spaces, characters outside
    // ASCII, and a single letter.
    static const std::vector<QString> texts{
        QStringLiteral("Erfbelasting"),
        QStringLiteral("Vruchtgebruik & bloot eigendom van de woning"),
        QStringLiteral("Naam\tBedrag\t1.234"),
        QStringLiteral("Eerste regel\nTweede regel\r\nderde"),
        QStringLiteral("   spaties voor en na   "),
        QStringLiteral("\u00e9\u00e8\u00eb\u00e7 \u20ac 1.000,00 \u2013 \u201cx\u201d"),
        QStringLiteral("W"),
    };
    return texts;
}

const std::vector<QRect>& Rects()
{
    // Some rectangles are narrower or shorter than the text, so text that does not fit is compared
    // too.
    static const std::vector<QRect> rects{{2, 4, 140, 60}, {0, 0, 60, 14}, {5, 5, 35, 40}, {1, 2, 150, 8}};
    return rects;
}

std::vector<int> Flags()
{
    std::vector<int> flags;
    // Four horizontal, three vertical and three extra settings give 36 combinations, each forced
    // left to right. With the last entry added, there are 37 flag sets.
    for (int h : {int{Qt::AlignLeft | Qt::AlignAbsolute}, int{Qt::AlignRight}, int{Qt::AlignHCenter}, 0})
        for (int v : {int{Qt::AlignTop}, int{Qt::AlignVCenter}, int{Qt::AlignBottom}})
            for (int extra : {0, int{Qt::TextExpandTabs}, Qt::TextWordWrap | Qt::TextExpandTabs})
                flags.push_back(h | v | extra | Qt::TextForceLeftToRight);
    flags.push_back(int{Qt::AlignLeft} | Qt::TextWordWrap); // no forced direction: the painter's
    return flags;
}

// Every text, font, rectangle and set of flags, drawn through one ShapedText in turn (a change of any of them
// lays the text out again) and drawn again from what it kept: both exactly as QPainter draws it.
TEST(ShapedText, DrawsInARectangleAsQPainterDoes)
{
    // One ShapedText serves every combination, so any change of text, font, rectangle or flags
    // must replace the layout it kept.
    ShapedText shaped;
    int compared = 0;
    for (const QFont& font : Fonts())
        for (const QString& text : Texts())
            for (const QRect& rect : Rects())
                for (int flags : Flags()) {
                    QImage expected = Surface();
                    Paint(expected, font, [&](QPainter& p) { p.drawText(rect, flags, text); });
                    // Pass 0 lays the text out and pass 1 draws from the kept layout. Both must
                    // match the same expected image.
                    for (int pass = 0; pass < 2; ++pass) {
                        QImage actual = Surface();
                        bool drawn = false;
                        Paint(actual, font, [&](QPainter& p) { drawn = shaped.DrawInRect(p, rect, flags, text); });
                        ASSERT_TRUE(drawn);
                        ASSERT_EQ(actual, expected) << text.toStdString() << " in " << font.toString().toStdString()
                                                    << " flags " << flags << " rect " << rect.x() << ',' << rect.y()
                                                    << ' ' << rect.width() << 'x' << rect.height() << " pass " << pass;
                        ++compared;
                    }
                }
    // With 5 fonts, 7 texts, 4 rectangles, 37 flag sets and 2 passes, this counts 10360
    // comparisons when all run.
    EXPECT_GT(compared, 0);
}

TEST(ShapedText, DrawsOnABaselineAsQPainterDoes)
{
    ShapedText shaped;
    const std::vector<QString> texts{QStringLiteral("1.234.567"), QStringLiteral("EUR"), QStringLiteral("  12,5 %"),
                                     QStringLiteral("J/N"), QStringLiteral("\u20ac -0,01")};
    for (const QFont& font : Fonts())
        for (const QString& text : texts)
            for (QPoint baseline : {QPoint(3, 14), QPoint(90, 40), QPoint(-4, 30)}) {
                QImage expected = Surface();
                Paint(expected, font, [&](QPainter& p) { p.drawText(baseline, text); });
                for (int pass = 0; pass < 2; ++pass) {
                    QImage actual = Surface();
                    bool drawn = false;
                    Paint(actual, font, [&](QPainter& p) { drawn = shaped.DrawOnBaseline(p, baseline, text); });
                    ASSERT_TRUE(drawn);
                    ASSERT_EQ(actual, expected) << text.toStdString() << " in " << font.toString().toStdString();
                }
            }
}

// The font's resolution is part of what a layout depends on: the same font on a finer surface is laid out anew.
TEST(ShapedText, LaysOutAgainForAnotherResolution)
{
    ShapedText shaped;
    const QFont font(QStringLiteral("Liberation Sans"), 10);
    const QRect rect(0, 0, 150, 80);
    const QString text = QStringLiteral("Legaat aan het goede doel");
    // Coming back to 96 after 144 needs a fresh layout; the one kept from 144 dpi must not be
    // reused.
    for (int dpi : {96, 144, 96}) {
        QImage expected = Surface(dpi);
        Paint(expected, font, [&](QPainter& p) { p.drawText(rect, Qt::AlignLeft, text); });
        QImage actual = Surface(dpi);
        Paint(actual, font, [&](QPainter& p) { ASSERT_TRUE(shaped.DrawInRect(p, rect, Qt::AlignLeft, text)); });
        EXPECT_EQ(actual, expected) << dpi;
    }
}

// What it does not lay out as Qt does is left to Qt: nothing drawn, and the caller told so.
TEST(ShapedText, LeavesToQtWhatItDoesNotLayOut)
{
    QFont underlined(QStringLiteral("Liberation Sans"), 9);
    underlined.setUnderline(true);
    const QFont plain(QStringLiteral("Liberation Sans"), 9);
    const QRect rect(0, 0, 100, 20);
    struct Case
    {
        const char* name;
        QFont font;
        int flags;
        QString text;
    };
    // Each case has one feature that ShapedText leaves to Qt, named in the case.
    const std::vector<Case> cases{
        {"underlined font", underlined, Qt::AlignLeft, QStringLiteral("link")},
        {"right to left", plain, Qt::AlignLeft, QStringLiteral("\u05e9\u05dc\u05d5\u05dd")},
        {"mnemonic", plain, Qt::AlignLeft | Qt::TextShowMnemonic, QStringLiteral("&Open")},
        {"justified", plain, Qt::AlignJustify, QStringLiteral("a b")},
        {"forced right to left", plain, Qt::AlignLeft | Qt::TextForceRightToLeft, QStringLiteral("abc")},
        {"length variants", plain, Qt::AlignLeft, QStringLiteral("lang\u009ckort")},
    };
    ShapedText shaped;
    for (const Case& c : cases) {
        QImage image = Surface();
        // The untouched copy proves that nothing was painted before the refusal.
        const QImage blank = image;
        Paint(image, c.font, [&](QPainter& p) { EXPECT_FALSE(shaped.DrawInRect(p, rect, c.flags, c.text)) << c.name; });
        EXPECT_EQ(image, blank) << c.name;
    }
    QImage image = Surface();
    Paint(image, plain, [&](QPainter& p) {
        // A tab on a baseline is refused, while DrawInRect drew the tab text above with every flag
        // set.
        EXPECT_FALSE(shaped.DrawOnBaseline(p, QPoint(0, 12), QStringLiteral("a\tb")));
        EXPECT_FALSE(shaped.DrawOnBaseline(p, QPoint(0, 12), QStringLiteral("\u05e9\u05dc")));
    });
}

} // namespace
