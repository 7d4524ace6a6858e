#pragma once

#include "printing/core/WinPrIns.h"
#include "printing/core/WinPrInsSettings.h"

#include <memory>
#include <string>

struct TMvarsData;

// The program's report engine: the one the print dialogs, the preview and the report sections below use. Tests
// install a fresh one; a new engine takes over the builder's settings and the host of the one it replaces, so the
// settings the dialogs and the main window made stay with the program, not with one engine.
[[nodiscard]] TPrintEngine& PrintEngine();
// Installs an engine and gives back the previous one (for ScopedOverride).
std::unique_ptr<TPrintEngine> SetPrintEngine(std::unique_ptr<TPrintEngine> engine);
// The report builder's settings and texts of the program's engine.
[[nodiscard]] TReportBuilderState& ReportBuilder();
// The host of the program's engine; SetReportHost gives it another and returns the previous one.
[[nodiscard]] const ReportHost& CurrentReportHost();
ReportHost SetReportHost(ReportHost host);

// The program's print settings: read at start (the main window reads them through the link AppStart installs),
// edited by the settings dialog and given to the program's engine for every run.
[[nodiscard]] StoredPrintSettings& ProgramPrintSettings();
// The program's print settings (read first when they were not yet) given to an engine and applied to it.
void ApplyProgramPrintSettings(TPrintEngine& e);
// Reads the settings file into the program's print settings (WinPrinterLees).
void ReadProgramPrintSettings();

// What the main-window base uses of the print settings. The framework's stand-ins take these when the application
// installs them (the main window is not built yet, so there is nothing to install into here).
struct PrintSettingsLink
{
    void (*winPrinterLees)();
    std::string* folder;
    std::string* fileName;
};
[[nodiscard]] PrintSettingsLink RealPrintSettingsLink();

// The report sections of the open case (the program-wide case): each computes a copy of it as the section prints it
// and runs the section on the copy (printing/core/TmAfdruk.h), so printing changes nothing that the pages show or
// the case file stores. The scenario sections compute the forms with derived claim rates and the scenarios, as the
// pages do, in a copy of the calculation context in use: the program's context (its capitalisation values, caches and
// counters) is the same after a run as before it. Each returns whether the run reached its output whole.
bool RunFormSection(int form);
bool RunStoredFormSection();
bool RunSummarySection();
bool RunIkOpaSection();
bool RunScenarioSection(bool conclusionsOnly);
// The section of number 1..11; false for another number.
bool RunSection(int section);
