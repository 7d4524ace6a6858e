#pragma once

#include "app/ProgramPrinting.h"

#include <utility>

// The program's printing in the test programs and benchmarks: one for the whole test program, as the program has
// one, handed to what the tests build (the main window, the print dialogs, the program's services) and reached by
// the short forms below. The program itself makes its own and hands it on (RunProgram in app/AppMain.cpp).
[[nodiscard]] inline TAppPrinting& ProgramPrinting()
{
    static TAppPrinting printing;
    return printing;
}

// Short forms on it.
[[nodiscard]] inline TReportBuilderState& ReportBuilder() { return ProgramPrinting().Builder(); }
// Its host; SetReportHost gives it another and returns the previous one.
[[nodiscard]] inline const ReportHost& CurrentReportHost() { return ProgramPrinting().Host; }
inline ReportHost SetReportHost(ReportHost host) { return std::exchange(ProgramPrinting().Host, std::move(host)); }
inline void InstallReportHost() { InstallReportHost(ProgramPrinting()); }
[[nodiscard]] inline StoredPrintSettings& ProgramPrintSettings() { return ProgramPrinting().Settings; }
inline void ApplyProgramPrintSettings(TPrintEngine& e) { ProgramPrinting().ApplySettings(e); }
inline void ReadProgramPrintSettings() { ProgramPrinting().ReadSettings(); }

// The sections of the open case on it, each on a new writer to the printer (TProgramPrinting::RunSection and the
// others).
inline bool RunFormSection(int form) { return ProgramPrinting().RunFormSection(form); }
inline bool RunStoredFormSection() { return ProgramPrinting().RunStoredFormSection(); }
inline bool RunSummarySection() { return ProgramPrinting().RunSummarySection(); }
inline bool RunIkOpaSection() { return ProgramPrinting().RunIkOpaSection(); }
inline bool RunScenarioSection(bool conclusionsOnly) { return ProgramPrinting().RunScenarioSection(conclusionsOnly); }
inline bool RunSection(int section) { return ProgramPrinting().RunSection(section); }
