#pragma once

#include "framework/VynForm.h"
#include "framework/wtAlg32Forms.h"
#include "printing/RtfReader.h"

#include <QDialog>
#include <QPointer>

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

class QAction;
class QCheckBox;
class QLabel;
class QMenu;
class QPrinter;
class QPushButton;
class QStackedWidget;
class QTabBar;
class QTextDocument;
class QTextEdit;
class QTimer;
class QToolBar;
class QVBoxLayout;
class RtfBackgroundRead;
class RtfPageTracker;
class TRtfRuler;

// One document of the editor. Texts are cp1252.
class TRtfFileInfo
{
public:
    TRtfFileInfo();
    ~TRtfFileInfo();
    TRtfFileInfo(const TRtfFileInfo&) = delete;
    TRtfFileInfo& operator=(const TRtfFileInfo&) = delete;

    void Reset();

    QPointer<QTextEdit> Editor; // owned by the TRTFEdit; destroyed with the document
    std::string Title;
    bool ReadOnly = false;
    std::vector<std::string> Lines; // the RTF text, one line per item
    bool HeaderOnAllPages = false;
    std::string FilePath;
    std::string PageList;
    // What the editor shows: the body is the editor's document.
    RtfContent Content;
    std::string RememberedFolder;
    // A large file's rest while a thread of its own reads it: Content then holds its first paragraphs, Lines nothing.
    std::unique_ptr<RtfBackgroundRead> Reading;
};

// Prints `content` on `printer` at the document's page size: the page header on every page, or from the second
// page on when !headerOnAllPages. `pages` empty: all pages. The number of pages printed. Tested in
// tests/printing/rtfeditor_test.cpp.
int PrintRtfContent(const RtfContent& content, QPrinter& printer, const std::set<int>& pages, bool headerOnAllPages);
// "1,3-5,8" as page numbers within 1 .. pageCount; other text is ignored.
[[nodiscard]] std::set<int> ParsePageList(const std::string& list, int pageCount);

// The multi-document rich-text editor and printer the print dialog fills with one RTF document per report section.
class TRTFEdit : public VynForm<QDialog, TVynForm>
{
    Q_OBJECT

public:
    TRTFEdit(const TwoPhaseKey& key, QWidget* parent = nullptr);
    ~TRTFEdit() override;

    void Recalculate() override {}
    void InitDataFormFlag() override { IsDataForm = false; }

    std::vector<std::unique_ptr<TRtfFileInfo>> Documents;
    bool DocumentsLoaded = false;
    bool Printing = false;
    int CurrentPage = 0;
    std::string DefaultFolder;
    // A file larger than this opens with its first paragraphs, about FirstPartBytes of it, shown at once; the rest is
    // read on a thread of its own and takes their place when it is done. Keys typed meanwhile show at once and are typed again on it.
    std::size_t ReadInBackgroundFrom = std::size_t{1} << 20;
    std::size_t FirstPartBytes = std::size_t{128} << 10;

    [[nodiscard]] QTextEdit* CurrentEditor() const;
    [[nodiscard]] TRtfFileInfo* CurrentDocument() const;
    [[nodiscard]] int CurrentIndex() const;

    void ClearDocuments();
    TRtfFileInfo* NewDocument();
    void LoadDocuments();
    int ShowEditor();
    void StartMultiDocPrint();
    // The timer still has documents to print.
    [[nodiscard]] bool MultiDocPrintBusy() const;
    // Prints the documents the timer still holds, now and without the delays.
    void FinishMultiDocPrint();
    // Prints what the queue still holds and deletes the editor: a print job never outlives the window that
    // started it. While a document prints, the editor goes once that document is done.
    void ReleaseWhenPrinted();

    void CreateDocumentEditor(TRtfFileInfo& document);
    // Waits for the rest of `document` (of every document) still being read, shows it and types the keys typed meanwhile.
    void FinishReading(TRtfFileInfo& document);
    void FinishReading();
    bool SaveDocument();
    void UpdateReadOnlyState(int tabIndex);
    int PrintOneDocument(TRtfFileInfo& document);
    void SetA4Portrait();
    int SetTrueTypeOption(int value);
    void TranslateCaptions(QWidget* control);

    // The handlers the Part names; public so the print dialog and tests can drive them.
    void OpenDoc1Click();
    void SaveDoc1Click() { SaveDocument(); }
    void CloseDoc1Click();
    void Print1Click();
    void Afdrukvoorbeld1Click();
    void PrinterSetup1Click();
    void MultyDocPrint1Timer();
    void RTFXYPosChanged();
    void HiddenCharClick();
    void cbAleenLezenClick();
    void PopupMenu1Popup();
    bool TabSet1Change(int newIndex);
    // The text of status panel 0 .. 3.
    [[nodiscard]] QString StatusText(int panel) const;
    // The paragraphs the copy laid out on the pages for the page number holds now.
    [[nodiscard]] int PageCopyBlocks() const;
    // Runs after every print of a document with the number of pages printed.
    std::function<void(const TRtfFileInfo& document, int pagesPrinted)> OnPrinted;

    // Esc and the close box ask about modified documents first.
    void reject() override;

Q_SIGNALS:
    // The timer printed its last document.
    void MultiDocPrintFinished();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void AfterCreate() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildForm();
    // The builders of BuildForm, in the order the controls are made (rtf_EditorForm.cpp).
    QWidget* BuildButtonRow();
    void BuildFormatBar(QWidget* top);
    QWidget* BuildEditBar(QWidget* top);
    void BuildEditorArea(QVBoxLayout* layout);
    void BuildPopupMenu();
    bool FormCloseQueryRtf();
    void ShowTab(int index);
    void LoadInto(TRtfFileInfo& document, const std::string& rtf);
    // Shows the document's body in `editor`.
    void AttachBody(QTextEdit* editor, TRtfFileInfo& document);
    void ShowReadingStatus();
    void StoreLines(TRtfFileInfo& document);
    bool PrepareSaveTarget(const std::string& path);
    void PrintPages(TRtfFileInfo& document, const std::set<int>& pages);
    // The printer to print on; false with the message when none is installed.
    bool EnsurePrinter();
    void SetStatus(int panel, const QString& text);
    void UpdateToolbar();
    // Shows the page of the cursor once the copy laid out on the pages reaches it, working on the copy for
    // `budgetMs` (negative: the whole way) and going on after `retryMs`, a piece at a time.
    void ShowCursorPage(int budgetMs, int retryMs);

    QStackedWidget* m_stack = nullptr;
    QTabBar* m_tabs = nullptr;
    QCheckBox* m_readOnly = nullptr;
    QPushButton* m_hiddenChar = nullptr;
    QToolBar* m_toolBar2 = nullptr;
    QToolBar* m_toolBar3 = nullptr;
    TRtfRuler* m_ruler = nullptr;
    QMenu* m_popup = nullptr;
    QAction* m_copy = nullptr;
    QAction* m_cut = nullptr;
    QAction* m_paste = nullptr;
    QAction* m_selectAll = nullptr;
    QAction* m_undo = nullptr;
    QLabel* m_panels[4] = {};
    QTimer* m_timer = nullptr;
    std::unique_ptr<QPrinter> m_printer;
    // The current document laid out on its pages, for the page of the cursor.
    std::unique_ptr<RtfPageTracker> m_pages;
    QTimer* m_pageTimer = nullptr;
    bool m_releaseWhenPrinted = false;
    bool m_switching = false;
    // A key typed while the rest of a file is read is being shown in its first paragraphs.
    bool m_typingFirstPart = false;
};
