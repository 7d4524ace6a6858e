#pragma once

#include "app/TmMainLink.h"
#include "app/chartmodule/ChartCanvas.h"
#include "app/charts/ChartShared.h"
#include "framework/VynHoofdForm.h"
#include "platform/ScreenInfo.h"
#include "platform/TwoPhase.h"
#include "printing/core/WinPrIns.h"
#include "programcase/ProgramCase.h"
#include "tests/app/AppTestSupport.h"
#include "tests/casecalc/casefixture.h"
#include "tests/doubles/FakeMessageBox.h"
#include "tests/doubles/FakePrinterService.h"
#include "tests/framework/FrameworkTestSupport.h"
#include "tests/support/ProgramDocumentAccess.h"

#include <QAbstractSeries>
#include <QApplication>
#include <QChart>
#include <QChartView>
#include <QImage>
#include <QTest>

#include <cstdint>
#include <string>

// Chart windows on filled case records, offscreen: opened as the framework opens a dialog, grabbed, and read at
// the chart's own positions.
namespace charttest {

using chartmodule::ChartCanvas;
using chartmodule::DepthPixels;
using chartmodule::ReadableTextColour;

// The chart module's drawing in a chart window (the module's code is linked into the tests).
inline ChartCanvas& Canvas(const TChartDlgForm& d) { return *qobject_cast<ChartCanvas*>(d.Chart1); }

class ChartWindowTest : public CaseTest
{
protected:
    // Shows the window, handed the test's document, and activates it, as a modal start with `param` does.
    template <typename D>
    D* Open(std::intptr_t param = 0)
    {
        D* dialog = CreateTwoPhase<D>(nullptr, document);
        dialog->StartedCorrectly = true;
        dialog->InitParam = param;
        dialog->show();
        QApplication::setActiveWindow(dialog);
        QCoreApplication::processEvents();
        if (QApplication::activeWindow() != dialog)
            dialog->ActivateDialog(true);
        QCoreApplication::processEvents();
        return dialog;
    }
    static void Close(TChartDlgForm* dialog)
    {
        dialog->hide();
        DestroyTwoPhase(dialog);
        QCoreApplication::processEvents();
    }
    static QImage Grab(TChartDlgForm& d, const char* name = nullptr)
    {
        QCoreApplication::processEvents();
        const QImage image = d.Chart1->grab().toImage().convertToFormat(QImage::Format_RGB32);
        if (name != nullptr)
            d.grab().save(QStringLiteral("/tmp/hcharts_%1.png").arg(QLatin1String(name)));
        return image;
    }
    // The pixel at a value of a series, as the chart maps it.
    static QColor PixelAt(TChartDlgForm& d, const QImage& image, QPointF value, QAbstractSeries* series)
    {
        const QPointF scene = Canvas(d).Chart->mapToScene(Canvas(d).Chart->mapToPosition(value, series));
        return image.pixelColor(Canvas(d).mapFromScene(scene));
    }
    // The colour lies within a pixel of a value (a thin line crosses a column at a rounded row).
    static bool ColourNear(TChartDlgForm& d, const QImage& image, QPointF value, QAbstractSeries* series, QColor c)
    {
        const QPoint at =
            Canvas(d).mapFromScene(Canvas(d).Chart->mapToScene(Canvas(d).Chart->mapToPosition(value, series)));
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if (image.pixelColor(at + QPoint(dx, dy)) == c)
                    return true;
        return false;
    }
    static int CountColour(const QImage& image, QColor colour)
    {
        int n = 0;
        const QRgb want = colour.rgb();
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                n += image.pixel(x, y) == want ? 1 : 0;
        return n;
    }
    static void Click(QWidget* w) { QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, QPoint(8, w->height() / 2)); }

    fwtest::StateGuard state;
    ScopedScreenInfo screen{{1280, 1024, 96}};
    FakeMessageBox boxes;
    apptest::RecordingTmMain fakeMain{"case"};
    ScopedMainWindow main{&fakeMain};
    // The report's state a chart records its export for the conclusions report in, as the program's printing has.
    TReportBuilderState reportState;
    // The document the charts are handed, on Mvars and the program's context.
    ProgramCaseDocument& document = ProgramDocument();
    [[nodiscard]] std::intptr_t ReportParam() { return reinterpret_cast<std::intptr_t>(&reportState); }
};

// A bare main window for the charts that a page button opens.
class ChartMain final : public TVynHoofdForm
{
public:
    explicit ChartMain(const TwoPhaseKey& key) : TVynHoofdForm(key)
    {
        setCentralWidget(new QWidget(this));
        resize(800, 600);
    }
    void RegisterSubForms() override {}
    void CalculatorCommand() override {}
    void PrintMainWindowImage() override {}
    void PrintCurrentPageForm() override {}
    void ShowDebugWindow(QWidget*) override {}
    void NotesDialog() override {}
};

} // namespace charttest
