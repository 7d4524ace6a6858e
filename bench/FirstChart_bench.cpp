// The first chart of a session: in the program's main window as main() builds it, with the realistic case open on
// the Testament page and the window idle a while, a click on "Grafiek"; the milliseconds from the click to the
// chart drawn, then those of the later charts in the same process. Each process has one first chart, so the
// benchmark runs itself again for every sample. Goal (Release): the first chart under 100 ms on a quiet machine,
// and within twice a later one under load.
//
//   FirstChart_bench [runs] [later charts per run]

#include "app/mainwindow/AppStart.h"
#include "app/mainwindow/tmMain.h"
#include "bench/FirstAndLater.h"
#include "bench/ProgramSession.h"
#include "bench/Resident.h"
#include "tests/support/ProgramPrintingAccess.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMainWindow>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <sys/resource.h>
#include <time.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

long PageFaults()
{
    rusage use{};
    getrusage(RUSAGE_SELF, &use);
    return use.ru_minflt + use.ru_majflt;
}

double ThreadCpuMs()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

void Idle(int ms)
{
    QElapsedTimer wall;
    wall.start();
    while (wall.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

// Notes when the chart's view is first painted.
class ChartWatch final : public QObject
{
public:
    QElapsedTimer clock;
    double drawnMs = -1;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (drawnMs < 0 && event->type() == QEvent::Paint && watched->parent() != nullptr &&
            watched->parent()->objectName() == QLatin1String("Chart1"))
            drawnMs = static_cast<double>(clock.nsecsElapsed()) / 1e6;
        return false;
    }
};

// A click on "Grafiek", Escape once the chart is drawn: the milliseconds from the click to the chart drawn, -1 when
// it never came. Out of line, so that callgrind's --toggle-collect can name it and count one chart.
[[gnu::noinline]] double ChartOnce(QMainWindow& window)
{
    QWidget* button = nullptr;
    for (QWidget* w : window.findChildren<QWidget*>(QStringLiteral("spbGrafiek")))
        if (w->isVisible() && w->isEnabled())
            button = w;
    if (button == nullptr)
        return -1;
    ChartWatch watch;
    qApp->installEventFilter(&watch);
    QTimer close;
    close.setInterval(1);
    QObject::connect(&close, &QTimer::timeout, [&] {
        QWidget* chart = QApplication::activeModalWidget();
        if (chart == nullptr || watch.drawnMs < 0)
            return;
        close.stop();
        SendEscapeTo(*chart);
    });
    close.start();
    watch.clock.start();
    QTest::mouseClick(button, Qt::LeftButton);
    close.stop();
    qApp->removeEventFilter(&watch);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return watch.drawnMs;
}

// One process: the first chart and `later` more, one figure a line.
int OneSession(int later)
{
    const BenchProgram program("FirstChart_bench");
    QTemporaryDir texts;
    std::unique_ptr<QMainWindow> window = CreateMainWindow(ProgramPrinting(), ProgramDocument());
    auto* main = dynamic_cast<TfTmMain*>(window.get());
    if (main == nullptr)
        return 1;
    window->show();
    window->activateWindow();
    for (int round = 0; round < 2000 && !main->AllPageFormsCreated(); ++round)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    OpenSampleCaseFile(*main, texts);
    main->StartSubForm("Testament", "Varianten", -1);
    // A user reads the case a moment before asking for the chart.
    Idle(1500);
    std::printf("resident %.2f\n", ResidentMegabytes());
    for (int i = 0; i <= later; ++i) {
        const long faults = PageFaults();
        const double cpu = ThreadCpuMs();
        const double ms = ChartOnce(*window);
        const char* which = i == 0 ? "first" : "later";
        std::printf("%s %.2f\n%s-cpu %.2f\n%s-faults %ld\n", which, ms, which, ThreadCpuMs() - cpu, which,
                    PageFaults() - faults);
        std::fflush(stdout);
        Idle(100);
    }
    window.reset();
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (std::getenv("QT_QPA_PLATFORM") == nullptr)
        qputenv("QT_QPA_PLATFORM", "offscreen");
    return first_and_later::Run(argc, argv, OneSession, "first chart", "later charts");
}
