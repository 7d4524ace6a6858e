// Date and period texts, long dates, date-time values.
#include "base/StrTypes.h"
#include "base/clock.h"
#include "base/wtAlgAllDates.h"

#include <gtest/gtest.h>

#include <cmath>

// Tests the date text routines: ddmmyy and ddmmyyyy texts are checked, turned into day numbers,
// period lengths, long dates with month names and normalized entry forms, and then parsed into
// TDateTime values that are formatted back. The tests fix which two-digit years go to which
// century and what each routine gives instead of a result: 0, empty text or the input left as it
// was. They also fix the message of each error. The last test sets the clock with ScopedClock, so
// today's date texts can be compared with fixed strings.
TEST(DateText, IsValidDateStr)
{
    struct Case
    {
        const char* text;
        bool valid;
    };
    // Both lengths are accepted. "29021900" fails because 1900 is not a leap year, while
    // "29022000" passes. "0101199" has seven characters and fails. " 1 121" passes, so blanks
    // inside the day and month fields are allowed. Year 0095 is rejected.
    const Case cases[] = {
        {"290200", true},    {"290223", false},  {"310421", false}, {"29022000", true}, {"29021900", false},
        {"01010095", false}, {"0101199", false}, {"", false},       {"000121", false},  {"321221", false},
        {"011321", false},   {"-1-195", false},  {" 1 121", true},  {"ab0121", false},  {"31122099", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(IsValidDateStr(c.text), c.valid);
    }
}

TEST(DateText, DayNumbersAndPeriods)
{
    // Day 0 is 1 January 1600. 1 March is 31 + 29 = 60 because 1600 is a leap year.
    EXPECT_EQ(DateStrToDayNumber("01011600"), 0);
    EXPECT_EQ(DateStrToDayNumber("01031600"), 60);
    // Here "19" becomes 2019 but "20" becomes 1920, so this routine's century cut lies between 19
    // and 20.
    EXPECT_EQ(DateStrToDayNumber("010119"), DateStrToDayNumber("01012019"));
    EXPECT_EQ(DateStrToDayNumber("010120"), DateStrToDayNumber("01011920"));
    // A century of 36524 days, not 36525, because 1900 is not a leap year.
    EXPECT_EQ(DateStrToDayNumber("01012000") - DateStrToDayNumber("01011900"), 36524);
    // An invalid date gives 0, the same number as 1 January 1600.
    EXPECT_EQ(DateStrToDayNumber("310221"), 0);

    // Both ends count: 1 January to 31 December is 366 days in 2020, and 1 to 31 March is 31 days.
    EXPECT_EQ(PeriodDays("0101-3112", "2020"), 366);
    EXPECT_EQ(PeriodDays("0101-3112", "2021"), 365);
    EXPECT_EQ(PeriodDays("0103-3103", "2021"), 31);
    EXPECT_EQ(PeriodDays("3112-0101", "2021"), 0);
    EXPECT_EQ(PeriodDays("0101-3112", "21"), 0);
    EXPECT_EQ(PeriodDays("2902-0103", "2021"), 0); // 29 February does not exist in 2021
    EXPECT_EQ(DaysInYear("2024"), 366);
    // A year text that is not four digits long gives 360, not 365.
    EXPECT_EQ(DaysInYear("21"), 360);
}

TEST(DateText, CenturiesDifferPerRoutine)
{
    // The cut is at 30 here: 00 to 29 go to 20xx and 30 to 99 to 19xx. One digit is padded to
    // "0005", and more than four digits keep the first four.
    EXPECT_EQ(ExpandYear("95"), "1995");
    EXPECT_EQ(ExpandYear("07"), "2007");
    EXPECT_EQ(ExpandYear("29"), "2029");
    EXPECT_EQ(ExpandYear("30"), "1930");
    EXPECT_EQ(ExpandYear("5"), "0005");
    EXPECT_EQ(ExpandYear("12345"), "1234");
    EXPECT_EQ(CenturyFor('2'), "20");
    EXPECT_EQ(CenturyFor('x'), "19");
    // FormatDateLong cuts at 80 instead: 79 becomes 2079 and 80 becomes 1980. This differs from
    // ExpandYear, DateStrToDayNumber and ParseDateTimeStr.
    EXPECT_EQ(FormatDateLong("150379"), "15 maart 2079");
    EXPECT_EQ(FormatDateLong("010580"), "1 mei 1980");
    EXPECT_EQ(FormatDateLong("010579"), "1 mei 2079");
    EXPECT_EQ(FormatDateLong("010595"), "1 mei 1995");
    EXPECT_EQ(FormatDateLong("15032021"), "15 maart 2021");
    // An unknown month leaves its name empty, so two spaces remain between day and year.
    EXPECT_EQ(FormatDateLong("01xx21"), "1  2021");
    EXPECT_EQ(FormatDateLong("019921"), "1  2021"); // month out of the table: no name, no crash
    EXPECT_EQ(FormatDateLong(""), "");
    EXPECT_EQ(FormatDateStr("010595", '-'), "01-05-95");
    EXPECT_EQ(FormatDateStr("01051995", '/'), "01/05/1995");
    EXPECT_EQ(MonthName("011221"), "december");
    EXPECT_EQ(MonthOfDateStr("01x"), 0);
}

TEST(DateText, NormalizeDate)
{
    struct Case
    {
        const char* text;
        TvalType type;
        bool valid;
        const char* result;
    };
    const Case cases[] = {
        {"1-5-95", valDatumEE, true, "01/05/1995"},
        {"0105 95", valDatum, true, "01/05/95"},
        {"1 5", valDatum, false, "1 5"},
        {"010595", valDatum, true, "01/05/95"},
        {"1/5/1995", valDatum, true, "01/05/95"},
        {"29/2/2021", valDatumEE, false, "29/2/2021"},
        {"123", valDatum, false, "123"},
        {"", valDatum, false, ""},
        {"1/123/95", valDatum, false, "1/123/95"},
        {"31122099", valDatumEE, true, "31/12/2099"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::string text = c.text;
        EXPECT_EQ(NormalizeDate(text, c.type), c.valid);
        EXPECT_EQ(text, c.result);
    }
}

TEST(DateText, NormalizePeriod)
{
    struct Case
    {
        const char* text;
        bool valid;
        bool startAfterEnd;
        const char* result;
    };
    const Case cases[] = {
        {"1/1-31/12", true, false, "01/01-31/12"},  {"0101 3112", true, false, "01/01-31/12"},
        {"01013112", true, false, "01/01-31/12"},   {"29/2-1/3", true, false, "29/02-01/03"},
        {"1/6-1/3", false, true, "1/6-1/3"},        {"1/1-31", false, false, "1/1-31"},
        {"30/2-1/3", false, false, "30/2-1/3"},     {"1/1-1/1", true, false, "01/01-01/01"},
        {"1/1-1-0101", false, false, "1/1-1-0101"}, {"x", false, false, "x"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::string text = c.text;
        // The flag starts at the opposite of the expected value, which proves that NormalizePeriod
        // writes it in every case, not only when start follows end.
        bool flag = !c.startAfterEnd;
        EXPECT_EQ(NormalizePeriod(text, flag), c.valid);
        EXPECT_EQ(flag, c.startAfterEnd);
        EXPECT_EQ(text, c.result);
    }
    // Empty input gives the bare entry mask. The date mask gets a four-digit year field when the
    // long flag is set or the type is valDatumEE.
    EXPECT_EQ(FormatPeriodText(""), "  /  -  /  ");
    EXPECT_EQ(FormatPeriodText("0101-3112"), "01/01-31/12");
    EXPECT_EQ(FormatDateText("", false, valDatum), "  /  /  ");
    EXPECT_EQ(FormatDateText("", false, valDatumEE), "  /  /    ");
    EXPECT_EQ(FormatDateText("", true, valDatum), "  /  /    ");
    EXPECT_EQ(FormatDateText("010595", false, valDatum), "01/05/95");
    // 31 February fails the check, so the text comes back unchanged.
    EXPECT_EQ(FormatDateText("310295", false, valDatum), "310295");
}

TEST(DateTime, ParseDateTimeStr)
{
    // The two-digit year cut here lies between 25 and 26: 25 becomes 2025 and 26 becomes 1926.
    EXPECT_EQ(ParseDateTimeStr("010125", ""), EncodeDateTime(2025, 1, 1, 0, 0, 0, 0));
    EXPECT_EQ(ParseDateTimeStr("010126", ""), EncodeDateTime(1926, 1, 1, 0, 0, 0, 0));
    EXPECT_EQ(ParseDateTimeStr("15032021", "1430"), EncodeDateTime(2021, 3, 15, 14, 30, 0, 0));
    EXPECT_EQ(ParseDateTimeStr("", ""), 0.0);
    // An empty date with a time gives just the day fraction: 12:00 is half a day.
    EXPECT_DOUBLE_EQ(ParseDateTimeStr("", "12:00"), 0.5);
    EXPECT_EQ(ParseDateTimeStr("01-01-1900", ""), 2.0);
    struct Bad
    {
        const char* date;
        const char* time;
        const char* message;
    };
    // The first two texts fail the shape check and get the routine's own message. The last two
    // pass it and then fail in the date or time encoding with its own message.
    const Bad bad[] = {
        {"0103", "", "ongeldige datum"},
        {"010121", "14", "ongeldige tijd"},
        {"310221", "", "Invalid argument to date encode"},
        {"010121", "2500", "Invalid argument to time encode"},
    };
    for (const Bad& b : bad) {
        SCOPED_TRACE(b.date);
        try {
            (void)ParseDateTimeStr(b.date, b.time);
            ADD_FAILURE() << "parsed";
        } catch (const ConvertError& e) {
            EXPECT_STREQ(e.what(), b.message);
        }
    }
}

TEST(DateTime, ValuesOutsideTheCalendarGiveEmptyText)
{
    const TDateTime first = EncodeDateTime(1, 1, 1, 0, 0, 0, 0);
    const TDateTime last = EncodeDateTime(9999, 12, 31, 23, 59, 59, 0);
    // Year 1 is printed as "1" under "yyyy", without padding.
    EXPECT_EQ(FormatDateTime("dd-mm-yyyy", first), "01-01-1");
    EXPECT_EQ(FormatDateTime("dd-mm-yyyy hh:nn:ss", last), "31-12-9999 23:59:59");
    // trunc(last) is midnight of 31 December 9999, so +1 is the first day past year 9999. The list
    // also holds huge values, NaN and infinities. Every one of them must give empty text and not
    // throw.
    const TDateTime outside[] = {first - 1, std::trunc(last) + 1, 3e9,      -3e9,     1e300,
                                 -1e300,    std::nan(""),         HUGE_VAL, -HUGE_VAL};
    for (const TDateTime v : outside) {
        SCOPED_TRACE(v);
        EXPECT_EQ(FormatDateTime("dd-mm-yyyy hh:nn", v), "");
        EXPECT_EQ(DateTimeToStrOrEmpty("dd-mm-yyyy", v), "");
    }
}

TEST(DateTime, FormatAndClock)
{
    const TDateTime t = EncodeDateTime(2022, 3, 5, 9, 7, 3, 45);
    EXPECT_EQ(FormatDateTime("dd-mm-yyyy hh:nn:ss", t), "05-03-2022 09:07:03");
    // After h, "mm" means minutes. '/' is printed as '-', and zzz prints milliseconds in three
    // digits.
    EXPECT_EQ(FormatDateTime("d/m/yy h:mm zzz", t), "5-3-22 9:07 045");
    EXPECT_EQ(FormatDateTime("dddd d mmmm 'om' hh", t), "zaterdag 5 maart om 09");
    EXPECT_EQ(DateTimeToStrOrEmpty("yyyy", 0.05), "");
    EXPECT_EQ(EncodeDateTime(1899, 12, 30, 0, 0, 0, 0), 0.0);
    // -1.25 is day -1 (29 December) plus a quarter day taken forward from midnight, which is
    // 06:00.
    EXPECT_EQ(EncodeDateTime(1899, 12, 29, 6, 0, 0, 0), -1.25);
    EXPECT_EQ(FormatDateTime("dd-mm-yyyy hh:nn", -1.25), "29-12-1899 06:00");

    // The fixed clock holds only while clock is in scope, so the three texts below do not depend
    // on the real time.
    ScopedClock clock(LocalDateTime{2022, 3, 5, 23, 59, 58, 0});
    EXPECT_EQ(TodayShort(), "050322");
    EXPECT_EQ(TodayLong(), "05032022");
    EXPECT_EQ(FormatDateTime("dd-mm-yyyy hh:nn:ss", NowDateTime()), "05-03-2022 23:59:58");
}
