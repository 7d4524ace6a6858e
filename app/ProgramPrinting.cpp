#include "app/ProgramPrinting.h"

#include "printing/ReportHostQt.h"

#include <utility>

TProgramPrinting& ProgramPrinting()
{
    static TProgramPrinting printing;
    return printing;
}

TPrintEngine& PrintEngine() { return ProgramPrinting().Engine(); }

std::unique_ptr<TPrintEngine> SetPrintEngine(std::unique_ptr<TPrintEngine> engine)
{
    return ProgramPrinting().SetEngine(std::move(engine));
}

TReportBuilderState& ReportBuilder() { return ProgramPrinting().Builder(); }

const ReportHost& CurrentReportHost() { return PrintEngine().Host; }

ReportHost SetReportHost(ReportHost host) { return std::exchange(PrintEngine().Host, std::move(host)); }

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
