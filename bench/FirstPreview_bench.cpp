// The first preview of a session: in the program's main window as main() builds it, with the realistic case open
// and the window idle a while, Ctrl+P, all sections ticked and "voorbeeld op scherm"; the milliseconds from that
// command to the preview's first page drawn, then those of the later previews in the same process. Each process
// has one first preview, so the benchmark runs itself again for every sample; the resident memory before the first
// preview shows what preparing it in the idle moment costs. Goal (Release): the first preview under 100 ms.
//
//   FirstPreview_bench [runs] [later previews per run]

#include "app/mainwindow/AppStart.h"
#include "app/mainwindow/tmMain.h"
#include "base/MessageBox.h"
#include "base/clock.h"
#include "bench/FirstAndLater.h"
#include "bench/ProgramSession.h"
#include "bench/Resident.h"
#include "casecalc/TmCalcForms.h"
#include "casecalc/TmCalcScenario.h"
#include "casecalc/ZulCalc.h"
#include "platform/ScreenInfo.h"
#include "printing/AfdrukDlg.h"
#include "printing/ReportHostQt.h"
#include "printing/SchermAf.h"
#include "programcase/ProgramCase.h"
#include "tests/doubles/FakePrinterService.h"
#include "tests/support/ProgramPrintingAccess.h"
#include "tests/tools/SampleCase.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLabel>
#include <QMainWindow>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

void Idle(int ms)
{
    QElapsedTimer wall;
    wall.start();
    while (wall.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

// Notes when the preview's page is first painted with a picture on it.
class PageWatch final : public QObject
{
public:
    QElapsedTimer clock;
    double drawnMs = -1;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (drawnMs < 0 && event->type() == QEvent::Paint && watched->objectName() == QLatin1String("imVoorbeeld")) {
            const auto* label = qobject_cast<QLabel*>(watched);
            if (label != nullptr && !label->pixmap().isNull())
                drawnMs = static_cast<double>(clock.nsecsElapsed()) / 1e6;
        }
        return false;
    }
};

// Ctrl+P, all sections, "voorbeeld op scherm", Escape once the page is drawn: the milliseconds from the command to
// the first page drawn, -1 when it never came.
double PreviewOnce(QMainWindow& window)
{
    PageWatch watch;
    qApp->installEventFilter(&watch);
    // The preview runs modally inside the dialog's handler: a timer of its own closes it once its page is drawn.
    QTimer close;
    close.setInterval(1);
    QObject::connect(&close, &QTimer::timeout, [&] {
        auto* preview = qobject_cast<TfrmTmSchermAf*>(QApplication::activeModalWidget());
        if (preview == nullptr || watch.drawnMs < 0)
            return;
        close.stop();
        SendEscapeTo(*preview);
    });
    (void)WithPrintDialog(window, [&](TAfdrukDlg& dialog) {
        close.start();
        watch.clock.start();
        dialog.sbvoorbeeldClick();
        close.stop();
        return true;
    });
    qApp->removeEventFilter(&watch);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return watch.drawnMs;
}

// One process: the first preview and `later` more, one figure a line.
int OneSession(int later)
{
    const BenchProgram program("FirstPreview_bench");
    QTemporaryDir texts;
    ScopedFakePrinterService printers;
    printers.Fake().pdfPath = texts.path().toStdString() + "/printer.pdf";
    std::unique_ptr<QMainWindow> window = CreateMainWindow(ProgramPrinting(), ProgramDocument());
    auto* main = dynamic_cast<TfTmMain*>(window.get());
    if (main == nullptr)
        return 1;
    window->show();
    window->activateWindow();
    for (int round = 0; round < 2000 && !main->AllPageFormsCreated(); ++round)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    OpenSampleCaseFile(*main, texts);
    // A user reads the case a moment before asking for the preview.
    Idle(1500);
    std::printf("resident %.2f\n", ResidentMegabytes());
    for (int i = 0; i <= later; ++i) {
        const double ms = PreviewOnce(*window);
        std::printf("%s %.2f\n", i == 0 ? "first" : "later", ms);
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
    return first_and_later::Run(argc, argv, OneSession, "first preview", "later previews");
}
