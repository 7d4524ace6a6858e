#include "printing/ReportCase.h"

#include "base/errors.h"
#include "casecalc/CalcContext.h"
#include "printing/core/TmAfdruk.h"
#include "printing/core/WinPrIns.h"
#include "programcase/ProgramCase.h"

#include <exception>
#include <utility>

namespace {

// A copy of the open case in a copy of the context in use: the capitalisation values, caches and counters the
// program keeps stay as they were.
ComputedCopy CopyOfOpenCase(bool scenarios, std::exception_ptr& failed)
{
    return ComputedCopy(Mvars, CurrentCalc(), scenarios, failed);
}

} // namespace

TProgramPrinting::TProgramPrinting() : m_engine(std::make_unique<TPrintEngine>()) {}

TProgramPrinting::~TProgramPrinting() = default;

std::unique_ptr<TPrintEngine> TProgramPrinting::SetEngine(std::unique_ptr<TPrintEngine> engine)
{
    if (!engine)
        engine = std::make_unique<TPrintEngine>();
    engine->Builder = m_engine->Builder;
    engine->Host = m_engine->Host;
    return std::exchange(m_engine, std::move(engine));
}

void TProgramPrinting::ReadSettings() { WinPrinterLees(Settings); }

void TProgramPrinting::ApplySettings(TPrintEngine& e)
{
    ReadIfUnread(Settings);
    e.Settings = Settings.Settings;
    KeepPrinterPage(e);
    WinPrinterCalc(e);
}

void TProgramPrinting::KeepPrinterPage(TPrintEngine& e)
{
    e.KnownPrinterPage = Settings.Page;
    e.PrinterPagePrinted = [this](const PrinterPage& page) { RememberPrinterPage(page); };
}

void TProgramPrinting::RememberPrinterPage(const PrinterPage& page)
{
    if (!IsUsablePrinterPage(page))
        return;
    m_engine->KnownPrinterPage = page;
    if (Settings.Page == page)
        return;
    Settings.Page = page;
    if (Settings.Folder.empty())
        return;
    // Only a head start for the next session's preview: a folder that cannot be written keeps it for this one.
    try {
        WritePrinterPage(Settings);
    } catch (const std::exception&) {
    }
}

TPrintEngine& TProgramPrinting::EngineForRun()
{
    ReadIfUnread(Settings);
    m_engine->Settings = Settings.Settings;
    KeepPrinterPage(*m_engine);
    return *m_engine;
}

bool TProgramPrinting::RunSection(int section)
{
    std::exception_ptr failed;
    const ComputedCopy computed = CopyOfOpenCase(SectionComputesScenarios(section), failed);
    return ::RunSection(EngineForRun(), computed.Run(), section, failed);
}

bool TProgramPrinting::RunFormSection(int form)
{
    std::exception_ptr failed;
    return ::RunFormSection(EngineForRun(), CopyOfOpenCase(false, failed).Run(), form);
}

bool TProgramPrinting::RunStoredFormSection()
{
    std::exception_ptr failed;
    return ::RunStoredFormSection(EngineForRun(), CopyOfOpenCase(false, failed).Run());
}

bool TProgramPrinting::RunSummarySection()
{
    std::exception_ptr failed;
    return ::RunSummarySection(EngineForRun(), CopyOfOpenCase(false, failed).Run());
}

bool TProgramPrinting::RunIkOpaSection()
{
    std::exception_ptr failed;
    return ::RunIkOpaSection(EngineForRun(), CopyOfOpenCase(false, failed).Run());
}

bool TProgramPrinting::RunScenarioSection(bool conclusionsOnly)
{
    std::exception_ptr failed;
    const ComputedCopy computed = CopyOfOpenCase(true, failed);
    return ::RunScenarioSection(EngineForRun(), computed.Run(), conclusionsOnly, failed);
}
