// The typed grid's text rules: strip, check with bounds, emptiness and the keystroke filter.
#include "controls/KolSGrid32Rules.h"

#include "base/wtAlgAll.h"
#include "base/wtAlgAllCheck.h"
#include "gui/ProgramState.h"

#include <gtest/gtest.h>

namespace {

// Builds a column with the given check type, width and decimals. The decimals are cast to
// std::uint8_t, so only 0..255 come through unchanged.
TColObject column(TvalType type, int maxKars = 0, int decs = 0)
{
    TColObject c;
    c.SetValidatie(type);
    c.SetMaxKars(maxKars);
    c.SetDecs(static_cast<std::uint8_t>(decs));
    return c;
}

// StripNumber cases, traced. Zero and minus zero become empty, and ",5" gains a leading 0.
// Decimals beyond the count are cut, and leading zeros go. Text that is not a single well-formed
// number comes back unchanged.
TEST(StripNumber, RawNumberText)
{
    struct Case
    {
        const char* text;
        int decimals;
        const char* expected;
    };
    const Case cases[] = {
        {"1.234,567", 2, "1234,56"}, // thousands dots gone, decimals cut, not rounded
        {"0", 2, ""},
        {"-0", 0, ""},
        {",5", 2, "0,5"},
        {"12,7", 0, "12"},
        {"\x80 1.234", 0, "1234"}, // euro sign in front
        {"007", 0, "7"},
        {"12a", 0, "12a"}, // a character that does not fit: unchanged, the check reports it
        {"1,2,3", 2, "1,2,3"}, // second comma
        {"--5", 0, "--5"}, // second minus
        {"-1.000", 0, "-1000"},
        {"50 %", 1, "50"},
        {"10,50", 2, "10,50"},
    };
    for (const Case& c : cases) {
        // The trace labels each failure with its input text.
        SCOPED_TRACE(c.text);
        EXPECT_EQ(StripNumber(c.text, c.decimals), c.expected);
    }
}

// StripString by column type. J/N is trimmed and made upper case. Numbers follow StripNumber. A
// period holding only separators becomes empty. Text loses tabs and is cut to MaxKars, and its
// accented letters are made plain except in valTekstMetAcc.
TEST(StripString, ByColumnType)
{
    EXPECT_EQ(StripString("  j ", column(valJN)), "J");
    EXPECT_EQ(StripString(" 1.234,567 ", column(valPosExt, 0, 2)), "1234,56");
    EXPECT_EQ(StripString("/  -  /", column(valPeriode)), "");
    EXPECT_EQ(StripString("01/01-31/12", column(valPeriode)), "01/01-31/12");
    EXPECT_EQ(StripString("ab\tc", column(valTekst)), "abc");
    EXPECT_EQ(StripString("abcdef", column(valTekst, 3)), "abc");
    EXPECT_EQ(StripString("\xe9t\xe9", column(valTekst)), "ete");
    EXPECT_EQ(StripString("\xe9t\xe9", column(valTekstMetAcc)), "\xe9t\xe9");
}

// CheckCellText returns a code and fills message with the check text, "\r\n" and a detail. Bounds
// are written with thousands dots, and an illegal character is quoted together with the whole
// input.
TEST(CheckCellText, CodesAndDetails)
{
    std::string message;
    const TColObject year = column(valJaarInt);
    EXPECT_EQ(CheckCellText("1885", year, message), kCheckOutOfLimits);
    EXPECT_EQ(message, std::string(CheckMessages[8]) + "\r\n1.890 .. 2.090");
    EXPECT_EQ(CheckCellText("85", year, message), kCheckOk); // 1985
    EXPECT_EQ(message, "\r\n");
    EXPECT_EQ(CheckCellText("", year, message), kCheckOk);

    // A two-digit year is checked in the century it is stored in: "15" is 2015.
    TColObject recent = column(valJaarInt);
    recent.SetMinValueStr("2010");
    recent.SetMaxValueStr("2022");
    // Traced: with bounds 2010..2022, "15" is 2015 and passes. "85" falls outside, and the message
    // shows the new bounds.
    EXPECT_EQ(CheckCellText("15", recent, message), kCheckOk);
    EXPECT_EQ(StringToType("15", valJaarInt, 0).IntWaarde, 2015);
    EXPECT_EQ(CheckCellText("85", recent, message), kCheckOutOfLimits);
    EXPECT_EQ(message, std::string(CheckMessages[8]) + "\r\n2.010 .. 2.022");

    EXPECT_EQ(CheckCellText("12a", column(valPosInt), message), kCheckIllegalChar);
    EXPECT_EQ(message, std::string(CheckMessages[1]) + "\r\nVerwijder het \"a\" teken uit \"12a\"");
    // With width 2, the integer bounds are 0..99, so 150 is out of limits.
    EXPECT_EQ(CheckCellText("150", column(valPosInt, 2), message), kCheckOutOfLimits);
    EXPECT_EQ(message, std::string(CheckMessages[8]) + "\r\n0 .. 99");
    EXPECT_EQ(CheckCellText("-2147483647", column(valInt, 10), message), kCheckOk);
}

// The bounds follow from type and width. For example, valPosInt with width 2 gives 0..99. Width 12
// for valInt is clamped to the ±2147483647 range. valExt with no width gives 11 nines either side.
TEST(ColumnBounds, DefaultsAndClamps)
{
    struct Case
    {
        const char* name;
        TColObject col;
        Ext min;
        Ext max;
    };
    const Case cases[] = {
        {"valPosInt MaxKars 2", column(valPosInt, 2), 0, 99},
        {"valJaarInt", column(valJaarInt), 1890, 2090},
        {"valPercExt", column(valPercExt), 0, 100},
        {"untouched column", TColObject(), -2147483647.0L, 2147483647.0L},
        {"valInt MaxKars 12 clamped", column(valInt, 12), -2147483647.0L, 2147483647.0L},
        {"valExt default width", column(valExt), -99999999999.0L, 99999999999.0L},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.col.MinValue(), c.min);
        EXPECT_EQ(c.col.MaxValue(), c.max);
    }
    EXPECT_EQ(TColObject().Validatie(), valInt);

    // A bound that is not a number is ignored. A valid one is stored trimmed. A minimum below 0 in
    // a positive column is raised to 0.
    TColObject bad = column(valPosInt, 2);
    bad.SetMinValueStr("abc"); // no number: the bound in force stays, no message
    EXPECT_EQ(bad.MinValue(), 0);
    bad.SetMaxValueStr(" 50 ");
    EXPECT_EQ(bad.MaxValue(), 50);
    EXPECT_EQ(bad.MaxValueStr(), "50");
    bad.SetMinValueStr("-5"); // valPosInt: at least 0
    EXPECT_EQ(bad.MinValue(), 0);
}

// Switching to valTekst clears the decimals, the currency display, the zero display and the
// maximum.
TEST(ColumnValidatie, ChangeResetsWhatNoLongerFits)
{
    TColObject c = column(valExt, 0, 2);
    c.SetValutaDisp(vdNormaal);
    c.SetDisplayNul(true);
    c.SetMaxValueStr("500");
    c.SetValidatie(valTekst);
    EXPECT_EQ(c.Decs(), 0);
    EXPECT_EQ(c.ValutaDisp(), vdGeen);
    EXPECT_FALSE(c.DisplayNul());
    EXPECT_EQ(c.MaxValueStr(), "");
    EXPECT_EQ(c.MaxValue(), 0);

    // A typing length is kept only if it exceeds the column width. Here 40 > 10 is kept, and 5 ≤
    // 10 becomes 0.
    TColObject text = column(valTekst, 10);
    text.SetMaxIntikLengte(40);
    EXPECT_EQ(text.MaxTypeLength(), 40);
    text.SetMaxIntikLengte(5); // not beyond the width: none
    EXPECT_EQ(text.MaxIntikLengte(), 0);
    TColObject year = column(valJaarInt, 6);
    EXPECT_EQ(year.MaxKars(), 0); // fixed width
}

// IsCellEmpty by column type. Zero in any written form is empty in numeric columns. In text and
// J/N columns, "0" and "N" are content. A read-only column always counts as empty.
TEST(IsCellEmpty, ByColumnType)
{
    TColObject readonly = column(valTekst);
    readonly.SetReadonly(true);
    struct Case
    {
        const char* text;
        TColObject col;
        bool expected;
    };
    const Case cases[] = {
        {"0,00", column(valPosInt), true},        {" - 0 % ", column(valExt, 0, 2), true},
        {"0", column(valTekst), false},           {"N", column(valJN), false},
        {"  ", column(valTekst), true},           {"anything", readonly, true},
        {"0,01", column(valPosExt, 0, 2), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(IsCellEmpty(c.text, c.col), c.expected);
    }
}

// FilterCellKey returns the key to insert (0 means swallowed) and whether to beep. It may also ask
// to replace the whole cell with CellText, and it sets Full together with a message.
TEST(FilterCellKey, Table)
{
    struct Case
    {
        const char* name;
        char key;
        TColObject col;
        const char* cell;
        char expectedKey;
        bool beep;
        bool replace;
        const char* newCell;
    };
    // Traced examples: '.' becomes ','. A digit into a complete date is passed on and replaces the
    // date. In valInt with width 2, "-9" still takes '1', because the minus does not use the
    // width. Tab and Backspace pass even at the limit.
    const Case cases[] = {
        {"second comma in valPosExt: silent", ',', column(valPosExt, 0, 2), "12,3", 0, false, false, ""},
        {"dot becomes comma", '.', column(valPosExt, 0, 2), "12", ',', false, false, ""},
        {"comma in valPosInt beeps", ',', column(valPosInt), "12", 0, true, false, ""},
        {"comma with Decs 0 beeps", ',', column(valExt), "1", 0, true, false, ""},
        {"j over N in valJN", 'j', column(valJN), "N", 'J', false, true, ""},
        {"Ctrl+J in valPeriode", kCtrlJ, column(valPeriode), "01/0", 0, false, true, "01/01-31/12"},
        {"Ctrl+J elsewhere beeps", kCtrlJ, column(valTekst), "", 0, true, false, ""},
        {"limit reached", '1', column(valPosInt, 2), "99", 0, true, false, ""},
        {"a digit into a full date starts a new date", '3', column(valDatumEE), "01-01-1955", '3', false, true, ""},
        {"a letter into a full date is refused", 'x', column(valDatumEE), "01-01-1955", 0, true, false, ""},
        {"valInt has room for the minus", '1', column(valInt, 2), "-9", '1', false, false, ""},
        {"accent in valTekst made plain", '\xe9', column(valTekst), "", 'e', false, false, ""},
        {"Tab passes unfiltered", '\t', column(valPosInt, 2), "99", '\t', false, false, ""},
        {"Backspace at the limit", '\b', column(valPosInt, 2), "99", '\b', false, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TKeyFilterResult r = FilterCellKey(c.key, c.col, c.cell);
        EXPECT_EQ(r.Key, c.expectedKey);
        EXPECT_EQ(r.Beep, c.beep);
        EXPECT_EQ(r.ReplaceCell, c.replace);
        // Every case also checks that Full is set exactly when a message is given.
        EXPECT_EQ(r.Full, !r.Message.empty());
        // CellText is compared only where the filter replaces the cell.
        if (c.replace) {
            EXPECT_EQ(r.CellText, c.newCell);
        }
    }
}

// TekenKars is the width, 2, unless a header is longer. "Bedrag" has 6 characters, giving 5.
TEST(ColumnWidths, TekenKarsAndCellWidth)
{
    EXPECT_EQ(column(valPosInt, 2).TekenKars(), 2);
    TColObject headed = column(valPosInt, 2);
    headed.SetKopRegel("Bedrag");
    EXPECT_EQ(headed.TekenKars(), 5); // header length - 1
    TColObject money = column(valPosExt, 0, 2);
    money.SetValutaDisp(vdSpeciaal);
    // The stored currency text loses the surrounding spaces and the "$", and with vdSpeciaal the
    // shown currency is the same "EUR".
    money.SetValutaStr("  EUR$ ");
    EXPECT_EQ(money.ValutaStr(), "EUR");
    EXPECT_EQ(money.ShownCurrency(), "EUR");
}

} // namespace
