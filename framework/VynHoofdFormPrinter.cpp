// The printer of the main window: the stored selection, the set-up dialog and the print settings.

#include "framework/VynHoofdForm.h"

#include "base/wtAlg32.h"
#include "base/wtAlg32Settings.h"
#include "gui/ProgramState.h"
#include "platform/PrinterService.h"

#include <algorithm>
#include <exception>

bool TVynHoofdForm::SelectSavedPrinter()
{
    try {
        const std::string stored = IniBestand().ReadString(Section(), "HuidigePrinter", "");
        m_printerName.clear();
        if (!stored.empty()) { // the printer list is only asked for when there is a choice to find
            const std::vector<std::string> names = CurrentPrinterService().PrinterNames();
            if (std::find(names.begin(), names.end(), stored) != names.end())
                m_printerName = stored;
        }
        return true;
    } catch (const std::exception& e) {
        m_printerName.clear();
        ShowErrorMessage(e.what(), true);
        return false;
    }
}

bool TVynHoofdForm::PrinterSetup()
{
    const std::string chosen = CurrentPrinterService().SetupPrinter(this, m_printerName);
    if (chosen.empty())
        return false;
    m_printerName = chosen;
    try {
        IniBestand().WriteString(Section(), "HuidigePrinter", chosen);
    } catch (const std::exception& e) {
        ShowErrorMessage(e.what(), true);
    }
    return true;
}

void TVynHoofdForm::EditPrintSettings()
{
    const bool modified = DocumentModified;
    const bool trace = TraceOn; // the start-up trace is closed by now
    TraceOn = false;
    SetOpslagPrinter();
    TraceOn = trace;
    if (m_printSettings != nullptr) {
        m_printSettings->ReadPrintSettings();
        m_printSettings->EditPrintSettings(this);
    }
    DocumentModified = modified;
}
