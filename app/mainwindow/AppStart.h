#pragma once

#include <memory>

class QMainWindow;
class ProgramCaseDocument;
class TProgramPrinting;

// The program's start-up, in the app library so tests of the pages and the main window can link it; the
// executable holds only main().

// Installs the program's services: Qt message boxes, the desktop shell, the screen class, the variable list, the
// calculator; and gives the program's printing the Qt report host on its PDF writer.
void InstallProgramServices(TProgramPrinting& printing);
// The life tables of the user's "Instellingen" folder replace the built-in ones from the next calculation on;
// each file there that cannot be used is reported once, with its name and line. Part of InstallProgramServices.
void InstallUserLifeTables();
// The main window (TfTmMain) on the program's printing and document after its build sequence, not shown yet.
[[nodiscard]] std::unique_ptr<QMainWindow> CreateMainWindow(TProgramPrinting& printing, ProgramCaseDocument& document);
