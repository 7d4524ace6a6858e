// The timeline chart of a large estate: points whose amounts passed the limit leave their lines and are marked at
// the top edge, with the legend line the testament chart uses; from the Scenarios page's button on a real sweep too.

#include "app/charts/ChartData.h"
#include "app/charts/ChartEntryPoints.h"
#include "app/charts/ScenarioCharts.h"
#include "casecalc/CaseCalc.h"
#include "casecalc/CaseFields.h"
#include "casecalc/TmCalcForms.h"
#include "casecalc/TmCalcScenario.h"
#include "controls/VynComps.h"
#include "framework/VynHoofdForm.h"
#include "tests/app/charts/ChartTestSupport.h"
#include "tests/tools/SampleCase.h"

#include <QLineSeries>
#include <QScatterSeries>
#include <QTimer>
#include <QValueAxis>

#include <cstring>
#include <memory>

using namespace charttest;

namespace {

const QString kCaption = QStringLiteral("Buiten rekenbereik (bedrag te groot)");

void MarkTooLarge(int s, int from, int to)
{
    for (int j = from; j <= to; ++j) {
        Tijdlijn[s][j].Totaal = kTimelinePointTooLarge;
        Tijdlijn[s][j].Percentage = 0.0L;
    }
}

class TimelineChartTooLargeTest : public ChartWindowTest
{
protected:
    TimelineChartTooLargeTest()
    {
        Str40[str40::NaamOuder1] = "Jan";
        Str40[str40::NaamOuder2] = "Marie";
        GrafiekTitel = kYearsBetweenAxisTitle;
        Uitgangssituatie.Bezit[1][bezitrij::Totaal].Waarde = 1000000;
        for (int s = 1; s <= 3; ++s)
            Scenarios[s].TestamentCode = stWettelijk;
        for (int s = 1; s <= kScenarios; ++s)
            for (int j = 1; j <= kTimelinePoints; ++j) {
                Tijdlijn[s][j].Gevuld = 1;
                Tijdlijn[s][j].Totaal = 100000000 + 5000000 * j + 1000 * s;
                Tijdlijn[s][j].Percentage = 20.0L + 0.5L * j + s;
            }
        // Scenarios 1 and 2: the last seven years did not fit.
        MarkTooLarge(1, 34, 40);
        MarkTooLarge(2, 34, 40);
    }
};

TEST_F(TimelineChartTooLargeTest, TheDataLeaveMarkedPointsOutOfLinesAndRange)
{
    EXPECT_EQ(TimelineCount(Mvars), 40);
    const std::vector<ChartPoint> points = TimelinePoints(Mvars, 1, true);
    ASSERT_EQ(points.size(), 33u);
    EXPECT_EQ(points.back().X, 33);
    EXPECT_EQ(points.back().Y, 100000000 + 5000000 * 33 + 1000);
    EXPECT_EQ(TimelinePoints(Mvars, 3, false).size(), 40u);
    EXPECT_EQ(TimelinePointsTooLarge(Mvars, 1), (std::vector<Ext>{34, 35, 36, 37, 38, 39, 40}));
    EXPECT_TRUE(TimelinePointsTooLarge(Mvars, 3).empty());
    // A marked point's 0 % does not pull the range down: 21,5 .. 43 gives 20 .. 44.
    EXPECT_EQ(TimelineRange(Mvars, false), (ChartRange{20, 44}));
    // Nor does its mark count as an amount: the top is scenario 3's 300 003 000 and 5 %.
    EXPECT_EQ(TimelineRange(Mvars, true).Top, 300003000 + 15000150);
}

TEST_F(TimelineChartTooLargeTest, PointsThatDidNotFitAreMarkedAtTheTopWithTheirLegendLine)
{
    auto* d = Open<TfrmGrafisch>();
    ASSERT_EQ(Canvas(*d).Lines()[0]->count(), 33);
    EXPECT_EQ(Canvas(*d).Lines()[0]->at(32).x(), 33);
    EXPECT_EQ(Canvas(*d).Lines()[1]->count(), 33);
    EXPECT_EQ(Canvas(*d).Lines()[2]->count(), 40);
    QScatterSeries* marks = Canvas(*d).PointsTooLarge();
    ASSERT_NE(marks, nullptr);
    ASSERT_TRUE(Canvas(*d).Chart->series().contains(marks));
    EXPECT_EQ(marks->name(), kCaption);
    ASSERT_EQ(marks->count(), 14);
    for (int i = 0; i < 14; ++i) {
        EXPECT_EQ(marks->at(i).x(), 34 + i % 7);
        EXPECT_NEAR(marks->at(i).y(), Canvas(*d).AxisLeft->max(), Canvas(*d).AxisLeft->max() * 0.03); // at the top edge
    }
    (void)Grab(*d, "tijdlijn_te_groot");

    // In percentages the marks stay on the top edge of the new range, which the 0 % of a mark does not move.
    Click(d->cbxBedragIpvPerc);
    EXPECT_EQ(Canvas(*d).AxisLeft->min(), 20);
    EXPECT_EQ(Canvas(*d).AxisLeft->max(), 44);
    ASSERT_EQ(marks->count(), 14);
    EXPECT_NEAR(marks->at(0).y(), 44, 1);

    // Only shown scenarios are marked; with neither marked scenario shown the legend line goes too.
    Click(d->cbxScenario[1]);
    EXPECT_EQ(marks->count(), 7);
    Click(d->cbxScenario[2]);
    EXPECT_FALSE(Canvas(*d).Chart->series().contains(marks));
    Click(d->cbxScenario[2]);
    EXPECT_TRUE(Canvas(*d).Chart->series().contains(marks));
    EXPECT_EQ(marks->count(), 7);
    Close(d);
}

TEST_F(TimelineChartTooLargeTest, WithoutMarkedPointsThereIsNoLegendLine)
{
    for (int j = 34; j <= 40; ++j)
        for (int s = 1; s <= 2; ++s) {
            Tijdlijn[s][j].Totaal = 1000;
            Tijdlijn[s][j].Percentage = 25.0L;
        }
    auto* d = Open<TfrmGrafisch>();
    EXPECT_EQ(Canvas(*d).Lines()[0]->count(), 40);
    ASSERT_NE(Canvas(*d).PointsTooLarge(), nullptr);
    EXPECT_FALSE(Canvas(*d).Chart->series().contains(Canvas(*d).PointsTooLarge()));
    Close(d);
}

// --- From the Scenarios page's button, on a real sweep ---

class LargeEstateTimelineTest : public ChartWindowTest
{
protected:
    // A couple born 1950/1952, two joint children, 18 years between the deaths and a joint home of
    // 100 000 000 growing 10 %: the case's own figures fit, the scenarios pass the limit after 33 years.
    LargeEstateTimelineTest()
    {
        LoadLargeEstateCouple(100000000, 10.0L);
        ProgramCase().RecalcCase();
        const char* letters[] = {"W", "Z", "V"};
        for (int s = 1; s <= 3; ++s) {
            Scenarios[s] = TScenarioRecord{};
            Scenarios[s].TestamentLetter = letters[s - 1];
            Scenarios[s].RentePercVorderingKinderen = 4.0L;
            Scenarios[s].RenteSoort = "s";
        }
        ProgramCase().CalcScenarios();
        main = CreateTwoPhase<ChartMain>();
        main->show();
        QCoreApplication::processEvents();
    }
    ~LargeEstateTimelineTest() override
    {
        DestroyTwoPhase(main);
        QCoreApplication::processEvents();
    }

    ChartMain* main = nullptr;
};

TEST_F(LargeEstateTimelineTest, TheButtonsTimelineOpensWithThePointsPastTheLimitMarked)
{
    const auto before = std::make_unique<TMvarsData>(Mvars);
    bool seen = false;
    QTimer::singleShot(0, [&] {
        QCoreApplication::processEvents();
        auto* d = qobject_cast<TfrmGrafisch*>(QApplication::activeModalWidget());
        if (d == nullptr) {
            if (QWidget* w = QApplication::activeModalWidget())
                w->close();
            return;
        }
        seen = true;
        // Scenario 3 (usufruct) stays within the limit over all 40 years; the others do not after 33.
        EXPECT_EQ(Canvas(*d).Lines()[0]->count(), 33);
        EXPECT_EQ(Canvas(*d).Lines()[2]->count(), 40);
        QScatterSeries* marks = Canvas(*d).PointsTooLarge();
        ASSERT_NE(marks, nullptr);
        EXPECT_TRUE(Canvas(*d).Chart->series().contains(marks));
        EXPECT_EQ(marks->name(), kCaption);
        EXPECT_EQ(marks->count(), 14);
        (void)Grab(*d, "tijdlijn_groot_vermogen");
        QTest::keyClick(d, Qt::Key_Escape);
    });
    EXPECT_TRUE(ShowScenarioChart(*main, document, reportState, "SpecBtn1"));
    EXPECT_TRUE(seen);
    // The page's figures at the case's own years are untouched.
    EXPECT_EQ(std::memcmp(&before->ScenarioResultaten, &Mvars.ScenarioResultaten, sizeof before->ScenarioResultaten),
              0);
}

} // namespace
