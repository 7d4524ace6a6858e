#pragma once

#include "framework/VynDlgForm.h"
#include "printing/ReportCanvasQt.h"
#include "printing/SectionChoice.h"
#include "printing/core/WinPrIns.h"

#include <QImage>

#include <memory>
#include <string>

class QFrame;
class QLabel;
class QPushButton;
class QScrollArea;
class QToolButton;
class QWidget;
class TProgramPrinting;

// "Afdrukvoorbeeld": the report on screen page by page. The preview stores no pages: every page shown runs its
// document again on the screen output, which draws only the page asked for. It keeps the page writer its runs print
// on (the page shown, the zoom, the page count), so a run elsewhere meanwhile leaves them alone. Subclasses say which
// documents exist and how to run one. Tested in tests/printing/printdialogs_test.cpp.
class TfrmSchermAf : public TVynDlgForm, public IPreviewWindow
{
    Q_OBJECT

public:
    TfrmSchermAf(const TwoPhaseKey& key, QWidget* owner = nullptr);
    ~TfrmSchermAf() override;

    // The page writer the preview runs its documents on; given before the first show.
    void SetWriter(std::unique_ptr<TPrintEngine> writer);
    // The writer given; one of the preview's own, empty, when none was.
    [[nodiscard]] TPrintEngine& Writer();

    void SetHelpKeyword() override;

    // The documents of the preview.
    [[nodiscard]] virtual bool HasNextDocument() const { return false; }
    [[nodiscard]] virtual bool HasPreviousDocument() const { return false; }
    virtual void NextDocument() = 0;
    virtual void PreviousDocument() = 0;
    // Runs the current document (printer output: all of them) and writes the paging state.
    virtual void ShowPage();
    // Printer output: the current document alone.
    virtual void PrintDocument() { ShowPage(); }

    // --- IPreviewWindow ---
    void PreviewPageSize(int width, int height) override;
    QImage& PreviewPicture() override { return m_picture; }

    // The handlers, public so the tests drive them as the buttons do.
    void spbVolgendeClick();
    void spbVorigeClick();
    // 0 shrink, 1 default size, 2 enlarge.
    void spbSchalenClick(int which);
    void Printen1Click();
    void Printen2Click();
    void FitToWorkArea();

    [[nodiscard]] QScrollArea* ScrollBox() const { return m_scroll; }
    [[nodiscard]] QWidget* BackGround() const { return m_background; }
    [[nodiscard]] QFrame* ImagePanel() const { return m_image; }

    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool PreviewKey(QKeyEvent* event) override;
    // The paging buttons and page labels after a run (the base step).
    void WritePagingState();
    // Shows the picture the last run drew.
    void ShowPicture();
    // Takes the writer back, no longer drawing into this window (null when none was given).
    [[nodiscard]] std::unique_ptr<TPrintEngine> ReleaseWriter();

    QScrollArea* m_scroll = nullptr;
    QWidget* m_background = nullptr;
    QFrame* m_image = nullptr;
    QLabel* m_pictureLabel = nullptr;
    QWidget* m_bottom = nullptr;
    QLabel* m_currentText = nullptr;
    QLabel* m_lastText = nullptr;
    QLabel* m_currentNum = nullptr;
    QLabel* m_lastNum = nullptr;
    QPushButton* m_print1 = nullptr;
    QPushButton* m_print2 = nullptr;
    QPushButton* m_back = nullptr;
    QToolButton* m_previous = nullptr;
    QToolButton* m_next = nullptr;
    QToolButton* m_zoom = nullptr;

private:
    bool WheelTurned(int delta);
    std::unique_ptr<TPrintEngine> m_writer;
    QImage m_picture;
    bool m_shown = false;
};

// Loads ahead what the first preview of a session would otherwise load on the user's command: the report font's
// engine. For an idle moment after the start; once a process.
void PreparePreview();

// What the program's preview shows: the sections the print dialog ticked, run on the program's printing, with the
// printer it prints them on (empty: the default printer).
struct TPreviewDocuments
{
    TProgramPrinting* Printing = nullptr;
    TSectionChoice Sections;
    std::string Printer;
};

// This program's preview: its documents are the sections ticked in the print dialog (`param` of the dialog host,
// the address of a TPreviewDocuments, or SetDocuments before the first show), each run through the report builder.
class TfrmTmSchermAf : public TfrmSchermAf
{
    Q_OBJECT

public:
    TfrmTmSchermAf(const TwoPhaseKey& key, QWidget* owner = nullptr);
    // The writer goes back to the program's printing (TProgramPrinting::EndWriter).
    ~TfrmTmSchermAf() override;

    int DocumentIndex = 1;
    int DocumentCount = 0;

    void Initialiseer(std::intptr_t param) override;
    // The documents of the preview: a copy of the dialog's choice of sections, and the printing they run on, which
    // makes the preview's writer.
    void SetDocuments(const TPreviewDocuments& documents);
    [[nodiscard]] const TSectionChoice& Sections() const { return m_sections; }

    [[nodiscard]] bool HasNextDocument() const override;
    [[nodiscard]] bool HasPreviousDocument() const override;
    void NextDocument() override;
    void PreviousDocument() override;
    void ShowPage() override;
    void PrintDocument() override;

protected:
    // The print buttons and the four page and document labels in the window's text colour, whatever the colour
    // scheme gave the bottom panel.
    void showEvent(QShowEvent* event) override;

private:
    void RunDocument(int section);
    void WriteDocumentLabels();

    TSectionChoice m_sections;
    TProgramPrinting* m_printing = nullptr;
};
