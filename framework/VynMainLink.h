#pragma once

#include "framework/VynToc.h"

#include <functional>
#include <string>
#include <string_view>

class IDataForm;
class QWidget;
class TVynDlgForm;
class TVynSubForm;

// What the form bases use of the main window and its parts. The main-window base implements these; tests use
// recording doubles. Every operation has a do-nothing default, so a double overrides only what it records.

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

class IVynMainWindow
{
public:
    virtual ~IVynMainWindow() = default;

    [[nodiscard]] virtual QWidget* Window() = 0;
    // The main window as the form that receives recalculation requests while a page is shown.
    [[nodiscard]] virtual IDataForm* DataForm() = 0;

    // Page forms and contents.
    [[nodiscard]] virtual ITabStrip* TabStrip() { return nullptr; }
    [[nodiscard]] virtual bool HasNavigationTree() const { return false; }
    [[nodiscard]] virtual TVynSubForm* CurrentPageForm() { return nullptr; }
    // Index of a page form's display name in the registry, -1 when absent.
    [[nodiscard]] virtual int RegistryIndexOf(std::string_view) const { return -1; }
    virtual void AddTocRec(const TTocRec&, int /*pageFormIndex*/) { }
    // Selects the contents entry of the form's current page and pushes the history.
    virtual void SyncTocPosition(TVynSubForm&) { }
    // Start the next or previous registered page form (after the current page was allowed to be left);
    // false when there is none.
    virtual bool NextPageForm(TVynSubForm&) { return false; }
    virtual bool PreviousPageForm(TVynSubForm&) { return false; }
    [[nodiscard]] virtual int TocCount() const { return 0; }
    [[nodiscard]] virtual const TTocRec* TocEntry(int) const { return nullptr; }
    // The current contents entry, -1 when none.
    [[nodiscard]] virtual int TocNr() const { return -1; }
    virtual void GotoTocRec(int /*index*/) { }
    virtual void HistoryBack() { }
    virtual void HistoryForward() { }

    // Commands.
    virtual void SaveCommand() { }
    virtual void SaveAsCommand() { }
    virtual void OpenCommand() { }
    virtual void CalculatorCommand() { }
    virtual void PrintMainWindowImage() { }
    virtual void PrintCurrentPageForm() { }
    virtual void ShowDebugWindow(QWidget* /*form*/) { }
    virtual void NotesDialog() { }

    // Warnings of a page (clear, the hooks, the form's own, the persistent ones, the contents' levels).
    virtual void UpdatePageWarnings(TVynSubForm&) { }
    virtual void PageWarningIndicator(TVynSubForm&) { }

    // Appearance.
    [[nodiscard]] virtual char ChosenColourScheme() const { return 'A'; }
    [[nodiscard]] virtual char ColourScheme() const { return 'A'; }
    virtual void ApplyColourScheme(char /*scheme*/) { }
    [[nodiscard]] virtual bool KadersOmInvulVelden() const { return false; }
    [[nodiscard]] virtual std::string FontName() const { return "Arial"; }
    [[nodiscard]] virtual int FontSize() const { return 9; }

    // Dialogs over the page.
    // The first dialog of the chain became active (none: the chain is closed).
    virtual void SetActieveDialoog(TVynDlgForm*) { }
    [[nodiscard]] virtual TVynDlgForm* ActieveDialoog() const { return nullptr; }
    // A dialog is shown; modal tells how.
    virtual void DialogShown(bool /*modal*/) { }
    // The main window's activation step: closes the dialog chain and refreshes the page.
    virtual void ActivateFromDialog() { }
};

// The main window; none before it exists (and in most tests).
extern IVynMainWindow* TheMainWindow;

// Installs a main window for the lifetime of the guard (tests).
class ScopedMainWindow
{
public:
    explicit ScopedMainWindow(IVynMainWindow* mainWindow);
    ~ScopedMainWindow();
    ScopedMainWindow(const ScopedMainWindow&) = delete;
    ScopedMainWindow& operator=(const ScopedMainWindow&) = delete;

private:
    IVynMainWindow* m_previous;
};

// Program-wide texts of the framework (cp1252).
extern std::string CurrentDocument; // full path of the open document without extension; "" when none
extern std::string HelpKeyword;     // the help keyword of the form on screen: "topic#anchor" or a keyword
extern std::string PageTopicKey;    // the page topic key, set during every update pass
extern std::string HelpFileName;    // the help file the viewer opens
extern int FileHelpContext;         // help context of the file dialogs and file error boxes (0: none)

// The calculator (F5): shows the calculator dialog modally with help context 102, owned by `owner`, with
// `pasteGrid` (a typed grid, or null) as its paste target, and destroys it also when the run fails. The controls
// install it; without it F5 does nothing.
using CalculatorHook = std::function<void(QWidget* owner, QWidget* pasteGrid)>;
CalculatorHook SetCalculatorHook(CalculatorHook hook);
[[nodiscard]] const CalculatorHook& CurrentCalculatorHook();
