#pragma once

#include "base/ValType.h"
#include "base/wtAlgAll.h"
#include "gui/ShapedText.h"

#include <QFont>
#include <QFontMetrics>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

#include <string>
#include <string_view>
#include <vector>

class QPainter;

// Drawing and measuring of typed values in cells and labels. Offsets and sizes in pixels.

// Where DrawTypedValue puts the pieces of a value; positions are the top-left corners of the texts.
struct TypedValueLayout
{
    QString text; // the value (a number without its currency text)
    QPoint textPos;
    QString currency; // empty when none is drawn
    QPoint currencyPos;
};

// Texts, dates, periods, valJaarStr and empty texts at the left (rect.left + hOffset); numbers right-aligned
// (their right edge hOffset inside the rectangle) after removing a leading currency text, with the currency
// text (CurrencyText for vdNormaal, the field's own for vdSpeciaal) at the left when it does not reach the
// number. All tops at rect.top + vOffset.
[[nodiscard]] TypedValueLayout LayoutTypedValue(std::string_view displayText, const QRect& rect,
                                                const QFontMetrics& metrics, std::string_view ownCurrency,
                                                TValutaDisp currencyDisplay, TvalType type, int vOffset, int hOffset);
// What DrawTypedValue laid out and shaped at a value's last paint, with everything that depends on: the same
// value in the same place, font and resolution is drawn again without measuring or shaping it. One per place a
// value is drawn (a label, a grid's cell).
struct TypedValueCache
{
    std::string displayText;
    QRect rect;
    std::string ownCurrency;
    TValutaDisp currencyDisplay = vdGeen;
    TvalType type = valTekst;
    int vOffset = 0;
    int hOffset = 0;
    QFont font;
    int dpi = 0;
    bool laidOut = false;
    TypedValueLayout layout;
    int ascent = 0;
    ShapedText text;
    ShapedText currency;
};
// Draws the value with the painter's font and pen, clipped to the rectangle; with a cache, from what it kept when
// nothing changed (the pixels are the same).
void DrawTypedValue(std::string_view displayText, const QRect& rect, QPainter& painter, std::string_view ownCurrency,
                    TValutaDisp currencyDisplay, TvalType type, int vOffset, int hOffset,
                    TypedValueCache* cache = nullptr);

void DrawLine(QPainter& painter, QPoint from, QPoint to);

// The font size that looks like 8 points at 96 pixels per inch (8 x 96 / dpi, rounded); the second form for
// the primary screen.
[[nodiscard]] int ScaledEightPoint(qreal dotsPerInch);
[[nodiscard]] int ScaledEightPoint();

// The width in pixels of the widest text in the font; in an italic font each text is measured with a blank
// appended.
[[nodiscard]] int MaxTextWidth(const std::vector<std::string>& texts, const QFont& font);
// The growth from the first list to the second: width MaxTextWidth(second) - MaxTextWidth(first), height
// lineHeight x (lines of the second - lines of the first).
[[nodiscard]] QSize TextSizeDelta(const std::vector<std::string>& first, int lineHeight, const QFont& font,
                                  const std::vector<std::string>& second);
