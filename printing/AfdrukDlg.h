#pragma once

#include "base/FileUtils.h"
#include "base/shortstr.h"
#include "framework/VynDlgForm.h"
#include "printing/SectionChoice.h"

#include <QPointer>

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

class QCheckBox;
class QLabel;
class QToolButton;
class TKolomGrid;
class TRTFEdit;
class TVynHoofdForm;
class TProgramPrinting;
struct TPrintEngine;
struct TMvarsData;

// The print dialog "Markeer af te drukken onderdelen": the report sections to print and where they go (screen
// preview, printer, the built-in editor, an outside editor, PDF files). Tested in tests/printing/printdialogs_test.cpp.

// The scenario numbers of a grid text: "" all eight, "-" none, single-digit ranges written out ("1-3,8" gives
// "1,2,3,8").
[[nodiscard]] std::string ExpandScenarioList(const std::string& text);
// The name ending of a section's PDF file (" WetVerdel.pdf") and the title of its RTF document; empty for another
// number.
[[nodiscard]] std::string SectionPdfEnding(int section);
[[nodiscard]] std::string SectionRtfTitle(int section);

// What the dialog takes of the main window. Texts are cp1252.
struct TAfdrukContext
{
    std::string TextsFolder; // with a trailing separator
    std::string CaseName; // the case file's name without folder and extension
    std::string PrinterName; // the main window's printer; empty: the default printer
    // The case printed: which sections can be ticked. None: no section can.
    const TMvarsData* Case = nullptr;
    // The print settings and the report builder's state the dialog prints with (required).
    TProgramPrinting* Printing = nullptr;
    // The main window the dialog prints for: its printer set-up and the editor's window. None: the printer service's
    // set-up and an editor of its own.
    TVynHoofdForm* Main = nullptr;
};

// The print dialog's editor for the RTF documents, a window of the main window's. It is made at its first use, once
// per dialog: a preview or a PDF run never needs its window, its toolbars nor its printer.
class TAfdrukEditor
{
public:
    // The editor belongs to the main window of `context` (the dialog's).
    explicit TAfdrukEditor(const TAfdrukContext& context) : m_context(context) {}

    // The editor, made now when it was not yet; null once the editor that was made is gone.
    TRTFEdit* Get();
    TRTFEdit* operator->() { return Get(); }
    operator QPointer<TRTFEdit>(); // NOLINT: implicit by design, read as the editor itself
    // The editor when it was made and still exists; never makes one.
    [[nodiscard]] TRTFEdit* Made() const;

private:
    const TAfdrukContext& m_context;
    QPointer<TRTFEdit> m_editor;
    bool m_made = false;
};

class TAfdrukDlg : public TVynDlgForm
{
    Q_OBJECT

public:
    // `param` of the dialog host, when not 0, is the address of a TAfdrukContext (read on the first show).
    TAfdrukDlg(const TwoPhaseKey& key, QWidget* owner = nullptr);
    ~TAfdrukDlg() override;

    TAfdrukContext Context;
    // The sections of the last run.
    TSectionChoice Sections;
    bool SavedModified = false;
    // The editor that receives the RTF documents; what it still has to print is printed when the dialog goes.
    TAfdrukEditor Editor{Context};

    // A run is in progress, or the editor still prints the documents of an earlier one.
    [[nodiscard]] bool Busy() const;

    void Initialiseer(std::intptr_t param) override;
    void InitVarList() override;
    void SetHelpKeyword() override;
    void ShowHelp() override;

    [[nodiscard]] bool AnyBoxTicked() const;
    // Fills Sections from the tick boxes; false with the error box when none is ticked.
    bool CollectSections();
    // One run of every ticked section into the PDF files, the editor (shown, or printing from its timer) or the
    // outside editor. False when nothing was made or a run failed.
    bool MakeDocuments(bool pdf, bool editor, bool external);

    // The handlers, public so the tests drive them as the buttons do.
    void sbvoorbeeldClick();
    void sbPrinterClick() { MakeDocuments(false, false, false); }
    void sbBestandClick();
    void sbPDFClick() { MakeDocuments(true, false, false); }
    void sbPrinterInstClick();
    void sbOpMaakClick();
    void spAllesSelClick(bool select);
    void UseExtEditor1Click();

    [[nodiscard]] QCheckBox* SectionBox(int section) const { return m_boxes.at(static_cast<std::size_t>(section)); }
    [[nodiscard]] TKolomGrid* ScenarioGrid() const { return m_grid; }

    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void BuildForm();
    [[nodiscard]] bool SectionApplies(int section) const;
    [[nodiscard]] TProgramPrinting& Printing() const;
    [[nodiscard]] std::string ScenarioCellText();
    // The steps of MakeDocuments: one section into a PDF file or into an editor document (false when not made),
    // and the editor's documents saved for the outside editor (false when one failed).
    // A section's PDF: composed now beside its final name, painted in the batch; FinishPdfSections puts the
    // files that were made in place.
    struct PendingPdf
    {
        std::string target;
        std::string side;
        // The file that is replaced (where the user's own link leads), decided once before the question.
        std::string written;
        // The side file noted until it is renamed or removed.
        std::shared_ptr<TempFileNote> note;
    };
    // The ticked sections whose PDF (or RTF for the external editor) exists and is to be kept: one question for
    // all of them, before any is made, naming the files that are really replaced. Decides where each section's
    // file is written (m_sectionTargets).
    [[nodiscard]] std::set<int> SectionFilesKept(const std::string& folder, bool pdf);
    std::map<int, WriteTarget> m_sectionTargets;
    bool MakePdfSection(int s, const std::string& folder, std::vector<PendingPdf>& pending);
    bool FinishPdfSections(const std::vector<PendingPdf>& pending, const std::map<std::string, bool>& made);
    // The PDF files of the run that were not written.
    std::vector<std::string> m_notWritten;
    bool MakeRtfSection(int s, const std::string& folder, const std::string& tempFile);
    // A page writer of the program's printing for one section's run into a file: its kind, the file it writes
    // and the name messages give it, on the printer the dialog was given.
    [[nodiscard]] std::unique_ptr<TPrintEngine> SectionWriter(int kind, const std::string& file,
                                                              const std::string& reportFile) const;
    bool SaveForExternalEditor(const std::string& folder);

    std::array<QCheckBox*, kReportSections + 1> m_boxes{};
    TKolomGrid* m_grid = nullptr;
    QCheckBox* m_extEditor = nullptr;
    QToolButton* m_printer = nullptr;
    QLabel* m_printImage = nullptr;
    // Why sections cannot be ticked, a line for each reason, shown only when it holds: the forms have nothing to
    // divide, the order of the deaths is not chosen, the Ik-opa page has no grandparent's estate.
    QLabel* m_formsReason = nullptr;
    QLabel* m_reason = nullptr;
    QLabel* m_ikOpaReason = nullptr;
    ShortStr<20> m_scenarioText{};
    bool m_running = false;
};
