#pragma once

#include "printing/ReportCase.h"

#include <string>

// The program's printing (printing/ReportCase.h): its print settings, read at start, the report builder's state and
// the host its runs' page writers take. The main window, the charts and the program's dialogs are handed it; the
// print dialog through its context (PrintContextOf), the settings dialog through RunPrintSettingsDialog. Tested in
// tests/printing/ProgramPrintSettings_test.cpp, tests/printing/ProgramPrinting_test.cpp and
// tests/app/TmPrintDialogs_test.cpp.
[[nodiscard]] TProgramPrinting& ProgramPrinting();

// Short forms on the program's printing, for the main window and the tests.
[[nodiscard]] TReportBuilderState& ReportBuilder();
// The host of the program's printing; SetReportHost gives it another and returns the previous one.
[[nodiscard]] const ReportHost& CurrentReportHost();
ReportHost SetReportHost(ReportHost host);
// Gives the program's printing the Qt host (printing/ReportHostQt.h); the program does it at start, and so does every
// test program that runs reports on the real outputs.
void InstallReportHost();
[[nodiscard]] StoredPrintSettings& ProgramPrintSettings();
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

// The sections of the open case on the program's printing, each on a new writer to the printer
// (TProgramPrinting::RunSection and the others).
bool RunFormSection(int form);
bool RunStoredFormSection();
bool RunSummarySection();
bool RunIkOpaSection();
bool RunScenarioSection(bool conclusionsOnly);
bool RunSection(int section);
