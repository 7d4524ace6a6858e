#include "app/AppStart.h"
#include "app/TmPrintDialogs.h"

#include "app/AppFeedReader.h"
#include "app/ProgramPrinting.h"
#include "app/tmMain.h"
#include "base/FileUtils.h"
#include "base/MessageBox.h"
#include "base/Shell.h"
#include "base/wtAlg32Settings.h"
#include "casecalc/ZulCalcLifeTables.h"
#include "controls/Rekmach.h"
#include "controls/VynLabel.h"
#include "framework/VynHoofdForm.h"
#include "gui/MessageBoxQt.h"
#include "gui/ProgramState.h"
#include "gui/wtAlgAllForms.h"
#include "platform/ShellQt.h"
#include "printing/ReportHostQt.h"

#include <QMainWindow>

#include <malloc.h>

void InstallProgramServices()
{
    // Every edit copies the case for its rollback and paints: with the allocator's default the heap's top was
    // given back to the system after each edit and taken again by the next, which cost more than the edit's own
    // work. The top is now kept up to a few megabytes; a report's end still gives all back (malloc_trim).
    mallopt(M_MMAP_THRESHOLD, 4 * 1024 * 1024);
    mallopt(M_TRIM_THRESHOLD, 8 * 1024 * 1024);
    InstallQtMessageBoxes();
    SetShell(std::make_unique<ShellQt>());
    InitScreenClass();
    InstallLabelCaptions();
    InstallCalculator();
    // The main window reads the print settings at start through the printing subsystem.
    const PrintSettingsLink print = RealPrintSettingsLink();
    InstallMainPrintSettingsLink({print.winPrinterLees, print.folder, print.fileName});
    InstallPrintSettingsDialogHook();
    InstallReportHost();
    InstallAppFeedReader();
    InstallUserLifeTables();
}

void InstallUserLifeTables()
{
    // A file that cannot be used is reported once here; the calculation refuses it as long as it stays broken.
    SetLifeTableOverrideDir(FsPath(GetInstellingenDir()));
    for (const std::string& problem : CheckLifeTableOverrides())
        ShowMessageBox(problem, TMsgDlgType::mtWarning, mbOK, 0);
}

std::unique_ptr<QMainWindow> CreateMainWindow()
{
    std::unique_ptr<QMainWindow> window(CreateTwoPhase<TfTmMain>());
    auto* main = static_cast<TfTmMain*>(window.get());
    // Only the first page is built before the first paint; the others follow it, one per turn of the event loop.
    main->SetDeferredPageForms(true);
    main->BouwVyn();
    return window;
}
