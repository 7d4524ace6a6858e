#include "app/mainwindow/AppStart.h"

#include "app/feed/AppFeedReader.h"
#include "app/mainwindow/tmMain.h"
#include "base/FileUtils.h"
#include "base/HeapThresholds.h"
#include "base/MessageBox.h"
#include "base/Shell.h"
#include "base/wtAlg32Settings.h"
#include "casecalc/CalcContext.h"
#include "casecalc/ZulCalcLifeTables.h"
#include "controls/Rekmach.h"
#include "controls/VynLabel.h"
#include "framework/VynHoofdForm.h"
#include "gui/MessageBoxQt.h"
#include "gui/ProgramState.h"
#include "gui/wtAlgAllForms.h"
#include "platform/ShellQt.h"
#include "printing/ProgramPrinting.h"
#include "printing/ReportHostQt.h"
#include "programcase/ProgramCase.h"

#include <QMainWindow>

void InstallProgramServices(TProgramPrinting& printing)
{
    // The heap's top stays between edits (base/HeapThresholds.h); a report's end still gives the free pages back.
    UseProgramHeapThresholds();
    InstallQtMessageBoxes();
    SetShell(std::make_unique<ShellQt>());
    InitScreenClass();
    InstallLabelCaptions();
    InstallCalculator();
    printing.Host = QtReportHost(printing.PdfWriter());
    InstallAppFeedReader();
    InstallUserLifeTables();
}

void InstallUserLifeTables()
{
    // A file that cannot be used is reported once here; the calculation refuses it as long as it stays broken.
    ProgramCalcContext().lifeTables = LifeTableOverrides(FsPath(GetInstellingenDir()));
    for (const std::string& problem : ProgramCalcContext().lifeTables.Check())
        ShowMessageBox(problem, TMsgDlgType::mtWarning, mbOK, 0);
}

std::unique_ptr<QMainWindow> CreateMainWindow(TProgramPrinting& printing, ProgramCaseDocument& document)
{
    std::unique_ptr<QMainWindow> window(CreateTwoPhase<TfTmMain>(printing, document));
    auto* main = static_cast<TfTmMain*>(window.get());
    // Only the first page is built before the first paint; the others follow it, one per turn of the event loop.
    main->SetDeferredPageForms(true);
    main->BouwVyn();
    return window;
}
