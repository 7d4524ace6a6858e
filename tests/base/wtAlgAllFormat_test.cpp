/*
 * Checks how stored values become display text. FormatCalcValue right-aligns a number with
 * thousands dots and a decimal comma, FormatValueText picks the form per value type, JaNeeDisplay
 * expands a yes/no letter, and DisplayWidth gives the room a field needs. The helper R builds the
 * left padding, so each case states only the visible text.
 */
#include "base/wtAlgAllFormat.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The text right-aligned in n characters.
std::string R(int n, std::string text)
{
    // Pads with spaces up to n; a longer text is returned whole, so a case that overflows shows up
    // as a length mismatch.
    return std::string(text.size() < static_cast<std::size_t>(n) ? n - text.size() : 0, ' ') + text;
}

TEST(FormatCalcValue, SeparatorsWhileShorterThanTheWidth)
{
    struct Case
    {
        const char* number;
        int decimals;
        TvalType type;
        int width;
        const char* expected;
    };
    // Dots go in only while the result stays within the width: "1234567" gets no dot in width 7,
    // one dot in width 8 ("1234.567") and both in width 11. Years never get a dot.
    const Case kCases[] = {
        {"1234567", 0, valInt, 11, "1.234.567"},
        {"1234567", 0, valInt, 7, "1234567"},
        {"1234567", 0, valInt, 8, "1234.567"},
        {"-1234", 0, valInt, 11, "-1.234"},
        {"-123", 0, valInt, 11, "-123"},
        {"-123456", 0, valInt, 11, "-123.456"},
        {"2022", 0, valJaarInt, 11, "2022"},
        {"2022", 0, valJaarStr, 11, "2022"},
        {"1234,5", 2, valExt, 14, "1.234,50"},
        {"1,2345", 2, valExt, 14, "1,2345"},
        {"1234,56", 0, valExt, 11, "1.234"}, // no decimals: the decimal part is cut, not rounded
        {"17", 2, valInt, 5, "17"}, // integer types have no decimals
        {"2,5", 1, valPercExt, 7, "2,5%"},
        {"", 0, valInt, 3, "0"},
        {"9223372036854775807", 0, valInt64, 30, "9.223.372.036.854.775.807"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.number);
        // Every expected text is padded to width + 1, the output size of FormatCalcValue in these
        // cases.
        EXPECT_EQ(FormatCalcValue(c.number, c.decimals, c.type, c.width, false, ""), R(c.width + 1, c.expected));
    }
}

TEST(FormatCalcValue, CurrencyTextInFrontWhenItFits)
{
    // The currency text takes its length from the padding. With "e" the number sits in 11 columns
    // and with "EUR" in 9, so the total stays 12.
    EXPECT_EQ(FormatCalcValue("1234", 0, valInt, 11, true, "e"), "e" + R(11, "1.234"));
    EXPECT_EQ(FormatCalcValue("1234", 0, valInt, 11, true, "EUR"), "EUR" + R(9, "1.234"));
    // No room: the currency text is left out.
    EXPECT_EQ(FormatCalcValue("1234567", 0, valInt, 7, true, "EUR"), " 1234567");
    // Never for percentages and years.
    EXPECT_EQ(FormatCalcValue("2,5", 1, valPercExt, 7, true, "e"), "    2,5%");
    EXPECT_EQ(FormatCalcValue("2022", 0, valJaarInt, 5, true, "e"), "  2022");
}

TEST(FormatValueText, PerType)
{
    EXPECT_EQ(FormatValueText("k", false, 0, val1KarStr, 1, false, ""), "K");
    EXPECT_EQ(FormatValueText("kx", false, 0, val1KarStr, 1, false, ""), "K");
    EXPECT_EQ(FormatValueText("", false, 0, val1KarStr, 1, false, ""), "");
    EXPECT_EQ(FormatValueText("j", false, 0, valJN, 2, false, ""), "Ja");
    // valTekst drops the accent and cuts to width 4, while valTekstMetAcc keeps the byte.
    EXPECT_EQ(FormatValueText("Caf\xE9 noir", false, 0, valTekst, 4, false, ""), "Cafe");
    EXPECT_EQ(FormatValueText("Caf\xE9 noir", false, 0, valTekstMetAcc, 4, false, ""), "Caf\xE9");
    EXPECT_EQ(FormatValueText("", false, 0, valInt, 11, false, ""), "");
    // The second argument decides whether an empty value shows. False leaves it empty; true shows
    // 0 for a number and a mask with four year positions for valDatum.
    EXPECT_EQ(FormatValueText("", true, 0, valInt, 11, false, ""), R(12, "0"));
    EXPECT_EQ(FormatValueText("1234", false, 2, valExt, 14, true, "e"), "e" + R(14, "1.234,00"));
    EXPECT_EQ(FormatValueText("", false, 0, valDatum, 6, false, ""), "  /  /  ");
    EXPECT_EQ(FormatValueText("", true, 0, valDatum, 6, false, ""), "  /  /    ");
    EXPECT_EQ(FormatValueText("", false, 0, valDatumEE, 8, false, ""), "  /  /    ");
    EXPECT_EQ(FormatValueText("010595", false, 0, valDatum, 6, false, ""), "01/05/95");
    EXPECT_EQ(FormatValueText("01051995", false, 0, valDatumEE, 8, false, ""), "01/05/1995");
    EXPECT_EQ(FormatValueText("0103-1005", false, 0, valPeriode, 9, false, ""), "01/03-10/05");
}

TEST(JaNeeDisplay, FirstLetter)
{
    EXPECT_EQ(JaNeeDisplay("ja"), "Ja");
    EXPECT_EQ(JaNeeDisplay("J"), "Ja");
    EXPECT_EQ(JaNeeDisplay("nee"), "Nee");
    EXPECT_EQ(JaNeeDisplay("N"), "Nee");
    // Only the first character is read, so a leading space gives no text.
    EXPECT_EQ(JaNeeDisplay(" j"), "");
    EXPECT_EQ(JaNeeDisplay(""), "");
}

TEST(DisplayWidth, RoomForSeparatorsDecimalsAndCurrency)
{
    EXPECT_EQ(DisplayWidth(valInt, false, "", 0, 9), 11);
    // Turning the second argument off costs one column (18 to 17). Zero decimals cost three
    // columns (18 to 15): the comma and two digits.
    EXPECT_EQ(DisplayWidth(valExt, true, "e", 2, 11), 18);
    EXPECT_EQ(DisplayWidth(valExt, false, "e", 2, 11), 17);
    EXPECT_EQ(DisplayWidth(valExt, true, "e", 0, 11), 15);
    EXPECT_EQ(DisplayWidth(valPercExt, false, "", 1, 6), 6 + 1 + 1 + 2);
    EXPECT_EQ(DisplayWidth(valInt64, true, "EUR", 0, 10), 10 + 3 + 3);
    EXPECT_EQ(DisplayWidth(valJN, false, "", 0, 1), 2);
    // Years, texts and valPerc_ ignore the currency and decimals; valPerc_ also ignores the width
    // and gives 10.
    EXPECT_EQ(DisplayWidth(valJaarInt, true, "e", 0, 4), 4);
    EXPECT_EQ(DisplayWidth(valTekst, true, "e", 2, 40), 40);
    EXPECT_EQ(DisplayWidth(valPerc_, false, "", 0, 40), 10);
}

} // namespace
