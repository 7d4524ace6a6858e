#include "printing/core/WinRtf.h"
#include "tests/printing/PrintingTestSupport.h"

#include <gtest/gtest.h>

namespace {

// The writer with the measures of the golden bytes: character width 120 twips, offsets 240, line height 240,
// LinkerM 8, 6 header lines, BovenM 4.
class WinRtfGolden : public ::testing::Test
{
protected:
    void SetUp() override
    {
        settings.HetFont = "Arial";
        rtf.SetSettings(settings);
        rtf.SetLayout(RtfMetrics{120, 240, 240, 240}, 6, 4, false);
        rtf.SetSink([this](const std::string& line) { out.push_back(line); });
        guard.Engine().IndentText = std::string(8, ' ');
        guard.Engine().LineWidth = 77;
    }
    // The line the builder's operation produced, as the engine stores it.
    std::string Built(const std::function<void()>& add)
    {
        add();
        return guard.Engine().PendingLines.back();
    }
    std::string Render(const std::string& line)
    {
        out.clear();
        rtf.RenderLine(line);
        return out.empty() ? std::string("<nothing>") : out.back();
    }
    void Apply(const PrintSettings& s) { rtf.SetSettings(s); }
    // The engine of the test's own that the lines and pages are built on.
    TPrintEngine& PrintEngine() { return guard.Engine(); }

    prtest::OwnEngine guard;
    PrintSettings settings;
    TWinRtf rtf;
    std::vector<std::string> out;
};

TEST_F(WinRtfGolden, DocumentHead)
{
    rtf.StartDocument();
    ASSERT_EQ(out.size(), 4u);
    EXPECT_EQ(out[0], "{\\rtf1\\ansi\\deff0\\deftab720{\\fonttbl{\\f0\\ Arial;}{\\f1\\fswiss MS Sans Serif;}");
    EXPECT_EQ(out[3], "\\paperw11909\\paperh16834\\margl1200\\margr1200\\margt2640\\margb240"
                      "\\deflang1033\\pard\\plain\\f0\\fs20");
}

TEST_F(WinRtfGolden, AmountLine)
{
    const std::string line = Built([this] { AddLabelAmount(PrintEngine(), "Vrijstelling kind", 43, 1234); });
    EXPECT_EQ(Render(line), "{\\fs20 \\tx5040\\tqr\\tx6240 Vrijstelling kind\\tab \\'80\\tab 1.234\\par}");
}

TEST_F(WinRtfGolden, HeaderRules)
{
    const std::string single = guard.Engine().IndentText + FilterLine(FullWidthRule(PrintEngine()));
    EXPECT_EQ(Render(single), "{\\tqr\\tx9120 \\strike \\tab \\strike0 \\par}");
    guard.Engine().LineChar = '=';
    const std::string twice = guard.Engine().IndentText + FilterLine(FullWidthRule(PrintEngine()));
    EXPECT_EQ(Render(twice), "{\\tqr\\tx9120 \\striked1 \\tab \\striked0 \\par}");
    // The paragraph flag is set again after a rule.
    EXPECT_EQ(Render(guard.Engine().IndentText + FilterLine("x")), "{\\fs20 x\\par}");
}

TEST_F(WinRtfGolden, SpacingPageBreakAndEscapes)
{
    EXPECT_EQ(Render(std::string{rc::FieldStart, rc::FieldEnd}), "\\fs6  \\par\\fs20");
    out.clear();
    rtf.PageBreak();
    EXPECT_EQ(out, std::vector<std::string>{"\\page"});
    EXPECT_EQ(Render(guard.Engine().IndentText + FilterLine("a\\b{c}")), "{\\fs20 a\\\\b\\{c\\}\\par}");
    EXPECT_EQ(RtfEscape("\x80\xE9\x01x"), "\\'80\\'e9x");

    settings.HetFont = "Ar{ial}";
    Apply(settings);
    out.clear();
    rtf.StartDocument();
    EXPECT_NE(out[0].find("{\\f0\\ Ar\\{ial\\};}"), std::string::npos);
}

TEST_F(WinRtfGolden, Shading)
{
    const std::string line = Built([this] { AddLabelShadedAmount(PrintEngine(), "Totaal", 43, 5); });
    EXPECT_NE(Render(line).find("{\\highlight3\\cb3 "), std::string::npos);
    settings.RasterZ = 0;
    Apply(settings);
    EXPECT_EQ(Render(line).find("highlight"), std::string::npos);
    settings.RasterZ = -7; // hand-edited: as dark as it goes
    Apply(settings);
    EXPECT_NE(Render(line).find("{\\highlight4\\cb4 "), std::string::npos);
}

TEST_F(WinRtfGolden, PageFieldInTheHeader)
{
    out.clear();
    rtf.WriteHeader({guard.Engine().IndentText + FilterLine("Blad ###")}, 1);
    ASSERT_EQ(out.size(), 4u);
    EXPECT_EQ(out[0], "{\\header\\f0\\fs20\\i ");
    EXPECT_EQ(out[1], "{\\fs20 \\par}");
    // Right-aligned where "###" ended.
    EXPECT_EQ(out[2], "{\\fs20 \\tqr\\tx840 \\tab Blad " + std::string(RtfPageField) + "\\par}");
    EXPECT_EQ(out[3], "}");
    // Outside text in the header keeps its "###".
    out.clear();
    rtf.WriteHeader({guard.Engine().IndentText + FilterLine(LiteralText("Fam ###"))}, 1);
    EXPECT_EQ(out[2], "{\\fs20 Fam ###\\par}");
}

// An amount that fills its whole field (no room for the sign) keeps the tab stop of the others.
TEST_F(WinRtfGolden, FullWidthAmountKeepsItsTabStop)
{
    const std::string wide = Built([this] { AddAmountAt(PrintEngine(), 43, 2000000000); });
    const std::string narrow = Built([this] { AddAmountAt(PrintEngine(), 43, 2000); });
    EXPECT_NE(Render(wide).find("\\tqr\\tx6240 "), std::string::npos) << Render(wide);
    EXPECT_NE(Render(narrow).find("\\tqr\\tx6240 "), std::string::npos) << Render(narrow);
}

// A hand-edited left margin beyond 15 columns keeps the tab stops and margins in range.
TEST_F(WinRtfGolden, LeftMarginIsClamped)
{
    settings.LinkerM = 40;
    Apply(settings);
    out.clear();
    rtf.StartDocument();
    EXPECT_NE(out[3].find("\\margl2040\\margr1800"), std::string::npos);
    guard.Engine().IndentText = std::string(15, ' ');
    const std::string line = Built([this] { AddLabelAmount(PrintEngine(), "Vrijstelling kind", 43, 1234); });
    EXPECT_EQ(Render(line), "{\\fs20 \\tx5040\\tqr\\tx6240 Vrijstelling kind\\tab \\'80\\tab 1.234\\par}");
    settings.LinkerM = -3;
    settings.StandaardGr = 0; // counts as 10
    Apply(settings);
    out.clear();
    rtf.StartDocument();
    EXPECT_NE(out[3].find("\\margl240\\margr240"), std::string::npos);
    EXPECT_NE(out[3].find("\\fs20"), std::string::npos);
}

// Sizes beyond any font (a hand-edited file) are written as the largest size, never as an overflowed number.
TEST_F(WinRtfGolden, HugeFontSizesAreClamped)
{
    settings.StandaardGr = 1 << 30;
    settings.SubKopGr = 2147483647;
    settings.Kop1Gr = 2147483647;
    settings.Kop2Gr = 2147483647;
    settings.PaginaKopGr = 2147483647;
    Apply(settings);
    EXPECT_EQ(rtf.FontSizeTag(), "\\fs144");
    out.clear();
    rtf.SpacingLine();
    rtf.AddStyleCode(1);
    rtf.AddStyleCode(6);
    rtf.AddStyleCode(29);
    rtf.AddStyleCode(30);
    rtf.AddStyleCode(31);
    rtf.WriteHeader({"Kop"}, 4);
    std::string all;
    for (const std::string& line : out)
        all += line;
    EXPECT_NE(all.find("\\fs48  \\par\\fs144"), std::string::npos) << all;
    EXPECT_NE(all.find("{\\header\\f0\\fs144"), std::string::npos) << all;
    EXPECT_EQ(all.find('-'), std::string::npos) << all;
    rtf.BeginLine();
    rtf.AddStyleCode(1);
    rtf.AddField("Kop", false, 0, 10, 1);
    rtf.EndLine();
    EXPECT_NE(out.back().find("\\fs148\\b "), std::string::npos) << out.back();
}

} // namespace
