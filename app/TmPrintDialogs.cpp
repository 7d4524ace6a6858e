/*
 * Gathers what the print dialog needs from the main window, the program side, the case record and
 * the program printing. It then runs that dialog modally and installs the hook that opens the
 * print settings dialog.
 */
#include "app/TmPrintDialogs.h"

#include "app/ProgramPrinting.h"
#include "app/TmMainLink.h"
#include "framework/VynHoofdForm.h"
#include "printing/WinPrInsDlg.h"
#include "programcase/ProgramCase.h"

TAfdrukContext PrintContextOf(TVynHoofdForm& main)
{
    TAfdrukContext context;
    if (ITmMain* tm = TmMain()) {
        context.TextsFolder = tm->TextsFolder();
        context.CaseName = tm->CaseFileBaseName();
    }
    context.PrinterName = main.HuidigePrinterNaam();
    context.Case = &Mvars;
    context.Printing = &ProgramPrinting();
    return context;
}

void RunPrintDialog(TVynHoofdForm& main)
{
    const TAfdrukContext context = PrintContextOf(main);
    QPointer<TAfdrukDlg> dialog;
    // The context lives in this frame and goes by address as an integer, so it stays valid only
    // while DoeModaleDialoog runs.
    main.DoeModaleDialoog(dialog, reinterpret_cast<std::intptr_t>(&context));
}

void InstallPrintSettingsDialogHook()
{
    SetEditPrintSettingsHook([](QWidget* owner) { RunPrintSettingsDialog(owner, ProgramPrinting()); });
}
