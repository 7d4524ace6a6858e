#pragma once

#include "base/ScopedOverride.h"
#include "framework/VynToc.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

class IDataForm;
class TCaseEdit;
class QWidget;
class TVynDlgForm;
class TVynSubForm;
class TVynTreeView;

// What the form bases use of the main window and its parts. The main-window base implements these.

// The main window's page tab strip.
class ITabStrip
{
public:
    virtual ~ITabStrip() = default;
    // Clears Tabs and TabActive.
    virtual void ClearTabs() = 0;
    // Appends a tab to both lists.
    virtual void AddTab(const std::string& caption) = 0;
    [[nodiscard]] virtual int TabCount() const = 0;
    [[nodiscard]] virtual std::string TabText(int index) const = 0;
    [[nodiscard]] virtual int TabIndex() const = 0;
    virtual void SetTabIndex(int index) = 0;
    virtual void SetVisible(bool visible) = 0;
    [[nodiscard]] virtual bool IsVisible() const = 0;
    virtual void SetHint(const std::string& hint) = 0;
    virtual void Repaint() = 0;
};

// The main window's status line: the special notice beside its message (cp1252; an empty text hides it).
class IStatusLine
{
public:
    virtual ~IStatusLine() = default;
    [[nodiscard]] virtual const std::string& Speciaal() const = 0;
    virtual void SetSpeciaal(std::string_view text) = 0;
};

// The main window as the forms see it, in five roles. Every operation is pure, so the real main window cannot
// forget one; tests derive their recording doubles from TestMainWindowBase (tests/doubles), the only class with
// do-nothing defaults.

// Page forms, the contents and the history.
class IPageNavigation
{
public:
    virtual ~IPageNavigation() = default;
    [[nodiscard]] virtual ITabStrip* TabStrip() = 0;
    [[nodiscard]] virtual bool HasNavigationTree() const = 0;
    // The navigation tree; null when the window has none.
    [[nodiscard]] virtual TVynTreeView* NavigationTree() = 0;
    [[nodiscard]] virtual TVynSubForm* CurrentPageForm() = 0;
    // Index of a page form's display name in the registry, -1 when absent.
    [[nodiscard]] virtual int RegistryIndexOf(std::string_view displayName) const = 0;
    virtual void AddTocRec(const TTocRec& entry, int pageFormIndex) = 0;
    // Selects the contents entry of the form's current page and pushes the history.
    virtual void SyncTocPosition(TVynSubForm& form) = 0;
    // Start the next or previous registered page form (after the current page was allowed to be left);
    // false when there is none.
    virtual bool NextPageForm(TVynSubForm& form) = 0;
    virtual bool PreviousPageForm(TVynSubForm& form) = 0;
    [[nodiscard]] virtual int TocCount() const = 0;
    // Entry `index`; null outside the list.
    [[nodiscard]] virtual const TTocRec* TocEntry(int index) const = 0;
    // The current contents entry, -1 when none.
    [[nodiscard]] virtual int TocNr() const = 0;
    virtual void GotoTocRec(int index) = 0;
    // Opens the first contents entry whose path, else whose description, contains the text (cp1252); nothing for
    // a text that is empty when trimmed or found nowhere. Links in labels and the warnings list use it.
    virtual void GotoTocSubstring(const std::string& text) = 0;
    virtual void HistoryBack() = 0;
    virtual void HistoryForward() = 0;
    // Warnings of a page (clear, the hooks, the form's own, the persistent ones, the contents' levels).
    virtual void UpdatePageWarnings(TVynSubForm& form) = 0;
    virtual void PageWarningIndicator(TVynSubForm& form) = 0;
    // Every page form built gives the pages the case now leaves out no tab and no contents entry.
    virtual void SyncPageAvailability() = 0;
    // A number that moves whenever what a page shows may have changed (the case, the document, the day, the
    // colours, the font, the options); 0 when the window cannot tell, and every visit fills the page again.
    [[nodiscard]] virtual std::uint64_t PageStamp() = 0;
};

// The commands the page keys reach.
class IMainCommands
{
public:
    virtual ~IMainCommands() = default;
    virtual void SaveCommand() = 0;
    virtual void SaveAsCommand() = 0;
    virtual void OpenCommand() = 0;
    virtual void CalculatorCommand() = 0;
    virtual void PrintMainWindowImage() = 0;
    virtual void PrintCurrentPageForm() = 0;
    virtual void ShowDebugWindow(QWidget* form) = 0;
    virtual void NotesDialog() = 0;
    // F1 on a page whose controls name no help of their own: the help of the screen shown.
    virtual void HelpCommand() {}
};

// The dialogs over the page (the main window starts them through its own TDialogHost).
class IDialogOwner
{
public:
    virtual ~IDialogOwner() = default;
    // The first dialog of the chain became active (none: the chain is closed).
    virtual void SetActieveDialoog(TVynDlgForm* dialog) = 0;
    [[nodiscard]] virtual TVynDlgForm* ActieveDialoog() const = 0;
    // A dialog is shown; modal tells how.
    virtual void DialogShown(bool modal) = 0;
    // The main window's activation step: closes the dialog chain and refreshes the page.
    virtual void ActivateFromDialog() = 0;
};

// Colours and fonts.
class IAppearance
{
public:
    virtual ~IAppearance() = default;
    [[nodiscard]] virtual char ChosenColourScheme() const = 0;
    [[nodiscard]] virtual char ColourScheme() const = 0;
    virtual void ApplyColourScheme(char scheme) = 0;
    [[nodiscard]] virtual bool KadersOmInvulVelden() const = 0;
    [[nodiscard]] virtual std::string FontName() const = 0;
    [[nodiscard]] virtual int FontSize() const = 0;
    [[nodiscard]] virtual bool OverstrikeMode() const { return false; }
};

// What the window keeps for the forms on it (texts cp1252). The main window's own settings steps set the help file
// and the file help context; every form's update pass sets the help keyword and the page topic key.
class IWindowData
{
public:
    virtual ~IWindowData() = default;
    // Full path of the open document without extension; "" when none.
    [[nodiscard]] virtual const std::string& CurrentDocument() const = 0;
    // Set by the main window's document steps; emptied by a page form that cannot read the document.
    virtual void SetCurrentDocument(std::string path) = 0;
    // The file the open document is written to when "Opslaan als" decided it together with its question (the
    // name the question named, whatever files appear beside it later); "" when the document's name decides it.
    [[nodiscard]] virtual const std::string& CurrentDocumentFile() const
    {
        static const std::string none;
        return none;
    }
    // The help keyword of the form on screen: "topic#anchor" or a keyword; "" when it names none.
    [[nodiscard]] virtual const std::string& CurrentHelpKeyword() const = 0;
    virtual void SetCurrentHelpKeyword(std::string keyword) = 0;
    // The topic key of the page shown, cleared and set by every update pass.
    [[nodiscard]] virtual const std::string& CurrentPageTopicKey() const = 0;
    virtual void SetCurrentPageTopicKey(std::string key) = 0;
    // The help file the viewer opens; "" when there is none.
    [[nodiscard]] virtual const std::string& HelpFileName() const = 0;
    // Help context of the file dialogs and file error boxes (0: none).
    [[nodiscard]] virtual int FileHelpContext() const = 0;
    // The calculator's last result; a typed grid pastes it on UM_CALCRESULT.
    [[nodiscard]] virtual const std::string& CalculatorResult() const = 0;
    virtual void SetCalculatorResult(std::string result) = 0;
};

class IVynMainWindow : public IPageNavigation,
                       public IMainCommands,
                       public IDialogOwner,
                       public IAppearance,
                       public IWindowData
{
public:
    [[nodiscard]] virtual QWidget* Window() = 0;
    // The main window as the form that hears which control of the page was entered.
    [[nodiscard]] virtual IDataForm* DataForm() = 0;
    // The edits of the window's pages and dialogs (framework/CaseEdit.h).
    [[nodiscard]] virtual TCaseEdit& CaseEdit() = 0;
};

// The main window; none before it exists (and in most tests).
extern IVynMainWindow* TheMainWindow;

// Installs a main window for the lifetime of the guard (tests).
struct ScopedMainWindow : ScopedOverride<IVynMainWindow*>
{
    explicit ScopedMainWindow(IVynMainWindow* mainWindow) : ScopedOverride(TheMainWindow, mainWindow) {}
};

// The main window's data; without a main window (start-up, shut-down, bare forms in tests) one whose texts are
// empty, whose file help context is 0 and that keeps nothing it is given.
[[nodiscard]] IWindowData& WindowData();

// The calculator (F5, or an operator key typed in a numeric grid cell): shows the calculator dialog modally with
// help context 102, owned by `owner`, with `pasteGrid` (a typed grid, or null) as its paste target, started from
// `key` (0: none, as F5 starts it) and the cell's `text`, and destroys it also when the run fails. True when it
// closed with OK. The controls install it; without it F5 does nothing.
using CalculatorHook = std::function<bool(QWidget* owner, QWidget* pasteGrid, char key, const std::string& text)>;
CalculatorHook SetCalculatorHook(CalculatorHook hook);
[[nodiscard]] const CalculatorHook& CurrentCalculatorHook();
