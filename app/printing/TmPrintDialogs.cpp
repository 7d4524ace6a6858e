#include "app/printing/TmPrintDialogs.h"

#include "app/TmMainLink.h"
#include "framework/VynHoofdForm.h"
#include "programcase/ProgramCase.h"

TAfdrukContext PrintContextOf(TVynHoofdForm& main, TProgramPrinting& printing)
{
    TAfdrukContext context;
    if (ITmMain* tm = TmMain()) {
        context.TextsFolder = tm->TextsFolder();
        context.CaseName = tm->CaseFileBaseName();
    }
    context.PrinterName = main.HuidigePrinterNaam();
    context.Case = &Mvars;
    context.Printing = &printing;
    return context;
}

void RunPrintDialog(TVynHoofdForm& main, TProgramPrinting& printing)
{
    const TAfdrukContext context = PrintContextOf(main, printing);
    QPointer<TAfdrukDlg> dialog;
    main.DoeModaleDialoog(dialog, reinterpret_cast<std::intptr_t>(&context));
}
