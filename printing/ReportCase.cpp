#include "printing/ReportCase.h"

#include "base/errors.h"
#include "casecalc/CalcContext.h"
#include "printing/core/TmAfdruk.h"
#include "printing/core/WinPrIns.h"
#include "programcase/ProgramCase.h"

#include <exception>
#include <utility>

namespace {

std::unique_ptr<TPrintEngine>& ProgramEngine()
{
    static std::unique_ptr<TPrintEngine> engine;
    if (!engine)
        engine = std::make_unique<TPrintEngine>();
    return engine;
}

// The program's engine with the program's print settings as they are now, for a run.
TPrintEngine& EngineForRun()
{
    TPrintEngine& e = PrintEngine();
    StoredPrintSettings& stored = ProgramPrintSettings();
    ReadIfUnread(stored);
    e.Settings = stored.Settings;
    return e;
}

// A copy of the open case in a copy of the context in use: the capitalisation values, caches and counters the
// program keeps stay as they were.
ComputedCopy CopyOfOpenCase(bool scenarios, std::exception_ptr& failed)
{
    return ComputedCopy(Mvars, CurrentCalc(), scenarios, failed);
}

} // namespace

TPrintEngine& PrintEngine() { return *ProgramEngine(); }

std::unique_ptr<TPrintEngine> SetPrintEngine(std::unique_ptr<TPrintEngine> engine)
{
    if (!engine)
        engine = std::make_unique<TPrintEngine>();
    std::unique_ptr<TPrintEngine>& current = ProgramEngine();
    engine->Builder = current->Builder;
    engine->Host = current->Host;
    return std::exchange(current, std::move(engine));
}

TReportBuilderState& ReportBuilder() { return PrintEngine().Builder; }

const ReportHost& CurrentReportHost() { return PrintEngine().Host; }

ReportHost SetReportHost(ReportHost host) { return std::exchange(PrintEngine().Host, std::move(host)); }

StoredPrintSettings& ProgramPrintSettings()
{
    static StoredPrintSettings stored;
    return stored;
}

void ApplyProgramPrintSettings(TPrintEngine& e)
{
    ReadIfUnread(ProgramPrintSettings());
    e.Settings = ProgramPrintSettings().Settings;
    WinPrinterCalc(e);
}

void ReadProgramPrintSettings() { WinPrinterLees(ProgramPrintSettings()); }

PrintSettingsLink RealPrintSettingsLink()
{
    return PrintSettingsLink{&ReadProgramPrintSettings, &ProgramPrintSettings().Folder,
                             &ProgramPrintSettings().FileName};
}

bool RunSection(int section)
{
    std::exception_ptr failed;
    const ComputedCopy computed = CopyOfOpenCase(SectionComputesScenarios(section), failed);
    return RunSection(EngineForRun(), computed.Run(), section, failed);
}

bool RunFormSection(int form)
{
    std::exception_ptr failed;
    return RunFormSection(EngineForRun(), CopyOfOpenCase(false, failed).Run(), form);
}

bool RunStoredFormSection()
{
    std::exception_ptr failed;
    return RunStoredFormSection(EngineForRun(), CopyOfOpenCase(false, failed).Run());
}

bool RunSummarySection()
{
    std::exception_ptr failed;
    return RunSummarySection(EngineForRun(), CopyOfOpenCase(false, failed).Run());
}

bool RunIkOpaSection()
{
    std::exception_ptr failed;
    return RunIkOpaSection(EngineForRun(), CopyOfOpenCase(false, failed).Run());
}

bool RunScenarioSection(bool conclusionsOnly)
{
    std::exception_ptr failed;
    const ComputedCopy computed = CopyOfOpenCase(true, failed);
    return RunScenarioSection(EngineForRun(), computed.Run(), conclusionsOnly, failed);
}
