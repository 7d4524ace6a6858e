#include "app/ProgramPrinting.h"

#include "printing/ReportHostQt.h"

#include <utility>

TProgramPrinting& ProgramPrinting()
{
    static TProgramPrinting printing;
    return printing;
}

TReportBuilderState& ReportBuilder() { return ProgramPrinting().Builder(); }

const ReportHost& CurrentReportHost() { return ProgramPrinting().Host; }

ReportHost SetReportHost(ReportHost host) { return std::exchange(ProgramPrinting().Host, std::move(host)); }

void InstallReportHost() { static_cast<void>(SetReportHost(QtReportHost())); }

StoredPrintSettings& ProgramPrintSettings() { return ProgramPrinting().Settings; }

void ApplyProgramPrintSettings(TPrintEngine& e) { ProgramPrinting().ApplySettings(e); }

void ReadProgramPrintSettings() { ProgramPrinting().ReadSettings(); }

PrintSettingsLink RealPrintSettingsLink()
{
    return PrintSettingsLink{&ReadProgramPrintSettings, &ProgramPrintSettings().Folder,
                             &ProgramPrintSettings().FileName};
}

bool RunSection(int section) { return ProgramPrinting().RunSection(section); }
bool RunFormSection(int form) { return ProgramPrinting().RunFormSection(form); }
bool RunStoredFormSection() { return ProgramPrinting().RunStoredFormSection(); }
bool RunSummarySection() { return ProgramPrinting().RunSummarySection(); }
bool RunIkOpaSection() { return ProgramPrinting().RunIkOpaSection(); }
bool RunScenarioSection(bool conclusionsOnly) { return ProgramPrinting().RunScenarioSection(conclusionsOnly); }
