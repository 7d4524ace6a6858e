// Dutch numbers, rounding, accents and search keys.
#include "base/Accents.h"
#include "base/ExtFunc.h"
#include "base/StrTypes.h"
#include "tests/support/testsupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <limits>

using ::testing::HasSubstr;
using testsupport::isClose;

// Tests the Dutch number routines. Text with a decimal comma is parsed to Ext, and integer text is
// parsed with failure positions. Ext values are formatted with fixed decimals, widths and
// thousands points. The tests also cover rounding and truncation near integers, Power, and accent
// stripping for search keys. The cases pin down where each routine stops: the width limits on
// thousands separators, the 18-digit step before rounding, and the zero returned for values
// outside int32.
TEST(DutchStrToFloat, ParsesDutchTextOnly)
{
    struct Case
    {
        const char* text;
        Ext expected;
    };
    const Case ok[] = {
        {" 12,5 ", 12.5L}, {"1e3", 1000.0L},   {"-0,25", -0.25L},  {"+7", 7.0L},
        {",5", 0.5L},      {"1,5E-2", 0.015L}, {"1e-99999", 0.0L},
    };
    for (const Case& c : ok) {
        SCOPED_TRACE(c.text);
        EXPECT_TRUE(isClose(DutchStrToFloat(c.text), c.expected, 1e-18L));
    }
    // A decimal point, a trailing comma, an exponent without digits, overflow, inner blanks and
    // empty or blank text all throw ConvertError.
    for (const char* bad : {"1.234", "12,5%", "", "   ", "-", "5,", "1e", "1,2,3", "1e99999", "abc", "12 5"}) {
        SCOPED_TRACE(bad);
        try {
            (void)DutchStrToFloat(bad);
            ADD_FAILURE() << "parsed";
        } catch (const ConvertError& e) {
            EXPECT_THAT(e.what(), HasSubstr("is not a valid floating point value"));
        }
    }
}

TEST(IntegerText, TryTextToIntAndStrToIntOrZero)
{
    std::int32_t v = 0;
    EXPECT_TRUE(TryTextToInt(" -2147483648 ", v));
    EXPECT_EQ(v, std::numeric_limits<std::int32_t>::min());
    EXPECT_FALSE(TryTextToInt("12a4", v));
    // On failure v holds the position of the first bad character, counted from 1: 'a' in "12a4" is
    // 3.
    EXPECT_EQ(v, 3);
    EXPECT_FALSE(TryTextToInt("2147483648", v));
    EXPECT_FALSE(TryTextToInt("", v));

    EXPECT_EQ(StrToIntOrZero("12"), 12);
    EXPECT_EQ(StrToIntOrZero(" 12"), 12);
    // Leading blanks are skipped but trailing ones are not. Any failure, including overflow, gives
    // 0.
    EXPECT_EQ(StrToIntOrZero("12 "), 0);
    EXPECT_EQ(StrToIntOrZero("x"), 0);
    EXPECT_EQ(StrToIntOrZero("99999999999"), 0);
}

TEST(FormatFixed, EighteenDigitsThenHalfAwayFromZero)
{
    struct Case
    {
        Ext value;
        int decimals;
        const char* expected;
    };
    // The value is first rounded to 18 significant digits and then rounded half away from zero to
    // the asked decimals. 2.675L is stored just below 2.675, but at 18 digits it is 2.675, which
    // then rounds to 2,68.
    const Case cases[] = {
        {2.5L, 0, "3"},           {1234.5L, 2, "1234,50"},  {-0.5L, 0, "-1"},
        {0.125L, 2, "0,13"}, // exact binary half: away from zero
        {1.005L, 2, "1,01"}, // 1.00499999999999999996 is 1.00500000000000000 at 18 digits
        {2.675L, 2, "2,68"}, // printf gives 2,67
        {-2.675L, 2, "-2,68"},    {0.0L, 2, "0,00"},        {-0.001L, 2, "0,00"}, // no "-0"
        {999.995L, 2, "1000,00"}, {0.0000001L, 3, "0,000"}, {123456789012345678.0L, 0, "123456789012345678"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(FormatFixed(c.value, c.decimals, ','), c.expected);
    }
    EXPECT_EQ(FormatFixed(1.5L, 1, '.'), "1.5");
    // 1e20 is written in exponent form instead of fixed digits.
    EXPECT_EQ(FormatFixed(1e20L, 2, ','), "1E20");
    EXPECT_EQ(FormatFixed(std::numeric_limits<Ext>::quiet_NaN(), 2, ','), "NAN");
}

TEST(FormatFloatCommaAndAmount, WidthAndSeparators)
{
    EXPECT_EQ(FormatFloatComma(12.5L, 8, 2), "   12,50");
    // The width only pads on the left and never cuts.
    EXPECT_EQ(FormatFloatComma(12.5L, 2, 2), "12,50"); // never cut by the width
    EXPECT_EQ(FormatFloatComma(123456789.125L, 20, 3).size(), 15u);
    // Thousands are grouped with '.' and decimals follow ','. The width pads on the left.
    EXPECT_EQ(FormatAmount(1234567.5L, 12, 2), "1.234.567,50");
    EXPECT_EQ(FormatAmount(1234.5L, 10, 2), "  1.234,50");
    EXPECT_EQ(FormatAmount(-1234567.0L, 0, 0), "-1.234.567");
    EXPECT_EQ(FormatAmount(999.5L, 8, 1), "   999,5");
    EXPECT_EQ(FormatAmount(123456789.0L, 0, 0), "123.456.789");
}

TEST(FormatThousands, AtMostTwoSeparators)
{
    struct Case
    {
        std::int32_t value;
        int width;
        const char* expected;
    };
    // Each separator is added only if the padded text still fits the width. 1234567 in width 7
    // gets none, because "1.234.567" needs 9. In width 8 it gets one, giving "1234.567". No third
    // separator is ever added: 1234567890 becomes "1234.567.890".
    const Case cases[] =
        {
            {1234567, 12, "   1.234.567"},
            {1234567, 7, "1234567"},
            {-1234, 8, "  -1.234"},
            {-123, 8, "    -123"},
            {1234567890, 15, "   1234.567.890"},
            {1234, 5, "1.234"},
            {1234567, 8, "1234.567"}, // the width stops the second separator
        };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(FormatThousands(c.value, c.width), c.expected);
    }
}

TEST(FormatThousands64, ThirdSeparatorOnlyWithTheSecond)
{
    EXPECT_EQ(FormatThousands64(1234567890LL, 13), "1.234.567.890");
    EXPECT_EQ(FormatThousands64(123456789012LL, 16), " 123.456.789.012");
    EXPECT_EQ(FormatThousands64(-1234567890LL, 15), " -1.234.567.890");
    EXPECT_EQ(FormatThousands64(-123456789LL, 12), "-123.456.789");
    // Three separators at most: the highest group stays "1234".
    EXPECT_EQ(FormatThousands64(1234567890123LL, 20), "    1234.567.890.123");
    // Eleven characters wide: the second separator does not fit, so no third one either.
    EXPECT_EQ(FormatThousands64(1234567890LL, 11), "1234567.890");
    EXPECT_EQ(FormatPrefixedInt64("EUR", 1234567LL), "EUR 1.234.567");
    // An empty prefix adds no blank.
    EXPECT_EQ(FormatPrefixedInt64("", -5LL), "-5");
}

TEST(GroupThousands, DutchFormOfAPointNumber)
{
    // Text with a decimal point becomes the Dutch form: '.' groups thousands and ',' marks
    // decimals.
    EXPECT_EQ(GroupThousands("1234567.5"), "1.234.567,5");
    EXPECT_EQ(GroupThousands("-1234"), "-1.234");
    EXPECT_EQ(GroupThousands("-123"), "-123");
    EXPECT_EQ(GroupThousands("1234"), "1.234");
    EXPECT_EQ(GroupThousands("123"), "123");
    EXPECT_EQ(GroupThousands("12.25"), "12,25");
}

TEST(Rounding, RoundToIntTruncToIntAndComparisons)
{
    struct Case
    {
        Ext value;
        std::int32_t round;
        std::int32_t trunc;
    };
    // RoundToInt rounds halves up, so -2.5 gives -2 and -2.51 gives -3. Values outside int32, NaN
    // and infinity give 0 from both routines. TruncToInt takes a value that is a tiny step below
    // the next integer as that integer: 0.999999995 becomes 1, but 0.99999998 stays 0.
    const Case cases[] = {
        {2.5L, 3, 2},
        {-2.5L, -2, -2},
        {-2.51L, -3, -2},
        {3e9L, 0, 0},
        {-3e9L, 0, 0},
        {0.999999995L, 1, 1},
        {0.99999998L, 1, 0},
        {2.99999999999L, 3, 3},
        {-0.999999999L, -1, -1},
        {2147483647.0L, 2147483647, 2147483647},
        {-2147483647.0L, -2147483647, -2147483647},
        {std::numeric_limits<Ext>::quiet_NaN(), 0, 0},
        {std::numeric_limits<Ext>::infinity(), 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<double>(c.value));
        EXPECT_EQ(RoundToInt(c.value), c.round);
        EXPECT_EQ(TruncToInt(c.value), c.trunc);
    }
    // The difference limit of 1e-8 is inclusive.
    EXPECT_TRUE(SameFloat(0, 0.00000001L));
    EXPECT_FALSE(SameFloat(0, 0.0000000101L));
    EXPECT_TRUE(SameFloatTol(0.5L, 1, 1.5L));
    EXPECT_EQ(IntMax(3, -4), 3);
    EXPECT_EQ(NonNegative(-4), 0);
    EXPECT_EQ(FloatMin(1.5L, -2), -2);
}

TEST(Power, ExponentialOfLogarithm)
{
    EXPECT_TRUE(isClose(Power(1.05L, 2), 1.1025L, 1e-17L));
    // A negative base with a fractional exponent gives 0, while an integer exponent keeps the
    // sign: (-2)^3 is -8.
    EXPECT_EQ(Power(-8, 1.0L / 3), 0);
    EXPECT_EQ(Power(0, 0), 1);
    EXPECT_EQ(Power(0, 2), 0);
    EXPECT_EQ(Power(-2, 3), -8);
    // Zero to a negative exponent throws instead of giving infinity.
    EXPECT_THROW((void)Power(0, -1), RangeError);
}

TEST(Accents, StripAndSearchKeys)
{
    // Accented bytes become their base letter, and a byte with no mapping becomes '?'.
    EXPECT_EQ(StripAccents("Caf\xE9 \xC6r\xF8"), "Cafe ?ro");
    EXPECT_EQ(StripAccents("\x80\x8A\x9F\xDF\xFF\xF0"), "?SYsy?");
    EXPECT_EQ(AccentToAscii('a'), 'a');
    // Keys ignore case, accents and characters that are not letters, such as '-'.
    EXPECT_TRUE(SameKey("B\xE9zier-Curve", "beziercurve"));
    EXPECT_TRUE(KeyOccursIn("Cr\xE8me", "De cr\xE8me br\xFBl\xE9\x65"));
    // An empty key never matches, and blank text never contains a key.
    EXPECT_FALSE(KeyOccursIn("", "abc"));
    // The search text is trimmed and compared without regard to case.
    EXPECT_TRUE(TextOccursIn(" AB ", "xxabyy"));
    EXPECT_FALSE(TextOccursIn("ab", "   "));
}
