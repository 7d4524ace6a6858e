// Resident memory over repeated work. BM_TenPreviews: the screen preview of the print dialog, opened and closed
// with Escape ten times in one dialog session; goal: the tenth within 5 MB of the first, so a closed preview gives
// back its pages and its modal run. BM_MainWindowLoops: the program's main window as main() builds it, with the
// realistic case open, through ten previews (Ctrl+P, all sections, "voorbeeld op scherm", Escape), twenty page
// visits and ten reports (Ctrl+P, all sections to PDF); goal: each loop ends within 1 MB of where its first round
// left the memory.

#include "app/mainwindow/AppMain.h"
#include "app/mainwindow/AppStart.h"
#include "app/mainwindow/tmMain.h"
#include "base/FileUtils.h"
#include "base/MessageBox.h"
#include "base/clock.h"
#include "base/wtAlg32Settings.h"
#include "bench/ProgramSession.h"
#include "bench/Resident.h"
#include "casecalc/TmCalcForms.h"
#include "casecalc/TmCalcScenario.h"
#include "casecalc/ZulCalc.h"
#include "framework/VynHoofdForm.h"
#include "platform/ScreenInfo.h"
#include "platform/TwoPhase.h"
#include "printing/AfdrukDlg.h"
#include "printing/ReportHostQt.h"
#include "printing/SchermAf.h"
#include "printing/core/TmAfdruk.h"
#include "printing/core/WinPrIns.h"
#include "printing/core/WinPrInsSettings.h"
#include "programcase/ProgramCase.h"
#include "tests/doubles/FakePrinterService.h"
#include "tests/support/ProgramPrintingAccess.h"
#include "tests/tools/SampleCase.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QMainWindow>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <fstream>
#include <functional>
#include <malloc.h>
#include <memory>
#include <string>
#include <unistd.h>

namespace {

// Flushes pending deferred deletes so a resident-memory reading does not count objects that only
// wait for deleteLater. The middle processEvents can post further deletes while it runs, so a
// second DeferredDelete pass catches those as well.
void FlushDeletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Opens one print dialog and previews it ten times in that one session. The print settings and the
// fake printer's PDF both point into a temporary folder, and sections 1 and 8 are ticked. Growth
// is measured from the first preview, not from before it, so memory the first preview allocates
// once counts as the baseline.
void BM_TenPreviews(benchmark::State& state)
{
    QTemporaryDir dir;
    const std::string folder = dir.path().toStdString() + "/";
    // These are program-wide print settings, so any later benchmark in this process sees this
    // folder and file name as well.
    ProgramPrintSettings().Folder = folder;
    ProgramPrintSettings().FileName = "Zorpa2022.prs";
    ScopedFakePrinterService printers;
    printers.Fake().pdfPath = folder + "printer.pdf";
    double afterOne = 0;
    double afterTen = 0;
    double ms = 0;
    for (auto _ : state) {
        TwoPhasePtr<TAfdrukDlg> dialog(CreateTwoPhase<TAfdrukDlg>());
        dialog->Context = {folder, "Jansen", ""};
        dialog->show();
        dialog->SectionBox(1)->setChecked(true);
        dialog->SectionBox(8)->setChecked(true);
        // Flushes the dialog's own setup before the clock starts, so its pending deletes are
        // neither timed nor counted against the first preview.
        FlushDeletes();
        QElapsedTimer clock;
        clock.start();
        for (int i = 1; i <= 10; ++i) {
            const bool shown = PreviewOnce(*dialog);
            FlushDeletes();
            // On a failed preview the benchmark returns before the counters are written, so it
            // reports only the error.
            if (!shown) {
                state.SkipWithError("the preview did not come up");
                return;
            }
            if (i == 1)
                afterOne = ResidentMegabytes();
        }
        afterTen = ResidentMegabytes();
        // Converts nanoseconds to milliseconds and averages over the ten previews, flushes
        // included: for example, 1.5e9 ns gives 1500 ms, which is 150 ms per preview.
        ms = static_cast<double>(clock.nsecsElapsed()) / 1e6 / 10;
        dialog.reset();
        FlushDeletes();
    }
    state.counters["rss_after_1_MB"] = afterOne;
    state.counters["rss_after_10_MB"] = afterTen;
    state.counters["growth_MB"] = afterTen - afterOne;
    state.counters["ms_per_preview"] = ms;
}
BENCHMARK(BM_TenPreviews)->Unit(benchmark::kMillisecond)->Iterations(1);

// Runs `round` `times` times: the resident memory after the first round and after the last, and the milliseconds
// of a round.
struct LoopFigures
{
    // Stays as the caller passed it when a round fails, because MeasureLoop returns before it sets
    // the last reading and the time.
    double afterFirst = 0;
    double afterLast = 0;
    double ms = 0;
};
// Stops at the first round that returns false and reports false, with afterLast and ms left
// unchanged. Each round is flushed before any reading, so with times == 1 both readings come from
// the same state.
bool MeasureLoop(int times, const std::function<bool()>& round, LoopFigures& figures)
{
    QElapsedTimer clock;
    clock.start();
    for (int i = 1; i <= times; ++i) {
        if (!round())
            return false;
        FlushDeletes();
        if (i == 1)
            figures.afterFirst = ResidentMegabytes();
    }
    figures.afterLast = ResidentMegabytes();
    figures.ms = static_cast<double>(clock.nsecsElapsed()) / 1e6 / times;
    return true;
}

void BM_MainWindowLoops(benchmark::State& state)
{
    QTemporaryDir texts;
    ScopedFakePrinterService printers;
    printers.Fake().pdfPath = texts.path().toStdString() + "/printer.pdf";
    std::unique_ptr<QMainWindow> window = CreateMainWindow(ProgramPrinting(), ProgramDocument());
    // The page visits and the texts folder are reached through TfTmMain, so a window of any other
    // type ends the benchmark.
    auto* main = dynamic_cast<TfTmMain*>(window.get());
    if (main == nullptr) {
        state.SkipWithError("the main window is not the program's");
        return;
    }
    window->show();
    window->activateWindow();
    // Page forms are built through the event loop. This waits at most 2000 rounds of up to 10 ms
    // each, about 20 s, then goes on whether or not all of them are built.
    for (int round = 0; round < 2000 && !main->AllPageFormsCreated(); ++round) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        FlushDeletes();
    }
    OpenSampleCaseFile(*main, texts);
    const QString textsFolder = QString::fromStdString(main->TextsFolder());
    FlushDeletes();
    // This is taken before any loop, after the case is opened, and is reported as rss_start_MB.
    const double start = ResidentMegabytes();

    const auto preview = [&] {
        const bool previewed = WithPrintDialog(*window, [](TAfdrukDlg& d) { return PreviewOnce(d); });
        FlushDeletes();
        return previewed;
    };
    const char* const pages[] = {"Personalia/Personen", "Bezit/Gezamenlijk vermogen", "Testament/Varianten",
                                 "Scenarios/Voor eerste ovl", "Personalia/Verwachtingen ouder 1"};
    int visit = 0;
    const auto visitPage = [&] {
        // Cycles through the five pages, so twenty visits show each page four times; visit 5 wraps
        // back to index 0.
        const std::string page = pages[visit++ % std::size(pages)];
        const auto slash = page.find('/');
        // Splits at the first slash, so "Bezit/Gezamenlijk vermogen" becomes "Bezit" and
        // "Gezamenlijk vermogen".
        const bool shown = main->StartSubForm(page.substr(0, slash), page.substr(slash + 1), -1);
        FlushDeletes();
        return shown;
    };
    const auto report = [&] {
        const bool made = WithPrintDialog(*window, [&](TAfdrukDlg& d) {
            d.sbPDFClick();
            // The count must be exactly 11, so a round fails whenever the folder holds any other
            // number of PDF files.
            return QDir(textsFolder).entryList({QStringLiteral("*.pdf")}, QDir::Files).size() == 11;
        });
        FlushDeletes();
        return made;
    };

    LoopFigures previews;
    LoopFigures visits;
    LoopFigures reports;
    // Previews, visits and reports run in that order. A failure breaks off the rest, so the
    // figures of the loops that did not run stay zero, but the counters are still written.
    for (auto _ : state) {
        if (!MeasureLoop(10, preview, previews)) {
            state.SkipWithError("the preview did not come up");
            break;
        }
        if (!MeasureLoop(20, visitPage, visits)) {
            state.SkipWithError("a page did not come up");
            break;
        }
        if (!MeasureLoop(10, report, reports)) {
            state.SkipWithError("the report did not reach its eleven PDF files");
            break;
        }
    }
    state.counters["rss_start_MB"] = start;
    state.counters["previews_growth_MB"] = previews.afterLast - previews.afterFirst;
    state.counters["visits_growth_MB"] = visits.afterLast - visits.afterFirst;
    state.counters["reports_growth_MB"] = reports.afterLast - reports.afterFirst;
    state.counters["rss_end_MB"] = reports.afterLast;
    state.counters["ms_per_preview"] = previews.ms;
    state.counters["ms_per_visit"] = visits.ms;
    state.counters["ms_per_report"] = reports.ms;
    // The window is destroyed and its deletes flushed here, while the QApplication owned by main's
    // BenchProgram still exists.
    window.reset();
    FlushDeletes();
}
BENCHMARK(BM_MainWindowLoops)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

// Initialize consumes the benchmark's own flags first. The program object must outlive
// RunSpecifiedBenchmarks, because it holds the QApplication the benchmarks use. The computed
// sample case is loaded once, before any benchmark runs.
int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    // The main window takes the process's arguments for a document: leave it only the program name.
    const BenchProgram program(argv[0]);
    LoadComputedSampleCase();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
