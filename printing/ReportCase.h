#pragma once

#include "printing/core/ReportHost.h"
#include "printing/core/WinPrIns.h"
#include "printing/core/WinPrInsSettings.h"

#include <functional>
#include <memory>
#include <vector>

// Makes the output of a run on a page writer (TPrintEngine::MakeOutput).
using ReportOutputFactory = std::function<std::unique_ptr<ReportOutput>(TPrintEngine&)>;

// What the program keeps of printing between runs: its print settings (read at start, edited in place by the
// settings dialog, so the print dialog's samples and the next run see each edit at once), the report builder's state
// and the host. It keeps no page or output: every run prints on a page writer of its own (a TPrintEngine made by
// NewWriter), which owns the run's output and goes at the run's end; the preview keeps the writer of the pages it
// shows, so another run meanwhile leaves its page, zoom and page count alone. The print dialog
// (TAfdrukContext::Printing), its preview and the settings dialog are handed the one they work on; the program's
// lives above printing (app/ProgramPrinting.h). Tested in tests/printing/ProgramPrinting_test.cpp.
class TProgramPrinting
{
public:
    TProgramPrinting() = default;
    ~TProgramPrinting() = default;
    TProgramPrinting(const TProgramPrinting&) = delete;
    TProgramPrinting& operator=(const TProgramPrinting&) = delete;

    StoredPrintSettings Settings;
    // How the program shows its reports; every writer takes it.
    ReportHost Host;
    // Makes the outputs of the program's runs; empty: the standard output of each run's kind. Tests record here.
    ReportOutputFactory MakeOutput;
    // Receives a writer the program made for one run at that run's end, and the preview's writer when the preview
    // goes; empty: the writer goes. Tests keep the last one to read what the run did.
    std::function<void(std::unique_ptr<TPrintEngine>)> WriterEnded;
    // The zoom of the last preview, where the next one starts.
    struct PreviewZoom
    {
        double Scale = 100.0;
        int ScaleInt = 100;
    };
    PreviewZoom LastPreviewZoom;

    [[nodiscard]] TReportBuilderState& Builder() { return m_builder; }

    // A page writer for a run (or for the pages of a preview): the builder's state, the host, the output factory and
    // the zoom of the last preview as they are now. Its settings are given at each run.
    [[nodiscard]] std::unique_ptr<TPrintEngine> NewWriter() const;
    // The end of a writer: a preview's keeps its zoom for the next preview; then it goes to WriterEnded.
    void EndWriter(std::unique_ptr<TPrintEngine> writer);
    // The writer of the run in progress (the last one started), or null when no run is open.
    [[nodiscard]] const TPrintEngine* RunInProgress() const;

    // Reads the settings file into Settings (WinPrinterLees).
    void ReadSettings();
    // The settings (read first when they were not yet) given to a writer and applied to it.
    void ApplySettings(TPrintEngine& e);
    // The page of the printer a run prints on (with Wysiwyg): the page of the next preview and editor output, kept
    // in the settings file for the next session.
    void RememberPrinterPage(const PrinterPage& page);

    // The report sections of the open case (the program-wide case): each computes a copy of the case as the section
    // prints it and runs the section on the copy (printing/core/TmAfdruk.h), so printing changes nothing that the
    // pages show or the case file stores. The scenario sections compute the forms with derived claim rates and the
    // scenarios, as the pages do, in a copy of the calculation context in use: the program's context (its
    // capitalisation values, caches and counters) is the same after a run as before it. Each returns whether the
    // run reached its output whole.
    //
    // On a writer the caller keeps (the preview's): the settings as they are now, the builder's state, the host and
    // the output factory are given to it for the run; what the run sets of the builder's state comes back.
    bool RunSection(TPrintEngine& writer, int section);
    bool RunStoredFormSection(TPrintEngine& writer);
    // On a writer for this run alone (the print dialog's files), which ends with the run (EndWriter).
    bool RunSection(std::unique_ptr<TPrintEngine> writer, int section);
    // On a new writer to its default output, the printer.
    bool RunFormSection(int form);
    bool RunStoredFormSection();
    bool RunSummarySection();
    bool RunIkOpaSection();
    bool RunScenarioSection(bool conclusionsOnly);
    // The section of number 1..11; false for another number.
    bool RunSection(int section);

private:
    // Runs `section` on the writer as a run of the program's (above).
    bool RunOn(TPrintEngine& writer, const std::function<bool(TPrintEngine&)>& section);
    // Runs `section` on a new writer, which ends with the run.
    bool RunOnNewWriter(const std::function<bool(TPrintEngine&)>& section);
    // Gives the writer the stored printer page, and remembers the page of each print run with Wysiwyg.
    void KeepPrinterPage(TPrintEngine& e);

    TReportBuilderState m_builder;
    std::vector<const TPrintEngine*> m_running;
};
