#pragma once

#include "base/ScopedOverride.h"
#include "framework/VynForm.h"
#include "framework/VynToc.h"
#include "framework/wtAlg32Forms.h"

#include <QPointer>
#include <QStackedWidget>
#include <QWidget>

#include <climits>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

class IAppearance;
struct TEditLanding;
class ITabStrip;

// The page forms: borderless child windows on a panel of the main window, each with a notebook of pages, one
// page shown at a time. Tested in tests/framework/subform_test.cpp.

// The notebook of a page form: a stacked widget whose pages carry their names (cp1252, "_" for a blank in
// display; a name starting with "_" gets no tab).
class TVynNb final : public QStackedWidget
{
    Q_OBJECT

public:
    explicit TVynNb(QWidget* parent = nullptr);

    // Appends a page named `name` (also its objectName) and gives it.
    QWidget* AddPage(const std::string& name);
    [[nodiscard]] int PageCount() const { return count(); }
    [[nodiscard]] std::string PageName(int index) const;
    // Shows the page of that name; false when there is none.
    bool ShowPage(const std::string& name);
};

using TVynChildFormBase = VynForm<QWidget, TVynBasisForm>;

class TVynChildForm : public TVynChildFormBase
{
    Q_OBJECT

public:
    // Created invisible as a child of the main window's page area (`parent`).
    explicit TVynChildForm(const TwoPhaseKey& key, QWidget* parent = nullptr);

    // The main-window panel the form lies on.
    QPointer<QWidget> HostControl;

    // A page form is never a data form: the main window receives its recalculation requests.
    void InitDataFormFlag() override { IsDataForm = false; }
    // Bounds := the host's left and top with the given size; the host is remembered.
    void PlaceOnHost(QWidget* host, int width, int height);

    void Recalculate() override { TVynBasisForm::Recalculate(); }
};

class TVynSubForm : public TVynChildForm
{
    Q_OBJECT

public:
    explicit TVynSubForm(const TwoPhaseKey& key, QWidget* parent = nullptr);

    std::vector<std::string> PageNames;
    std::vector<std::string> PageSearchTexts;
    int PagNr = -1;
    QPointer<TVynNb> Notebook;
    TTocList TocEntries;
    int PageFormIndex = -1;
    bool ReadOnly = false;
    int DefaultPage = 0;
    int SubKey = 0;
    // The figures the page's labels are bound to that follow from the case's recalculation (none on most pages):
    // run after it in the page's passes and edits alike, before the bindings are written.
    std::function<void()> CaseFigures;

    // Hooks the pages override (framework behaviour in the comments).
    virtual void RegisterTocEntries(); // BuildTocEntries and hand them to the main window
    [[nodiscard]] virtual bool PageMayBeLeft() { return true; }
    [[nodiscard]] virtual bool PageAvailable(int page) { return page >= 0 && page < PageCount(); }
    // Why an existing page is not available in this case, in a line the user can act on (cp1252).
    [[nodiscard]] virtual std::string PageUnavailableReason(int page);
    virtual void AfterPageChange() {}
    virtual void ReadDocument() {}
    // The program is active again: the window shown, the page refreshed, the focus and caret back where they were.
    void DoApplicationActivate();
    // Another page form comes on screen: this one is hidden.
    void Verlaatsubform();
    // F2, F3, F4, F6, F7, F8, F9 and F11 (the Qt key); F8 opens the case's notes, the others do nothing here.
    void FunctionKey(int key);
    bool CloseQuery() { return FormCloseQuery(true); } // the main window closes: may this form go

    void FillPageNames(); // the notebook's page names, or the form's name
    void FillTabs(); // the page names into the main window's tab strip
    void SetReadOnly(bool on);
    [[nodiscard]] bool GetReadOnly() const { return ReadOnly; }
    void GotoPage(int page);
    void ShowNotebookPage();
    [[nodiscard]] int GetDefaultPage() const { return DefaultPage; }
    void SetDefaultPage(int page) { DefaultPage = page; }
    void CommitOnLeave() { CommitActiveEditor(); }
    void Attach(QWidget* host);
    void PrintPage();
    void StartSubForm(int page);
    void NextPage();
    void PreviousPage();
    [[nodiscard]] std::string TabToPage(int tabIndex) const;
    [[nodiscard]] int PageToTab(const std::string& pageName) const;
    void BuildTocEntries();
    void GotoSubKey();
    void PreviousTab();
    void NextTab();
    void PreviousPageForm();
    void NextPageForm();

    // Basis overrides.
    void InitVarList() override; // the list reset
    [[nodiscard]] QWidget* ContentParent() override;
    void UpdateWarnings() override;
    void UpdatePageState() override;
    [[nodiscard]] bool RefreshesTakenInput() const override { return true; }
    void RefreshTakenInput() override;
    void EscapeKey() override; // Esc: up the contents

    // May the current page be left? Every navigation asks first.
    bool VerlaatPagOk();
    bool GotoPageIfAvailable(int page);
    // Throws EOngeldigePagina "Kon niet naar <name> toe" for a page that does not exist or is not available.
    void GotoNamedPage(const std::string& name);
    void GotoTabPage();
    [[nodiscard]] bool TabChangeAllowed();
    void SyncTabToPage();
    // Pages that are not available have neither a tab nor a contents entry; when the case changed which pages
    // are, the tabs (of the form on screen) and the contents follow.
    void SyncAvailablePages();
    [[nodiscard]] int PageCount() const { return static_cast<int>(PageNames.size()); }
    [[nodiscard]] std::string CurrentPageName() const;
    // A page's name as its tab shows it ("_" as blanks, trimmed); empty for no page.
    [[nodiscard]] std::string PageCaption(int page) const;
    // The form's name with "_" as blanks.
    [[nodiscard]] std::string DisplayName() const;
    // The page form's SetFocus: when no control of it has the focus, the first bound control gets it.
    void FocusForm();

    // Parts a form does not show when it is made (a notebook's other pages). A form the main window makes leaves
    // them until their page is first entered or the program is idle, so they cost the start nothing; they are
    // built then with what the window gave the rest of the form (font, field borders, overstrike, read-only,
    // macros, the small screen's scale).
    void BuildLateParts();
    // Builds the first part still left for later, as if its page were entered but without showing it (polished, so
    // its first show costs no more than any later one); false when none was left. For work done while idle: the
    // first visit of a page then does not wait for its controls to be made.
    bool BuildNextLatePart();
    [[nodiscard]] int LatePartsLeft() const { return static_cast<int>(m_lateParts.size()); }
    // While one lives, the forms made leave their late parts for later.
    struct LeaveLatePartsForLater : ScopedOverride<bool>
    {
        LeaveLatePartsForLater();
    };

protected:
    bool event(QEvent* event) override;
    bool HandleFormMessage(TVynMessage& message) override;
    bool PreviewKey(QKeyEvent* event) override;
    // Builds the controls of `part` now, or later while a LeaveLatePartsForLater lives.
    void BuildPart(QWidget& part, std::function<void()> build);
    // The main window the form lies in (the first of its Qt parents that is one), which is how a page reaches it;
    // nullptr for a form on its own (tests). Known from construction on, so a page's build may ask it too.
    [[nodiscard]] IVynMainWindow* Host() const;

private:
    [[nodiscard]] int PageIndexOf(const std::string& name) const;
    // The page has a tab: a name without "_" in front, and available in this case.
    [[nodiscard]] bool tabbed(int page) const;
    void stepTab(int direction);
    void buildLateParts(bool shownOnly);
    // Builds part `index` of m_lateParts and takes it from the list.
    QWidget* buildLatePart(std::size_t index);
    // The key-down actions of PreviewKey, without and with modifiers.
    bool plainKey(int key, IVynMainWindow* main);
    // The focused control puts back typed text not taken yet; false when it had none.
    bool revertPendingInput();
    bool modifiedKey(Qt::KeyboardModifiers mods, int key, IVynMainWindow* main);
    bool m_keyHeld = false;
    // Set while a start brings a hidden form up to date: the form shows once its page is filled.
    bool m_showAfterFill = false;
    // The page its last pass filled and the main window's PageStamp then (0: none, or not to be trusted).
    int m_filledPage = -1;
    std::uint64_t m_filledStamp = 0;
    // Whether page `page` shows what a pass would write now: it was filled last, and nothing moved since.
    [[nodiscard]] bool filledAsItStands(int page) const;
    // The entry of a page filled as it stands: the window's part of a pass (help keys, warnings, colours, the
    // focus), its controls left as they are.
    void showAsFilled();
    std::vector<std::pair<QPointer<QWidget>, std::function<void()>>> m_lateParts;
    std::vector<char> m_availablePages; // as the contents last showed them
    // The contents the last walk brought in step, whole: its tree and how many entries it had.
    QPointer<QWidget> m_tocWalkedTree;
    int m_tocWalkedCount = -1;
};

// What the main window gives every control of a page form: its font, the borders of the input fields and
// overstrike. Read-only and the background are the form's own.
void ApplyWindowLook(QWidget& part, const IAppearance& window);

// A valid page of the form: -1 the first available page, INT_MAX the last, -2 the current one when available;
// else the page when available; otherwise the first available page; -1 when the form has none. A failure is
// shown ("Fout in GeldigePagina: ") and gives -1.
[[nodiscard]] int GeldigePagina(TVynSubForm& form, int page);
inline constexpr int kLastPage = INT_MAX;
inline constexpr int kCurrentPage = -2;
