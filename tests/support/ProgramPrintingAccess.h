#pragma once

#include "app/printing/OpenCaseReports.h"
#include "printing/ProgramPrinting.h"
#include "printing/ReportHostQt.h"
#include "printing/core/TmAfdruk.h"
#include "tests/support/ProgramDocumentAccess.h"

#include <utility>

// The program's printing in the test programs and benchmarks: one for the whole test program, printing the open
// case, as the program has one, handed to what the tests build (the main window, the print dialogs, the program's
// services) and reached by the short forms below. The program itself makes its own and hands it on (RunProgram in
// app/mainwindow/AppMain.cpp).
[[nodiscard]] inline TProgramPrinting& ProgramPrinting()
{
    static TProgramPrinting printing(OpenCaseReports(ProgramDocument()));
    return printing;
}

// Short forms on it.
[[nodiscard]] inline TReportBuilderState& ReportBuilder() { return ProgramPrinting().Builder(); }
// Its host; SetReportHost gives it another and returns the previous one.
[[nodiscard]] inline const ReportHost& CurrentReportHost() { return ProgramPrinting().Host; }
inline ReportHost SetReportHost(ReportHost host) { return std::exchange(ProgramPrinting().Host, std::move(host)); }
// The Qt host, as the program gives it at start.
inline void InstallReportHost() { ProgramPrinting().Host = QtReportHost(ProgramPrinting().PdfWriter()); }
[[nodiscard]] inline StoredPrintSettings& ProgramPrintSettings() { return ProgramPrinting().Settings; }
inline void ApplyProgramPrintSettings(TPrintEngine& e) { ProgramPrinting().ApplySettings(e); }
inline void ReadProgramPrintSettings() { ProgramPrinting().ReadSettings(); }

// The sections of the open case on it, each on a new writer to the printer, which ends with the run.
inline bool RunSection(int section) { return ProgramPrinting().RunSection(nullptr, section); }
inline bool RunFormSection(int form) { return form >= 1 && form <= 7 && RunSection(form); }
inline bool RunSummarySection() { return RunSection(aoSamenvatting); }
inline bool RunIkOpaSection() { return RunSection(aoIkOpa); }
inline bool RunScenarioSection(bool conclusionsOnly)
{
    return RunSection(conclusionsOnly ? aoScenarioConclusie : aoScenarios);
}
