#pragma once

#include "printing/core/WinPrIns.h"
#include "printing/core/WinPrInsSettings.h"

#include <memory>

// What the program keeps of printing between runs: its print settings (read at start, edited in place by the
// settings dialog, so the print dialog's samples and the next run see each edit at once, and given to the engine
// for every run) and the engine its runs print on, with the report builder's state and the host. The print dialog
// (TAfdrukContext::Printing), its preview and the settings dialog are handed the one they work on; the program's
// lives above printing (app/ProgramPrinting.h).
class TProgramPrinting
{
public:
    TProgramPrinting();
    ~TProgramPrinting();
    TProgramPrinting(const TProgramPrinting&) = delete;
    TProgramPrinting& operator=(const TProgramPrinting&) = delete;

    StoredPrintSettings Settings;

    [[nodiscard]] TPrintEngine& Engine() { return *m_engine; }
    [[nodiscard]] TReportBuilderState& Builder() { return m_engine->Builder; }
    // Installs an engine and gives back the previous one; the new engine takes over the builder's state and the host
    // of the one it replaces, so what the dialogs and the main window set stays with the program, not with one engine.
    std::unique_ptr<TPrintEngine> SetEngine(std::unique_ptr<TPrintEngine> engine);
    // Reads the settings file into Settings (WinPrinterLees).
    void ReadSettings();
    // The settings (read first when they were not yet) given to an engine and applied to it.
    void ApplySettings(TPrintEngine& e);
    // The page of the printer a run prints on (with Wysiwyg): the page of the next preview and editor output, kept
    // in the settings file for the next session.
    void RememberPrinterPage(const PrinterPage& page);

    // The report sections of the open case (the program-wide case) on this engine: each computes a copy of the case
    // as the section prints it and runs the section on the copy (printing/core/TmAfdruk.h), so printing changes
    // nothing that the pages show or the case file stores. The scenario sections compute the forms with derived
    // claim rates and the scenarios, as the pages do, in a copy of the calculation context in use: the program's
    // context (its capitalisation values, caches and counters) is the same after a run as before it. Each returns
    // whether the run reached its output whole.
    bool RunFormSection(int form);
    bool RunStoredFormSection();
    bool RunSummarySection();
    bool RunIkOpaSection();
    bool RunScenarioSection(bool conclusionsOnly);
    // The section of number 1..11; false for another number.
    bool RunSection(int section);

private:
    // The engine with the settings as they are now, for a run.
    TPrintEngine& EngineForRun();
    // Gives the engine the stored printer page, and remembers the page of each print run with Wysiwyg.
    void KeepPrinterPage(TPrintEngine& e);

    std::unique_ptr<TPrintEngine> m_engine;
};
