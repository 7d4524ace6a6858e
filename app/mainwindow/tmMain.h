#pragma once

#include "app/TmMainLink.h"
#include "app/dialogs/tmBookmark.h"
#include "framework/VynHoofdForm.h"

#include <QFont>
#include <QHash>
#include <QPointer>

#include <map>
#include <string>
#include <vector>

class QAction;
class QMenu;
class QScrollArea;
class QToolButton;
class TInfoBar;
class TNbTabset;
class ProgramCaseDocument;
class TProgramPrinting;
class TSpecBtn;
class TVynTreeNode;
class TVynTreeView;
class TVynUpdate;
class TVynAlmanak;
class QMenu;

// The program's main window: the tool bar with the page buttons, the navigation tree, the page tab strip, the
// host of the four page forms, the "Vorige"/"Volgende" bar and the status bar, the main menu, its own page
// history behind "Terug"/"Verder", the storage folders, the caption and the help keywords. Is the ITmMain of
// the pages and dialogs while it is TheMainWindow. Made with CreateTwoPhase, then BouwVyn runs the build
// sequence. Tested in tests/app/tmMain_test.cpp.
//
// Every menu item is a QAction named after its handler without "Click" ("mNieuw", "Converteren1", ...); items of
// one handler carry a suffix ("mKleurCreme", "mBestand3", "WelkeTabSetBezit", "mRSSberichten2").
class TfTmMain : public TVynHoofdForm, public ITmMain
{
    Q_OBJECT

public:
    // The settings key of the texts folder and of the office folder.
    static constexpr char kTextsFolderKey[] = "Dir_Teksten";
    static constexpr char kOfficeFolderKey[] = "Dir_Kantoor";
    static constexpr char kDefaultPagePath[] = "\\Personalia\\Personen";
    // The page history holds at most this many entries before the oldest but one are dropped.
    static constexpr int kHistoryCap = 500;
    static constexpr int kHistoryDrop = 50;

    // The window works on the program's printing `printing` (print dialog, print settings and their dialog,
    // charts' export) and on the open case `document` (its load, save and New, its pages and edits), which
    // outlive it.
    TfTmMain(const TwoPhaseKey& key, TProgramPrinting& printing, ProgramCaseDocument& document,
             QWidget* parent = nullptr);
    ~TfTmMain() override;

    // --- ITmMain ---
    void UpdatePageButtons() override;
    [[nodiscard]] std::string CaseFileBaseName() const override;
    void OpenCaseFile(const std::string& file) override;
    void GotoPagePath(const std::string& path) override;
    [[nodiscard]] std::string TextsFolder() const override { return m_textsFolder; }
    [[nodiscard]] QWidget* OwnerWindow() override { return this; }

    // --- the framework's operations ---
    void VerwerkIniBestand() override;
    void InitIniConst() override;
    void StartHetProgramma() override;
    void RegisterSubForms() override;
    void WijzigBestandsMenu() override;
    void BouwVyn() override;
    [[nodiscard]] std::string GetProductKeywords() const override;
    void VulCaption() override;
    void ResetAlles() override;
    [[nodiscard]] std::string DocumentFileError(const std::string& file) override;
    // The document's case emptied, read and written (EOpenFout when its file cannot be read or written).
    void ClearDocumentData() override;
    void ReadDocumentData() override;
    void WriteDocumentData() override;
    void Recalculate() override;
    bool StartSubForm(const std::string& name, const std::string& pageName, int nr) override;
    [[nodiscard]] std::uint64_t CaseRevision() const override;
    void NotesDialog() override {}

    // The folder of a settings key of the program's section: an existing folder as stored; otherwise the default
    // base (normalised) + suffix, stored under the key and created. A failure is shown ("GetOpslaggebied: ") and
    // the folder keeps the value reached.
    std::string GetOpslaggebied(const std::string& key, const std::string& defaultBase, const std::string& folder,
                                const std::string& suffix);
    [[nodiscard]] const std::string& OfficeFolder() const { return m_officeFolder; }

    // Starts a page form ("Personalia", "Bezit", "Testament", "Scenarios") on its default page.
    void WelkeTabSet(const std::string& name);

    // --- page history ("Terug"/"Verder") ---
    struct HistoryEntry
    {
        std::string Path; // the node's page path; empty for a heading
        std::string Caption;
        bool operator==(const HistoryEntry&) const = default;
    };
    // A node was selected: unless the history is being walked, drops the entries after the position (the oldest
    // but one first when the history is full) and appends the node unless it is the last one; then the buttons.
    void RecordPageHistory(const HistoryEntry& entry);
    [[nodiscard]] const std::vector<HistoryEntry>& PageHistory() const { return m_history; }
    [[nodiscard]] int HistoryPosition() const { return m_historyPosition; }
    void bUndoBackward1Click();
    void bUndoForward1Click();

    // --- commands (the menu items and buttons run these) ---
    void mNieuwClick();
    void mOpenenClick();
    void mOpslaanClick();
    void mOpslaanAlsClick();
    void mPrinterinstellingenClick();
    void mPrintScreenClick();
    void mAfsluitenClick();
    void mBestand1Click(int tag);
    void mHerstelClick();
    void mKnippenClick();
    void mKopierenClick();
    void mPlakkenClick();
    void mOptiesClick();
    void mOpslagWijzigTekstbestClick();
    void mKleurClick(char letter);
    void mHintsClick();
    void mAutoOpslagClick();
    void mRSSberichtenClick(int mode);
    void sbFind1Click();
    void mZoekenInhoudClick();
    void sbRekenMachineClick();
    void sbWaarschuwingenClick();
    void mHelpditschermClick();
    // The help of an embedded dialog while one is open, else that of the page on screen.
    void ShowHelp() override;
    void mRSSProductserviceClick();
    void Helpdeskemailen1Click();
    void Leesmij1Click();
    void mWebsiteClick();
    void mKavroluntClick();
    void Onlineupdatecheck1Click();
    // The commands of the dialogs, tools and bookmarks (tmMainWiring.cpp).
    void Converteren1Click();
    void mAfdrukInstellingenClick();
    void mPrintenClick();
    void sbKapitalisatieClick();
    void RenteEnkelvSamengClick();
    void Erfbelasting1Click();
    void Addbookmark1Click();
    void Editbookmark1Click();
    void mVersieClick();
    void BookmarkMenuShow(QMenu* menu);
    [[nodiscard]] TfBookmarkDlg* BookmarkDialog() const { return m_bookmarks.data(); }
    [[nodiscard]] TVynAlmanak* Almanak() const { return m_almanak; }
    // Commits the page's input and asks the save question: what the print, conversion and warnings commands do
    // before their dialog. False when the dialog must not open.
    bool ValidateAndAskSave();

    // The menu item or tool-bar button with that objectName (null when there is none).
    [[nodiscard]] QAction* Action(const char* name) const;
    [[nodiscard]] QWidget* Control(const char* name) const;
    [[nodiscard]] TVynUpdate* UpdateComponent() const { return m_update; }
    [[nodiscard]] TVynTreeView* TreeView() const { return m_tree; }
    [[nodiscard]] TNbTabset* TabSet() const { return m_tabSet; }
    [[nodiscard]] TInfoBar* StatusBalk() const { return m_statusBar; }
    [[nodiscard]] QWidget* SubFormHost() const { return m_host; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    class Splitter;
    void buildControls();
    void buildMenus();
    void layoutControls();
    void updateOptionsMenu();
    void updateSaveItem();
    // The first page after a document was emptied or read.
    void gotoFirstPageOfDocument();
    void forgetMissingRecentFile(const std::string& file);
    void treeViewNodeClick(TVynTreeNode* node, bool& cancel);
    void treeViewNodeSelect(TVynTreeNode* node);
    void moveThroughHistory(int step);
    void splitterMoved(int treeWidth);
    void fitTreeToCaptions(int room);
    [[nodiscard]] int captionWidth(const QFont& font, const QString& caption);
    [[nodiscard]] bool forwardKeyToPage(QObject* watched, QEvent* event);

    TProgramPrinting& m_printing;
    ProgramCaseDocument& m_document;
    QWidget* m_client = nullptr;
    QWidget* m_toolBar = nullptr;
    QWidget* m_toolBarRight = nullptr;
    QWidget* m_tabBar = nullptr;
    QWidget* m_bottomBar = nullptr;
    QWidget* m_host = nullptr;
    QScrollArea* m_pageScroll = nullptr; // holds the host and the page forms; scrolls when the window is narrow
    Splitter* m_splitter = nullptr;
    TVynTreeView* m_tree = nullptr;
    TNbTabset* m_tabSet = nullptr;
    TInfoBar* m_statusBar = nullptr;
    std::map<std::string, QAction*> m_actions;
    std::vector<QAction*> m_recentItems;
    QAction* m_recentSeparator = nullptr;
    std::vector<TSpecBtn*> m_pageButtons;
    // The tool bar's page buttons, found once.
    QPointer<QToolButton> m_previousPageButton;
    QPointer<QToolButton> m_nextPageButton;
    TVynUpdate* m_update = nullptr; // a child of the window
    QPointer<TfBookmarkDlg> m_bookmarks; // made at the first use of the bookmarks, kept for the run
    TVynAlmanak* m_almanak = nullptr; // a child of the window
    void CreateAppComponents();

    std::string m_textsFolder;
    std::string m_officeFolder;
    std::string m_lastTreePath;
    std::vector<std::pair<QFont, QHash<QString, int>>> m_captionWidths; // by font and caption
    bool m_historyNavigating = false;
    int m_historyPosition = 0;
    std::vector<HistoryEntry> m_history;
    bool m_keyFilterInstalled = false;
};

// The main window while it lives (null otherwise), for the page forms' F3 and F7 hooks.
[[nodiscard]] TfTmMain* TheTmMain();
