/*
 * Builds a typed value's screen text and the width its field needs. FormatValueText handles
 * one-character, Ja/Nee, text, period and date types itself or through the date functions, and
 * sends every other type to FormatCalcValue. That function adds "." separators, pads decimals,
 * appends "%" and right-aligns with the currency text in front. DisplayWidth counts the same
 * additions ahead of time.
 */
#include "base/wtAlgAllFormat.h"

#include "base/Accents.h"
#include "base/wtAlgAll.h"
#include "base/wtAlgAllDates.h"

namespace {

std::string alignRight(std::string text, int width)
{
    // Pads on the left only; a text at or over the width comes back whole.
    if (width > 0 && text.size() < static_cast<std::size_t>(width))
        text.insert(0, static_cast<std::size_t>(width) - text.size(), ' ');
    return text;
}

std::string firstChars(std::string_view text, int count)
{
    if (count <= 0)
        return {};
    return std::string(text.substr(0, static_cast<std::size_t>(count)));
}

} // namespace

int DisplayWidth(TvalType type, bool showCurrency, std::string_view currencyText, int decimals, int width)
{
    // One separator per three digits after the first: width 7 gives (7 - 1) / 3 = 2, as in
    // "1.234.567".
    const int separators = (width - 1) / 3;
    const int currency = showCurrency ? static_cast<int>(currencyText.size()) : 0;
    const int decimalPart = decimals > 0 ? decimals + 1 : 0;
    switch (type) {
    case valJN:
        return width + 1;
    case valPosInt:
    case valInt:
    case valPosInt64:
    case valInt64:
        return width + currency + separators;
    case valPosExt:
    case valExt:
        // Width 7, a two-character currency text and 2 decimals give 7 + 2 + 2 + 3 = 14.
        return width + currency + separators + decimalPart;
    case valPercExt:
        return width + currency + separators + 1 + decimalPart;
    case valPercReal_:
    case valPosReal_:
    case valReal_:
    case valPerc_:
        // These take a fixed 10 whatever the width.
        return 10;
    case val1KarStr:
    case valTekst:
    case valPeriode:
    case valDatum:
    case valDatumEE:
    case valJaarStr:
    case valJaarInt:
    case valTekstMetAcc:
        break;
    }
    return width;
}

std::string FormatValueText(std::string_view raw, bool showZero, int decimals, TvalType type, int width,
                            bool showCurrency, std::string_view currencyText)
{
    switch (type) {
    case val1KarStr: {
        if (raw.empty())
            return {};
        char c = raw[0];
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
        return std::string(1, c);
    }
    case valJN:
        return JaNeeDisplay(raw);
    case valTekst:
        // The text is cut to width characters before StripAccents sees it.
        return StripAccents(firstChars(raw, width));
    case valTekstMetAcc:
        return firstChars(raw, width);
    case valPeriode:
        return FormatPeriodText(raw);
    case valDatum:
        if (raw.empty())
            return std::string(showZero ? EmptyDateMask10 : EmptyDateMask8);
        return FormatDateText(raw, showZero, valDatum);
    case valDatumEE:
        if (raw.empty())
            return std::string(EmptyDateMask10);
        return FormatDateText(raw, true, valDatumEE);
    default:
        break;
    }
    // Every type not handled above, the year types included, is a number here: empty shows nothing
    // unless showZero, and then FormatCalcValue shows 0.
    if (raw.empty() && !showZero)
        return {};
    return FormatCalcValue(raw, decimals, type, width, showCurrency, currencyText);
}

std::string FormatCalcValue(std::string_view number, int decimals, TvalType type, int width, bool showCurrency,
                            std::string_view currencyText)
{
    std::string s = number.empty() ? std::string("0") : std::string(number);
    if (IsIntegerType(type))
        decimals = 0;

    // p: the 1-based position the next "." takes.
    long p = 0;
    if (decimals <= 0) {
        const std::size_t comma = s.find(',');
        // The decimal part is cut, not rounded: "12,7" shows 12.
        if (comma != std::string::npos)
            s.erase(comma);
        // Two before the end is three digits from the right: "1234567" gives p 5, a "." at index 4
        // makes "1234.567", then p 2 makes "1.234.567", and p -1 stops.
        p = static_cast<long>(s.size()) - 2;
    } else {
        std::size_t comma = s.find(',');
        if (comma == std::string::npos) {
            s += ',';
            comma = s.size() - 1;
        }
        const std::size_t have = s.size() - comma - 1;
        if (have < static_cast<std::size_t>(decimals))
            s.append(static_cast<std::size_t>(decimals) - have, '0');
        // With the comma at index c, p = c - 2: "1234,50" gets p 2 and becomes "1.234,50".
        p = static_cast<long>(comma + 1) - 3;
    }

    if (!IsYearType(type)) {
        // A leading minus moves the first digit to position 2, so "-123" stays as it is and
        // "-1234" becomes "-1.234".
        const long lower = !s.empty() && s[0] == '-' ? 2 : 1;
        // Separators stop as soon as the text has reached the width.
        while (p > lower && static_cast<long>(s.size()) < width) {
            s.insert(static_cast<std::size_t>(p - 1), 1, '.');
            p -= 3;
        }
    }
    if (type == valPercExt)
        s += '%';

    const int finalWidth = width + 1;
    if (showCurrency && !IsYearType(type) && type != valPercExt) {
        const int currencyLength = static_cast<int>(currencyText.size());
        // When the number leaves no room for the currency text, the currency is dropped rather
        // than the number cut.
        if (static_cast<int>(s.size()) > finalWidth - currencyLength)
            return alignRight(s, finalWidth);
        // Width 9 with a two-character currency text: "1.234,50" (8) fits in 10 - 2, so the whole
        // is 10 characters.
        return std::string(currencyText) + alignRight(s, finalWidth - currencyLength);
    }
    return alignRight(s, finalWidth);
}

std::string JaNeeDisplay(std::string_view text)
{
    if (text.empty())
        return {};
    if (text[0] == 'J' || text[0] == 'j')
        return "Ja";
    if (text[0] == 'N' || text[0] == 'n')
        return "Nee";
    return {};
}
