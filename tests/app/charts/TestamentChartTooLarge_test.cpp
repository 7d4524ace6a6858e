// The testament-forms chart of a large estate: points whose amounts passed the limit leave their lines and are
// marked at the top edge, and the legend says what the marks are.

#include "app/charts/ChartData.h"
#include "app/charts/TfrmGrafiek.h"
#include "casecalc/TmCalcForms.h"
#include "controls/GraphBtn.h"
#include "controls/VynComps.h"
#include "tests/app/charts/ChartTestSupport.h"

#include <QLineSeries>
#include <QScatterSeries>
#include <QValueAxis>

using namespace charttest;

namespace {

class TestamentChartTooLargeTest : public ChartWindowTest
{
protected:
    TestamentChartTooLargeTest()
    {
        GrafiekMidden = 18;
        for (int f = 1; f <= kForms; ++f)
            for (int k = 1; k <= kChartPoints; ++k)
                Grafiekdata[0][f][k].Percentage = 2.0L * f;
        // Form 1: the last three years did not fit.
        for (int k = 19; k <= 21; ++k) {
            Grafiekdata[0][1][k].Totaal = kChartPointTooLarge;
            Grafiekdata[0][1][k].Percentage = 0.0L;
        }
    }
    static QScatterSeries* Marks(TfrmGrafiek& d) { return Canvas(d).PointsTooLarge(); }
};

TEST_F(TestamentChartTooLargeTest, PointsThatDidNotFitAreMarkedAtTheTop)
{
    TfrmGrafiek* d = Open<TfrmGrafiek>();
    ASSERT_EQ(Canvas(*d).Lines()[0]->count(), 18);
    EXPECT_DOUBLE_EQ(Canvas(*d).Lines()[0]->at(17).x(), 25.01);
    EXPECT_EQ(Canvas(*d).Lines()[1]->count(), 21);
    QScatterSeries* marks = Marks(*d);
    ASSERT_NE(marks, nullptr);
    ASSERT_TRUE(Canvas(*d).Chart->series().contains(marks));
    EXPECT_EQ(marks->name(), QStringLiteral("Buiten rekenbereik (bedrag te groot)"));
    ASSERT_EQ(marks->count(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_DOUBLE_EQ(marks->at(i).x(), 26 + i);
        EXPECT_NEAR(marks->at(i).y(), Canvas(*d).AxisLeft->max(), Canvas(*d).AxisLeft->max() * 0.03); // at the top edge
    }
    (void)Grab(*d, "grafiek_te_groot");

    // Without form 1 there is nothing to mark; the other regime has no such points.
    Click(d->cbxVorm[1]);
    EXPECT_FALSE(Canvas(*d).Chart->series().contains(marks));
    Click(d->cbxVorm[1]);
    EXPECT_EQ(marks->count(), 3);
    Click(d->spbGemVanGoed);
    EXPECT_FALSE(Canvas(*d).Chart->series().contains(marks));
    Close(d);
}

} // namespace
