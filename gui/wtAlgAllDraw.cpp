/*
 * Places and draws typed values inside a rectangle, and measures text lists for sizing.
 * LayoutTypedValue decides where the value text and an optional currency text go. Without a cache,
 * DrawTypedValue lays the value out afresh on each call. With a TypedValueCache, it reuses the
 * last layout and ascent while every input they depend on is unchanged. It draws each piece on its
 * baseline through the cache's ShapedText where that can draw it, and through the painter
 * otherwise. The remaining functions scale the 8-point size to a resolution and measure the widths
 * of cp1252 texts.
 */
#include "gui/wtAlgAllDraw.h"

#include "gui/ProgramState.h"
#include "platform/QtText.h"
#include "platform/ScreenInfo.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

bool drawnAsText(TvalType type, std::string_view text)
{
    // Types up to valJaarStr, types from valTekstMetAcc on, and any empty text are drawn as they
    // stand at the left; every other type is laid out as a number.
    return type <= valJaarStr || type >= valTekstMetAcc || text.empty();
}

std::string_view trimBlanks(std::string_view text)
{
    // Every byte at or below the space counts as blank, control characters included; the cast
    // keeps cp1252 bytes above 127 from reading as negative and being trimmed.
    while (!text.empty() && static_cast<unsigned char>(text.front()) <= ' ')
        text.remove_prefix(1);
    while (!text.empty() && static_cast<unsigned char>(text.back()) <= ' ')
        text.remove_suffix(1);
    return text;
}

} // namespace

TypedValueLayout LayoutTypedValue(std::string_view displayText, const QRect& rect, const QFontMetrics& metrics,
                                  std::string_view ownCurrency, TValutaDisp currencyDisplay, TvalType type, int vOffset,
                                  int hOffset)
{
    TypedValueLayout layout;
    const int top = rect.top() + vOffset;
    if (drawnAsText(type, displayText)) {
        layout.text = QtFromCp1252(displayText);
        layout.textPos = QPoint(rect.left() + hOffset, top);
        return layout;
    }

    std::string_view currency;
    // vdNormaal strips the shared CurrencyText and vdSpeciaal the field's own text; any other
    // display strips nothing and draws no currency.
    if (currencyDisplay == vdNormaal)
        currency = CurrencyText;
    else if (currencyDisplay == vdSpeciaal)
        currency = ownCurrency;
    std::string_view number = displayText;
    // Only a leading currency text that matches byte for byte is removed: "EUR 12,50" with the
    // currency "EUR" leaves "12,50" after trimming.
    if (!currency.empty() && number.substr(0, currency.size()) == currency)
        number.remove_prefix(currency.size());
    number = trimBlanks(number);

    layout.text = QtFromCp1252(number);
    const int right = rect.left() + rect.width(); // the first pixel right of the rectangle
    // The number ends hOffset pixels inside the right edge: a rectangle at left 10 and 100 wide,
    // with hOffset 2 and a 30-pixel number, gives a left of 110 - 30 - 2 = 78.
    const int numberLeft = right - metrics.horizontalAdvance(layout.text) - hOffset;
    layout.textPos = QPoint(numberLeft, top);

    if (!currency.empty()) {
        const QString currencyText = QtFromCp1252(currency);
        const int currencyLeft = rect.left() + hOffset;
        // The currency is kept only when it ends at or before the number's left edge, so in a
        // narrow cell the currency is dropped rather than overlapping the number.
        if (currencyLeft + metrics.horizontalAdvance(currencyText) <= numberLeft) {
            layout.currency = currencyText;
            layout.currencyPos = QPoint(currencyLeft, top);
        }
    }
    return layout;
}

void DrawTypedValue(std::string_view displayText, const QRect& rect, QPainter& painter, std::string_view ownCurrency,
                    TValutaDisp currencyDisplay, TvalType type, int vOffset, int hOffset, TypedValueCache* cache)
{
    TypedValueLayout fresh;
    const TypedValueLayout* layout = &fresh;
    int ascent = 0;
    if (cache == nullptr) {
        const QFontMetrics metrics = painter.fontMetrics();
        fresh = LayoutTypedValue(displayText, rect, metrics, ownCurrency, currencyDisplay, type, vOffset, hOffset);
        ascent = metrics.ascent();
    } else {
        const QPaintDevice* device = painter.device();
        // The resolution is part of the key because the same font measures differently at another
        // logical dpi; with no device it is 0.
        const int dpi = device != nullptr ? device->logicalDpiY() : 0;
        TypedValueCache& c = *cache;
        // Any difference in the inputs, the font or the dpi makes a new layout; otherwise the kept
        // layout and ascent are reused without measuring.
        if (!c.laidOut || c.displayText != displayText || c.rect != rect || c.ownCurrency != ownCurrency ||
            c.currencyDisplay != currencyDisplay || c.type != type || c.vOffset != vOffset || c.hOffset != hOffset ||
            c.dpi != dpi || c.font != painter.font()) {
            const QFontMetrics metrics = painter.fontMetrics();
            c.layout =
                LayoutTypedValue(displayText, rect, metrics, ownCurrency, currencyDisplay, type, vOffset, hOffset);
            c.ascent = metrics.ascent();
            c.displayText = displayText;
            c.rect = rect;
            c.ownCurrency = ownCurrency;
            c.currencyDisplay = currencyDisplay;
            c.type = type;
            c.vOffset = vOffset;
            c.hOffset = hOffset;
            c.dpi = dpi;
            c.font = painter.font();
            c.laidOut = true;
        }
        layout = &c.layout;
        ascent = c.ascent;
    }
    // From the kept shaping where there is one and it can draw the text, else as the painter draws it.
    const auto draw = [&painter](ShapedText* kept, QPoint baseline, const QString& text) {
        if (kept == nullptr || !kept->DrawOnBaseline(painter, baseline, text))
            painter.drawText(baseline, text);
    };
    painter.save();
    // The clip is intersected with any clip already set and undone by restore, so a value that is
    // too wide is cut at the rectangle without affecting later drawing.
    painter.setClipRect(rect, Qt::IntersectClip);
    // Layout positions are top-left corners, but drawing needs the baseline, so the ascent is
    // added to each.
    draw(cache != nullptr ? &cache->text : nullptr, layout->textPos + QPoint(0, ascent), layout->text);
    if (!layout->currency.isEmpty())
        draw(cache != nullptr ? &cache->currency : nullptr, layout->currencyPos + QPoint(0, ascent), layout->currency);
    painter.restore();
}

void DrawLine(QPainter& painter, QPoint from, QPoint to) { painter.drawLine(from, to); }

int ScaledEightPoint(qreal dotsPerInch)
{
    // The negated test also catches NaN, which gives the unscaled 8.
    if (!(dotsPerInch > 0))
        return 8;
    // At 96 dpi this gives 8, at 120 dpi 6.4 rounds to 6, and at 144 dpi 5.33 rounds to 5.
    return static_cast<int>(std::lround(8.0 * 96.0 / static_cast<double>(dotsPerInch)));
}

int ScaledEightPoint() { return ScaledEightPoint(CurrentScreenInfo().ppi); }

int MaxTextWidth(const std::vector<std::string>& texts, const QFont& font)
{
    const QFontMetrics metrics(font);
    int widest = 0;
    for (const std::string& text : texts) {
        QString measured = QtFromCp1252(text);
        if (font.italic())
            measured += QLatin1Char(' ');
        widest = std::max(widest, metrics.horizontalAdvance(measured));
    }
    return widest;
}

QSize TextSizeDelta(const std::vector<std::string>& first, int lineHeight, const QFont& font,
                    const std::vector<std::string>& second)
{
    // Both parts may be negative when the second list is shorter or narrower; an empty list
    // measures 0 wide.
    const int lines = static_cast<int>(second.size()) - static_cast<int>(first.size());
    return QSize(MaxTextWidth(second, font) - MaxTextWidth(first, font), lineHeight * lines);
}
