/*
 * Keeps printing state between runs and runs report sections on page writers. NewWriter seeds a
 * writer with the builder state, host and last preview zoom. RunOn hands the writer the current
 * settings, the printer page hook, the builder and the host, runs the section, and copies the
 * builder state back. EndWriter keeps a preview writer's zoom. Sections get their computed case
 * from m_printed; when it is empty, every run returns false.
 */
#include "printing/ProgramPrinting.h"

#include "base/ScopeGuard.h"
#include "printing/WinPrInsDlg.h"
#include "printing/WinPrInsOutput.h"
#include "printing/core/TmAfdruk.h"
#include "printing/core/WinPrIns.h"

#include <exception>
#include <memory>
#include <utility>

TProgramPrinting::TProgramPrinting(ReportCaseSource printed) : m_printed(std::move(printed)) {}

TProgramPrinting::~TProgramPrinting() = default;

std::unique_ptr<TPrintEngine> TProgramPrinting::NewWriter() const
{
    auto writer = std::make_unique<TPrintEngine>();
    // The writer works on its own copy of the builder state; RunOn copies it back when a run ends.
    writer->Builder = m_builder;
    writer->Host = Host;
    writer->PreviewScale = LastPreviewZoom.Scale;
    writer->PreviewScaleInt = LastPreviewZoom.ScaleInt;
    return writer;
}

void TProgramPrinting::EndWriter(std::unique_ptr<TPrintEngine> writer)
{
    if (!writer)
        return;
    // Only a preview's zoom carries over, so printer and file runs leave the next preview's
    // starting zoom unchanged.
    if (writer->PrintOutputKind == OutputPreview)
        LastPreviewZoom = {writer->PreviewScale, writer->PreviewScaleInt};
}

void TProgramPrinting::ReadSettings() { WinPrinterLees(Settings); }

void TProgramPrinting::SetPrintSettingsFile(const std::string& folder, const std::string& fileName)
{
    Settings.Folder = folder;
    Settings.FileName = fileName;
}

void TProgramPrinting::EditPrintSettings(QWidget* owner) { RunPrintSettingsDialog(owner, *this); }

void TProgramPrinting::ApplySettings(TPrintEngine& e)
{
    // Settings are read on first use, so a writer made before ReadSettings still gets the file's
    // values.
    ReadIfUnread(Settings);
    e.Settings = Settings.Settings;
    KeepPrinterPage(e);
    WinPrinterCalc(e);
}

void TProgramPrinting::PreparePdfPaintingThreads()
{
    const std::unique_ptr<TPrintEngine> writer = NewWriter();
    ApplySettings(*writer);
    PreparePdfPainting(*writer);
}

void TProgramPrinting::KeepPrinterPage(TPrintEngine& e)
{
    e.KnownPrinterPage = Settings.Page;
    // The hook captures this, so a writer must not call it after this object is destroyed.
    e.PrinterPagePrinted = [this](const PrinterPage& page) { RememberPrinterPage(page); };
}

void TProgramPrinting::RememberPrinterPage(const PrinterPage& page)
{
    if (!IsUsablePrinterPage(page))
        return;
    // An unchanged page returns early, so the settings file is written only when the page actually
    // differs.
    if (Settings.Page == page)
        return;
    Settings.Page = page;
    // Without a settings folder, the page is remembered for this session only.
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
    // ScopeExit also runs when the section throws, so builder state the run set still comes back.
    const ScopeExit ended([this, &writer] { m_builder = writer.Builder; });
    return section(writer);
}

bool TProgramPrinting::RunSection(TPrintEngine& writer, int section)
{
    return RunOn(writer, [this, section](TPrintEngine& e) {
        // SectionComputesScenarios decides whether the source computes scenarios; the failure from
        // computing is passed on to the section.
        return m_printed && m_printed(SectionComputesScenarios(section),
                                      [&e, section](const ReportRun& run, const std::exception_ptr& failed) {
                                          return ::RunSection(e, run, section, failed);
                                      });
    });
}

bool TProgramPrinting::RunStoredFormSection(TPrintEngine& writer)
{
    return RunOn(writer, [this](TPrintEngine& e) {
        // The stored form section never asks for scenarios and ignores the computing failure.
        return m_printed && m_printed(false, [&e](const ReportRun& run, const std::exception_ptr&) {
                   return ::RunStoredFormSection(e, run);
               });
    });
}

bool TProgramPrinting::RunSection(std::unique_ptr<TPrintEngine> writer, int section)
{
    // A null writer is replaced by a fresh one from NewWriter, which EndWriter then disposes of
    // after the run.
    if (!writer)
        writer = NewWriter();
    const bool whole = RunSection(*writer, section);
    EndWriter(std::move(writer));
    return whole;
}
