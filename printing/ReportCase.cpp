#include "printing/ReportCase.h"

#include "base/errors.h"
#include "casecalc/CalcContext.h"
#include "casecalc/TmCalcForms.h"
#include "casecalc/TmCalcScenario.h"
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

// A copy of the open case in a copy of the context in use; with scenarios, the forms and the scenarios computed on
// it there, so the capitalisation values, caches and counters the program keeps stay as they were. What the
// calculation threw goes to failed, for the section to report.
struct ComputedCopy
{
    ComputedCopy(bool scenarios, std::exception_ptr& failed)
        : data(std::make_unique<TMvarsData>(Mvars)), context(std::make_unique<CalcContext>(CurrentCalc()))
    {
        if (!scenarios)
            return;
        try {
            RecalcCase(*data, *context, ClaimRates::Derive);
            CalcScenarios(*data, *context);
        } catch (...) {
            failed = std::current_exception();
        }
    }
    [[nodiscard]] ReportRun Run() const { return ReportRunOf(*data, *context); }

    std::unique_ptr<TMvarsData> data;
    std::unique_ptr<CalcContext> context;
};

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
    const ComputedCopy computed(SectionComputesScenarios(section), failed);
    return RunSection(EngineForRun(), computed.Run(), section, failed);
}

bool RunFormSection(int form)
{
    std::exception_ptr failed;
    return RunFormSection(EngineForRun(), ComputedCopy(false, failed).Run(), form);
}

bool RunStoredFormSection()
{
    std::exception_ptr failed;
    return RunStoredFormSection(EngineForRun(), ComputedCopy(false, failed).Run());
}

bool RunSummarySection()
{
    std::exception_ptr failed;
    return RunSummarySection(EngineForRun(), ComputedCopy(false, failed).Run());
}

bool RunIkOpaSection()
{
    std::exception_ptr failed;
    return RunIkOpaSection(EngineForRun(), ComputedCopy(false, failed).Run());
}

bool RunScenarioSection(bool conclusionsOnly)
{
    std::exception_ptr failed;
    const ComputedCopy computed(true, failed);
    return RunScenarioSection(EngineForRun(), computed.Run(), conclusionsOnly, failed);
}
