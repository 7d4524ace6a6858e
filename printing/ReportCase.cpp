/*
 * Runs report sections on the program-wide open case. Each run computes a ComputedCopy from Mvars
 * and the calculation context in use, and prints that copy. Writers also take MakeOutput.
 * EndWriter passes each finished writer to WriterEnded. RunOn keeps a stack of writers whose runs
 * are open, which RunInProgress reads. Methods that take a writer leave it with the caller; the
 * ones without make a writer with NewWriter and end it with EndWriter after the run.
 */
#include "printing/ReportCase.h"

#include "base/ScopeGuard.h"
#include "base/errors.h"
#include "casecalc/CalcContext.h"
#include "printing/core/TmAfdruk.h"
#include "printing/core/WinPrIns.h"
#include "programcase/ProgramCase.h"

#include <algorithm>
#include <exception>
#include <utility>

namespace {

// A copy of the open case in a copy of the context in use: the capitalisation values, caches and counters the
// program keeps stay as they were.
ComputedCopy CopyOfOpenCase(bool scenarios, std::exception_ptr& failed)
{
    // A computing failure is stored in failed rather than thrown, so the section can still run and
    // report it.
    return ComputedCopy(Mvars, CurrentCalc(), scenarios, failed);
}

bool RunOpenCaseSection(TPrintEngine& e, int section)
{
    std::exception_ptr failed;
    // A named local keeps the computed copy alive for the whole RunSection call.
    const ComputedCopy computed = CopyOfOpenCase(SectionComputesScenarios(section), failed);
    return ::RunSection(e, computed.Run(), section, failed);
}

} // namespace

std::unique_ptr<TPrintEngine> TProgramPrinting::NewWriter() const
{
    auto writer = std::make_unique<TPrintEngine>();
    writer->Builder = m_builder;
    writer->Host = Host;
    // An empty factory is copied as is, leaving the writer to the standard output of its kind.
    writer->MakeOutput = MakeOutput;
    writer->PreviewScale = LastPreviewZoom.Scale;
    writer->PreviewScaleInt = LastPreviewZoom.ScaleInt;
    return writer;
}

void TProgramPrinting::EndWriter(std::unique_ptr<TPrintEngine> writer)
{
    if (!writer)
        return;
    if (writer->PrintOutputKind == OutputPreview) {
        LastPreviewZoom = {writer->PreviewScale, writer->PreviewScaleInt};
    }
    // Without WriterEnded, the writer is destroyed here when the parameter goes out of scope.
    if (WriterEnded)
        WriterEnded(std::move(writer));
}

// Runs can nest, and the last writer pushed is the innermost open run.
const TPrintEngine* TProgramPrinting::RunInProgress() const { return m_running.empty() ? nullptr : m_running.back(); }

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

bool TProgramPrinting::RunOn(TPrintEngine& writer, const std::function<bool(TPrintEngine&)>& section)
{
    ReadIfUnread(Settings);
    writer.Settings = Settings.Settings;
    KeepPrinterPage(writer);
    writer.Builder = m_builder;
    writer.Host = Host;
    writer.MakeOutput = MakeOutput;
    m_running.push_back(&writer);
    const ScopeExit ended([this, &writer] {
        m_builder = writer.Builder;
        // Done in the scope guard, so a run that throws is still taken off the stack; find removes
        // the first entry for this writer.
        m_running.erase(std::find(m_running.begin(), m_running.end(), &writer));
    });
    return section(writer);
}

bool TProgramPrinting::RunOnNewWriter(const std::function<bool(TPrintEngine&)>& section)
{
    std::unique_ptr<TPrintEngine> writer = NewWriter();
    const bool whole = RunOn(*writer, section);
    EndWriter(std::move(writer));
    return whole;
}

bool TProgramPrinting::RunSection(TPrintEngine& writer, int section)
{
    return RunOn(writer, [section](TPrintEngine& e) { return RunOpenCaseSection(e, section); });
}

bool TProgramPrinting::RunStoredFormSection(TPrintEngine& writer)
{
    return RunOn(writer, [](TPrintEngine& e) {
        std::exception_ptr failed;
        // The temporary ComputedCopy lives until the end of the full expression, which includes
        // the section call, so Run() stays valid while it prints.
        return ::RunStoredFormSection(e, CopyOfOpenCase(false, failed).Run());
    });
}

bool TProgramPrinting::RunSection(std::unique_ptr<TPrintEngine> writer, int section)
{
    if (!writer)
        writer = NewWriter();
    const bool whole = RunSection(*writer, section);
    EndWriter(std::move(writer));
    return whole;
}

// The number goes on unchecked; any handling of numbers outside 1..11 is left to the section
// runner.
bool TProgramPrinting::RunSection(int section) { return RunSection(NewWriter(), section); }

bool TProgramPrinting::RunFormSection(int form)
{
    return RunOnNewWriter([form](TPrintEngine& e) {
        std::exception_ptr failed;
        // Form, summary and IkOpa sections compute without scenarios and are not told of a
        // computing failure.
        return ::RunFormSection(e, CopyOfOpenCase(false, failed).Run(), form);
    });
}

bool TProgramPrinting::RunStoredFormSection()
{
    std::unique_ptr<TPrintEngine> writer = NewWriter();
    const bool whole = RunStoredFormSection(*writer);
    EndWriter(std::move(writer));
    return whole;
}

bool TProgramPrinting::RunSummarySection()
{
    return RunOnNewWriter([](TPrintEngine& e) {
        std::exception_ptr failed;
        return ::RunSummarySection(e, CopyOfOpenCase(false, failed).Run());
    });
}

bool TProgramPrinting::RunIkOpaSection()
{
    return RunOnNewWriter([](TPrintEngine& e) {
        std::exception_ptr failed;
        return ::RunIkOpaSection(e, CopyOfOpenCase(false, failed).Run());
    });
}

bool TProgramPrinting::RunScenarioSection(bool conclusionsOnly)
{
    return RunOnNewWriter([conclusionsOnly](TPrintEngine& e) {
        std::exception_ptr failed;
        const ComputedCopy computed = CopyOfOpenCase(true, failed);
        // Only the scenario section computes with scenarios and hands the failure on.
        return ::RunScenarioSection(e, computed.Run(), conclusionsOnly, failed);
    });
}
