/*
 * Tests conversion between typed values and their raw text. StringToType reads displayed or raw
 * input into a TWaardeRec for a value type, MaakTypeToStr writes a record back in raw form, and
 * DefaultMaxKars supplies per-type widths. The fixture points ZORPA_ROOT at a temporary folder and
 * records message boxes, because a failed conversion shows an error box. Most tests require that
 * none appears, and one expects exactly one box per bad input.
 */
#include "base/MessageBox.h"
#include "base/wtAlg32Settings.h"
#include "base/wtAlgAll.h"
#include "tests/support/testsupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <limits>
#include <optional>
#include <string>
#include <vector>

using ::testing::ElementsAre;
using testsupport::isClose;

namespace {

// Records every message box and keeps the error log in a temporary folder.
class StringToTypeTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The old ZORPA_ROOT is saved, or its absence recorded, so TearDown can put the
        // environment back exactly.
        const char* old = std::getenv("ZORPA_ROOT");
        m_oldRoot = old ? std::optional<std::string>(old) : std::nullopt;
        setenv("ZORPA_ROOT", m_root.path().c_str(), 1);
        // Discovery of the data folder is cached, so it must be reset for the temporary root to
        // take effect.
        ResetDataDirDiscovery();
        // The settings folder is made up front so the error log has a place to be written.
        std::filesystem::create_directories(GetInstellingenDir());
        // Every box text is recorded and answered with mrOk, so no test waits on a dialog; the old
        // handler is kept for TearDown.
        m_previous = SetMessageBoxHandler([this](const MessageBoxRequest& r) {
            m_boxes.push_back(r.text);
            return mrOk;
        });
    }
    void TearDown() override
    {
        // Restoring mirrors SetUp. The final reset keeps later tests from reusing a data folder
        // cached under the removed temporary root.
        SetMessageBoxHandler(m_previous);
        if (m_oldRoot)
            setenv("ZORPA_ROOT", m_oldRoot->c_str(), 1);
        else
            unsetenv("ZORPA_ROOT");
        ResetDataDirDiscovery();
    }

    testsupport::TempDir m_root;
    std::optional<std::string> m_oldRoot;
    MessageBoxHandler m_previous;
    std::vector<std::string> m_boxes;
};

TEST_F(StringToTypeTest, NumbersFromRawAndDisplayedText)
{
    struct Case
    {
        const char* text;
        TvalType type;
        int decimals;
        long double expected;
    };
    // Rows give text, type, decimals and the expected value. Parsing rounds to the decimals, so
    // "1.234,567" with 2 decimals becomes 1234.57; an empty text or a lone minus gives 0.
    const Case kCases[] = {
        {"", valInt, 0, 0},
        {"-", valExt, 2, 0},
        {"1.234,567", valExt, 2, 1234.57L},
        {"2,50%", valPercExt, 2, 2.5L},
        {"1.5", valExt, 2, 15}, // a dot is never a decimal point
        {"e 1.234,5", valPosExt, 1, 1234.5L}, // currency text and separators fall away
        {"0,125", valExt, 2, 0.13L}, // rounded as the fixed-point text rounds: half away from zero
        {"-0,125", valExt, 2, -0.13L},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.text);
        const TWaardeRec rec = StringToType(c.text, c.type, c.decimals);
        EXPECT_EQ(rec.ValType, c.type);
        // A tolerance is used because values such as 1234.57 have no exact binary long double.
        EXPECT_TRUE(isClose(rec.ExtWaarde, c.expected, 1e-15L));
    }
    EXPECT_TRUE(m_boxes.empty());
}

TEST_F(StringToTypeTest, IntegersAndYears)
{
    struct Case
    {
        const char* text;
        TvalType type;
        std::int32_t expected;
    };
    // Two-digit years of 29 and below land in the 2000s, and 30 and up in the 1900s. The int32
    // minimum is written as -2147483647 - 1 because the literal 2147483648 does not fit an int.
    const Case kCases[] = {
        {"", valInt, 0},          {"1.234", valInt, 1234},    {"-", valInt, 0},
        {" -17 ", valInt, -17},   {"95", valJaarInt, 1995},   {"29", valJaarInt, 2029},
        {"30", valJaarInt, 1930}, {"2022", valJaarInt, 2022}, {"-2147483648", valInt, -2147483647 - 1},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(StringToType(c.text, c.type, 0).IntWaarde, c.expected);
    }
    // Thousands dots and spaces between digit groups are skipped, so INT64_MIN and a spaced number
    // both parse.
    EXPECT_EQ(StringToType("-9.223.372.036.854.775.808", valInt64, 0).Int64Waarde, INT64_MIN);
    EXPECT_EQ(StringToType("12 345 678 901", valPosInt64, 0).Int64Waarde, 12345678901);
    EXPECT_TRUE(m_boxes.empty());
}

TEST_F(StringToTypeTest, ConversionErrorGivesZeroAndAnErrorBox)
{
    struct Case
    {
        const char* text;
        TvalType type;
        const char* message;
    };
    const Case kCases[] = {
        {"1-2", valInt, "De waarde \"1-2\" is geen geldig getal."},
        {"2147483648", valInt, "De waarde \"2147483648\" is geen geldig getal."},
        {"1,2,3", valExt, "De waarde \"1,2,3\" is geen geldig getal."},
        {"9223372036854775808", valInt64, "De waarde \"9223372036854775808\" is geen geldig getal."},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.text);
        // Clearing per case lets ElementsAre demand exactly one box for this text.
        m_boxes.clear();
        const TWaardeRec rec = StringToType(c.text, c.type, 2);
        // On failure every numeric field of the record is zero, not only the one for the type.
        EXPECT_EQ(rec.IntWaarde, 0);
        EXPECT_EQ(rec.ExtWaarde, 0);
        EXPECT_EQ(rec.Int64Waarde, 0);
        EXPECT_THAT(m_boxes, ElementsAre(c.message));
    }
}

TEST_F(StringToTypeTest, TextsDatesAndPeriods)
{
    struct Case
    {
        const char* text;
        TvalType type;
        const char* expected;
    };
    // Texts are trimmed, and yes/no and one-letter values become one lowercase letter. Dates are
    // stored as digits without separators, with the year widened for valDatumEE and valJaarStr.
    // Periods become ddmm-ddmm.
    const Case kCases[] = {
        {"  Ja ", valJN, "j"},
        {"K", val1KarStr, "k"},
        {"", valJN, ""},
        {"  Cr\xE8me br\xFBl\xE9"
         "e ",
         valTekstMetAcc,
         "Cr\xE8me br\xFBl\xE9"
         "e"},
        {"1/5/95", valDatum, "010595"},
        {"1/5/95", valDatumEE, "01051995"},
        {"31/02/21", valDatum, ""}, // an invalid date is stored as no date
        {"95", valJaarStr, "1995"},
        {"21", valJaarStr, "2021"},
        {"1/3-10/5", valPeriode, "0103-1005"},
        {"01013112", valPeriode, "0101-3112"},
        {"31/2-4/12", valPeriode, "3102-0412"},
        {"312 412", valPeriode, "3102-0412"}, // three digits: day+month when it starts with 0..3
        {"31/02-01/01", valPeriode, "3102-0101"}, // not validated here
        {"1/3", valPeriode, "0103"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(StringToType(c.text, c.type, 0).Tekst.str(), c.expected);
    }
    // Texts are cut to 255 characters.
    EXPECT_EQ(StringToType(std::string(300, 'x'), valTekst, 0).Tekst.length(), 255);
    EXPECT_TRUE(m_boxes.empty());
}

TEST(MaakTypeToStr, RawTextPerType)
{
    // Zero is written as empty text, for integers, for 64-bit integers and for decimals that round
    // to zero, such as 1e-9 at 2 decimals.
    EXPECT_EQ(MaakTypeToStr(TWaardeRec::OfInt(valInt, 0), 0), "");
    EXPECT_EQ(MaakTypeToStr(TWaardeRec::OfInt(valInt, -42), 0), "-42");
    EXPECT_EQ(MaakTypeToStr(TWaardeRec::OfExt(valExt, 1234.57L), 2), "1234,57");
    // Halves round away from zero, 2.5 to 3 and -2.5 to -3, whereas NormalizeInputText rounds 2,5
    // to 2.
    EXPECT_EQ(MaakTypeToStr(TWaardeRec::OfExt(valExt, 2.5L), 0), "3"); // half away from zero
    EXPECT_EQ(MaakTypeToStr(TWaardeRec::OfExt(valExt, -2.5L), 0), "-3");
    EXPECT_EQ(MaakTypeToStr(TWaardeRec::OfExt(valExt, 1e-9L), 2), "");
    EXPECT_EQ(MaakTypeToStr(TWaardeRec::OfExt(valPercExt, 2.5L), 3), "2,500");
    EXPECT_EQ(MaakTypeToStr(TWaardeRec::OfInt64(valInt64, 0), 0), "");
    EXPECT_EQ(MaakTypeToStr(TWaardeRec::OfInt64(valInt64, INT64_MIN), 0), "-9223372036854775808");
    EXPECT_EQ(MaakTypeToStr(TWaardeRec::OfText(valTekst, "  a b  "), 0), "a b");
    EXPECT_EQ(MaakTypeToStr(TWaardeRec::OfText(valDatum, "010595"), 0), "010595");
    // Obsolete types never carry a value.
    for (TvalType t : {valPercReal_, valPosReal_, valReal_, valPerc_}) {
        TWaardeRec rec = TWaardeRec::OfText(t, "12");
        rec.IntWaarde = 5;
        rec.ExtWaarde = 5;
        EXPECT_EQ(MaakTypeToStr(rec, 2), "") << int(t);
    }
    // A value that cannot be written shows as no value.
    EXPECT_EQ(MaakTypeToStr(TWaardeRec::OfExt(valExt, std::numeric_limits<long double>::quiet_NaN()), 2), "");
}

TEST(MaakTypeToStr, RoundTripsThroughStringToType)
{
    // Writing what StringToType read at 2 decimals gives back the same text, including a negative
    // value below one and a value with eight integer digits.
    for (const char* text : {"1234,57", "-0,01", "99999999,99"}) {
        SCOPED_TRACE(text);
        EXPECT_EQ(MaakTypeToStr(StringToType(text, valExt, 2), 2), text);
    }
}

TEST(DefaultMaxKars, DeclaredWidthOnlyWhereTheTypeHonoursIt)
{
    // Both tables are indexed by enum value: the default width of each type, and whether a
    // requested width of 17 replaces it. Types 0, 1, 3, 5, 6 and 7 keep their default.
    const int kDefaults[kValTypeCount] = {1, 1, 40, 9, 6, 8, 4, 4, 9, 9, 9, 9, 9, 6, 9, 11, 11, 10, 10, 40};
    const bool kHonours[kValTypeCount] = {false, false, true, false, true, false, false, false, true, true,
                                          true,  true,  true, true,  true, true,  true,  true,  true, true};
    for (int i = 0; i < kValTypeCount; ++i) {
        SCOPED_TRACE(i);
        const auto type = static_cast<TvalType>(i);
        EXPECT_EQ(DefaultMaxKars(0, type), kDefaults[i]);
        EXPECT_EQ(DefaultMaxKars(17, type), kHonours[i] ? 17 : kDefaults[i]);
    }
}

} // namespace
