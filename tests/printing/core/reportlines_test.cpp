/*
 * Checks how the line builders format labels, amounts, texts, columns, rules and headings into
 * marked-up strings in the engine's pending buffer. Show renders control bytes as <n>, so the
 * expected strings can be compared readably. The fixture sets a 4-space indent, shows zeros and
 * turns on currency signs of kind 1, and each test reads the newest pending line through Last.
 * FormatRealField, FilterLine, LiteralText and the small text helpers are checked on their return
 * values directly.
 */
#include "tests/printing/PrintingTestSupport.h"

#include <gtest/gtest.h>

using prtest::Show;

namespace {

// Lines are tested through a recording run: what the builder adds is what reaches the output.
class ReportLines : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Long pages of 200 lines; the lines here stay pending and are read before any flush.
        guard.Record(200);
        // The indent prefixes every text line, hence the four leading spaces in the expectations;
        // empty and spacing lines go without it.
        e().IndentText = "    ";
        e().ZeroBlank = false;
        e().CurrencySigns = true;
        e().CurrencyKind = 1;
    }
    TPrintEngine& e() { return guard.Engine(); }
    // The engine of the test's own that the lines and pages are built on.
    TPrintEngine& PrintEngine() { return guard.Engine(); }
    const std::vector<std::string>& Pending() { return e().PendingLines; }
    std::string Last() { return Pending().empty() ? "<none>" : Show(Pending().back()); }

    prtest::OwnEngine guard;
};

TEST_F(ReportLines, LabelAmountWithEuroSign)
{
    // Width 43 leaves 42 label positions: "Vrijstelling kind" is 17 characters plus 25 spaces. A
    // currency field follows, then the amount right-aligned in 10 positions with a thousands dot.
    AddLabelAmount(PrintEngine(), "Vrijstelling kind", 43, 1234);
    EXPECT_EQ(Last(),
              "    <2><14>Vrijstelling kind" + std::string(25, ' ') + "<15><2><14><128><15><4><14>     1.234<15>");
}

TEST_F(ReportLines, ZeroAmounts)
{
    // With ZeroBlank on, a zero amount becomes 11 spaces and loses its currency field; "Totaal" is
    // 6 characters plus 36 spaces, 42 again.
    e().ZeroBlank = true;
    AddLabelAmount(PrintEngine(), "Totaal", 43, 0);
    EXPECT_EQ(Last(), "    <2><14>Totaal" + std::string(36, ' ') + "<15><4><14>" + std::string(11, ' ') + "<15>");

    e().ZeroBlank = false;
    AddLabelAmount(PrintEngine(), "Totaal", 43, 0);
    EXPECT_EQ(Last(), "    <2><14>Totaal" + std::string(36, ' ') + "<15><2><14><128><15><4><14>         0<15>");
}

TEST_F(ReportLines, NihilAndNonZero)
{
    // The nil text sits right-aligned in an 11-wide field without a currency field, whatever
    // ZeroBlank says.
    e().ZeroBlank = true; // no effect on the nil text
    AddLabelAmountOrNihil(PrintEngine(), "Belasting", 43, 0);
    EXPECT_EQ(Last(), "    <2><14>Belasting" + std::string(33, ' ') + "<15><4><14>      NIHIL<15>");
    e().NihilText = "0";
    AddLabelAmountOrNihil(PrintEngine(), "Belasting", 43, 0);
    EXPECT_EQ(Last(), "    <2><14>Belasting" + std::string(33, ' ') + "<15><4><14>          0<15>");

    const std::size_t before = Pending().size();
    // A zero amount adds no line at all.
    AddLabelAmountNonZero(PrintEngine(), "Niets", 43, 0);
    EXPECT_EQ(Pending().size(), before);
}

TEST_F(ReportLines, FormatRealField)
{
    e().CurrencySigns = false;
    // 1234567.891 rounds to 1.234.567,89, 12 characters padded to 14. At width 11 the first
    // thousands dot is dropped so it fits. Width 6 with the blank flag turns zero into 6 bare
    // spaces, and width 0 gives no padding or grouping.
    EXPECT_EQ(Show(FormatRealField(PrintEngine(), 14, 2, false, 1234567.891)), "<4><14>  1.234.567,89<15>");
    EXPECT_EQ(Show(FormatRealField(PrintEngine(), 11, 2, false, 1234567.891)), "<4><14>1234.567,89<15>");
    EXPECT_EQ(FormatRealField(PrintEngine(), 6, 2, true, 0.0), "      ");
    EXPECT_EQ(Show(FormatRealField(PrintEngine(), 0, 2, false, 1234.5)), "<4><14>1234,50<15>");
    e().CurrencySigns = true;
    // The currency field takes one of the 14 positions, leaving the amount 13.
    EXPECT_EQ(Show(FormatRealField(PrintEngine(), 14, 2, false, 1234567.891)),
              "<2><14><128><15><4><14> 1.234.567,89<15>");
}

TEST_F(ReportLines, ColumnsLine)
{
    AddColumnsLine(PrintEngine(), "a~~b", "L1-5R6-10");
    EXPECT_EQ(Last(), "    <2><14>a    <15>");
    const std::size_t before = Pending().size();
    // An unknown column letter, or more text parts than columns, adds no line.
    AddColumnsLine(PrintEngine(), "a~b", "L1-5X6-10");
    AddColumnsLine(PrintEngine(), "a~b~c", "L1-5R6-10");
    EXPECT_EQ(Pending().size(), before);
    // A first column starting at 2 leaves a one-space field before it, and the gap between 4 and 8
    // becomes a three-space field.
    AddColumnsLine(PrintEngine(), "<\x10x\x11>~y", "L2-4r8-9");
    EXPECT_EQ(Last(), "    <2><14> <15><16><2><14><x><15><17><2><14>   <15><4><14> y<15>");
}

TEST_F(ReportLines, LongAmountGetsNoCurrencyField)
{
    // 1234567890 is too long for the amount field with grouping, so it prints ungrouped as
    // 1234567.890, 11 characters, with no currency field.
    AddAmountAt(PrintEngine(), 43, 1234567890);
    EXPECT_EQ(Last(), "    <2><14>" + std::string(42, ' ') + "<15><4><14>1234567.890<15>");
}

TEST_F(ReportLines, UnderscoreBreaksTheField)
{
    // The underscore ends the field, leaves a space in its place, and the rest starts a new field.
    AddReportLine(PrintEngine(), "a_b");
    EXPECT_EQ(Last(), "    <2><14>a <15><2><14>b<15>");
}

TEST_F(ReportLines, EmptyAndBlankLines)
{
    // The empty line is a truly empty string, and a blank text line keeps its spaces inside a
    // field. A spacing line is a bare marker pair that raises SpacingLines.
    AddEmptyLine(PrintEngine());
    EXPECT_EQ(Pending().back(), "");
    AddReportLine(PrintEngine(), "   ");
    EXPECT_EQ(Last(), "    <2><14>   <15>");
    AddSpacingLine(PrintEngine());
    EXPECT_EQ(Last(), "<14><15>");
    EXPECT_EQ(e().SpacingLines, 1);
}

TEST_F(ReportLines, FilterLineNormalForm)
{
    struct Case
    {
        const char* name;
        std::string in;
        std::string out;
    };
    // FilterLine puts loose text into a field of its own, before, between or after existing
    // fields. Style codes inside a field are repeated outside it, and the codes around a heading
    // stay outside.
    const Case cases[] = {
        {"plain text", "abc", "<2><14>abc<15>"},
        {"empty", "", "<2><14><15>"},
        {"text after the last field",
         "\x04\x0E"
         "1\x0F"
         "xy",
         "<4><14>1<15><2><14>xy<15>"},
        {"text before the first field",
         "ab\x04\x0E"
         "1\x0F",
         "<2><14>ab<15><4><14>1<15>"},
        {"text between fields",
         "\x02\x0E"
         "a\x0F"
         " b \x04\x0E"
         "c\x0F",
         "<2><14>a<15><2><14> b <15><4><14>c<15>"},
        {"styles copied out",
         "\x02\x0E\x18"
         "a\x19\x0F",
         "<2><24><14><24>a<25><15><25>"},
        {"heading",
         "\x1D\x02\x0E"
         "Kop\x0F\x1C",
         "<29><2><14>Kop<15><28>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Show(FilterLine(c.in)), c.out);
    }
}

TEST_F(ReportLines, LabelsAndTexts)
{
    // The label is padded to 9, width minus one, and the first text is right-aligned in 11. A
    // one-space field separates the texts, and the second text is cut to 11.
    AddLabelTwoTexts(PrintEngine(), "Naam", "Ja ", 10, "123456789012345");
    EXPECT_EQ(Last(), "    <2><14>Naam     <15><4><14>        Ja <15><2><14> <15><4><14>12345678901<15>");
    AddLabelText(PrintEngine(), "Datum", "1-1-2022", 10);
    EXPECT_EQ(Last(), "    <2><14>Datum    <15><2><14>1-1-2022<15>");
    // A text longer than the amount field ends where the field would end.
    EXPECT_EQ(Vis(LabelAndRightText(PrintEngine(), "Lang", "123456789012345", 10)), 9 + 11);
}

TEST_F(ReportLines, RulesAndHeadings)
{
    // The rule sits under the amount column: 42 spaces, then 11 '~'. The plus rule gives "+ " and
    // 9 '-'.
    AddRuleLine(PrintEngine(), 43);
    EXPECT_EQ(Last(), "    <2><14>" + std::string(42, ' ') + "<15><5><14>~~~~~~~~~~~<15>");
    AddPlusRule(PrintEngine(), 43);
    EXPECT_EQ(Last(), "    <2><14>" + std::string(42, ' ') + "<15><2><14>+ <15><5><14>---------<15>");
    e().LineWidth = 77;
    e().LineChar = '=';
    EXPECT_EQ(Show(FullWidthRule(PrintEngine())), "<5><14>" + std::string(77, '=') + "<15>");
    // A heading is preceded by a spacing line.
    AddHeading(PrintEngine(), "Kop");
    ASSERT_GE(Pending().size(), 2u);
    EXPECT_EQ(Show(Pending()[Pending().size() - 2]), "<14><15>");
    EXPECT_EQ(Last(), "    <29><2><14>Kop<15><28>");
}

TEST_F(ReportLines, SubHeadingClearsPendingAndAlignsRight)
{
    e().LineWidth = 77;
    AddReportLine(PrintEngine(), "weg");
    e().SubHeadingCapitals = true;
    // The pending "weg" is dropped and two empty lines come first. The capitalised name is
    // right-aligned so that 71 spaces plus 6 letters fill LineWidth 77.
    AddSubHeading(PrintEngine(), "Legaat");
    ASSERT_EQ(Pending().size(), 3u);
    EXPECT_EQ(Pending()[0], "");
    EXPECT_EQ(Pending()[1], "");
    EXPECT_EQ(Last(), "    <2><14>" + std::string(71, ' ') + "<15><4><30><14>LEGAAT<15><28>");
}

TEST_F(ReportLines, YesNoAndSymbols)
{
    // Both answers are three characters wide; currency kind 0 has no symbol. ColumnSpecRight(22,
    // 7) ends at 22 + 7 - 1 = 28.
    EXPECT_EQ(YesNoText(true), "Ja ");
    EXPECT_EQ(YesNoText(false), "Nee");
    EXPECT_EQ(CurrencySymbol(PrintEngine(), 0), "");
    EXPECT_EQ(CurrencySymbol(PrintEngine(), 2), "\x83");
    EXPECT_EQ(ColumnSpecLeft(1, 21) + ColumnSpecRight(22, 7), "L1-21R22-28");
}

// Outside text must print as typed: no field break, no page number, no font switch.
TEST_F(ReportLines, LiteralTextIsNotMarkup)
{
    // All 12 characters of the text stay visible after the 4-space indent. The underscore does not
    // split the single field, and the raw \x1D byte never reaches the line.
    const std::string name = LiteralText("A_B ### \x1D"
                                         "x~y");
    AddReportLine(PrintEngine(), name);
    const std::string line = Pending().back();
    EXPECT_EQ(Vis(line), 4 + 12);
    EXPECT_EQ(std::count(line.begin(), line.end(), rc::FieldStart), 1);
    EXPECT_EQ(line.find('\x1D'), std::string::npos);

    // The literal tilde does not split a column, so the line gets two fields, one per column.
    AddColumnsLine(PrintEngine(), LiteralText("p~q") + "~r", "L1-5R6-8");
    EXPECT_EQ(std::count(Pending().back().begin(), Pending().back().end(), rc::FieldStart), 2);
}

} // namespace
