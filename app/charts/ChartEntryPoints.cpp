#include "app/charts/ChartEntryPoints.h"

#include "app/chartapi/ChartInterface.h"
#include "app/charts/ChartData.h"
#include "app/charts/ChartModule.h"
#include "app/charts/InterestChart.h"
#include "app/charts/ScenarioCharts.h"
#include "app/charts/TfrmGrafiek.h"
#include "base/MessageBox.h"
#include "casecalc/CalcContext.h"
#include "casecalc/CaseCalc.h"
#include "casecalc/CaseFields.h"
#include "casecalc/TmCalc.h"
#include "casecalc/TmCalcScenario.h"
#include "framework/VynHoofdForm.h"
#include "programcase/ProgramCaseDocument.h"

#include <QApplication>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPointer>
#include <QWindow>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>

namespace {

// The loaded chart module, or null after telling the user why there is none.
chartapi::IFactory* chartsOrMessage()
{
    std::string error;
    chartapi::IFactory* charts = ChartModule(error);
    if (charts == nullptr)
        (void)ShowMessageBox("De grafiek kan niet worden getoond: het onderdeel " + std::string(kChartModuleFile) +
                                 " naast het programma ontbreekt of kan niet worden geladen.\n\n" + error,
                             TMsgDlgType::mtError, mbOK, 0);
    return charts;
}

// The chart window made with `args` after its owner.
template <typename D, typename... Args>
void RunChart(TVynHoofdForm& main, std::intptr_t param, Args&&... args)
{
    QPointer<D> dialog;
    main.DoeModaleDialoog(dialog, param, std::forward<Args>(args)...);
}

// Runs a timeline sweep on a copy of the document's case in a copy of its context and shows the timeline chart of
// the copy: the sweep evaluates the scenarios for every point, and its timeline, results, caches and counters stay
// with the copy, so the open case and its context are the same after the chart as before it.
template <typename Sweep>
void ShowSweptTimeline(TVynHoofdForm& main, ProgramCaseDocument& document, Sweep sweep)
{
    const auto copy = std::make_unique<TMvarsData>(document.Record());
    const auto context = std::make_unique<CalcContext>(document.Context());
    GrafiekTitel = sweep(CaseCalc{*copy, *context});
    RunChart<TfrmGrafisch>(main, reinterpret_cast<std::intptr_t>(copy.get()), document);
}

// A chart window's labels and the widths of its buttons are taken in the application's font, regular and bold (the
// program's own font comes over the rest as the window shows): its letters and figures, straight, at each quarter
// of a pixel a glyph's image is made for.
void prepareWindowFont()
{
    QImage image(480, 24, QImage::Format_RGB32);
    QPainter painter(&image);
    for (const bool bold : {false, true}) {
        QFont font = QApplication::font();
        font.setBold(bold);
        painter.setFont(font);
        for (int quarter = 0; quarter < 4; ++quarter)
            painter.drawText(
                QPointF(quarter / 4.0, 16),
                QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ abcdefghijklmnopqrstuvwxyz 0123456789 ()%:,.-"));
    }
}

// The window system reads a cursor from its theme and sends its images to the display the first time a window asks
// for it, and keeps it for every window after: a window that is made and never shown asks for a chart window's
// cursors, so the first chart does not wait on those files and that exchange. Nothing comes on the screen.
void prepareCursors()
{
    QWindow window;
    window.create();
    for (const Qt::CursorShape shape : PreparedChartCursors())
        window.setCursor(shape);
}

} // namespace

std::vector<Qt::CursorShape> PreparedChartCursors()
{
    // The size grip's, in its corner at the bottom right, and that of the text in a field (the line thickness).
    return {Qt::SizeFDiagCursor, Qt::IBeamCursor};
}

void ShowTestamentChart(TVynHoofdForm& main, ProgramCaseDocument& document)
{
    if (chartsOrMessage() != nullptr)
        RunChart<TfrmGrafiek>(main, 0, document);
}

bool ShowScenarioChart(TVynHoofdForm& main, ProgramCaseDocument& document, TReportBuilderState& report,
                       std::string_view button)
{
    if (button != "SpecBtn1" && button != "SpecBtn2" && button != "SpecBtn3" && button != "SpecBtn4" &&
        button != "SpecBtn6" && button != "SpecBtn8")
        return chartsOrMessage() == nullptr;
    if (chartsOrMessage() == nullptr)
        return true;
    if (button == "SpecBtn2" || button == "SpecBtn3") {
        RunChart<TfrmStaafDiagramOvl1>(main, 0, document);
    } else if (button == "SpecBtn6") {
        RunChart<TfrmStaafDiagramOvl2>(main, 0, document);
    } else if (button == "SpecBtn4") {
        ShowSweptTimeline(main, document, [](CaseCalc calc) {
            std::int32_t horizon = 0;
            calc.SweepDeathSplit(horizon);
            return DeathSplitAxisTitle(horizon, HasSecondParent(calc.data));
        });
    } else if (button == "SpecBtn1") {
        ShowSweptTimeline(main, document, [](CaseCalc calc) {
            calc.SweepYearsBetweenDeaths();
            return std::string(kYearsBetweenAxisTitle);
        });
    } else {
        GrafiekTitel = kConclusionAxisTitle;
        RunChart<TfrmStaafDiagramOvl1Ovl2enOvl12>(main, reinterpret_cast<std::intptr_t>(&report), document);
    }
    return true;
}

void ShowInterestChart(TVynDlgForm& owner)
{
    // Over the tool: the main window's host runs one modal dialog at a time.
    if (chartsOrMessage() == nullptr)
        return;
    QPointer<TfrmGrafiekRente> chart;
    (void)owner.DoeModaleDialoog(chart);
}

void PrepareCharts(ProgramCaseDocument& document)
{
    for (const std::function<void()>& slice : ChartPreparationSlices(document))
        slice();
}

std::vector<std::function<void()>> ChartPreparationSlices(ProgramCaseDocument& document)
{
    return {
        [] { StartChartModuleCheck(); },
        [&document] {
            chartapi::IFactory* charts = ChartModuleIfChecked();
            if (charts == nullptr)
                return;
            // The chart a user asks for most, with the case's own regime and every form, as "Grafiek" opens.
            std::array<bool, kForms + 1> shown{};
            shown.fill(true);
            const int regime = document.Record().Kar1[kar1::Huwelijksregime] == "g" ? 1 : 0;
            charts->Prepare(ChartFamily(), TestamentChartPicture(document, regime, shown));
        },
        [] {
            if (ChartModuleIfChecked() != nullptr)
                prepareWindowFont();
        },
        [] {
            if (ChartModuleIfChecked() != nullptr)
                prepareCursors();
        },
    };
}
