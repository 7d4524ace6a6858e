// The testament-forms chart on filled chart data: lines, ticks, regime, depth, line width and the coarse print.

#include "app/charts/TfrmGrafiek.h"

#include "app/charts/ChartData.h"
#include "app/charts/ChartModule.h"
#include "base/FileUtils.h"
#include "casecalc/CaseFields.h"
#include "controls/GraphBtn.h"
#include "controls/VynComps.h"
#include "gui/ProgramState.h"
#include "tests/app/TextRecorder.h"
#include "tests/app/charts/ChartTestSupport.h"

#include <QLineEdit>
#include <QLineSeries>
#include <QPainter>
#include <QValueAxis>

#include <array>
#include <cmath>
#include <filesystem>
#include <map>
#include <regex>
#include <set>

using namespace charttest;

namespace {

class TestamentChartTest : public ChartWindowTest
{
protected:
    TestamentChartTest()
    {
        // The tests below expect the lines' x values to run from 15.01 at the first point to 35 at
        // the last.
        GrafiekMidden = 25;
        Str40[str40::NaamOuder1] = "Jan";
        Str40[str40::NaamOuder2] = "Marie";
        // Parallel lines 4 % apart under huwelijksvoorwaarden; flat lines under gemeenschap van goederen.
        for (int f = 1; f <= kForms; ++f)
            for (int k = 1; k <= kChartPoints; ++k) {
                // Regime 0 climbs 0.2 per point and is 4 higher per form. Form 7 at point 21 gives
                // 28 + 4.2 = 32.2, the highest value, which the first test expects rounded up to
                // an axis top of 34.
                Grafiekdata[0][f][k].Percentage = 4.0L * f + 0.2L * k;
                // Regime 1 is flat at 3 per form. Form 7 is 21 everywhere, and the regime test
                // expects an axis top of 23 for it.
                Grafiekdata[1][f][k].Percentage = 3.0L * f;
            }
    }
    // The colour a form's line must show, taken from the shared chart palette by form number 1 to
    // 7.
    static QColor FormColour(int f) { return ChartPaletteColour(f); }
    // Forms are numbered from 1 but Lines() is indexed from 0, hence f - 1. An unticked form's
    // line stays in Lines() and is only taken out of the chart's series, which is what this
    // checks.
    static bool Attached(TfrmGrafiek& d, int f) { return Canvas(d).Chart->series().contains(Canvas(d).Lines()[f - 1]); }
};

// The chart opens on regime 0 with every form ticked. Each line's colour is checked in the grabbed
// image at a marker and halfway between two markers.
TEST_F(TestamentChartTest, SevenLinesOfTheRegimeWithTheirColoursAtTheirPoints)
{
    TfrmGrafiek* d = Open<TfrmGrafiek>();
    ASSERT_EQ(Canvas(*d).Lines().size(), 7u);
    EXPECT_EQ(Canvas(*d).Chart->series().size(), 7);
    EXPECT_EQ(d->ChartTitle(), QStringLiteral("Totaal te betalen recht: bij huwelijksvoorwaarden: Jan/Marie"));
    EXPECT_EQ(Canvas(*d).AxisLeft->max(), 34); // 4 x 7 + 0,2 x 21 = 32,2
    // Both axes are expected to carry the same range, so the right axis mirrors the left.
    EXPECT_EQ(Canvas(*d).AxisRight->max(), 34);
    EXPECT_EQ(Canvas(*d).AxisLeft->min(), 0);
    const QLineSeries* first = Canvas(*d).Lines()[0];
    ASSERT_EQ(first->count(), 21);
    EXPECT_DOUBLE_EQ(first->at(0).x(), 15.01);
    EXPECT_DOUBLE_EQ(Canvas(*d).Lines()[6]->at(20).x(), 35);
    const QImage image = Grab(*d, "grafiek");
    for (int f = 1; f <= kForms; ++f) {
        SCOPED_TRACE(f);
        // Point 10 is the middle one of the 21 points each line has.
        const QPointF p = Canvas(*d).Lines()[f - 1]->at(10);
        EXPECT_EQ(PixelAt(*d, image, p, Canvas(*d).Lines()[f - 1]), FormColour(f));
        // The line between two markers too.
        const QPointF mid = (Canvas(*d).Lines()[f - 1]->at(2) + Canvas(*d).Lines()[f - 1]->at(3)) / 2;
        EXPECT_EQ(Canvas(*d).Lines()[f - 1]->pen().color(), FormColour(f));
        EXPECT_TRUE(ColourNear(*d, image, mid, Canvas(*d).Lines()[f - 1], FormColour(f)));
    }
    Close(d);
}

// The idle preparation draws the chart's texts straight, as a window paints them, so that the first chart makes no
// glyph anew: every character the window draws, in the font it draws it in, at each quarter of a pixel a glyph's
// image is made for.
TEST_F(TestamentChartTest, ThePreparedTextsHoldEveryCharacterTheWindowDrawsInItsFontAtEachQuarterPixel)
{
    // Texts are grouped per font by family, point size, weight and italic. Two fonts that differ
    // in any of these count as different fonts, so each must be prepared on its own.
    const auto key = [](const QFont& f) {
        return f.family() + QLatin1Char('/') + QString::number(f.pointSizeF()) + QLatin1Char('/') +
               QString::number(f.weight()) + (f.italic() ? QStringLiteral("/i") : QString());
    };
    std::map<QString, std::map<QChar, std::set<int>>> prepared; // font, character, quarters
    {
        // The canvas is built off-window, with no parent and a fixed size, and is drawn the way
        // the idle preparation draws it.
        ChartCanvas canvas(nullptr, ChartFamily());
        canvas.resize(900, 560);
        // The array is indexed by form number, so slot 0 goes unused. All slots are true so the
        // texts of every form are drawn.
        std::array<bool, kForms + 1> shown{};
        shown.fill(true);
        canvas.Draw(TestamentChartPicture(document, 0, shown));
        // The recorder is a paint device that keeps each text drawn on it, with its font and
        // position, instead of pixels.
        TextRecorder recorder(canvas.size());
        QPainter painter(&recorder);
        canvas.DrawTexts(painter);
        painter.end();
        // The sub-pixel quarter is the fraction of x times 4, rounded, then taken modulo 4. For x
        // = 12.3 that is 0.3 × 4 = 1.2, giving 1. For x = 12.9 it is 3.6, which rounds to 4 and
        // gives 0, because that glyph lands on the next whole pixel.
        for (const DrawnText& drawn : recorder.Texts())
            for (const QChar c : drawn.Text)
                prepared[key(drawn.Font)][c].insert(
                    static_cast<int>(std::lround((drawn.At.x() - std::floor(drawn.At.x())) * 4)) % 4);
    }

    TfrmGrafiek* d = Open<TfrmGrafiek>();
    TextRecorder window(d->Chart1->size());
    d->Chart1->render(&window);
    Close(d);
    // Without this, a window that recorded no texts would pass the loop below without checking
    // anything.
    ASSERT_GT(window.Texts().size(), 10U);
    for (const DrawnText& drawn : window.Texts())
        for (const QChar c : drawn.Text) {
            // Spaces are exempt from the check.
            if (c.isSpace())
                continue;
            // The lookup with [] inserts an empty set for a font or character that was never
            // prepared. A missing glyph therefore fails as an empty set rather than being skipped.
            EXPECT_EQ(prepared[key(drawn.Font)][c], (std::set<int>{0, 1, 2, 3}))
                << QString(c).toStdString() << " of \"" << drawn.Text.toStdString() << "\" in "
                << key(drawn.Font).toStdString();
        }
}

// Every form starts ticked, so one click on each box unticks all seven. The chart is then empty
// but keeps its title, and re-ticking form 6 brings back only its own line.
TEST_F(TestamentChartTest, UntickedFormsLeaveTheChartAndComeBackAlone)
{
    TfrmGrafiek* d = Open<TfrmGrafiek>();
    for (int f = 1; f <= kForms; ++f)
        Click(d->cbxVorm[static_cast<std::size_t>(f)]);
    EXPECT_TRUE(Canvas(*d).Chart->series().isEmpty());
    QImage image = Grab(*d);
    EXPECT_EQ(CountColour(image, FormColour(6)), 0);
    EXPECT_FALSE(d->ChartTitle().isEmpty());
    Click(d->cbxVorm[6]);
    EXPECT_EQ(Canvas(*d).Chart->series().size(), 1);
    EXPECT_TRUE(Attached(*d, 6));
    image = Grab(*d);
    EXPECT_EQ(PixelAt(*d, image, Canvas(*d).Lines()[5]->at(3), Canvas(*d).Lines()[5]), FormColour(6));
    EXPECT_EQ(CountColour(image, FormColour(3)), 0);
    Close(d);
}

// After the switch to regime 1, form 7 is flat at 3 × 7 = 21 and the axis top is expected at 23.
TEST_F(TestamentChartTest, RegimeButtonsSwitchTheData)
{
    TfrmGrafiek* d = Open<TfrmGrafiek>();
    Click(d->spbGemVanGoed);
    EXPECT_EQ(d->Regime(), 1);
    EXPECT_EQ(d->ChartTitle(), QStringLiteral("Totaal te betalen recht: bij gemeenschap van goederen: Jan/Marie"));
    EXPECT_DOUBLE_EQ(Canvas(*d).Lines()[6]->at(0).y(), 21);
    EXPECT_EQ(Canvas(*d).AxisLeft->max(), 23);
    // A rebuild from elsewhere (a tick) keeps the regime.
    Click(d->cbxVorm[2]);
    EXPECT_EQ(d->Regime(), 1);
    Click(d->spbHuwVoorw);
    EXPECT_EQ(d->Regime(), 0);
    Close(d);
}

// A community-of-property case opens on its own regime; legend and tick boxes name each form alike.
TEST_F(TestamentChartTest, OpensOnTheCasesRegimeAndNamesEachFormOnce)
{
    // A case field of "g" opens the window on regime 1. The field is set back to "h" before the
    // second open, which must show regime 0 again.
    Kar1[kar1::Huwelijksregime] = "g";
    TfrmGrafiek* d = Open<TfrmGrafiek>();
    EXPECT_EQ(d->Regime(), 1);
    EXPECT_EQ(d->ChartTitle(), QStringLiteral("Totaal te betalen recht: bij gemeenschap van goederen: Jan/Marie"));
    EXPECT_TRUE(d->spbGemVanGoed->Down());
    EXPECT_FALSE(d->spbHuwVoorw->Down());
    // The legend name of each line has to equal its tick box's caption.
    for (int f = 1; f <= 7; ++f)
        EXPECT_EQ(Canvas(*d).Lines()[f - 1]->name(), d->cbxVorm[static_cast<std::size_t>(f)]->text()) << f;
    Close(d);
    Kar1[kar1::Huwelijksregime] = "h";
    d = Open<TfrmGrafiek>();
    EXPECT_EQ(d->Regime(), 0);
    EXPECT_TRUE(d->spbHuwVoorw->Down());
    Close(d);
}

// The depth field stays hidden until 3D is on and starts at 3. Typed values outside its range are
// clamped: 25 gives 20, an emptied field gives 1, and a width of 9 gives 4.
TEST_F(TestamentChartTest, DepthAndLineWidthFieldsKeepTheirRanges)
{
    TfrmGrafiek* d = Open<TfrmGrafiek>();
    const QImage flat = Grab(*d);
    EXPECT_FALSE(d->spEd3D->isVisible());
    Click(d->chkBox3D);
    EXPECT_TRUE(d->Is3D());
    EXPECT_TRUE(d->spEd3D->isVisible());
    EXPECT_EQ(d->DepthPercent(), 3);
    const QImage deep = Grab(*d, "grafiek_3d");
    EXPECT_NE(flat, deep);

    QLineEdit* depth = d->spEd3D->findChild<QLineEdit*>();
    depth->selectAll();
    // selectAll first so the typed text replaces the field's contents instead of being appended to
    // them.
    QTest::keyClicks(depth, QStringLiteral("25"));
    EXPECT_EQ(d->spEd3D->value(), 20);
    EXPECT_EQ(d->DepthPercent(), 20);
    depth->selectAll();
    QTest::keyClick(depth, Qt::Key_Delete);
    EXPECT_EQ(d->spEd3D->value(), 1);
    EXPECT_EQ(d->DepthPercent(), 1);

    QLineEdit* width = d->spEdLijnDik->findChild<QLineEdit*>();
    width->selectAll();
    QTest::keyClicks(width, QStringLiteral("9"));
    EXPECT_EQ(d->spEdLijnDik->value(), 4);
    for (const QLineSeries* line : Canvas(*d).Lines())
        EXPECT_EQ(line->pen().width(), 4);
    Click(d->chkBox3D);
    EXPECT_FALSE(d->Is3D());
    EXPECT_FALSE(d->spEd3D->isVisible());
    Close(d);
}

// The fake printer service writes its job to the given PDF file. The modified flag is cleared
// first, so only the two ticks below can have set it.
TEST_F(TestamentChartTest, CoarsePrintWithDepthKeepsTheTicksAndTheModifiedFlag)
{
    const std::string pdf = testing::TempDir() + "hcharts_coarse.pdf";
    // Any file left by an earlier run is removed, so that the existence check proves this print
    // wrote it.
    std::filesystem::remove(pdf);
    ScopedFakePrinterService printers;
    printers.Fake().pdfPath = pdf;
    DocumentModified = false;
    TfrmGrafiek* d = Open<TfrmGrafiek>();
    Click(d->cbxVorm[2]);
    Click(d->cbxVorm[5]);
    EXPECT_TRUE(DocumentModified);
    Click(d->chkBox3D);
    Click(d->spbKladAfdruk);
    ASSERT_EQ(boxes.Count(), 1);
    // rfind with position 0 matches only at the start, so this is a starts-with check on the box
    // text.
    EXPECT_EQ(boxes.Last().text.rfind("Afdruk scherm naar ", 0), 0u);
    EXPECT_TRUE(std::filesystem::exists(pdf));
    EXPECT_TRUE(d->pnlControls->isVisible());
    EXPECT_TRUE(d->pnlKiezen->isVisible());
    // The window is activated again after the box: the view and the ticks stay as they were.
    d->ActivateDialog(true);
    // Form 2 was unticked, so its entry in ToonVorm is empty and its line is detached, while form
    // 3, never clicked, stays attached.
    EXPECT_TRUE(d->ToonVorm[2].empty());
    EXPECT_FALSE(d->cbxVorm[5]->isChecked());
    EXPECT_FALSE(Attached(*d, 2));
    EXPECT_TRUE(Attached(*d, 3));
    EXPECT_TRUE(d->Is3D());
    d->hide();
    // The test expects the modified flag cleared once the window is hidden, even though the ticks
    // set it earlier.
    EXPECT_FALSE(DocumentModified);
    DestroyTwoPhase(d);
}

TEST_F(TestamentChartTest, FinePrintIsALandscapeJobAndWithoutAPrinterABox)
{
    TfrmGrafiek* d = Open<TfrmGrafiek>();
    {
        // A service with no PDF path stands for a system without a printer. Its scope ends before
        // the second service is installed.
        ScopedFakePrinterService none;
        EXPECT_FALSE(d->PrintChart());
        ASSERT_EQ(boxes.Count(), 1);
        EXPECT_EQ(boxes.Last().text, "Er is geen printer ge\xEFnstalleerd.");
    }
    const std::string pdf = testing::TempDir() + "hcharts_fine.pdf";
    std::filesystem::remove(pdf);
    ScopedFakePrinterService printers;
    printers.Fake().pdfPath = pdf;
    Click(d->spbMooiAfdruk);
    std::string bytes;
    ASSERT_TRUE(ReadWholeFile(pdf, bytes));
    // One job titled "Chart1" on a landscape page.
    EXPECT_NE(bytes.find(std::string("/Title (\xFE\xFF\0C\0h\0a\0r\0t\0"
                                     "1)",
                                     22)),
              std::string::npos);
    std::smatch box;
    // The regex captures the page's width and height. A width larger than the height means a
    // landscape page.
    ASSERT_TRUE(std::regex_search(bytes, box, std::regex(R"(/MediaBox \[0 0 ([0-9.]+) ([0-9.]+)\])")));
    EXPECT_GT(std::stod(box[1].str()), std::stod(box[2].str()));
    // The coarse print without depth prints in black and gives the colours back.
    Click(d->spbKladAfdruk);
    EXPECT_EQ(Canvas(*d).Lines()[3]->color(), FormColour(4));
    EXPECT_EQ(Canvas(*d).AxisLeft->gridLineColor(), QColor(192, 192, 192));
    EXPECT_EQ(boxes.Count(), 1);
    Close(d);
}

} // namespace
