/*
 * Gathers what the print dialog needs from the main window, the document and the printing, then
 * opens that dialog modally with the gathered context.
 */
#include "app/printing/TmPrintDialogs.h"

#include "app/TmMainLink.h"
#include "framework/VynHoofdForm.h"
#include "programcase/ProgramCaseDocument.h"

TAfdrukContext PrintContextOf(TVynHoofdForm& main, const ProgramCaseDocument& document, TProgramPrinting& printing)
{
    TAfdrukContext context;
    // Without the program's main-window interface, the texts folder and case name keep their
    // default values.
    if (ITmMain* tm = TmMainOf(&main)) {
        context.TextsFolder = tm->TextsFolder();
        context.CaseName = tm->CaseFileBaseName();
    }
    context.PrinterName = main.HuidigePrinterNaam();
    context.Case = &document.Record();
    context.Printing = &printing;
    context.Main = &main;
    return context;
}

void RunPrintDialog(TVynHoofdForm& main, const ProgramCaseDocument& document, TProgramPrinting& printing)
{
    const TAfdrukContext context = PrintContextOf(main, document, printing);
    QPointer<TAfdrukDlg> dialog;
    // The context is passed as an integer address of this local, so it is valid only until this
    // call returns.
    main.DoeModaleDialoog(dialog, reinterpret_cast<std::intptr_t>(&context));
}
