// What makes the scenario bar charts readable: a legend of the bars drawn, bars spread over the plot, value
// labels that read on their bars and depth that stays off the axes.

#include "app/charts/ChartData.h"
#include "app/charts/ScenarioCharts.h"
#include "casecalc/CaseFields.h"
#include "casecalc/TmCalcScenario.h"
#include "casecalc/TmCalcScenarioNames.h"
#include "controls/VynComps.h"
#include "gui/ProgramState.h"
#include "tests/app/charts/ChartTestSupport.h"

#include <QBarSet>
#include <QCategoryAxis>
#include <QStackedBarSeries>
#include <QValueAxis>

using namespace charttest;

namespace {

class ChartReadabilityTest : public ChartWindowTest
{
protected:
    ChartReadabilityTest()
    {
        Str40[str40::NaamOuder1] = "Jan";
        Str40[str40::NaamOuder2] = "Marie";
        Str40[str40::Berekeningsdatum] = "01012023";
        for (int s = 1; s <= kScenarios; ++s) {
            TScenarioResultaat& r = ScenarioResultaten[s];
            r.Ovl1.Erfbelasting = 10000 * s;
            r.Ovl1.ErfbelastingLL = 0;
            r.Ovl1.ErfbelastingInclSchenk = 11000 * s;
            r.Ovl2.ErfbelastingInclSchenk = 20000 + 5000 * s;
            r.Ovl2.TotaalBeideOverlijdens = 31000 + 16000 * s;
        }
    }
    static void InUse(std::initializer_list<int> scenarios)
    {
        for (int s = 1; s <= kScenarios; ++s)
            Scenarios[s].TestamentCode = 0;
        for (int s : scenarios)
            Scenarios[s].TestamentCode = stWettelijk;
    }
};

TEST_F(ChartReadabilityTest, TheLegendListsTheBarsDrawnOnceEach)
{
    InUse({1, 2, 3});
    auto* d = Open<TfrmStaafDiagramOvl1>();
    // Three survivor's shares of 0: no bars, so no legend entries.
    EXPECT_EQ(Canvas(*d).SurvivorBars->count(), 3);
    EXPECT_EQ(d->LegendTexts(),
              (QStringList{QStringLiteral("Scenario 1"), QStringLiteral("Scenario 2"), QStringLiteral("Scenario 3")}));
    Close(d);

    // Two shares drawn: one entry for them.
    ScenarioResultaten[1].Ovl1.ErfbelastingLL = 3000;
    ScenarioResultaten[3].Ovl1.ErfbelastingLL = 5000;
    d = Open<TfrmStaafDiagramOvl1>();
    EXPECT_EQ(d->LegendTexts().count(QStringLiteral("Erfbel LL")), 1);
    EXPECT_EQ(d->LegendTexts().size(), 4);
    Grab(*d, "staaf_ovl1_legend");
    Close(d);
}

TEST_F(ChartReadabilityTest, AFewBarsSpreadOverThePlot)
{
    InUse({1, 2, 3});
    auto* d = Open<TfrmStaafDiagramOvl2>();
    const QRectF plot = Canvas(*d).Chart->plotArea();
    const qreal first = Canvas(*d).Chart->mapToPosition(QPointF(1, 0), Canvas(*d).Bars).x();
    const qreal last = Canvas(*d).Chart->mapToPosition(QPointF(3, 0), Canvas(*d).Bars).x();
    // A third of the plot each: the outer bars stand a sixth in from the edges.
    EXPECT_NEAR(first - plot.left(), plot.width() / 6, 2);
    EXPECT_NEAR(plot.right() - last, plot.width() / 6, 2);
    EXPECT_EQ(PixelAt(*d, Grab(*d, "staaf_ovl2_spread"), QPointF(3, 20000), Canvas(*d).Bars), ChartPaletteColour(3));
    Close(d);
}

TEST_F(ChartReadabilityTest, ValueLabelsReadOnTheirBarsAndTheDepthStaysOffTheRightAxis)
{
    EXPECT_EQ(ReadableTextColour(QColor(0, 0, 255)), QColor(Qt::white));
    EXPECT_EQ(ReadableTextColour(QColor(0, 128, 0)), QColor(Qt::white));
    EXPECT_EQ(ReadableTextColour(QColor(0, 255, 255)), QColor(Qt::black));
    EXPECT_EQ(ReadableTextColour(QColor(255, 255, 0)), QColor(Qt::black));
    EXPECT_EQ(ReadableTextColour(QColor(Qt::white)), QColor(Qt::black));

    for (const auto& inUse : {std::initializer_list<int>{1, 2, 3, 4, 5, 6, 7, 8}, std::initializer_list<int>{2}}) {
        InUse(inUse);
        auto* d = Open<TfrmStaafDiagramOvl1Ovl2enOvl12>();
        ASSERT_TRUE(d->Is3D());
        d->resize(900, 600);
        QCoreApplication::processEvents();
        Grab(*d, inUse.size() == 1 ? "staaf_totaal_one" : "staaf_totaal_eight");
        EXPECT_EQ(Canvas(*d).Sets[2]->labelColor(), QColor(Qt::white)); // on dark blue
        EXPECT_EQ(Canvas(*d).Sets[1]->labelColor(), QColor(Qt::white)); // on green
        EXPECT_EQ(Canvas(*d).Sets[0]->labelColor(), QColor(Qt::black)); // on cyan
        // The side of the last bar ends inside the plot, left of the right axis's labels.
        const QRectF plot = Canvas(*d).Chart->plotArea();
        const qreal depth = DepthPixels(d->DepthPercent(), Canvas(*d).Chart->size().width());
        const auto rects = Canvas(*d).BarRects();
        ASSERT_FALSE(rects.empty());
        EXPECT_LE(rects.back().first.right() + depth, plot.right() + 0.5);
        // Without depth the labels keep their colours and the axis ends half a bar after the last.
        Click(d->chkBox3D);
        EXPECT_EQ(Canvas(*d).Sets[2]->labelColor(), QColor(Qt::white));
        auto* labels = qobject_cast<QCategoryAxis*>(Canvas(*d).Chart->axes(Qt::Horizontal).front());
        ASSERT_NE(labels, nullptr);
        EXPECT_DOUBLE_EQ(labels->max(), static_cast<double>(inUse.size()) - 0.5);
        Close(d);
    }
}

} // namespace
