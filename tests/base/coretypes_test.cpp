/*
 * Tests for the checked integer arithmetic, the conversions from the 64-bit-significand Ext into
 * int32 and int64, the bounds-checked Arr1, the length-prefixed ShortStr, the 10-byte Ext
 * encoding, cp1252 to UTF-8 conversion and the overridable clock. Overflow is expected to raise
 * IntOverflowError, while bad indexes, zero divisors and non-finite values raise RangeError. The
 * tests share no state except the clock, which ScopedClock overrides only inside its own scope.
 */
#include "base/arr1.h"
#include "base/clock.h"
#include "base/cp1252.h"
#include "base/ext10.h"
#include "base/numeric.h"
#include "base/shortstr.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <type_traits>

using ::testing::HasSubstr;

TEST(CheckedInt, OverflowThrowsWithOperands)
{
    EXPECT_EQ(add32(2147483646, 1), 2147483647);
    EXPECT_EQ(sub32(-2147483647, 1), std::numeric_limits<std::int32_t>::min());
    // -46341 * 46340 = -2147441940, still above INT32_MIN (-2147483648), so no throw; the product
    // stays in range although one factor exceeds the square root of 2^31.
    EXPECT_EQ(mul32(-46341, 46340), -2147441940);
    try {
        (void)add32(2147483647, 1);
        FAIL() << "no overflow";
    } catch (const IntOverflowError& e) {
        EXPECT_THAT(e.what(), HasSubstr("2147483647 + 1"));
    }
    EXPECT_THROW((void)sub32(std::numeric_limits<std::int32_t>::min(), 1), IntOverflowError);
    // 65536 * 32768 = 2^31, exactly one above INT32_MAX.
    EXPECT_THROW((void)mul32(65536, 32768), IntOverflowError);
    // INT32_MIN has no positive counterpart in 32 bits, so negating it overflows.
    EXPECT_THROW((void)neg32(std::numeric_limits<std::int32_t>::min()), IntOverflowError);
}

TEST(CheckedInt, PascalDivModTruncateTowardZero)
{
    EXPECT_EQ(div32(-7, 2), -3);
    // Truncation toward zero gives -7 div 2 = -3, so the remainder is -7 - (-3 * 2) = -1 and takes
    // the sign of the dividend; likewise 7 mod -2 = 1.
    EXPECT_EQ(mod32(-7, 2), -1);
    EXPECT_EQ(mod32(7, -2), 1);
    // The quotient INT32_MIN / -1 overflows, as the division check below shows, but the remainder
    // is 0 and is returned without a throw.
    EXPECT_EQ(mod32(std::numeric_limits<std::int32_t>::min(), -1), 0);
    EXPECT_THROW((void)div32(1, 0), RangeError);
    EXPECT_THROW((void)mod32(1, 0), RangeError);
    EXPECT_THROW((void)div32(std::numeric_limits<std::int32_t>::min(), -1), IntOverflowError);
}

// The edges of Trunc into 32 bits: everything in the open interval (-2^31 - 1, 2^31) converts toward zero.
TEST(CheckedInt, TruncIntoInt32AtTheEdges)
{
    constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
    constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
    struct Case
    {
        const char* name;
        Ext value;
        bool raises;
        std::int32_t expected;
    };
    // Pairs around each bound separate a value less than one beyond it, which truncates into
    // range, from a whole step beyond, which throws.
    const Case kCases[] = {
        {"just below the lower bound", -2147483649.0L, true, 0},
        {"lower bound, less than one below INT32_MIN", -2147483648.999L, false, kMin},
        {"INT32_MIN", -2147483648.0L, false, kMin},
        {"upper bound, less than one above INT32_MAX", 2147483647.999L, false, kMax},
        {"2^31", 2147483648.0L, true, 0},
        {"minus a half", -0.5L, false, 0},
        {"minus zero", -0.0L, false, 0},
        {"NaN", std::numeric_limits<Ext>::quiet_NaN(), true, 0},
        {"plus infinity", std::numeric_limits<Ext>::infinity(), true, 0},
        {"minus infinity", -std::numeric_limits<Ext>::infinity(), true, 0},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        if (c.raises)
            EXPECT_THROW((void)truncToI32(c.value), RangeError);
        else
            EXPECT_EQ(truncToI32(c.value), c.expected);
    }
}

TEST(CheckedInt, TruncAndRoundIntoInt32)
{
    EXPECT_EQ(truncToI32(2147483647.9L), 2147483647);
    EXPECT_EQ(truncToI32(-2147483648.9L), std::numeric_limits<std::int32_t>::min());
    EXPECT_EQ(truncToI32(-2.7L), -2);
    EXPECT_THROW((void)truncToI32(2147483648.0L), RangeError);
    EXPECT_THROW((void)truncToI32(std::numeric_limits<Ext>::quiet_NaN()), RangeError);
    EXPECT_THROW((void)truncToI32(std::numeric_limits<Ext>::infinity()), RangeError);
    // Pascal Round is half to even.
    EXPECT_EQ(roundToI32(2.5L), 2);
    EXPECT_EQ(roundToI32(3.5L), 4);
    EXPECT_EQ(roundToI32(-2.5L), -2);
    // Half to even turns 2147483647.5 into 2147483648, out of range, although truncating it would
    // give INT32_MAX.
    EXPECT_THROW((void)roundToI32(2147483647.5L), RangeError);
    EXPECT_EQ(truncToI64(-9223372036854775807.0L), -9223372036854775807LL);
    EXPECT_THROW((void)truncToI64(9223372036854775808.0L), RangeError);
}

TEST(Arr1, IndexesFromItsLowBoundAndChecks)
{
    // With the default low bound of 1, indexes 1 to 3 map onto items[0] to items[2]. Arr1<int, 60,
    // 0> below covers indexes 0 to 59 instead.
    Arr1<int, 3> a{};
    a[1] = 10;
    a[3] = 30;
    EXPECT_EQ(a.items[0], 10);
    EXPECT_EQ(a.items[2], 30);
    EXPECT_THROW((void)a[0], RangeError);
    EXPECT_THROW((void)a[4], RangeError);
    Arr1<int, 60, 0> b{};
    b[59] = 1;
    EXPECT_THROW((void)b[60], RangeError);
    static_assert(std::is_trivially_copyable_v<Arr1<int, 3>> && std::is_standard_layout_v<Arr1<int, 3>>);
}

TEST(ShortStr, KeepsAtMostItsCapacity)
{
    // One length byte followed by 40 characters, with no padding.
    static_assert(sizeof(ShortStr<40>) == 41 && alignof(ShortStr<40>) == 1);
    auto s = ShortStr<4>::from("abcdef");
    EXPECT_EQ(s.str(), "abcd");
    EXPECT_EQ(s.len, 4);
    s = "x";
    EXPECT_EQ(s.view(), "x");
    EXPECT_EQ(s.at(1), 'x');
    EXPECT_THROW((void)s.at(5), RangeError);
    // length() clamps a stored length above the capacity, so 200 reads as 4.
    s.len = 200; // as from a damaged file
    EXPECT_EQ(s.length(), 4);
}

TEST(Ext10, RoundTripsFiniteValuesAndRejectsOthers)
{
    static_assert(std::numeric_limits<Ext>::digits == 64);
    for (Ext v : {0.0L, -0.0L, 1.0L, 0.1L, 6.25L, -123456789.123456789L, std::numeric_limits<Ext>::max(),
                  std::numeric_limits<Ext>::denorm_min()}) {
        const Ext back = decodeExt10(encodeExt10(v));
        // Only the 10 significant bytes are compared, because a long double may carry padding past
        // them; memcmp also keeps -0.0 apart from 0.0.
        EXPECT_EQ(std::memcmp(&back, &v, 10), 0) << static_cast<double>(v);
    }
    // 1.0 is significand 0x8000000000000000 with exponent 0x3FFF.
    const Ext10Bytes one = {0, 0, 0, 0, 0, 0, 0, 0x80, 0xFF, 0x3F};
    EXPECT_EQ(encodeExt10(1.0L), one);
    EXPECT_THROW((void)encodeExt10(std::numeric_limits<Ext>::quiet_NaN()), RangeError);
    EXPECT_THROW((void)encodeExt10(-std::numeric_limits<Ext>::infinity()), RangeError);
    const Ext10Bytes inf = {0, 0, 0, 0, 0, 0, 0, 0x80, 0xFF, 0x7F};
    const Ext10Bytes nan = {1, 0, 0, 0, 0, 0, 0, 0xC0, 0xFF, 0xFF};
    const Ext10Bytes unnormal = {0, 0, 0, 0, 0, 0, 0, 0x00, 0xFF, 0x3F};
    // Infinity, NaN and a value without its integer bit are refused on decoding, as non-finite
    // values are on encoding.
    EXPECT_THROW((void)decodeExt10(inf), RangeError);
    EXPECT_THROW((void)decodeExt10(nan), RangeError);
    EXPECT_THROW((void)decodeExt10(unnormal), RangeError);
}

TEST(Cp1252, ConvertsAtTheEdge)
{
    EXPECT_EQ(cp1252ToUtf8("\x80"), "\u20AC");
    EXPECT_EQ(utf8ToCp1252("\u20AC 5"), "\x80 5");
    EXPECT_EQ(utf8ToCp1252("Caf\u00E9 \u00C6r\u00F8"), "Caf\xE9 \xC6r\xF8");
    EXPECT_EQ(cp1252ToUtf8("\x8A\x9F\xFF"), "\u0160\u0178\u00FF");
    // No cp1252 byte: never "?", always the byte no allowed set holds.
    EXPECT_EQ(utf8ToCp1252("\u0141\u4E2D\U0001F600"), std::string(3, kUnmappableByte));
    // A lead byte cut off at the end of the string becomes the unmappable byte instead of being
    // dropped.
    EXPECT_EQ(utf8ToCp1252("a\xC3"), std::string("a") + kUnmappableByte); // cut-off sequence
    // All 256 single bytes survive the trip to UTF-8 and back unchanged.
    for (int b = 0; b < 256; ++b)
        EXPECT_EQ(utf8ToCp1252(cp1252ToUtf8(std::string(1, static_cast<char>(b)))),
                  std::string(1, static_cast<char>(b)));
}

TEST(Clock, ScopedClockFixesNowAndRestores)
{
    const LocalDateTime fixed{2022, 3, 15, 14, 30, 5, 0};
    {
        // Inside the guard localNow returns the fixed time; once the guard has gone the real clock
        // returns, shown by a year later than the fixed one.
        ScopedClock guard(fixed);
        EXPECT_EQ(localNow().year, 2022);
        EXPECT_EQ(localNow().day, 15);
    }
    EXPECT_GE(localNow().year, 2024);
}
