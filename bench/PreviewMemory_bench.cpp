// The screen preview of the print dialog, opened and closed with Escape ten times in one dialog session, as the
// user does: the resident memory after the first preview and after the tenth. Goal: the tenth within 5 MB of the
// first, so a closed preview gives back its pages and its modal run.

#include "base/MessageBox.h"
#include "base/clock.h"
#include "casecalc/TMvars.h"
#include "casecalc/TmCalcForms.h"
#include "casecalc/TmCalcScenario.h"
#include "casecalc/ZulCalc.h"
#include "platform/TwoPhase.h"
#include "printing/AfdrukDlg.h"
#include "printing/ReportHostQt.h"
#include "printing/SchermAf.h"
#include "printing/core/TmAfdruk.h"
#include "printing/core/WinPrIns.h"
#include "printing/core/WinPrInsSettings.h"
#include "tests/doubles/FakePrinterService.h"
#include "tests/tools/SampleCase.h"

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <clocale>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

double ResidentMegabytes()
{
    std::ifstream statm("/proc/self/statm");
    long pages = 0;
    long resident = 0;
    statm >> pages >> resident;
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

void FlushDeletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// One preview: the dialog's "voorbeeld op scherm", then Escape once the preview's modal run is up. False when the
// preview never came.
bool PreviewOnce(TAfdrukDlg& dialog)
{
    bool shown = false;
    QTimer poll;
    poll.setInterval(5);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* preview = qobject_cast<TfrmTmSchermAf*>(QApplication::activeModalWidget());
        if (preview == nullptr)
            return;
        poll.stop();
        shown = true;
        QWidget* focus = QApplication::focusWidget();
        QWidget* target = focus != nullptr && preview->isAncestorOf(focus) ? focus : preview;
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(target, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(target, &release);
    });
    poll.start();
    dialog.sbvoorbeeldClick();
    poll.stop();
    FlushDeletes();
    return shown;
}

void BM_TenPreviews(benchmark::State& state)
{
    QTemporaryDir dir;
    const std::string folder = dir.path().toStdString() + "/";
    PrintSettingsFolder = folder;
    PrintSettingsFileName = "Zorpa2022.prs";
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
        FlushDeletes();
        QElapsedTimer clock;
        clock.start();
        for (int i = 1; i <= 10; ++i) {
            if (!PreviewOnce(*dialog)) {
                state.SkipWithError("the preview did not come up");
                return;
            }
            if (i == 1)
                afterOne = ResidentMegabytes();
        }
        afterTen = ResidentMegabytes();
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

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    int qtArgc = 1;
    QApplication app(qtArgc, argv);
    std::setlocale(LC_NUMERIC, "C");
    InstallReportHost();
    // No box may wait for an answer.
    SetMessageBoxHandler([](const MessageBoxRequest& box) { return DefaultModalResult(box.buttons); });
    const ScopedClock clock(LocalDateTime{2022, 12, 12, 10, 30, 0, 0});
    Mvars = TMvarsData{};
    InitCaseDefaults();
    SetFiscalYear(2022);
    LoadRealisticCase("t");
    AddSampleScenarios(false);
    RecalcCase(ClaimRates::Derive);
    CalcScenarios();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
