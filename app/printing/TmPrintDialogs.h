#pragma once

#include "printing/AfdrukDlg.h"

class ProgramCaseDocument;
class QWidget;
class TProgramPrinting;
class TVynHoofdForm;

// The main window's ways into printing, on the program's printing the main window hands on. Tested in
// tests/app/TmPrintDialogs_test.cpp.

// What the print dialog takes of the main window: its texts folder, the case name, its printer, the main window
// itself; the document's case; and the program's printing.
[[nodiscard]] TAfdrukContext PrintContextOf(TVynHoofdForm& main, const ProgramCaseDocument& document,
                                            TProgramPrinting& printing);
// "Af&drukken..." (Ctrl+P) and the printer button: the print dialog, modal over the main window. The caller has
// committed the active input and asked about saving, as for every command that reads the whole case.
void RunPrintDialog(TVynHoofdForm& main, const ProgramCaseDocument& document, TProgramPrinting& printing);
