#pragma once

#include "app/mainwindow/AppStart.h"
#include "app/mainwindow/tmMain.h"
#include "base/MessageBox.h"
#include "base/clock.h"
#include "bench/ProgramHome.h"
#include "casecalc/CaseCalc.h"
#include "casecalc/TmCalcForms.h"
#include "casecalc/TmCalcScenario.h"
#include "casecalc/ZulCalc.h"
#include "framework/VynHoofdForm.h"
#include "platform/ScreenInfo.h"
#include "printing/AfdrukDlg.h"
#include "printing/ReportHostQt.h"
#include "printing/SchermAf.h"
#include "programcase/ProgramCase.h"
#include "tests/support/ProgramPrintingAccess.h"
#include "tests/tools/SampleCase.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMainWindow>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <array>
#include <clocale>
#include <functional>
#include <memory>
#include <optional>
#include <string>

// What the real main window needs around it in a benchmark, made after the QApplication: the program's services and
// report host, no feed check over the network, no box that waits for an answer, and a fixed screen and moment.
class BenchProgramSession
{
public:
    BenchProgramSession()
    {
        InstallProgramServices(ProgramPrinting());
        InstallReportHost();
        SetFeedReaderFactory({});
        SetMessageBoxHandler([](const MessageBoxRequest& box) { return DefaultModalResult(box.buttons); });
        m_screen.emplace(ScreenInfo{1280, 1024, 96});
        m_clock.emplace(LocalDateTime{2022, 12, 12, 10, 30, 0, 0});
    }

private:
    std::optional<ScopedScreenInfo> m_screen;
    std::optional<ScopedClock> m_clock;
};

// A benchmark's program: its own home (made before the QApplication), the application under the program's name with
// C number formatting, and the session around the real main window.
class BenchProgram
{
public:
    explicit BenchProgram(const char* name) : m_name(name), m_argv{m_name.data(), nullptr}, m_app(m_argc, m_argv.data())
    {
        std::setlocale(LC_NUMERIC, "C");
        QApplication::setApplicationName(QStringLiteral("Zorpa2022"));
        m_session.emplace();
    }
    BenchProgram(const BenchProgram&) = delete;
    BenchProgram& operator=(const BenchProgram&) = delete;

private:
    BenchProgramHome m_home;
    std::string m_name;
    std::array<char*, 2> m_argv;
    int m_argc = 1;
    QApplication m_app;
    std::optional<BenchProgramSession> m_session;
};

// The real main window as the program makes it, shown and active at the size of an adviser's window.
inline std::unique_ptr<QMainWindow> ShownMainWindow()
{
    std::unique_ptr<QMainWindow> window = CreateMainWindow(ProgramPrinting(), ProgramDocument());
    window->resize(1000, 720);
    window->show();
    window->activateWindow();
    return window;
}

// The realistic sample case with its scenarios, computed, as the program-wide case.
inline void LoadComputedSampleCase()
{
    Mvars = TMvarsData{};
    InitCaseDefaults();
    SetFiscalYear(2022);
    LoadRealisticCase("t");
    AddSampleScenarios(false);
    ProgramCase().RecalcCase(ClaimRates::Derive);
    ProgramCase().CalcScenarios();
}

// The realistic sample case saved as "Jansen" in `folder` and opened in the window as a user opens a file; its name.
inline std::string OpenSampleCaseFile(TfTmMain& main, const QTemporaryDir& folder)
{
    LoadComputedSampleCase();
    const std::string caseFile = folder.path().toStdString() + "/Jansen";
    SaveCase(caseFile, "");
    main.OpenCaseFile(caseFile);
    return caseFile;
}

// Runs `open` and, once a modal widget of type T is up inside its loop, `inside`; false when none came.
template <class T>
bool WhenModalUp(const std::function<void()>& open, const std::function<void(T&)>& inside)
{
    bool shown = false;
    QTimer poll;
    poll.setInterval(5);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* widget = qobject_cast<T*>(QApplication::activeModalWidget());
        if (widget == nullptr)
            return;
        poll.stop();
        shown = true;
        inside(*widget);
    });
    poll.start();
    open();
    poll.stop();
    return shown;
}

// Escape to what has the focus inside `modal`, as a user's key reaches it.
inline void SendEscapeTo(QWidget& modal)
{
    QWidget* focus = QApplication::focusWidget();
    QWidget* target = focus != nullptr && modal.isAncestorOf(focus) ? focus : &modal;
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(target, &release);
}

// One preview: the print dialog's "voorbeeld op scherm", then Escape once the preview's modal run is up. False when
// the preview never came.
inline bool PreviewOnce(TAfdrukDlg& dialog)
{
    return WhenModalUp<TfrmTmSchermAf>([&] { dialog.sbvoorbeeldClick(); },
                                       [](TfrmTmSchermAf& preview) { SendEscapeTo(preview); });
}

// Ctrl+P on the main window; once the print dialog is up, all sections are ticked, `inside` runs and the dialog is
// closed. False when the dialog never came or `inside` gave false.
inline bool WithPrintDialog(QMainWindow& window, const std::function<bool(TAfdrukDlg&)>& inside)
{
    bool done = false;
    const bool shown = WhenModalUp<TAfdrukDlg>(
        [&] {
            // The offscreen platform gives the window back neither its activation nor its focus after a dialog.
            window.activateWindow();
            QApplication::setActiveWindow(&window);
            QTest::keyClick(&window, Qt::Key_P, Qt::ControlModifier);
        },
        [&](TAfdrukDlg& dialog) {
            dialog.spAllesSelClick(true);
            done = inside(dialog);
            dialog.reject();
        });
    return shown && done;
}

// The Testament page's "Grafiek" as the user can click it; null while it is hidden or disabled.
inline QWidget* ClickableChartButton(QMainWindow& window)
{
    QWidget* button = nullptr;
    for (QWidget* w : window.findChildren<QWidget*>(QStringLiteral("spbGrafiek")))
        if (w->isVisible() && w->isEnabled())
            button = w;
    return button;
}
