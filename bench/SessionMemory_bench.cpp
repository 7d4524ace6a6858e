// Resident memory of a session beside the minimal Qt program (bench/MinimalWindow.cpp, started here as a process
// of its own on the same platform and measured the same way: resident once its window is shown and the events are
// done). The program's main window as main() builds it, with the realistic case open: after start, after a visit
// of every contents entry, after ten previews (Ctrl+P, all sections, "voorbeeld op scherm", Escape), after ten
// reports (Ctrl+P, all sections to PDF) and after ten charts (the Testament page's "Grafiek", Escape once it is
// drawn), each once the program is idle again. Goal: the end within 20 MB of the
// minimal program. The process runs this one benchmark, so its figures start from a fresh process; the libraries
// only the benchmark maps are counted apart as well (bench_libraries_MB), as they are in its figure.

#include "app/mainwindow/AppMain.h"
#include "app/mainwindow/AppStart.h"
#include "app/mainwindow/tmMain.h"
#include "base/MessageBox.h"
#include "base/clock.h"
#include "bench/ProgramSession.h"
#include "bench/Resident.h"
#include "casecalc/TmCalcForms.h"
#include "casecalc/TmCalcScenario.h"
#include "casecalc/ZulCalc.h"
#include "casecalc/ZulIO.h"
#include "framework/VynHoofdForm.h"
#include "platform/ScreenInfo.h"
#include "platform/TwoPhase.h"
#include "printing/AfdrukDlg.h"
#include "printing/ReportHostQt.h"
#include "printing/SchermAf.h"
#include "programcase/ProgramCase.h"
#include "tests/doubles/FakePrinterService.h"
#include "tests/support/ProgramPrintingAccess.h"
#include "tests/tools/SampleCase.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QMainWindow>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <cctype>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <malloc.h>
#include <memory>
#include <string>
#include <unistd.h>

namespace {

// Deferred deletes, then whatever the idle loop does within `ms` (the memory given back after a dialog or batch).
void Settle(int ms = 50)
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QElapsedTimer clock;
    clock.start();
    do {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    } while (clock.elapsed() < ms);
}

// Counted without a name filter, whose wildcard would map the regular-expression library into the figure.
// A click on the Testament page's "Grafiek", Escape once the chart is up; false when it never came.
bool ChartOnce(QMainWindow& window)
{
    QWidget* button = ClickableChartButton(window);
    if (button == nullptr)
        return false;
    bool shown = false;
    QTimer close;
    close.setInterval(5);
    QObject::connect(&close, &QTimer::timeout, [&] {
        QWidget* chart = QApplication::activeModalWidget();
        if (chart == nullptr)
            return;
        close.stop();
        shown = true;
        SendEscapeTo(*chart);
    });
    close.start();
    QTest::mouseClick(button, Qt::LeftButton);
    close.stop();
    return shown;
}

// Where a stage's figure lies (heap, file mappings, anonymous): with ZORPA_SMAPS_TO set, the process's mappings
// go to <ZORPA_SMAPS_TO>.<stage> for a look with a script of one's own.
void KeepMappings(const char* stage)
{
    if (const char* to = std::getenv("ZORPA_SMAPS_TO")) {
        std::ofstream(std::string(to) + "." + stage) << std::ifstream("/proc/self/smaps").rdbuf();
        FILE* heap = std::fopen((std::string(to) + "." + stage + ".heap").c_str(), "w");
        if (heap != nullptr) {
            malloc_info(0, heap);
            std::fclose(heap);
        }
    }
}

// The resident memory of the libraries only this benchmark maps (Google Benchmark, Qt Test), in MB: part of its
// figure, no part of the program's.
double BenchLibrariesMegabytes()
{
    std::ifstream smaps("/proc/self/smaps");
    std::string line;
    bool counted = false;
    long kb = 0;
    while (std::getline(smaps, line)) {
        // A mapping's line starts with its address range ("7f..-7f.. r-xp ..."); its figures follow, one a line.
        const std::size_t dash = line.find('-');
        if (!line.empty() && std::isxdigit(static_cast<unsigned char>(line[0])) && dash < line.find(' '))
            counted = line.find("libbenchmark") != std::string::npos || line.find("libQt6Test") != std::string::npos;
        else if (counted && line.rfind("Rss:", 0) == 0)
            kb += std::atol(line.c_str() + 4);
    }
    return static_cast<double>(kb) / 1024.0;
}

int PdfFilesIn(const QString& folder)
{
    int count = 0;
    for (const QString& name : QDir(folder).entryList(QDir::Files))
        if (name.endsWith(QStringLiteral(".pdf")))
            ++count;
    return count;
}

// The minimal program's resident memory once its window is up, in MB; 0 when it could not be measured.
double MinimalProgramMegabytes()
{
    QProcess minimal;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("ZORPA_PRINT_RESIDENT"), QStringLiteral("1"));
    minimal.setProcessEnvironment(env);
    minimal.start(QCoreApplication::applicationDirPath() + QStringLiteral("/MinimalWindow"), {});
    if (!minimal.waitForFinished(30000))
        return 0;
    return minimal.readAllStandardOutput().trimmed().toDouble();
}

void BM_SessionBesideMinimal(benchmark::State& state)
{
    QTemporaryDir texts;
    ScopedFakePrinterService printers;
    printers.Fake().pdfPath = texts.path().toStdString() + "/printer.pdf";
    double start = 0;
    double contents = 0;
    double previews = 0;
    double reports = 0;
    double charts = 0;
    double benchLibraries = 0;
    for (auto _ : state) {
        std::unique_ptr<QMainWindow> window = CreateMainWindow(ProgramPrinting(), ProgramDocument());
        auto* main = dynamic_cast<TfTmMain*>(window.get());
        if (main == nullptr) {
            state.SkipWithError("the main window is not the program's");
            return;
        }
        window->show();
        window->activateWindow();
        for (int round = 0; round < 2000 && !main->AllPageFormsCreated(); ++round)
            Settle(5);
        LoadComputedSampleCase();
        const std::string caseFile = texts.path().toStdString() + "/Jansen";
        SaveCase(caseFile, "");
        main->OpenCaseFile(caseFile);
        const QString textsFolder = QString::fromStdString(main->TextsFolder());
        Settle(200);
        start = ResidentMegabytes();
        KeepMappings("start");
        for (int entry = 0; entry < main->TocCount(); ++entry) {
            main->GotoTocNr(entry);
            window->repaint();
            Settle(5);
        }
        Settle(200);
        contents = ResidentMegabytes();
        KeepMappings("contents");
        for (int i = 0; i < 10; ++i) {
            const bool previewed = WithPrintDialog(*window, [](TAfdrukDlg& d) { return PreviewOnce(d); });
            Settle();
            if (!previewed) {
                state.SkipWithError("the preview did not come up");
                return;
            }
        }
        Settle(200);
        previews = ResidentMegabytes();
        KeepMappings("previews");
        for (int i = 0; i < 10; ++i) {
            const bool reported = WithPrintDialog(*window, [&](TAfdrukDlg& d) {
                d.sbPDFClick();
                return PdfFilesIn(textsFolder) == 11;
            });
            Settle();
            if (!reported) {
                state.SkipWithError("the report did not reach its eleven PDF files");
                return;
            }
        }
        Settle(200);
        reports = ResidentMegabytes();
        KeepMappings("reports");
        main->StartSubForm("Testament", "Varianten", -1);
        Settle(200);
        for (int i = 0; i < 10; ++i) {
            if (!ChartOnce(*window)) {
                state.SkipWithError("the chart did not come up");
                return;
            }
            Settle();
        }
        // The end of the day: the program idle a moment after the last chart, as a user reads the case again.
        Settle(1500);
        charts = ResidentMegabytes();
        benchLibraries = BenchLibrariesMegabytes();
        KeepMappings("charts");
        window.reset();
        Settle();
    }
    const double minimal = MinimalProgramMegabytes();
    if (minimal <= 0)
        state.SkipWithError("the minimal program did not report its memory");
    state.counters["rss_start_MB"] = start;
    state.counters["rss_contents_MB"] = contents;
    state.counters["rss_10_previews_MB"] = previews;
    state.counters["rss_10_reports_MB"] = reports;
    state.counters["rss_10_charts_MB"] = charts;
    state.counters["rss_minimal_MB"] = minimal;
    state.counters["above_minimal_MB"] = charts - minimal;
    state.counters["bench_libraries_MB"] = benchLibraries;
}
BENCHMARK(BM_SessionBesideMinimal)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (std::getenv("QT_QPA_PLATFORM") == nullptr)
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The main window takes the process's arguments for a document: leave it only the program name.
    const BenchProgram program(argv[0]);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
