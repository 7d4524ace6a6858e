// The program's start-up on the offscreen platform, built as main() builds it: the time from creating the main
// window to its first paint, and to all pages ready (the event queue drained, so work left for idle time is done),
// with the resident memory after each. A plain Qt Widgets window started the same way is the floor to compare with.
// The dynamic loader and the QApplication are outside these figures: they are the same for both.

#include "app/dialogs/QrtvAbout.h"
#include "app/mainwindow/AppMain.h"
#include "app/mainwindow/AppStart.h"
#include "app/mainwindow/tmMain.h"
#include "base/FileUtils.h"
#include "base/MessageBox.h"
#include "base/wtAlg32Settings.h"
#include "bench/ProgramHome.h"
#include "bench/Resident.h"
#include "casecalc/ZulCalc.h"
#include "casecalc/ZulIO.h"
#include "framework/VynHoofdForm.h"
#include "platform/ScreenInfo.h"
#include "programcase/ProgramCase.h"
#include "tests/support/ProgramPrintingAccess.h"
#include "tests/tools/SampleCase.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QMainWindow>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>

namespace {

// CPU time of this thread: on a loaded machine it shows the work, where the wall clock also shows the waiting.
double ThreadCpuMs()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

// Notes when the first paint of a main window is done: a zero timer started at that paint's first event runs once
// the paint is over, before anything queued behind it (the splash, the idle build). The splash's paints do not count.
class PaintWatch final : public QObject
{
public:
    PaintWatch(const QElapsedTimer& clock, double cpuStart) : m_clock(clock), m_cpuStart(cpuStart) {}
    bool painted = false;
    double paintedMs = 0;
    double paintedCpuMs = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && !m_seen) {
            const auto* widget = qobject_cast<QWidget*>(watched);
            if (widget != nullptr && qobject_cast<QMainWindow*>(widget->window()) != nullptr) {
                m_seen = true;
                QTimer::singleShot(0, this, [this] {
                    paintedMs = static_cast<double>(m_clock.nsecsElapsed()) / 1e6;
                    paintedCpuMs = ThreadCpuMs() - m_cpuStart;
                    painted = true;
                });
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    const QElapsedTimer& m_clock;
    double m_cpuStart;
    bool m_seen = false;
};

void DrainEvents()
{
    QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance();
    for (int round = 0; round < 100000; ++round) {
        QCoreApplication::sendPostedEvents();
        if (!dispatcher->processEvents(QEventLoop::AllEvents))
            break;
    }
}

// Runs one start: make, show, wait for the first paint, drain the queue. Times in milliseconds.
template <typename Make>
void MeasureStart(benchmark::State& state, Make make)
{
    double firstPaint = 0;
    double allReady = 0;
    double residentPaint = 0;
    double residentReady = 0;
    double firstPaintCpu = 0;
    double allReadyCpu = 0;
    // The first start of the process pays for loading fonts, styles and code, as the program's one start does: run
    // a benchmark alone (--benchmark_filter) to read these as a real start.
    double firstPaintCold = 0;
    double firstPaintColdCpu = 0;
    double allReadyCold = 0;
    bool first = true;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        const double cpuStart = ThreadCpuMs();
        PaintWatch watch(clock, cpuStart);
        qApp->installEventFilter(&watch);
        std::unique_ptr<QMainWindow> window = make();
        window->show();
        for (int round = 0; round < 100000 && !watch.painted; ++round)
            QCoreApplication::processEvents(QEventLoop::AllEvents);
        firstPaint += watch.paintedMs;
        firstPaintCpu += watch.paintedCpuMs;
        residentPaint = ResidentMegabytes();
        DrainEvents();
        allReady += static_cast<double>(clock.nsecsElapsed()) / 1e6;
        allReadyCpu += ThreadCpuMs() - cpuStart;
        residentReady = ResidentMegabytes();
        if (first) {
            firstPaintCold = watch.paintedMs;
            firstPaintColdCpu = watch.paintedCpuMs;
            allReadyCold = allReady;
            first = false;
        }
        qApp->removeEventFilter(&watch);
        state.PauseTiming();
        window.reset();
        delete AboutDlg.data(); // a splash would close only after its second
        DrainEvents();
        state.ResumeTiming();
    }
    const double runs = static_cast<double>(state.iterations());
    state.counters["first_paint_ms"] = firstPaint / runs;
    state.counters["all_ready_ms"] = allReady / runs;
    state.counters["first_paint_cpu_ms"] = firstPaintCpu / runs;
    state.counters["all_ready_cpu_ms"] = allReadyCpu / runs;
    state.counters["cold_first_paint_ms"] = firstPaintCold;
    state.counters["cold_first_paint_cpu_ms"] = firstPaintColdCpu;
    state.counters["cold_all_ready_ms"] = allReadyCold;
    state.counters["rss_paint_MB"] = residentPaint;
    state.counters["rss_ready_MB"] = residentReady;
}

void BM_PlainQtWindow(benchmark::State& state)
{
    MeasureStart(state, [] {
        auto window = std::make_unique<QMainWindow>();
        window->setCentralWidget(new QLabel(QStringLiteral("Personalia"), window.get()));
        window->resize(1000, 700);
        return window;
    });
}
BENCHMARK(BM_PlainQtWindow)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_ProgramWindow(benchmark::State& state)
{
    MeasureStart(state, [] { return CreateMainWindow(ProgramPrinting(), ProgramDocument()); });
}
BENCHMARK(BM_ProgramWindow)->Unit(benchmark::kMillisecond)->Iterations(10);

// As the program starts with the splash on (no "Korvadin.ini": the default): made first, shown over the window.
void BM_ProgramWindowWithSplash(benchmark::State& state)
{
    MeasureStart(state, [] { return OpenMainWindow(ProgramPrinting(), ProgramDocument()); });
}
BENCHMARK(BM_ProgramWindowWithSplash)->Unit(benchmark::kMillisecond)->Iterations(10);

// A tab a form does not show is built at its first visit. Every contents entry visited twice in a started window
// with the realistic case open: the slowest first visit beside the slowest visit of a tab already built, each with
// its paint.
void BM_FirstVisitOfEachTab(benchmark::State& state)
{
    QTemporaryDir folder;
    const std::string caseFile = folder.path().toStdString() + "/Jansen";
    double slowestFirst = 0;
    double slowestAgain = 0;
    double residentAfter = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<QMainWindow> window = CreateMainWindow(ProgramPrinting(), ProgramDocument());
        window->show();
        DrainEvents();
        auto& main = dynamic_cast<TfTmMain&>(*window);
        Mvars = TMvarsData{};
        InitCaseDefaults();
        SetFiscalYear(2022);
        LoadRealisticCase("t");
        AddSampleScenarios(false);
        SaveCase(caseFile, "");
        main.OpenCaseFile(caseFile);
        DrainEvents();
        state.ResumeTiming();
        for (double* slowest : {&slowestFirst, &slowestAgain})
            for (int entry = 0; entry < main.TocCount(); ++entry) {
                QElapsedTimer clock;
                clock.start();
                main.GotoTocNr(entry);
                window->repaint();
                *slowest = std::max(*slowest, static_cast<double>(clock.nsecsElapsed()) / 1e6);
            }
        state.PauseTiming();
        residentAfter = ResidentMegabytes();
        window.reset();
        DrainEvents();
        state.ResumeTiming();
    }
    state.counters["slowest_first_visit_ms"] = slowestFirst;
    state.counters["slowest_visit_again_ms"] = slowestAgain;
    state.counters["rss_every_tab_MB"] = residentAfter;
}
BENCHMARK(BM_FirstVisitOfEachTab)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    // The main window takes the process's arguments for a document: leave it only the program name.
    int qtArgc = 1;
    const BenchProgramHome home;
    QApplication app(qtArgc, argv);
    std::setlocale(LC_NUMERIC, "C");
    QApplication::setApplicationName(QStringLiteral("Zorpa2022"));
    InstallProgramServices(ProgramPrinting());
    // No feed check over the network, and no box may wait for an answer.
    SetFeedReaderFactory({});
    SetMessageBoxHandler([](const MessageBoxRequest& box) { return DefaultModalResult(box.buttons); });
    const ScopedScreenInfo screen({1280, 1024, 96});
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
