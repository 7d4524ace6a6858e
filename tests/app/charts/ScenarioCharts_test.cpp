// The scenario bar charts and the timeline chart on filled scenario results.

#include "app/charts/ScenarioCharts.h"

#include "app/charts/ChartData.h"
#include "base/FileUtils.h"
#include "casecalc/CaseFields.h"
#include "casecalc/TmCalcScenario.h"
#include "casecalc/TmCalcScenarioNames.h"
#include "controls/GraphBtn.h"
#include "controls/VynComps.h"
#include "gui/ProgramState.h"
#include "printing/core/TmAfdruk.h"
#include "tests/app/charts/ChartTestSupport.h"

#include <QBarSeries>
#include <QBarSet>
#include <QCategoryAxis>
#include <QLineEdit>
#include <QLineSeries>
#include <QStackedBarSeries>
#include <QValueAxis>

#include <filesystem>
#include <fstream>

using namespace charttest;

namespace {

// Sets up every scenario's results with amounts that grow with the scenario number, so each bar
// has its own height and the largest of any series belongs to scenario 8: first death 10000·s with
// a survivor's share of 4000·s, second death 20000 + 5000·s, both deaths together 31000 + 16000·s.
class ScenarioChartsTest : public ChartWindowTest
{
protected:
    ScenarioChartsTest()
    {
        Str40[str40::NaamOuder1] = "Jan";
        Str40[str40::NaamOuder2] = "Marie";
        Str40[str40::Berekeningsdatum] = "01012023";
        for (int s = 1; s <= kScenarios; ++s) {
            TScenarioResultaat& r = ScenarioResultaten[s];
            r.Ovl1.Erfbelasting = 10000 * s;
            r.Ovl1.ErfbelastingLL = 4000 * s;
            r.Ovl1.ErfbelastingInclSchenk = 11000 * s;
            r.Ovl2.ErfbelastingInclSchenk = 20000 + 5000 * s;
            r.Ovl2.TotaalBeideOverlijdens = 31000 + 16000 * s;
        }
    }
    // Clears every scenario's testament code to 0, then sets stWettelijk on the listed ones; a
    // nonzero code is what the windows treat as in use, showing its box. An empty list leaves no
    // scenario in use.
    static void InUse(std::initializer_list<int> scenarios)
    {
        for (int s = 1; s <= kScenarios; ++s)
            Scenarios[s].TestamentCode = 0;
        for (int s : scenarios)
            Scenarios[s].TestamentCode = stWettelijk;
    }
    // Collects the scenario numbers, counted from 1, whose box is not hidden; slot 0 of the array
    // is never read.
    static std::vector<int> Visible(const std::array<TVynCheckBox*, 9>& boxes)
    {
        std::vector<int> shown;
        for (int s = 1; s <= kScenarios; ++s)
            if (!boxes[static_cast<std::size_t>(s)]->isHidden())
                shown.push_back(s);
        return shown;
    }
    // Hidden boxes are skipped, so with no box shown this gives true.
    static bool AllTicked(const std::array<TVynCheckBox*, 9>& boxes)
    {
        for (int s = 1; s <= kScenarios; ++s)
            if (!boxes[static_cast<std::size_t>(s)]->isHidden() && !boxes[static_cast<std::size_t>(s)]->isChecked())
                return false;
        return true;
    }
};

TEST_F(ScenarioChartsTest, FirstDeathBarsInTheirColoursWithTheSurvivorsShareBeside)
{
    InUse({1, 2, 3, 4, 6, 7, 8}); // scenario 5 not in use: its box hidden, the survivor's bars shown
    auto* d = Open<TfrmStaafDiagramOvl1>();
    EXPECT_EQ(d->windowTitle(), QStringLiteral("Erfbelasting bij eerste overlijden"));
    EXPECT_EQ(d->ChartTitle(), QStringLiteral("Totaal te betalen belasting bij eerste overlijden in 2023, van Jan"));
    EXPECT_EQ(Visible(d->cbxScenario), (std::vector<int>{1, 2, 3, 4, 6, 7, 8}));
    EXPECT_TRUE(AllTicked(d->cbxScenario));
    // Scenario 8 sets the scale: 10000 × 8 = 80000, plus a tenth.
    EXPECT_EQ(Canvas(*d).AxisLeft->max(), 88000); // 80 000 x 1,1
    EXPECT_EQ(Canvas(*d).Bars->count(), 7);
    EXPECT_EQ(Canvas(*d).SurvivorBars->count(), 4);
    const QImage image = Grab(*d, "staaf_ovl1");
    for (int s : {1, 4, 6, 8}) {
        SCOPED_TRACE(s);
        // Sampling at s − 0.25, left of the category centre, hits the scenario's own bar, which
        // shares its slot with the survivor's bar. Half its height (5000·s) stays well inside the
        // bar whatever its exact top.
        EXPECT_EQ(PixelAt(*d, image, QPointF(s - 0.25, 5000.0 * s), Canvas(*d).Bars), ChartPaletteColour(s));
    }
    // The survivor's share of scenario 3 stands right of its bar, in the same colour.
    EXPECT_EQ(PixelAt(*d, image, QPointF(3.25, 6000), Canvas(*d).SurvivorBars), ChartPaletteColour(3));
    EXPECT_EQ(Canvas(*d).Chart->axes(Qt::Horizontal).size(), 1);
    auto* labels = qobject_cast<QCategoryAxis*>(Canvas(*d).Chart->axes(Qt::Horizontal).front());
    ASSERT_NE(labels, nullptr);
    EXPECT_EQ(labels->categoriesLabels().size(), 7);
    // The scenario labels' axis carries the bottom title.
    EXPECT_EQ(labels->titleText(), QStringLiteral("Scenarios eerste overlijden"));

    // Unticking scenario 6 takes its bar and its colour away.
    Click(d->cbxScenario[6]);
    EXPECT_EQ(Canvas(*d).Bars->count(), 6);
    EXPECT_EQ(CountColour(Grab(*d), ChartPaletteColour(6)), 0);
    Close(d);
}

TEST_F(ScenarioChartsTest, ScenarioFiveTickedHasNoSurvivorBarsUntilUnticked)
{
    InUse({1, 2, 5});
    auto* d = Open<TfrmStaafDiagramOvl1>();
    EXPECT_EQ(Canvas(*d).SurvivorBars->count(), 0);
    EXPECT_FALSE(Canvas(*d).Chart->series().contains(Canvas(*d).SurvivorBars));
    const QImage image = Grab(*d);
    // With no survivor's bars the bar is centred on its category, so the centre itself lands on
    // it; 10000 is half of scenario 2's 20000.
    EXPECT_EQ(PixelAt(*d, image, QPointF(2, 10000), Canvas(*d).Bars), ChartPaletteColour(2)); // full width alone
    Click(d->cbxScenario[5]);
    EXPECT_EQ(Canvas(*d).SurvivorBars->count(), 2);
    EXPECT_EQ(Canvas(*d).Bars->count(), 2);
    Close(d);
}

TEST_F(ScenarioChartsTest, NoScenarioInUseHidesEveryBoxAndDrawsNoBars)
{
    InUse({});
    auto* d = Open<TfrmStaafDiagramOvl2>();
    EXPECT_TRUE(Visible(d->cbxScenario).empty());
    EXPECT_EQ(Canvas(*d).Bars->count(), 0);
    EXPECT_EQ(Canvas(*d).AxisLeft->min(), 0);
    // Scenario 8's second-death tax, 20000 + 5000 × 8 = 60000, plus a tenth gives 66000 even
    // though no scenario is in use.
    EXPECT_EQ(Canvas(*d).AxisLeft->max(), 66000); // every scenario counts for the scale, in use or not
    EXPECT_EQ(d->ChartTitle(), QStringLiteral("Te betalen belasting bij tweede overlijden, van Marie"));
    Close(d);
    // Value-initialises every result, so the reopened chart has no nonzero amount to scale by.
    ScenarioResultaten = {};
    d = Open<TfrmStaafDiagramOvl2>();
    EXPECT_EQ(Canvas(*d).AxisLeft->max(), 1); // 0..0 drawn 0..1
    Close(d);
}

TEST_F(ScenarioChartsTest, SecondDeathHidesExactlyTheBoxesOfScenariosNotInUse)
{
    InUse({1, 3, 4, 6, 7, 8});
    auto* d = Open<TfrmStaafDiagramOvl2>();
    EXPECT_EQ(Visible(d->cbxScenario), (std::vector<int>{1, 3, 4, 6, 7, 8}));
    EXPECT_TRUE(AllTicked(d->cbxScenario));
    EXPECT_EQ(d->cbxScenario[7]->text(), QStringLiteral("Scenario 7"));
    const QImage image = Grab(*d, "staaf_ovl2");
    // Scenario 7's second-death bar is 20000 + 35000 = 55000, so 20000 lies inside it.
    EXPECT_EQ(PixelAt(*d, image, QPointF(7, 20000), Canvas(*d).Bars), ChartPaletteColour(7));
    Close(d);
}

TEST_F(ScenarioChartsTest, CombinedBarsOfTheScenariosInUseStandAdjacent)
{
    InUse({1, 3, 6});
    auto* d = Open<TfrmStaafDiagramOvl1Ovl2enOvl12>();
    EXPECT_TRUE(d->Is3D());
    EXPECT_TRUE(d->chkBox3D->isChecked());
    EXPECT_EQ(d->DepthPercent(), 10);
    ASSERT_EQ(Canvas(*d).Sets[0]->count(), 3);
    EXPECT_EQ(Canvas(*d).Sets[1]->count(), 3);
    EXPECT_EQ(Canvas(*d).Sets[2]->count(), 3);
    // The sets are indexed by position among the scenarios in use, not by scenario number: index 2
    // is scenario 6, whose total is 31000 + 96000 = 127000.
    EXPECT_EQ(Canvas(*d).Sets[2]->at(2), 31000 + 16000 * 6);
    auto* labels = qobject_cast<QCategoryAxis*>(Canvas(*d).Chart->axes(Qt::Horizontal).front());
    ASSERT_NE(labels, nullptr);
    EXPECT_EQ(labels->categoriesLabels(),
              (QStringList{QStringLiteral("Scenario 1"), QStringLiteral("Scenario 3"), QStringLiteral("Scenario 6")}));
    // The second label sits at value 1, the second group's index, not at its scenario number 3.
    EXPECT_EQ(labels->endValue(QStringLiteral("Scenario 3")), 1);
    const QImage image = Grab(*d, "staaf_totaal");
    // Three sets share a group 0.8 wide, centred on the group's index, so each set's bar is 0.8 /
    // 3 wide and starts at index − 0.4 + k·w for set k.
    const qreal w = 0.8 / 3;
    // 1 − 0.4 + 1.5w = 1.0: the middle of the second set's bar in the group of scenario 3, drawn
    // green.
    EXPECT_EQ(PixelAt(*d, image, QPointF(1 - 0.4 + 1.5 * w, 10000), Canvas(*d).Series), QColor(0, 128, 0));
    // 2 − 0.4 + 2.5w ≈ 2.27: the middle of the third set's bar in the group of scenario 6, drawn
    // blue.
    EXPECT_EQ(PixelAt(*d, image, QPointF(2 - 0.4 + 2.5 * w, 10000), Canvas(*d).Series), QColor(0, 0, 255));
    // The depth draws boxes behind the bars: the flat chart differs.
    Click(d->chkBox3D);
    EXPECT_FALSE(d->Is3D());
    EXPECT_NE(Grab(*d, "staaf_totaal_flat"), image);
    Close(d);
}

TEST_F(ScenarioChartsTest, CombinedDepthFieldKeepsFiveToTwentyAndPrintingResetsItToTen)
{
    InUse({1});
    auto* d = Open<TfrmStaafDiagramOvl1Ovl2enOvl12>();
    QLineEdit* depth = d->spEd3D->findChild<QLineEdit*>();
    depth->selectAll();
    QTest::keyClicks(depth, QStringLiteral("3"));
    // Typing 3 below the lower bound of five leaves the spin box at 5, and the chart's depth
    // follows it.
    EXPECT_EQ(d->spEd3D->value(), 5);
    EXPECT_EQ(d->DepthPercent(), 5);
    Click(d->chkBoxPrinten);
    // Ticking the printing box puts the depth back to 10 whatever was typed.
    EXPECT_EQ(d->spEd3D->value(), 10);
    EXPECT_EQ(d->DepthPercent(), 10);
    Close(d);
}

TEST_F(ScenarioChartsTest, CloseExportsTheChartOnlyWhenAskedAndSetsTheFlagOnlyAfterTheWrite)
{
    InUse({1, 2});
    const std::filesystem::path folder = std::filesystem::path(testing::TempDir()) / "hcharts_texts";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    // The folder ends in a slash, as the error text below expects the file name to be appended
    // directly.
    fakeMain.textsFolder = folder.string() + "/";
    reportState.TextsFolder = fakeMain.textsFolder; // the main window keeps the report's folder its own
    const std::filesystem::path bmp = folder / "ChartExport.bmp";
    // Starting true makes the first case prove that closing clears the flag rather than leaving it
    // as it was.
    reportState.ChartInConclusionsFlag = true;

    // Unticked: the flag cleared, no file.
    auto* d = Open<TfrmStaafDiagramOvl1Ovl2enOvl12>(ReportParam());
    Click(d->spbSluiten);
    EXPECT_FALSE(d->isVisible());
    EXPECT_FALSE(reportState.ChartInConclusionsFlag);
    EXPECT_FALSE(std::filesystem::exists(bmp));
    Close(d);

    // Ticked: a bitmap of the chart, then the flag.
    d = Open<TfrmStaafDiagramOvl1Ovl2enOvl12>(ReportParam());
    Click(d->chkBoxPrinten);
    Click(d->spbSluiten);
    EXPECT_FALSE(d->isVisible());
    EXPECT_TRUE(reportState.ChartInConclusionsFlag);
    EXPECT_EQ(reportState.TextsFolder, fakeMain.textsFolder);
    // Loading the bitmap back checks that a real image of the chart widget's size was written, not
    // just a file.
    QImage saved(QString::fromStdString(bmp.string()), "BMP");
    EXPECT_EQ(saved.size(), d->Chart1->size());
    Close(d);

    // A folder that cannot be written: the reason, the flag clear, the window open.
    std::ofstream(folder / "file").put('x');
    fakeMain.textsFolder = (folder / "file").string() + "/";
    reportState.TextsFolder = fakeMain.textsFolder; // the main window keeps the report's folder its own
    d = Open<TfrmStaafDiagramOvl1Ovl2enOvl12>(ReportParam());
    Click(d->chkBoxPrinten);
    Click(d->spbSluiten);
    EXPECT_TRUE(d->isVisible());
    EXPECT_FALSE(reportState.ChartInConclusionsFlag);
    ASSERT_EQ(boxes.Count(), 1);
    // rfind with position 0 only matches at the start, so this checks the message begins with the
    // path and leaves the reason that follows free.
    EXPECT_EQ(boxes.Last().text.rfind("Fout bij opslaan van " + fakeMain.textsFolder + "ChartExport.bmp: ", 0), 0u);
    Close(d);
}

// Gives every scenario a filled timeline of 25 years, with totals rising by 10000 per scenario and
// 1000 per year, and percentages by 3 per scenario and 0.1 per year.
class TimelineChartTest : public ScenarioChartsTest
{
protected:
    TimelineChartTest()
    {
        GrafiekTitel = kYearsBetweenAxisTitle;
        Uitgangssituatie.Bezit[1][bezitrij::Totaal].Waarde = 1000000;
        for (int s = 1; s <= kScenarios; ++s)
            for (int j = 1; j <= 25; ++j) {
                Tijdlijn[s][j].Gevuld = 1;
                Tijdlijn[s][j].Totaal = 150000 + 10000 * s + 1000 * j;
                Tijdlijn[s][j].Percentage = 10.0L + 3 * s + 0.1L * j;
            }
    }
};

TEST_F(TimelineChartTest, EveryLineHasThePointsOfTheSweepInItsColour)
{
    InUse({1, 2, 3, 6});
    auto* d = Open<TfrmGrafisch>();
    EXPECT_EQ(d->Regime(), 1);
    EXPECT_TRUE(d->spbGemVanGoed->Down());
    EXPECT_TRUE(d->cbxBedragIpvPerc->isChecked());
    EXPECT_EQ(Visible(d->cbxScenario), (std::vector<int>{1, 2, 3, 6}));
    EXPECT_EQ(Canvas(*d).Chart->series().size(), 4);
    EXPECT_EQ(Canvas(*d).AxisBottom->titleText(), QString::fromLatin1(kYearsBetweenAxisTitle));
    EXPECT_EQ(Canvas(*d).AxisLeft->titleText(), QStringLiteral("Erfbelasting (in euro's)"));
    EXPECT_EQ(d->ChartTitle(), QStringLiteral("Totaal te betalen erfbelasting: Jan / Marie"));
    // 161 000 .. 235 000: margin 11 750.
    EXPECT_EQ(Canvas(*d).AxisLeft->min(), 149250);
    EXPECT_EQ(Canvas(*d).AxisLeft->max(), 246750);
    for (const QLineSeries* line : Canvas(*d).Lines()) {
        ASSERT_EQ(line->count(), 25);
        EXPECT_EQ(line->at(0).x(), 1);
        EXPECT_EQ(line->at(24).x(), 25);
    }
    const QImage image = Grab(*d, "tijdlijn");
    for (int s : {1, 2, 3, 6}) {
        SCOPED_TRACE(s);
        // Lines() is indexed by scenario number minus one, so scenario 6 is at index 5 although
        // only four series are in the chart.
        QLineSeries* line = Canvas(*d).Lines()[static_cast<std::size_t>(s - 1)];
        // Point 12 is the thirteenth year, well away from both ends of the line.
        EXPECT_EQ(PixelAt(*d, image, line->at(12), line), ChartPaletteColour(s));
    }
    // Percentages: 13,1 .. 30,5 gives 12 .. 31.
    Click(d->cbxBedragIpvPerc);
    EXPECT_EQ(Canvas(*d).AxisLeft->titleText(), QStringLiteral("% van vermogen"));
    EXPECT_EQ(Canvas(*d).AxisLeft->min(), 12);
    EXPECT_EQ(Canvas(*d).AxisLeft->max(), 31);
    // Huwelijksvoorwaarden draws the same lines.
    const QList<QPointF> before = Canvas(*d).Lines()[1]->points();
    // The fixture fills one timeline for all regimes, so the other regime must give the same
    // points.
    Click(d->spbHuwVoorw);
    EXPECT_EQ(d->Regime(), 0);
    EXPECT_EQ(Canvas(*d).Lines()[1]->points(), before);
    // An unticked scenario's colour is absent.
    Click(d->cbxScenario[6]);
    EXPECT_EQ(CountColour(Grab(*d), ChartPaletteColour(6)), 0);
    Close(d);
}

TEST_F(TimelineChartTest, AYearlyGiftBetweenTheDeathsNamesGiftTax)
{
    InUse({2});
    // A yearly gift before the second death switches both titles to name gift tax too.
    Scenarios[2].JaarSchenkingVoorOvl2 = 1;
    auto* d = Open<TfrmGrafisch>();
    EXPECT_EQ(d->ChartTitle(), QStringLiteral("Totaal te betalen erf-/schenkbelasting: Jan / Marie"));
    EXPECT_EQ(Canvas(*d).AxisLeft->titleText(), QStringLiteral("Erf-/schenkbelasting (in euro's)"));
    Close(d);
}

} // namespace

TEST_F(ScenarioChartsTest, ExportCreatesTheTextsFolderAFreshInstallLacks)
{
    InUse({1, 2});
    const std::filesystem::path home = std::filesystem::path(testing::TempDir()) / "hcharts_fresh";
    std::filesystem::remove_all(home);
    // Neither this folder nor its parents exist, so the export has to create the whole path
    // itself.
    fakeMain.textsFolder = (home / "Documenten" / "Zorpa2022").string() + "/";
    reportState.TextsFolder = fakeMain.textsFolder; // the main window keeps the report's folder its own
    auto* d = Open<TfrmStaafDiagramOvl1Ovl2enOvl12>(ReportParam());
    Click(d->chkBoxPrinten);
    Click(d->spbSluiten);
    EXPECT_FALSE(d->isVisible());
    EXPECT_EQ(boxes.Count(), 0);
    EXPECT_TRUE(reportState.ChartInConclusionsFlag);
    // No message box and the flag set mean the write succeeded after the folders were made.
    EXPECT_TRUE(std::filesystem::exists(home / "Documenten" / "Zorpa2022" / "ChartExport.bmp"));
    Close(d);
    std::filesystem::remove_all(home);
}
