#pragma once

#include "base/clock.h"
#include "framework/CaseEdit.h"
#include "framework/DialogHost.h"
#include "framework/VynDlgForm.h"
#include "framework/VynForm.h"
#include "framework/VynMainLink.h"
#include "framework/VynSubForm.h"
#include "framework/VynToc.h"
#include "framework/VynTocWarnings.h"
#include "framework/wtAlg32Forms.h"
#include "platform/TwoPhase.h"

#include <QApplication>
#include <QMainWindow>
#include <QPointer>

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class IniFile;
class TKorvadinINI;
class TNbTabset;
class QTimer;
class TVynTreeNode;
class TVynTreeView;

// The framework's main window: the page-form registry and the page forms it created, the table of contents
// with the navigation history, the dialog embedded over the page, and the window messages of its own. The
// application derives its one main window from it and registers its page forms in RegisterSubForms. Tested
// in tests/framework/hoofdform_test.cpp.

// The status line's widget as the framework sees it: a guarded pointer that reads as null once the widget is gone.
class TStatusLineRef
{
public:
    TStatusLineRef& operator=(IStatusLine* line);
    [[nodiscard]] IStatusLine* data() const { return m_widget.isNull() ? nullptr : m_line; }
    IStatusLine* operator->() const { return data(); }
    friend bool operator==(const TStatusLineRef& ref, std::nullptr_t) { return ref.data() == nullptr; }

private:
    QPointer<QWidget> m_widget;
    IStatusLine* m_line = nullptr;
};

// The status bar's second message while a dialog is embedded.
inline constexpr char kEscHint[] = "Esc - sluit venster";

// Makes a page form on its parent (the page area of the main window).
using PageFormFactory = std::function<TVynSubForm*(QWidget* parent)>;

// One registered page form.
struct TsfParamRec
{
    QPointer<QWidget> HostPanel; // the panel the page form is placed on
    PageFormFactory FormClass;
    // The form's contents entries when they are known without its widgets: such a form may be built late.
    std::vector<TTocRec> TocRecords;
};

using TVynHoofdFormBase = VynForm<QMainWindow, TVynForm>;

// The program's print settings as the main window reaches them: where their file is, the file read at start and
// before the settings dialog, and the dialog itself. The program hands its printing's to the main window (the
// framework does not depend on printing); a window given none only leaves its trace step.
class IMainPrintSettings
{
public:
    virtual ~IMainPrintSettings() = default;
    // The folder (with a trailing separator) and the name of the settings file.
    virtual void SetPrintSettingsFile(const std::string& folder, const std::string& fileName) = 0;
    // Reads the settings file (WinPrinterLees).
    virtual void ReadPrintSettings() = 0;
    // The print settings dialog over `owner`, modal.
    virtual void EditPrintSettings(QWidget* owner) = 0;
};

// The results viewer and the folder dialog (VynResults.h, VynDirDlg.h); tests replace them through the hooks.
using ResultsListHook = std::function<void(const std::string& title, const std::vector<std::string>& lines)>;
ResultsListHook SetResultsListHook(ResultsListHook hook);
void ShowResultsList(const std::string& title, const std::vector<std::string>& lines);
// The folder dialog: true with the chosen folder, false on Cancel.
using VraagDirHook = std::function<bool(std::string& folder, const std::string& caption, const std::string& dflt)>;
VraagDirHook SetVraagDirHook(VraagDirHook hook);
bool VraagDir(std::string& folder, const std::string& caption, const std::string& defaultFolder);

// The font dialog: true with the chosen font, false on Cancel. Installed by tests; the default is Qt's.
using ChooseFontHook = std::function<bool(QFont& font, QWidget* parent)>;
ChooseFontHook SetChooseFontHook(ChooseFontHook hook);

// The news-feed reader as the main window drives it. The stand-in has no items and knows no newer version.
class IFeedReader
{
public:
    virtual ~IFeedReader() = default;
    // Starts a check; the result comes through the callback given at creation.
    virtual bool StartForProgram(int mode, bool onlyNew, const std::string& program, const std::string& keywords,
                                 const std::string& lastTitle) = 0;
    [[nodiscard]] virtual bool IsNewestVersion(const std::string& version) const = 0;
    [[nodiscard]] virtual bool WorkerRunning() const = 0;
    // The news dialog over `owner` with the matching items, modal, when there is at least one.
    virtual void ShowItems(QWidget* owner, const std::string& caption) = 0;
    // The feed's address from the settings ("RSSFeed"); empty means the maker's feed.
    virtual void SetFeedAddress(const std::string& /*address*/) {}
};
// Makes the reader of a main window: the callback takes (title, code) on any thread.
using FeedReaderFactory =
    std::function<std::unique_ptr<IFeedReader>(std::function<void(const std::string&, int)> callback)>;
FeedReaderFactory SetFeedReaderFactory(FeedReaderFactory factory);

// Program-wide document folders (cp1252, with trailing separator).
extern std::string DocumentFolder; // settings key "Dir_DitJaar"
extern std::string PreviousYearFolder; // settings key "Dir_VorigJaar"

// Shown at a start after a run that did not end normally.
inline constexpr char kNotCorrectlyClosed[] = " werd niet correct afgesloten.";
// Shown at a start after a run that the system ended while changes were not saved.
inline constexpr char kChangesNotSaved[] =
    " werd door het systeem afgesloten; de wijzigingen van de vorige sessie zijn niet opgeslagen.";

// The document named on a command line: the arguments before the first switch ("/x"), trimmed and joined with
// single blanks, as a name with blanks may come in pieces. The program's own start and a hand-over read it alike.
[[nodiscard]] std::string CommandLineFile(const std::vector<std::string>& arguments);

// The commands, the warnings and the colour schemes of IVynMainWindow come with the settings and documents; the
// application's main window implements them until then.
class TVynHoofdForm : public TVynHoofdFormBase, public IVynMainWindow
{
    Q_OBJECT

public:
    // `beginTransaction` gives each edit's case transaction (none: an edit puts back only its bound variables);
    // `printSettings` the program's print settings, which outlive the window (none: the window has no settings).
    explicit TVynHoofdForm(const TwoPhaseKey& key, QWidget* parent = nullptr,
                           TBeginEditTransaction beginTransaction = {}, IMainPrintSettings* printSettings = nullptr,
                           TEditRecalc editRecalc = {});
    ~TVynHoofdForm() override;

    // --- IVynMainWindow ---
    [[nodiscard]] QWidget* Window() override { return this; }
    [[nodiscard]] IDataForm* DataForm() override { return this; }
    [[nodiscard]] TCaseEdit& CaseEdit() override { return m_caseEdit; }
    [[nodiscard]] ITabStrip* TabStrip() override;
    [[nodiscard]] bool HasNavigationTree() const override;
    [[nodiscard]] TVynSubForm* CurrentPageForm() override { return m_currentPageForm.data(); }
    [[nodiscard]] int RegistryIndexOf(std::string_view name) const override;
    void AddTocRec(const TTocRec& rec, int pageFormIndex) override;
    void SyncTocPosition(TVynSubForm& form) override;
    bool NextPageForm(TVynSubForm& form) override;
    bool PreviousPageForm(TVynSubForm& form) override;
    [[nodiscard]] int TocCount() const override { return m_toc.Count(); }
    [[nodiscard]] const TTocRec* TocEntry(int index) const override { return m_toc.Entry(index); }
    [[nodiscard]] int TocNr() const override { return m_toc.TocNr; }
    void GotoTocRec(int index) override { GotoTocIndex(index); }
    void HistoryBack() override { GoBack(); }
    void HistoryForward() override { GoForward(); }
    [[nodiscard]] std::uint64_t PageStamp() override;
    // Whatever a page showed may have changed (the colours, the font, an option, the document): every page is
    // filled again on its next visit.
    void PagesOutOfDate() { ++m_pageStamp; }
    [[nodiscard]] std::string FontName() const override;
    [[nodiscard]] int FontSize() const override;
    void SetActieveDialoog(TVynDlgForm* dialog) override;
    [[nodiscard]] TVynDlgForm* ActieveDialoog() const override { return m_activeDialog.data(); }
    void DialogShown(bool /*modal*/) override {}
    void ActivateFromDialog() override { ShowCurrent(); }
    [[nodiscard]] const std::string& CurrentDocument() const override { return m_currentDocument; }
    void SetCurrentDocument(std::string path) override
    {
        m_currentDocument = std::move(path);
        m_currentDocumentFile.clear();
    }
    [[nodiscard]] const std::string& CurrentDocumentFile() const override { return m_currentDocumentFile; }
    [[nodiscard]] const std::string& CurrentHelpKeyword() const override { return m_helpKeyword; }
    void SetCurrentHelpKeyword(std::string keyword) override { m_helpKeyword = std::move(keyword); }
    [[nodiscard]] const std::string& CurrentPageTopicKey() const override { return m_pageTopicKey; }
    void SetCurrentPageTopicKey(std::string key) override { m_pageTopicKey = std::move(key); }
    [[nodiscard]] const std::string& HelpFileName() const override { return m_helpFileName; }
    [[nodiscard]] int FileHelpContext() const override { return m_fileHelpContext; }
    [[nodiscard]] const std::string& CalculatorResult() const override { return m_calculatorResult; }
    void SetCalculatorResult(std::string result) override { m_calculatorResult = std::move(result); }

    // --- the form ---
    // The active dialog's recalculation, else the page's update dispatch.
    void Recalculate() override;

    // --- page-form registry ---
    // The application registers its page forms here.
    virtual void RegisterSubForms() {}
    // Appends the name (underscores shown as blanks) with its factory and host panel; a second registration of
    // a name adds a second item, lookups find the first.
    void RegisterSubForm(const std::string& name, PageFormFactory formClass, QWidget* hostPanel,
                         std::vector<TTocRec> tocRecords = {});
    template <typename T>
    void RegisterSubForm(const std::string& name, QWidget* hostPanel)
    {
        RegisterSubForm(
            name, [](QWidget* parent) -> TVynSubForm* { return CreateTwoPhase<T>(parent); }, hostPanel);
    }
    [[nodiscard]] int RegistryCount() const { return static_cast<int>(m_registry.size()); }
    [[nodiscard]] const std::string& RegistryName(int index) const;
    [[nodiscard]] TVynSubForm* FindCreatedPageForm(std::string_view name) const;
    [[nodiscard]] const std::vector<std::pair<std::string, TVynSubForm*>>& CreatedPageForms() const
    {
        return m_created;
    }
    // Creates, names and attaches the registered page form; its index among the created ones.
    int CreateSubForm(const std::string& name);
    // With deferral on, BuildPageForms creates only the forms whose contents entries are not registered with
    // them; the others get their entries at once and their widgets after the first paint, one per idle turn,
    // or earlier when something needs them; each form builds a page it does not show when it is first entered.
    // Off (the default), every form is created at once, whole.
    void SetDeferredPageForms(bool on) { m_deferPageForms = on; }
    // Creates the registered forms up to and including this index, in registry order.
    void EnsurePageFormsUpTo(int registryIndex);
    // Every form created, with every page built (what the text search reads).
    void EnsureAllPageForms();
    // Every form created (or failed to build, which was reported); their pages not entered yet may still be
    // unbuilt.
    [[nodiscard]] bool AllPageFormsCreated() const;
    // True when the form's contents entries were put in the contents before the form was created.
    [[nodiscard]] bool TocPreregistered(int registryIndex) const;
    // Registration and creation of the build sequence: looks up the tree, tab strip and status bar, runs
    // RegisterSubForms (tree hidden meanwhile), clears the contents position and creates every page form.
    void BuildPageForms();
    // Brings a page form on screen at a page (by name, else by number); false when the page on screen may not
    // be left or the form has no page to show.
    virtual bool StartSubForm(const std::string& name, const std::string& pageName, int nr);
    virtual void StartFirstSubForm();
    // Hook run when the page form on screen is left for another one.
    virtual void Calchoofdform() {}
    // A number that moves whenever the case the pages show is written; 0: the window has no such number.
    [[nodiscard]] virtual std::uint64_t CaseRevision() const { return 0; }
    void NextPageForm();
    void PreviousPageForm();
    [[nodiscard]] bool NextPageFormExists() const;
    [[nodiscard]] bool PreviousPageFormExists() const;
    // Every created page form that is not read-only writes its part of the document.
    void SaveAllPages();

    // --- contents and history ---
    [[nodiscard]] TVynToc& Toc() { return m_toc; }
    virtual void OnTocNodeAdded(TVynTreeNode* node);
    virtual void ClearTocPosition() { m_toc.TocNr = -1; }
    int GotoTocNr(int n);
    bool GotoTocIndex(int n);
    void GotoTocSubstring(const std::string& text) override;
    virtual bool GotoTocPath(const std::string& path);
    virtual void GoBack();
    virtual void GoForward();
    // Resetting the document empties both histories.
    void ClearHistory() { m_toc.ClearHistory(); }

    // --- dialogs ---
    // Shows the current page form and gives it the focus, or closes the embedded dialog.
    virtual void ShowCurrent();
    virtual void CloseActiveDialog();
    // Starts the dialog kept in `dialog` (created on first use), modeless or modal; false when the page on
    // screen may not be left.
    template <typename D>
    bool Activeerdialoog(QPointer<D>& dialog, bool modal, std::intptr_t param = 0)
    {
        return m_dialogs.Activeerdialoog(dialog, modal, param);
    }
    // Creates the dialog (its constructor given `args` after its owner), runs it modally, destroys it and clears
    // `dialog` (also when the run throws); the modal result, or 0 when the page on screen may not be left.
    template <typename D, typename... Args>
    int DoeModaleDialoog(QPointer<D>& dialog, std::intptr_t param = 0, Args&&... args)
    {
        return m_dialogs.DoeModaleDialoog(dialog, param, std::forward<Args>(args)...);
    }

    // Set when the window closes: the close request does nothing any more.
    bool MainClosing = false;
    // The window is closing, or its close (or the system's end) is asking the user or saving: it takes no new work.
    [[nodiscard]] bool AboutToClose() const { return MainClosing || m_aboutToClose; }

    // --- start-up trace ---
    // Appends the step and rewrites the line before it as its duration in ms (right-aligned in 8), two blanks
    // and its text; nothing while the trace is off.
    void StartupTrace(const std::string& step);
    [[nodiscard]] const std::vector<std::string>& StartupTraceLines() const { return m_trace; }
    bool TraceOn = true;

    // --- settings ---
    // The settings object; throws "Inibestand nog niet gecreeerd" before CreateIniBestanden.
    [[nodiscard]] TKorvadinINI& IniBestand() const;
    void CreateIniBestanden();
    virtual void SetNetworkIniFile(const std::string& fileName);
    // Fills the settings constants; the base the version text.
    virtual void InitIniConst();
    virtual void AfterIniCreated() {}
    virtual void VerwerkIniBestand();
    void HaalPersoonlijkeInstellingen(const std::string& section);
    void SetOpslagPrinter();
    // Selects the printer stored in "HuidigePrinter" (the default printer when it is not installed); false
    // when that fails (logged).
    virtual bool SelectSavedPrinter();
    // The selected printer's name; empty for the default printer.
    [[nodiscard]] std::string HuidigePrinterNaam() const { return m_printerName; }
    // The printer set-up dialog; the choice is selected and written to "HuidigePrinter".
    bool PrinterSetup();
    // The print-settings reader, then the print-settings dialog (modal); the document's modified flag is kept.
    void EditPrintSettings();
    // The help: the folder of the program's help pages, copied to a local folder when it lies on a network.
    void SetHelpBestand();
    void SetHelpFileName(std::string file) { m_helpFileName = std::move(file); }
    void SetFileHelpContext(int context) { m_fileHelpContext = context; }
    [[nodiscard]] std::string GetHelpBestandsNaam();
    bool AskLocalHelpFolder(std::string& folder);
    [[nodiscard]] bool HelpOnNetwork() const { return m_helpOnNetwork; }
    [[nodiscard]] std::string VersionText() const;
    [[nodiscard]] std::string Section() const; // the own section
    [[nodiscard]] virtual std::string DefaultDocumentFolder() const;
    [[nodiscard]] std::string UserDocumentsRoot() const;
    // The network file's usable folder, else the settings object's, else the default.
    [[nodiscard]] std::string ReadFolderSetting(const std::string& section, const std::string& key,
                                                const std::string& defaultValue) const;
    [[nodiscard]] IniFile* NetworkIniFile() const { return m_networkIni.get(); }
    // Layered settings: the network file's non-empty value wins; a write goes to a writable network file and
    // the settings object, leaves a key a read-only network file holds alone, else goes to the settings object.
    [[nodiscard]] virtual std::string ReadLayered(const std::string& section, const std::string& key,
                                                  const std::string& defaultValue);
    virtual void WriteLayered(const std::string& section, const std::string& key, const std::string& value);
    // As WriteLayered, in network form when folders are stored that way.
    virtual void WriteLayeredFolder(const std::string& section, const std::string& key, const std::string& folder);
    [[nodiscard]] bool NetworkIniWritable() const { return m_networkWritable; }
    std::string ProgramName;
    bool PreviousRunEndedNormally = true;
    // The previous run was ended by the system with changes that no save reached (settings key
    // "Wijzigingen_niet_opgeslagen", read and cleared at the start).
    bool PreviousRunLostChanges = false;
    std::string DocumentLeftOpen;
    int DocumentNumberLeftOpen = 0;
    // Whether this copy keeps the record of an unclean end ("Correct_afgesloten", "Huidige_Bestand",
    // "Wijzigingen_niet_opgeslagen"). False in a copy that runs beside the one holding the single-instance lock:
    // it neither reads, writes nor reports that copy's record. Set before the window is made.
    static inline bool OwnsCrashRecord = true;
    // A copy beside the one holding the lock keeps a record of its own in the settings folder ("Naastkopie-" and its
    // process number, ".ini"), locked while it runs: when the system ends it with changes no save reached, the case
    // it had open and that those changes were not saved; a normal end removes it. The next start holding the lock
    // reads the records of copies that no longer run (CopiesLostChanges: their cases, "" for one without a name),
    // says so in the words of its own record, and removes them; OtherCopyRuns when a record is still locked.
    std::vector<std::string> CopiesLostChanges;
    bool OtherCopyRuns = false;

    // --- options: each writes its key only when the value changes ---
    void SetAutomatischeOpslag(bool on);
    void SetHints(bool on);
    void SetEenvoudigValutaSymbool(bool on);
    void SetOverstrikeMode(bool on);
    void SetRssMode(int mode);
    void SetGridBorders(bool on);
    [[nodiscard]] bool AutomatischeOpslag() const { return m_autosaveOn; }
    [[nodiscard]] bool GetHints() const { return m_hints; }
    void ToggleHints() { SetHints(!m_hints); }
    [[nodiscard]] bool EenvoudigValutaSymbool() const { return m_simpleCurrency; }
    [[nodiscard]] bool OverstrikeMode() const override { return m_overstrike; }
    [[nodiscard]] int RssMode() const { return m_rssMode; }
    [[nodiscard]] bool KadersOmInvulVelden() const override { return m_gridBorders; }
    void RefreshCurrentPage(bool full);

    // --- colour scheme ---
    [[nodiscard]] char ChosenColourScheme() const override { return m_lastScheme; }
    [[nodiscard]] char ColourScheme() const override { return m_scheme; }
    void ApplyColourScheme(char scheme) override { SetColourScheme(scheme); }
    void SetColourScheme(char letter);
    virtual void ApplySchemePalette();
    // The font, its family named `family` (kept for the settings, drawn by DrawingFamily), becomes the main window's
    // and is walked over it, every created page form and the tab strip.
    void ApplyFont(const QFont& font, const std::string& family);
    // The font dialog (sizes 8 to 12); the choice is applied and written to "Font" and "FontGrootte".
    bool ChooseFont();

    // --- documents ---
    [[nodiscard]] virtual std::string DocumentExtension() const;
    [[nodiscard]] std::string StripDocumentExtension(const std::string& path) const;
    virtual bool AskSaveChanges();
    // Runs a document command (New, Open) that shows a page at its end: the refreshes of the page on screen that
    // its save question, New or Open would make meanwhile are left to that page's entry, which refreshes the page
    // it shows. The page on screen keeps its input marked as taken until then (a page entered or left is then
    // refreshed); one still on screen at the end that no pass refreshed since is refreshed then.
    void ShowingPageAfter(const std::function<void()>& command);
    virtual bool NewDocument();
    virtual bool OpenWithDialog();
    virtual bool OpenByName(const std::string& file);
    virtual bool Save();
    virtual bool SaveAs();
    bool Leesgegevens(const std::string& file);
    virtual void OpenAllesEnRekenDoor();
    void LoadAllPages();
    void SaveDocument();
    virtual void ResetAlles();
    // The document's own data, before the page forms' part: emptied by New (and at every open, before the file is
    // read), read from the current document's file, written to it (not for a read-only document). The program's
    // main window has its document do it; a failing read throws EOpenFout.
    virtual void ClearDocumentData() {}
    virtual void ReadDocumentData() {}
    virtual void WriteDocumentData() {}
    void UpdateRecentFiles();
    void HaalBestandsNamen();
    virtual bool CheckFile(const std::string& file);
    virtual void ReopenDocument(const std::string& file);
    virtual void SetReadOnly(bool on);
    [[nodiscard]] bool ReadOnlyDocument() const { return m_readOnlyDocument; }
    // Run by UM_AUTOSAVE; deferred to the next idle moment while a recalculation, update pass, modal dialog or
    // document operation runs.
    virtual bool Autosave();
    [[nodiscard]] bool DocumentOperationRunning() const { return m_documentOperations > 0; }
    [[nodiscard]] QTimer* AutosaveTimer() const { return m_autosaveTimer; }
    virtual bool MayOpenDocument(const std::string& /*file*/) { return true; }
    // The message to show for a document file that cannot be read whole, or "" when it reads. An open asks before
    // it closes the open document, which such a file leaves as it was.
    [[nodiscard]] virtual std::string DocumentFileError(const std::string& /*file*/) { return {}; }
    virtual void DocumentReleased(const std::string& /*file*/) {}
    virtual void AfterOpenDialog() {}
    virtual void WijzigBestandsMenu() {}
    [[nodiscard]] std::vector<std::string>& RecentFiles() { return m_recentFiles; }
    virtual void VulCaption();

    // --- the window's parts: set by the application before BouwVyn, else the first control of that class on the
    // window (searched once, when the page forms are built) ---
    QPointer<TNbTabset> MainTabSet;
    QPointer<TVynTreeView> MainTreeView;
    TStatusLineRef MainInfoBar;
    [[nodiscard]] TVynTreeView* NavigationTree() override;

    // --- layout: the page forms keep their size, the navigation tree takes the rest of the width ---
    int TreeWidth = -1;
    bool SettingTreeWidth = false;
    bool InputActivity = false; // a key went down in the window since the usage time was last taken
    // Usage timing: with a counter attached and a key pressed since the last sample, adds the milliseconds
    // since that sample (none across a month change) and takes a new one. No counter is attached by default.
    void AttachUsageCounter(std::int32_t* counter) { m_usageCounter = counter; }
    void UsageClock();
    void TakeUsageSample();
    // The tree's width (0: hidden); a normal window widens until tree and page fit unless `widenWindow` is false.
    void SetTreeWidth(int width, bool widenWindow = true);
    // The panel of the page on screen, else of the first registered or created page form, else the window.
    [[nodiscard]] virtual QWidget* HostOfCurrentPage();

    // --- build sequence ---
    // Registration, page forms, settings, the first document and page; the trace shown when "LogTime" is on.
    virtual void BouwVyn();
    virtual void StartHetProgramma();
    virtual void InitInfoBalk() {}
    [[nodiscard]] bool Started() const { return m_started; }
    [[nodiscard]] IFeedReader* FeedReader() const { return m_feedReader.get(); }

    // --- command line and hand-over ---
    // The program's arguments (without the program itself); taken from the application at construction.
    std::vector<std::string> CommandLineArguments;
    bool OpenDocumentViaParameter();
    // The command line's document: the arguments before the first switch, trimmed and joined by blanks.
    [[nodiscard]] std::string commandLineFile() const;
    bool CheckAutoOpenBestand();
    bool ReadNewAangifteUitINI(std::string& file, std::string& pageForm, std::string& page);
    virtual bool AutoOpen(const std::string& file, const std::string& pageForm, int nr, const std::string& page);
    virtual void ForceForeground();
    // The application's activation and deactivation.
    void OldApplicationActivate();
    void OnApplicationDeActivate();

    // --- news feed and help-desk mail ---
    void ShowRSSProductService(bool mode, bool onlyNew);
    void ShowRSSProductServicePlus(bool mode, bool onlyNew, const std::string& program);
    [[nodiscard]] virtual std::string GetProductKeywords() const;
    // The reader's report, from any thread; handled on the GUI thread.
    void FeedResult(const std::string& title, int code);
    void OnRSSTimer();
    [[nodiscard]] QTimer* FeedTimer() const { return m_feedTimer; }
    bool MailHelpDesk(const std::vector<std::string>& extraLines);
    [[nodiscard]] virtual bool MayMailHelpDesk() { return true; }
    // The communication module's program, version and data folder for the help-desk mail; a failure becomes a
    // line of its own.
    void CommunicationModuleLines(std::vector<std::string>& lines) const;
    // The error log, newest entry first, each followed by an empty line.
    void ErrorLogNewestFirst(std::vector<std::string>& lines) const;
    virtual void ShowErrorLog();
    // The mail text for the body lines (cp1252): at most 2000 characters, ending with a whole line.
    [[nodiscard]] std::string HelpDeskMailText(const std::vector<std::string>& body) const;

    // --- commands ---
    // Cut, copy, paste and undo go to whatever control has the keyboard focus.
    virtual void CutCommand();
    virtual void CopyCommand();
    virtual void PasteCommand();
    virtual void UndoCommand();
    void CalculatorCommand() override;
    void PrintMainWindowImage() override;
    void PrintCurrentPageForm() override;
    virtual void ShowHelp();
    void HelpCommand() override { ShowHelp(); }
    // The folder dialog; OK writes the folder under the key of the own section.
    virtual bool ChooseFolder(std::string& folder, const std::string& key, const std::string& caption);
    // Shift+Ctrl+F5 on a page form.
    void ShowDebugWindow(QWidget* form) override;
    void SaveCommand() override { Save(); }
    void SaveAsCommand() override { SaveAs(); }
    void OpenCommand() override { OpenWithDialog(); }

    // --- closing ---
    // The application's question, then every page form's close query (all asked even after a refusal).
    virtual bool CloseQuery();
    virtual void AtClose();
    // The end of the session (the desktop logging out): the window closes without a question. Unsaved work of a
    // named document is saved when autosave is on, and the close is recorded as normal; work that could not be
    // saved, named or not, leaves the record of an unclean end with its changes lost, so the next start says so
    // and reopens a named document.
    void EndSession();

    // --- warnings in the contents ---
    // The warning pass of a page form's update: clear, BeforeTocWarnings, the form's own warnings, the persistent
    // ones, the levels (10 for the form's unavailable pages), AfterTocWarnings.
    void UpdatePageWarnings(TVynSubForm& form) override;
    void PageWarningIndicator(TVynSubForm& form) override { m_tocWarnings.PlaceWarningIndicator(form); }
    void SyncPageAvailability() override;
    // Why the page of a contents entry cannot be shown in this case (cp1252); empty when it can, or when the entry
    // is no page.
    [[nodiscard]] std::string UnavailablePageReason(int tocIndex);
    // The same for the entry GotoTocPath would open.
    [[nodiscard]] std::string UnavailablePageReason(const std::string& tocPath);
    virtual void BeforeTocWarnings() {}
    virtual void AfterTocWarnings() {}
    // The warning pass for the page form on screen.
    virtual void RefreshTocWarnings();
    // The current warnings of the current entry with that number, joined by CR LF.
    [[nodiscard]] virtual std::string WarningTextOfEntry(int number) const;
    [[nodiscard]] TTocWarnings& TocWarnings() { return m_tocWarnings; }

protected:
    void AfterQtEvent(QEvent& event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool HandleFormMessage(TVynMessage& message) override;
    void ConstructSteps() override;

private:
    class ClickPreviewFilter;
    [[nodiscard]] int CurrentRegistryIndex() const;
    void LeftClickInWindow();
    // The status bar's second message; a dialog gone before its closing reached the window frees the window.
    void setInfoBarSpecial(std::string_view text);
    void releaseGoneDialog();

    std::vector<std::pair<std::string, TsfParamRec>> m_registry;
    std::vector<std::pair<std::string, TVynSubForm*>> m_created;
    std::vector<bool> m_tocPreregistered;
    bool m_deferPageForms = false;
    bool m_lateFormsPending = false;
    bool m_idleBuildScheduled = false;
    // Page forms whose build failed: tried once, reported once, then left alone so the others still build.
    std::vector<std::string> m_buildFailed;
    bool buildPageForm(const std::string& name);
    [[nodiscard]] bool buildFailed(const std::string& name) const;
    void scheduleIdleBuild();
    void applyLateFormState(TVynSubForm& form);
    QPointer<TVynSubForm> m_currentPageForm;
    QPointer<TVynDlgForm> m_activeDialog;
    // PageStamp: moved by PagesOutOfDate and whenever the case's revision or the day differ from the last asked.
    std::uint64_t m_pageStamp = 1;
    std::uint64_t m_stampedRevision = 0;
    std::int64_t m_stampedDay = 0;
    TVynToc m_toc;
    ClickPreviewFilter* m_clickFilter = nullptr;
    bool m_scaledForSmallScreen = false;
    TDialogHost m_dialogs;
    TTocWarnings m_tocWarnings;
    TCaseEdit m_caseEdit;
    IMainPrintSettings* m_printSettings = nullptr;

    bool recheckDocument(const std::string& previous);
    // After a failed open or recheck: the recent files put an empty line before the closed document.
    void forgetClosedDocument();
    void moveTabSetToHost();
    void createFeedReader();
    // The start's feed check, once the window has painted and the pages left for later are built.
    void startFeedWhenIdle(const std::string& program);
    void feedWhenPagesBuilt(const std::string& program, int turnsLeft);
    // Runs the job once, in the turn after the window's first paint.
    void afterFirstPaint(std::function<void()> job);
    // The start's settings writes after the marker, held until the window has painted (pages built late only).
    void holdStartSettingsUntilFirstPaint();
    // Before the controls are made, so that each is measured in its font once.
    void setWindowFont(const std::string& name, int size);
    void writeStartSettings();
    void placePageForms();
    bool autosaveBlocked() const;

    // The window's data (IWindowData).
    std::string m_currentDocument;
    std::string m_currentDocumentFile;
    std::string m_helpKeyword;
    std::string m_pageTopicKey;
    std::string m_helpFileName;
    int m_fileHelpContext = 0;
    std::string m_calculatorResult;

    std::vector<std::string> m_trace;
    std::chrono::steady_clock::time_point m_traceMark = std::chrono::steady_clock::now();
    std::unique_ptr<TKorvadinINI> m_ini;
    std::unique_ptr<IniFile> m_networkIni;
    bool m_networkWritable = false;
    bool m_helpOnNetwork = false;
    std::function<std::string()> m_previousVersionHook;
    bool m_autosaveOn = false;
    bool m_hints = true;
    bool m_simpleCurrency = false;
    bool m_overstrike = false;
    int m_rssMode = 2;
    bool m_gridBorders = false;
    std::string m_printerName;
    std::int32_t* m_usageCounter = nullptr;
    LocalDateTime m_usageSample;
    std::string m_fontName; // the main window's font (cp1252); empty: the screen metrics' until the settings
    int m_fontSize = 0;
    char m_scheme = ' ';
    char m_lastScheme = 'G';
    bool m_readOnlyDocument = false;
    bool m_openKeptDocument = false; // the last Leesgegevens failed before it closed the open document
    int m_documentOperations = 0;
    // ShowingPageAfter runs: the page refreshes its command would make are put off.
    bool m_pageShownAfter = false;
    // The page whose refresh was put off, and its pass count then.
    QPointer<TVynSubForm> m_refreshPutOff;
    std::uint64_t m_putOffPassCount = 0;
    // The refresh of the page on screen after the save question or a change of the case: put off while
    // ShowingPageAfter runs, else now.
    void refreshOrPutOff();
    // Runs the refresh put off, when its page is still on screen and no pass refreshed it since.
    void refreshPutOffPage();
    // The system's end left changes no save reached: the close does not record a normal end.
    bool m_changesLostAtEnd = false;
    // This copy's own record when it runs beside the one holding the lock (locked, open for the run), and its name.
    int m_copyRecord = -1;
    std::string m_copyRecordName;
    void openCopyRecord();
    // At the end: the record of lost changes written (when `lost`), else removed.
    void closeCopyRecord(bool lost);
    void readCopyRecords();
    bool m_aboutToClose = false;
    bool m_autosavePending = false;
    QTimer* m_autosaveTimer = nullptr;
    std::vector<std::string> m_recentFiles;
    bool m_started = false;
    bool m_startSettingsHeld = false;
    double m_lastActivationCheck = 0;
    std::atomic<bool> m_feedStop{false};
    std::unique_ptr<IFeedReader> m_feedReader;
    QTimer* m_feedTimer = nullptr;
    int m_feedTag = 0;
};
