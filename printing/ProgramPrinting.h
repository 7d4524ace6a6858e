#pragma once

#include "framework/VynHoofdForm.h"
#include "printing/core/ReportHost.h"
#include "printing/core/WinPrIns.h"
#include "printing/core/WinPrInsSettings.h"
#include "printing/vynPdfWriter.h"

#include <exception>
#include <functional>
#include <memory>
#include <string>

struct ReportRun;

// One computed case handed to a section: the run to print and what failed computing it (printing/core/TmAfdruk.h).
using ReportCaseSection = std::function<bool(const ReportRun& run, const std::exception_ptr& failed)>;
// The case the program's runs print: computes it (with its scenarios when `scenarios`) and hands it to `section`
// once, giving what the section gives. The program's is its open case (app/printing/OpenCaseReports.h).
using ReportCaseSource = std::function<bool(bool scenarios, const ReportCaseSection& section)>;

// What the program keeps of printing between runs: its print settings (read at start, edited in place by the
// settings dialog, so the print dialog's samples and the next run see each edit at once), the report builder's
// state, the host, the zoom of the last preview and the PDF writer. It keeps no page or output: every run prints on a page writer
// of its own (a TPrintEngine made by NewWriter), which owns the run's output and goes at the run's end; the preview
// keeps the writer of the pages it shows, so another run meanwhile leaves its page, zoom and page count alone. The
// program makes one at start and hands it to the main window (which reads the settings through it and opens the
// settings dialog on it), the print dialog (TAfdrukContext::Printing), its preview and the settings dialog. Tested in
// tests/printing/ProgramPrinting_test.cpp and tests/printing/ProgramPrintSettings_test.cpp.
class TProgramPrinting final : public IMainPrintSettings
{
public:
    // `printed`: the case the runs of sections print; none: a run prints nothing and fails.
    explicit TProgramPrinting(ReportCaseSource printed = {});
    ~TProgramPrinting() override;
    TProgramPrinting(const TProgramPrinting&) = delete;
    TProgramPrinting& operator=(const TProgramPrinting&) = delete;

    StoredPrintSettings Settings;
    // How the program shows its reports; every writer takes it.
    ReportHost Host;
    // The zoom of the last preview, where the next one starts.
    struct PreviewZoom
    {
        double Scale = 100.0;
        int ScaleInt = 100;
    };
    PreviewZoom LastPreviewZoom;

    [[nodiscard]] TReportBuilderState& Builder() { return m_builder; }
    // The writer of the PDF runs outside a batch; the Qt host writes through it (QtReportHost).
    [[nodiscard]] TVynPdfWriter& PdfWriter() { return m_pdf; }

    // A page writer for a run (or for the pages of a preview): the builder's state, the host and the zoom of the
    // last preview as they are now. Its settings are given at each run.
    [[nodiscard]] std::unique_ptr<TPrintEngine> NewWriter() const;
    // The end of a writer: a preview's keeps its zoom for the next preview; then it goes.
    void EndWriter(std::unique_ptr<TPrintEngine> writer);

    // Reads the settings file into Settings (WinPrinterLees).
    void ReadSettings();
    // The settings (read first when they were not yet) given to a writer and applied to it.
    void ApplySettings(TPrintEngine& e);
    // The PDF painting threads made and warmed for the report fonts of these settings (PreparePdfPainting).
    void PreparePdfPaintingThreads();
    // The page of the printer a run prints on (with Wysiwyg): the page of the next preview and editor output, kept
    // in the settings file for the next session.
    void RememberPrinterPage(const PrinterPage& page);

    // --- IMainPrintSettings: the main window's way to the settings ---
    void SetPrintSettingsFile(const std::string& folder, const std::string& fileName) override;
    void ReadPrintSettings() override { ReadSettings(); }
    // The print settings dialog over `owner` (RunPrintSettingsDialog).
    void EditPrintSettings(QWidget* owner) override;

    // The report sections of the printed case: each section is run on the computed case the source gives
    // (printing/core/TmAfdruk.h), so printing changes nothing that the pages show or the case file stores. Each
    // returns whether the run reached its output whole.
    //
    // On a writer the caller keeps (the preview's): the settings as they are now, the builder's state and the host
    // are given to it for the run; what the run sets of the builder's state comes back.
    bool RunSection(TPrintEngine& writer, int section);
    bool RunStoredFormSection(TPrintEngine& writer);
    // On a writer for this run alone (the print dialog's files; none: a new one to the printer), which ends with the
    // run (EndWriter).
    bool RunSection(std::unique_ptr<TPrintEngine> writer, int section);

private:
    // Runs `section` on the writer as a run of the program's (above).
    bool RunOn(TPrintEngine& writer, const std::function<bool(TPrintEngine&)>& section);
    // Gives the writer the stored printer page, and remembers the page of each print run with Wysiwyg.
    void KeepPrinterPage(TPrintEngine& e);

    ReportCaseSource m_printed;
    TReportBuilderState m_builder;
    TVynPdfWriter m_pdf;
};
