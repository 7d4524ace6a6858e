/*
 * Runs the page forms that are shown inside the main window. A stacked-widget notebook holds named
 * pages, and a child form sits over a host control. TVynSubForm maps its page names to tabs on the
 * main window's tab strip and to entries in the contents tree. It moves between pages under the
 * page-state rules, builds deferred parts once their page is shown, and routes keys to page, tab,
 * form and main-window commands. Most actions reach the main window through TheMainWindow and do
 * less or nothing when it is null. Attach must run before StartSubForm, because it fills
 * PageNames, which tabs, contents entries and page lookups all index by page number.
 */
#include "framework/VynSubForm.h"

#include "base/MessageBox.h"
#include "base/ScopeGuard.h"
#include "base/wtAlg32.h"
#include "framework/CaseEdit.h"
#include "framework/FormMetrics.h"
#include "framework/PendingInput.h"
#include "framework/VynForms.h"
#include "framework/VynFrameworkErrors.h"
#include "framework/VynMainLink.h"
#include "framework/VynPalette.h"
#include "framework/VynTreeView.h"
#include "framework/wtAlg32VarList.h"
#include "gui/ControlWalk.h"
#include "gui/PrintForm.h"
#include "gui/ProgramState.h"
#include "gui/wtAlgAllColours.h"
#include "platform/EventGuard.h"
#include "platform/QtText.h"
#include "platform/VynMessages.h"

#include <QApplication>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QVariant>

#include <algorithm>
#include <utility>

namespace {

// In page and form names an underscore stands for a blank in the caption shown.
std::string blanksForUnderscores(std::string text)
{
    for (char& c : text)
        if (c == '_')
            c = ' ';
    return text;
}

// Only blanks are trimmed, not tabs. For example, "  Kind " gives "Kind", and a name of blanks
// only gives an empty string.
std::string trimmed(const std::string& text)
{
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// A page whose name starts with '_' gets no tab, and neither does an empty name. For example,
// "Extra" gets a tab but "_Extra" does not.
bool hasTab(const std::string& name) { return !name.empty() && name.front() != '_'; }

ITabStrip* tabStrip() { return TheMainWindow != nullptr ? TheMainWindow->TabStrip() : nullptr; }

} // namespace

// --- TVynNb ---

TVynNb::TVynNb(QWidget* parent) : QStackedWidget(parent) {}

// The name is stored twice. The object name is converted from cp1252, while the raw bytes go into
// "PageName" so that PageName returns exactly the string given here.
QWidget* TVynNb::AddPage(const std::string& name)
{
    auto* page = new QWidget(this);
    page->setObjectName(QtFromCp1252(name));
    page->setProperty("PageName", QByteArray::fromStdString(name));
    addWidget(page);
    return page;
}

std::string TVynNb::PageName(int index) const
{
    const QWidget* page = widget(index);
    return page != nullptr ? page->property("PageName").toByteArray().toStdString() : std::string();
}

// Shows the first page with an equal name. It returns false and leaves the current page alone when
// no page matches.
bool TVynNb::ShowPage(const std::string& name)
{
    for (int i = 0; i < count(); ++i) {
        if (PageName(i) == name) {
            setCurrentIndex(i);
            return true;
        }
    }
    return false;
}

// --- TVynChildForm ---

TVynChildForm::TVynChildForm(const TwoPhaseKey& key, QWidget* parent) : TVynChildFormBase(key, parent)
{
    // With a parent the form is an embedded widget, and without one a frameless top-level window.
    // It stays hidden until it is shown on purpose.
    setWindowFlags(parent != nullptr ? Qt::Widget : Qt::FramelessWindowHint);
    move(0, 0);
    hide();
}

// Takes the host's x and y, which are in the host's parent's coordinates, together with the given
// size. Without a host only the size changes.
void TVynChildForm::PlaceOnHost(QWidget* host, int width, int height)
{
    if (host != nullptr)
        setGeometry(host->x(), host->y(), width, height);
    else
        resize(width, height);
    HostControl = host;
}

// --- TVynSubForm ---

TVynSubForm::TVynSubForm(const TwoPhaseKey& key, QWidget* parent) : TVynChildForm(key, parent) {}

// The nearest ancestor that implements IVynMainWindow, or null when there is none.
IVynMainWindow* TVynSubForm::Host() const
{
    for (QWidget* w = parentWidget(); w != nullptr; w = w->parentWidget())
        if (auto* window = dynamic_cast<IVynMainWindow*>(w))
            return window;
    return nullptr;
}

std::string TVynSubForm::DisplayName() const { return blanksForUnderscores(Cp1252FromQt(objectName())); }

// Empty while PagNr is outside the pages, for example -1 before the first GotoPage.
std::string TVynSubForm::CurrentPageName() const
{
    if (PagNr < 0 || PagNr >= PageCount())
        return {};
    return PageNames[static_cast<std::size_t>(PagNr)];
}

int TVynSubForm::PageIndexOf(const std::string& name) const
{
    for (int i = 0; i < PageCount(); ++i)
        if (PageNames[static_cast<std::size_t>(i)] == name)
            return i;
    return -1;
}

// Without a notebook the form counts as one page, named after the form.
void TVynSubForm::FillPageNames()
{
    PageNames.clear();
    if (Notebook) {
        for (int i = 0; i < Notebook->PageCount(); ++i)
            PageNames.push_back(Notebook->PageName(i));
    } else {
        PageNames.push_back(DisplayName());
    }
}

// Adds one level-1 heading with Page -1, then one level-2 entry per page whose caption is not
// blank. Entries keep their page index, so a skipped page leaves a gap. For example, names
// "Algemeen" and "__" give the heading plus one entry for page 0.
void TVynSubForm::BuildTocEntries()
{
    TocEntries.Clear();
    TTocRec heading;
    heading.Caption = DisplayName();
    heading.Level = 1;
    heading.Page = -1;
    TocEntries.AddCopy(heading);
    for (int i = 0; i < PageCount(); ++i) {
        const std::string caption = trimmed(blanksForUnderscores(PageNames[static_cast<std::size_t>(i)]));
        if (caption.empty())
            continue;
        TTocRec entry;
        entry.Caption = caption;
        entry.Level = 2;
        entry.Page = i;
        if (static_cast<std::size_t>(i) < PageSearchTexts.size())
            entry.SearchText = PageSearchTexts[static_cast<std::size_t>(i)];
        TocEntries.AddCopy(entry);
    }
}

// PageFormIndex comes from looking up the display name in the main window's registry and is stored
// with every entry added. SyncAvailablePages matches entries to this form by that index. Without a
// main window, the entries are built but not registered.
void TVynSubForm::RegisterTocEntries()
{
    BuildTocEntries();
    if (TheMainWindow == nullptr)
        return;
    PageFormIndex = TheMainWindow->RegistryIndexOf(DisplayName());
    for (const TTocRec& entry : TocEntries)
        TheMainWindow->AddTocRec(entry, PageFormIndex);
}

// Only tabbed pages get tabs, in page order, so tab and page indexes differ. For example, with
// pages "A", "_B" and "C" all available, A is tab 0 and C is tab 1. The strip is hidden without
// tabs and set to tab 0 otherwise, and SyncTabToPage later moves it to the current page.
void TVynSubForm::FillTabs()
{
    ITabStrip* strip = tabStrip();
    if (strip == nullptr)
        return;
    std::vector<std::string> captions;
    for (int page = 0; page < PageCount(); ++page)
        if (tabbed(page))
            captions.push_back(blanksForUnderscores(PageNames[static_cast<std::size_t>(page)]));
    // The same tabs (another entry of the form on screen) are kept as they are.
    bool same = strip->TabCount() == static_cast<int>(captions.size());
    for (int tab = 0; same && tab < strip->TabCount(); ++tab)
        same = strip->TabText(tab) == captions[static_cast<std::size_t>(tab)];
    if (!same) {
        strip->ClearTabs();
        for (const std::string& caption : captions)
            strip->AddTab(caption);
    }
    strip->SetVisible(strip->TabCount() > 0);
    if (strip->TabCount() > 0)
        strip->SetTabIndex(0);
    strip->Repaint();
}

// Availability takes part in the tab set, so a change in which pages the case has changes the
// tabs, and SyncAvailablePages then refills them.
bool TVynSubForm::tabbed(int page) const
{
    // Availability reads the case only.
    return hasTab(PageNames[static_cast<std::size_t>(page)]) && const_cast<TVynSubForm*>(this)->PageAvailable(page);
}

std::string TVynSubForm::TabToPage(int tabIndex) const
{
    int tab = -1;
    for (int page = 0; page < PageCount(); ++page)
        if (tabbed(page) && ++tab == tabIndex)
            return PageNames[static_cast<std::size_t>(page)];
    return {};
}

// Returns -1 both for a page without a tab and for an unknown name. In the example above,
// PageToTab("C") is 1 and PageToTab("_B") is -1.
int TVynSubForm::PageToTab(const std::string& pageName) const
{
    int tab = -1;
    for (int page = 0; page < PageCount(); ++page) {
        const bool withTab = tabbed(page);
        if (withTab)
            ++tab;
        if (PageNames[static_cast<std::size_t>(page)] == pageName)
            return withTab ? tab : -1;
    }
    return -1;
}

std::string TVynSubForm::PageCaption(int page) const
{
    return page >= 0 && page < PageCount() ? trimmed(blanksForUnderscores(PageNames[static_cast<std::size_t>(page)]))
                                           : std::string();
}

std::string TVynSubForm::PageUnavailableReason(int page)
{
    return "De pagina \"" + PageCaption(page) + "\" hoort niet bij de gegevens van dit dossier.";
}

void TVynSubForm::SyncAvailablePages()
{
    // Holds one flag per page and is compared as a whole with the last result to tell whether
    // anything changed.
    std::vector<char> available(PageNames.size());
    for (int page = 0; page < PageCount(); ++page)
        available[static_cast<std::size_t>(page)] = PageAvailable(page) ? 1 : 0;
    const bool changed = available != m_availablePages;
    m_availablePages = available;
    if (TheMainWindow == nullptr)
        return;
    if (changed && TheMainWindow->CurrentPageForm() == this && tabStrip() != nullptr) {
        FillTabs();
        SyncTabToPage();
    }
    // The contents entries are brought in step whenever they may differ: a form asks before its entries are in the
    // tree (while it is made), and only the entries whose state differs change. Only this walk sets which entries
    // show and the tree only grows, so with the same pages available and every entry found last time there is
    // nothing to do.
    TVynTreeView* tree = TheMainWindow->NavigationTree();
    if (tree == nullptr)
        return;
    if (!changed && m_tocWalkedTree == tree && m_tocWalkedCount == TheMainWindow->TocCount())
        return;
    // Cleared before the walk, so a walk that misses an entry or throws leaves the next call to
    // walk again.
    m_tocWalkedTree = nullptr;
    bool everyEntryFound = true;
    std::vector<std::pair<TVynTreeViewNodeData*, bool>> nodes;
    const TVynTreeViewNodeData* shownSibling = nullptr; // a page entry that stays, as the section shows it
    for (int i = 0; i < TheMainWindow->TocCount(); ++i) {
        const TTocRec* entry = TheMainWindow->TocEntry(i);
        if (entry == nullptr || entry->PageFormIndex != PageFormIndex || entry->IsHeading() || entry->Page < 0 ||
            entry->Page >= PageCount() || entry->TocPath.empty())
            continue;
        TVynTreeViewNodeData* node = TVynTreeView::DataOf(tree->Items().FindByPath(entry->TocPath));
        if (node == nullptr) {
            everyEntryFound = false;
            continue;
        }
        const bool show = available[static_cast<std::size_t>(entry->Page)] != 0;
        // The first entry that stays available and was not hidden for being unavailable becomes
        // shownSibling. Entries that come back copy its Shown state.
        if (show && shownSibling == nullptr && !node->NeverShown)
            shownSibling = node;
        nodes.emplace_back(node, show);
    }
    bool repaint = false;
    for (auto [node, show] : nodes) {
        // An entry whose availability has not flipped is left as it is, so its Shown state is only
        // touched when the page comes or goes.
        if (node->NeverShown == !show)
            continue;
        node->NeverShown = !show;
        // A page that comes back is shown as its section's other pages are.
        node->Shown = show && (shownSibling == nullptr || shownSibling->Shown);
        repaint = true;
    }
    // The walk is recorded only when every entry was found, so entries that reach the tree later
    // still get their flags.
    if (everyEntryFound) {
        m_tocWalkedTree = tree;
        m_tocWalkedCount = TheMainWindow->TocCount();
    }
    if (repaint)
        tree->PaintAll();
}

// Walks back from the current page to the nearest page that has a tab. For example, on "_B", page
// 1 of "A", "_B", "C", it selects tab 0 for "A". When no earlier page has a tab, the strip is
// hidden. A PagNr past the end is treated as the last page.
void TVynSubForm::SyncTabToPage()
{
    ITabStrip* strip = tabStrip();
    if (strip == nullptr)
        return;
    int tab = -1;
    for (int page = std::min(PagNr, PageCount() - 1); page >= 0 && tab < 0; --page)
        tab = PageToTab(PageNames[static_cast<std::size_t>(page)]);
    if (tab < 0)
        strip->SetVisible(false);
    else
        strip->SetTabIndex(tab);
    strip->Repaint();
}

// Does nothing when the state is unchanged. The colour scheme changes only when this form is the
// current one, using 'R' while read-only and the chosen scheme otherwise.
void TVynSubForm::SetReadOnly(bool on)
{
    const bool changed = ReadOnly != on;
    ReadOnly = on;
    if (!changed)
        return;
    SetReadOnlyInTree(this, on);
    if (TheMainWindow != nullptr && TheMainWindow->CurrentPageForm() == this)
        TheMainWindow->ApplyColourScheme(on ? 'R' : TheMainWindow->ChosenColourScheme());
}

void TVynSubForm::ShowNotebookPage()
{
    if (Notebook)
        Notebook->ShowPage(CurrentPageName());
}

bool TVynSubForm::GotoPageIfAvailable(int page)
{
    if (!PageAvailable(page))
        return false;
    GotoPage(page);
    return true;
}

namespace {
// True only inside a LeaveLatePartsForLater scope. While it is true, BuildPart queues its part
// instead of building it.
bool leaveLatePartsForLater = false;
} // namespace

TVynSubForm::LeaveLatePartsForLater::LeaveLatePartsForLater() : ScopedOverride(leaveLatePartsForLater, true) {}

// Overwrite mode is only switched on here, never off.
void ApplyWindowLook(QWidget& part, const IAppearance& window)
{
    ApplyFontToControls(&part, window.FontSize(), window.FontName());
    SetGridBorderStyleInTree(&part,
                             window.KadersOmInvulVelden() ? TGridBorderStyle::bsSingle : TGridBorderStyle::bsNone);
    if (window.OverstrikeMode())
        SetOverwriteModeInTree(&part, 1);
}

// The part is held by a QPointer. If it is deleted before its turn, the build still runs, but none
// of the after-steps are applied.
void TVynSubForm::BuildPart(QWidget& part, std::function<void()> build)
{
    if (leaveLatePartsForLater)
        m_lateParts.emplace_back(&part, std::move(build));
    else
        build();
}

void TVynSubForm::BuildLateParts() { buildLateParts(false); }

// i advances only when a part is skipped, because building erases entry i and the next part moves
// into its place. With shownOnly, parts whose widget is gone are built as well.
void TVynSubForm::buildLateParts(bool shownOnly)
{
    for (std::size_t i = 0; i < m_lateParts.size();) {
        if (shownOnly && !m_lateParts[i].first.isNull() && !m_lateParts[i].first->isVisibleTo(this)) {
            ++i;
            continue;
        }
        buildLatePart(i);
    }
}

QWidget* TVynSubForm::buildLatePart(std::size_t index)
{
    // The entry is removed before build runs, so a build that throws is not queued again.
    auto [part, build] = std::move(m_lateParts[index]);
    m_lateParts.erase(m_lateParts.begin() + static_cast<std::ptrdiff_t>(index));
    build();
    if (part.isNull())
        return nullptr;
    // What Attach did to the rest of the form.
    if (ScreenClass == 0)
        ScaleChildrenBy(part, 84, 100);
    ExpandControlMacros(part);
    if (TheMainWindow != nullptr)
        ApplyWindowLook(*part, *TheMainWindow);
    // Needed because SetReadOnly only reaches controls that existed when the state changed.
    if (ReadOnly)
        SetReadOnlyInTree(part, true);
    return part;
}

// Returns true even when the part was already gone, so false means only that the queue is empty.
bool TVynSubForm::BuildNextLatePart()
{
    if (m_lateParts.empty())
        return false;
    // Polished with its children as a first show would.
    if (QWidget* part = buildLatePart(0))
        part->ensurePolished();
    return true;
}

// True only for the page that was filled last, with a recorded stamp, while the form is Stale and
// the main window's PageStamp still equals that stamp. For example, a page filled at stamp 7 and
// revisited with the stamp still at 7 is shown without a refresh. A stamp of 0 means nothing is
// recorded.
bool TVynSubForm::filledAsItStands(int page) const
{
    return page == m_filledPage && m_filledStamp != 0 && State() == TPageState::Stale && TheMainWindow != nullptr &&
           TheMainWindow->PageStamp() == m_filledStamp;
}

// Everything a refresh does besides writing the fields. The focus is set by a posted UM_REFOCUS,
// which arrives after the events now pending.
void TVynSubForm::showAsFilled()
{
    TakeBackInput();
    SetHelpKeyword();
    SetPageTopicKey();
    UpdateWarnings();
    if (TheMainWindow != nullptr) {
        TheMainWindow->PageWarningIndicator(*this);
        TheMainWindow->ApplyColourScheme(ReadOnly ? 'R' : TheMainWindow->ChosenColourScheme());
    }
    AfterPageChange();
    FocusTarget = nullptr;
    FocusPending = true;
    PostVynMessage(this, UM_REFOCUS);
}

void TVynSubForm::GotoPage(int page)
{
    // A page is changed once the page's input was taken, or before its first pass.
    if (State() != TPageState::NotShown && State() != TPageState::Stale)
        return;
    // A page whose case has not moved since it was filled is shown as it is.
    bool ready = filledAsItStands(page);
    // This is set before the setup, so the contents position, the notebook and the refresh all use
    // the new page.
    PagNr = page;
    try {
        const TPageState before = BeginSetUp();
        // EndSetUp runs on both paths, and always before the refresh below.
        ScopeExit done([this, before] { EndSetUp(before); });
        if (TheMainWindow != nullptr)
            TheMainWindow->SyncTocPosition(*this);
        ShowNotebookPage();
        // A page entered before the window built it.
        const std::size_t lateParts = m_lateParts.size();
        buildLateParts(true);
        // Parts built just now hold unfilled controls, so the page then needs a full refresh even
        // if the case has not moved.
        ready = ready && m_lateParts.size() == lateParts;
    } catch (...) {
        // On a throw the page is still refreshed at the new PagNr before the exception goes on.
        FullRefresh();
        throw;
    }
    if (ready)
        showAsFilled();
    else
        FullRefresh();
    // Set only by StartSubForm, so only the first page change shows the form here. The exchange
    // clears the flag for every later change.
    if (std::exchange(m_showAfterFill, false))
        show();
    SyncTabToPage();
}

void TVynSubForm::GotoNamedPage(const std::string& name)
{
    const int page = PageIndexOf(name);
    // Also throws for the empty name that TabToPage returns for a tab past the end.
    if (page < 0 || !PageAvailable(page))
        throw EOngeldigePagina("Kon niet naar " + name + " toe");
    GotoPage(page);
}

void TVynSubForm::GotoTabPage()
{
    if (ITabStrip* strip = tabStrip())
        GotoNamedPage(TabToPage(strip->TabIndex()));
}

bool TVynSubForm::TabChangeAllowed() { return tabStrip() != nullptr && VerlaatPagOk(); }

bool TVynSubForm::VerlaatPagOk()
{
    FocusPending = false;
    // Before the page's first pass, once its input was taken, and from inside a validation, a pass or a
    // recalculation (an edit's) it is left unasked.
    if (State() != TPageState::Idle || RecalcRuns())
        return true;
    // Typed text, also text that leaves the value as it was, is shown as the page writes it on the next visit.
    if (auto* edit = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        edit != nullptr && edit->isModified() && isAncestorOf(edit))
        m_filledStamp = 0;
    const bool inputTaken = ValidateActiveInput();
    // On leaving, the first grid among the active control's ancestors goes back to cell (0,0).
    if (inputTaken && PageMayBeLeft()) {
        for (QWidget* w = ActiveControl(); w != nullptr && w != this; w = w->parentWidget()) {
            if (auto* grid = dynamic_cast<IKolomGrid*>(w)) {
                grid->GotoCell(0, 0);
                break;
            }
        }
        return true;
    }
    TakeBackInput();
    // A refused input keeps its typed text for correction: the control put the focus back on it, and a refresh
    // would write the old value over it.
    if (inputTaken)
        UpdatePass(TPassFocus::Target);
    // Puts the contents position back on this form's page, since the move was refused.
    if (TheMainWindow != nullptr)
        TheMainWindow->SyncTocPosition(*this);
    return false;
}

void TVynSubForm::RefreshTakenInput()
{
    if (PageAvailable(PagNr))
        FullUpdate(TPassFocus::Active);
}

void TVynSubForm::InitVarList() { Bindings().Reset(); }

// The most recently added child widget of the notebook. It falls back to the form itself without a
// notebook or without a child widget.
QWidget* TVynSubForm::ContentParent()
{
    if (Notebook) {
        const QObjectList& children = Notebook->children();
        for (auto it = children.rbegin(); it != children.rend(); ++it)
            if (auto* widget = qobject_cast<QWidget*>(*it))
                return widget;
    }
    return this;
}

void TVynSubForm::UpdateWarnings()
{
    if (TheMainWindow != nullptr)
        TheMainWindow->UpdatePageWarnings(*this);
}

void TVynSubForm::UpdatePageState()
{
    if (TheMainWindow != nullptr) {
        // An edit may have changed which pages the case has, on any page form.
        TheMainWindow->SyncPageAvailability();
        TheMainWindow->PageWarningIndicator(*this);
        TheMainWindow->ApplyColourScheme(ReadOnly ? 'R' : TheMainWindow->ChosenColourScheme());
    }
    AfterPageChange();
    // Every pass comes here: the page shows the case as it stands now.
    m_filledPage = PagNr;
    // Without a main window the stamp is 0, so filledAsItStands stays false and the next visit
    // refreshes fully.
    m_filledStamp = TheMainWindow != nullptr ? TheMainWindow->PageStamp() : 0;
}

// Moves to the first available page after the current one. Past the last page it asks the main
// window for the next page form, and when there is none the input is taken back.
void TVynSubForm::NextPage()
{
    if (!VerlaatPagOk())
        return;
    for (int page = PagNr + 1; page < PageCount(); ++page)
        if (GotoPageIfAvailable(page))
            return;
    if (TheMainWindow == nullptr || !TheMainWindow->NextPageForm(*this))
        TakeBackInput();
}

void TVynSubForm::PreviousPage()
{
    if (!VerlaatPagOk())
        return;
    // min with PageCount makes a PagNr past the end start from the last page.
    for (int page = std::min(PagNr, PageCount()) - 1; page >= 0; --page)
        if (GotoPageIfAvailable(page))
            return;
    if (TheMainWindow == nullptr || !TheMainWindow->PreviousPageForm(*this))
        TakeBackInput();
}

void TVynSubForm::NextTab() { stepTab(+1); }

void TVynSubForm::PreviousTab() { stepTab(-1); }

// The next available tab in the direction; past the last or first tab the next or previous page form.
void TVynSubForm::stepTab(int direction)
{
    ITabStrip* strip = tabStrip();
    if (!VerlaatPagOk() || strip == nullptr)
        return;
    for (int tab = strip->TabIndex() + direction;; tab += direction) {
        if (tab < 0 || tab >= strip->TabCount()) {
            if (direction > 0)
                NextPageForm();
            else
                PreviousPageForm();
            return;
        }
        const int page = PageIndexOf(TabToPage(tab));
        if (page >= 0 && PageAvailable(page)) {
            strip->SetTabIndex(tab);
            GotoTabPage();
            return;
        }
    }
}

void TVynSubForm::NextPageForm()
{
    if (VerlaatPagOk() && TheMainWindow != nullptr)
        TheMainWindow->NextPageForm(*this);
}

void TVynSubForm::PreviousPageForm()
{
    if (VerlaatPagOk() && TheMainWindow != nullptr)
        TheMainWindow->PreviousPageForm(*this);
}

// Skips earlier entries at the same or a deeper level, then goes to the parent entry. When a
// heading comes first, it goes to the first entry after that heading. For example, with heading 0
// and level-2 entries 1 to 3, Escape on entry 3 goes to entry 1, and on entry 1 it stays. A
// missing entry ends the walk.
void TVynSubForm::EscapeKey()
{
    if (!VerlaatPagOk() || TheMainWindow == nullptr)
        return;
    const int current = TheMainWindow->TocNr();
    const TTocRec* currentEntry = TheMainWindow->TocEntry(current);
    if (currentEntry == nullptr)
        return;
    for (int i = current - 1; i >= 0; --i) {
        const TTocRec* entry = TheMainWindow->TocEntry(i);
        if (entry == nullptr)
            return;
        if (entry->Level >= currentEntry->Level && !entry->IsHeading())
            continue;
        if (entry->IsHeading()) {
            // At the top of its part Escape stays.
            if (i + 1 != current)
                TheMainWindow->GotoTocRec(i + 1);
        } else {
            TheMainWindow->GotoTocRec(i);
        }
        return;
    }
}

// The nearest IPendingInput between the focus widget and the form decides the result. Without one
// the result is false.
bool TVynSubForm::revertPendingInput()
{
    for (QWidget* w = QApplication::focusWidget(); w != nullptr && w != this; w = w->parentWidget())
        if (auto* pending = dynamic_cast<IPendingInput*>(w))
            return pending->RevertPendingInput();
    return false;
}

void TVynSubForm::GotoSubKey()
{
    // Only sets the direction for the next focus move, and only when SubKey is set.
    if (SubKey != 0)
        FocusDirection = kFocusForward;
}

void TVynSubForm::FunctionKey(int key)
{
    // Here only F8 does anything, and only while a document is open; the other keys passed in are
    // ignored.
    if (key == Qt::Key_F8 && TheMainWindow != nullptr && !TheMainWindow->CurrentDocument().empty())
        TheMainWindow->NotesDialog();
}

// The notebook is found first because FillPageNames reads it. PageSearchTexts gets one empty text
// per page. The entries are registered before the document is read. An EOpenFout resets the page
// and clears the current document, while other exceptions go on to the caller.
void TVynSubForm::Attach(QWidget* host)
{
    Notebook = FindControlOfClass<TVynNb>(this);
    ReadOnly = false;
    if (ScreenClass == 0)
        ScaleFormBy(this, 84, 100);
    PlaceOnHost(host, ScreenMetrics.PageFormWidth, ScreenMetrics.PageFormHeight);
    FillPageNames();
    PageSearchTexts.assign(PageNames.size(), std::string());
    ResetPage();
    ExpandControlMacros(this);
    RegisterTocEntries();
    if (TheMainWindow != nullptr && !TheMainWindow->CurrentDocument().empty()) {
        try {
            ReadDocument();
        } catch (const EOpenFout&) {
            ResetPage();
            TheMainWindow->SetCurrentDocument({});
        }
    }
}

void TVynSubForm::StartSubForm(int page)
{
    // The page is filled before the form shows: a control shown or hidden on a form on screen costs a layout pass
    // of its parents and a round trip to the display each, and the whole form is painted once it shows anyway.
    m_showAfterFill = true;
    // Shows the form on every path, including when no valid page was found.
    ScopeExit shown([this] {
        m_showAfterFill = false;
        show();
    });
    if (DummyButton() != nullptr)
        DummyButton()->setEnabled(true);
    FillTabs();
    if (ITabStrip* strip = tabStrip())
        strip->SetHint({});
    QPalette pal = palette();
    pal.setColor(QPalette::Window, ToQColor(PaletteForm));
    setPalette(pal);
    setAutoFillBackground(true);
    if (!GotoPageIfAvailable(page))
        throw EOngeldigePagina("Kon SubForm niet starten.. geen geldige pagina (PagNr = " + std::to_string(page) +
                               ") gevonden");
}

void TVynSubForm::Verlaatsubform() { hide(); }

void TVynSubForm::PrintPage() { PrintFormImage(grab().toImage()); }

void TVynSubForm::DoApplicationActivate()
{
    const auto step = [](const char* text, auto&& f) {
        // Each step catches its own exceptions, so a failing step is reported and the later steps
        // still run.
        try {
            f();
        } catch (const std::exception& e) {
            ShowErrorMessage(std::string(text) + "\r\n" + e.what(), false);
        }
    };
    try {
        QWidget* mainWidget = TheMainWindow != nullptr ? TheMainWindow->Window() : nullptr;
        step("Fout bij het terugkeren naar het programma (venster tonen): ", [&] {
            if ((mainWidget != nullptr && !mainWidget->isVisible()) || !isVisible()) {
                if (mainWidget != nullptr)
                    mainWidget->show();
                show();
                QCoreApplication::processEvents();
            }
        });
        step("Fout bij het terugkeren naar het programma (venster herstellen): ", [&] {
            if (mainWidget != nullptr && mainWidget->isMinimized()) {
                mainWidget->showNormal();
                QCoreApplication::processEvents();
            }
        });
        QPointer<QWidget> remembered;
        std::int32_t column = 0;
        std::int32_t row = 0;
        // The refresh writes the fields anew, which puts the caret at the end: typing must go on where it was.
        QPointer<QLineEdit> edit;
        QString editText;
        int caret = 0;
        int selectionStart = -1;
        int selectionLength = 0;
        step("Fout bij het terugkeren naar het programma (pagina verversen): ", [&] {
            // The refresh runs only when no dialog is active. The active control, its grid cell
            // and the focused line edit's text, caret and selection are saved before the refresh.
            if (TheMainWindow != nullptr && TheMainWindow->ActieveDialoog() == nullptr) {
                remembered = ActiveControl();
                if (auto* grid = dynamic_cast<IKolomGrid*>(remembered.data()))
                    grid->GetCurrentCell(column, row);
                edit = qobject_cast<QLineEdit*>(window()->focusWidget());
                if (edit != nullptr && isAncestorOf(edit)) {
                    editText = edit->text();
                    caret = edit->cursorPosition();
                    selectionStart = edit->selectionStart();
                    selectionLength = edit->selectionLength();
                } else {
                    edit = nullptr;
                }
                FullRefresh();
            }
        });
        QCoreApplication::processEvents();
        step("Fout bij het terugkeren naar het programma (invoerveld kiezen): ", [&] {
            QWidget* focusable = nullptr;
            if (remembered && CanTakeFocus(remembered, focusable)) {
                if (auto* grid = dynamic_cast<IKolomGrid*>(remembered.data()))
                    grid->GotoCell(column, row);
                remembered->setFocus();
            }
            // The caret or selection is restored only when the refresh left the edit's text
            // unchanged.
            if (edit != nullptr && edit->isVisible() && edit->text() == editText) {
                if (!edit->hasFocus())
                    edit->setFocus(Qt::ActiveWindowFocusReason);
                if (selectionStart >= 0)
                    edit->setSelection(selectionStart, selectionLength);
                else
                    edit->setCursorPosition(caret);
            }
        });
    } catch (const std::exception& e) {
        ShowErrorMessage(std::string("Fout bij het terugkeren naar het programma: \r\n") + e.what(), false);
    }
}

void TVynSubForm::FocusForm()
{
    // Back from a message box or another program the control that had the focus keeps it, caret and all: the
    // window remembers it as its focus widget.
    QWidget* last = window()->focusWidget();
    if (last != nullptr && isAncestorOf(last) && last->isVisible() && last->isEnabled()) {
        if (QApplication::focusWidget() != last)
            last->setFocus(Qt::ActiveWindowFocusReason);
        return;
    }
    setFocus();
    QCoreApplication::processEvents();
    if (ActiveControl() == nullptr) {
        FocusTarget = nullptr;
        FocusPending = true;
        // Sent, not posted, so the refocus happens before FocusForm returns.
        SendVynMessage(this, UM_REFOCUS);
    }
}

bool TVynSubForm::HandleFormMessage(TVynMessage& message)
{
    switch (message.Msg()) {
    case UM_ENDWINDOWLOCK:
        // Ends the update of every locked window until none is left. Any other message goes to the
        // base class.
        while (QWidget* locked = FormUpdateLockedWindow())
            EndFormUpdate(locked);
        return true;
    default:
        return TVynChildForm::HandleFormMessage(message);
    }
}

bool TVynSubForm::event(QEvent* event)
{
    // The release of a key that opened a dialog (F5, F12) reaches the dialog, not this form: back in the window,
    // no key counts as held, or the next key would be lost.
    if (event->type() == QEvent::WindowActivate)
        m_keyHeld = false;
    return TVynChildForm::event(event);
}

// Returns true when the key is consumed here. A modifier key on its own passes through and does
// not count as held.
bool TVynSubForm::PreviewKey(QKeyEvent* event)
{
    const int key = event->key();
    if (event->type() == QEvent::KeyRelease) {
        if (!event->isAutoRepeat())
            m_keyHeld = false;
        return false;
    }
    if (key == Qt::Key_Shift || key == Qt::Key_Control || key == Qt::Key_Alt || key == Qt::Key_Meta ||
        key == Qt::Key_AltGr)
        return false;
    // A held key acts once. Typed characters still reach the control: only the key-down actions are held back.
    const bool held = m_keyHeld || event->isAutoRepeat();
    m_keyHeld = true;
    if (held) {
        const QString text = event->text();
        const bool typesCharacter =
            !text.isEmpty() && (text.at(0) >= QLatin1Char(' ') || text.at(0) == QLatin1Char('\b'));
        // A held or auto-repeated key is swallowed unless it types a character or a backspace. For
        // example, holding PageDown moves only one page, while holding 'a' still types.
        return !typesCharacter;
    }

    const bool functionKey = key >= Qt::Key_F1 && key <= Qt::Key_F12;
    // Commits the active editor first, so the command works on the typed value.
    if (functionKey)
        CommitActiveEditor();

    // Meta is masked out, so a key with only Meta held takes the plain-key path.
    const Qt::KeyboardModifiers mods = event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    IVynMainWindow* main = TheMainWindow;
    if (mods == Qt::NoModifier)
        return plainKey(key, main);
    return modifiedKey(mods, key, main);
}

// The keys without Shift, Ctrl or Alt.
bool TVynSubForm::plainKey(int key, IVynMainWindow* main)
{
    switch (key) {
    case Qt::Key_Escape:
        // Typed text not taken yet is put back first, as in any grid; only then does Esc move up the contents.
        if (!revertPendingInput())
            EscapeKey();
        return true;
    case Qt::Key_PageUp:
        PreviousPage();
        return true;
    case Qt::Key_PageDown:
        NextPage();
        return true;
    case Qt::Key_F1:
        if (!HelpRequest() && main != nullptr)
            main->HelpCommand();
        return true;
    case Qt::Key_F3:
    case Qt::Key_F7:
        // F3 and F7 go on to the main window as well, whose keys they are (the text search, the warnings): a page
        // form built after the window's own key filter sees them first.
        FunctionKey(key);
        // With a main window this returns false, so the key goes on to the main window after the
        // form has seen it.
        return main == nullptr;
    case Qt::Key_F5:
        ShowCalculator();
        return true;
    case Qt::Key_F2:
    case Qt::Key_F4:
    case Qt::Key_F6:
    case Qt::Key_F8:
    case Qt::Key_F9:
    case Qt::Key_F11:
        FunctionKey(key);
        return true;
    case Qt::Key_F12:
        if (main)
            main->SaveAsCommand();
        return true;
    default:
        return false;
    }
}

// The keys with Shift, Ctrl or Alt.
bool TVynSubForm::modifiedKey(Qt::KeyboardModifiers mods, int key, IVynMainWindow* main)
{
    if (mods == Qt::ShiftModifier) {
        switch (key) {
        case Qt::Key_F5:
            ShiftF5Key();
            return true;
        case Qt::Key_F12:
            if (main)
                main->SaveCommand();
            return true;
        default:
            return false;
        }
    }
    if (mods == Qt::AltModifier) {
        switch (key) {
        case Qt::Key_PageUp:
            PreviousPageForm();
            return true;
        case Qt::Key_PageDown:
            NextPageForm();
            return true;
        case Qt::Key_Left:
            if (main)
                main->HistoryBack();
            return true;
        case Qt::Key_Right:
            if (main)
                main->HistoryForward();
            return true;
        case Qt::Key_F12:
            if (main)
                main->PrintMainWindowImage();
            return true;
        default:
            return false;
        }
    }
    if (mods == Qt::ControlModifier) {
        switch (key) {
        case Qt::Key_Tab:
            NextTab();
            return true;
        case Qt::Key_PageUp:
            PreviousTab();
            return true;
        case Qt::Key_PageDown:
            NextTab();
            return true;
        case Qt::Key_F12:
            if (main)
                main->OpenCommand();
            return true;
        default:
            return false;
        }
    }
    if (mods == (Qt::ControlModifier | Qt::ShiftModifier)) {
        switch (key) {
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
            PreviousTab();
            return true;
        case Qt::Key_F5:
            if (main)
                main->ShowDebugWindow(this);
            return true;
        case Qt::Key_F12:
            if (main)
                main->PrintCurrentPageForm();
            return true;
        default:
            return false;
        }
    }
    return false;
}

// -1 asks for the first available page and kLastPage for the last. kCurrentPage gives PagNr when
// it is available, and any other page gives itself when available. In every other case the first
// available page is returned. The result is -1 when no page is available or on an error, which is
// shown in a message.
int GeldigePagina(TVynSubForm& form, int page)
{
    try {
        const int count = form.PageCount();
        const auto available = [&](int p) { return p >= 0 && p < count && form.PageAvailable(p); };
        const auto first = [&] {
            for (int p = 0; p < count; ++p)
                if (available(p))
                    return p;
            return -1;
        };
        if (page == -1)
            return first();
        if (page == kLastPage) {
            for (int p = count - 1; p >= 0; --p)
                if (available(p))
                    return p;
            return -1;
        }
        if (page == kCurrentPage)
            return available(form.PagNr) ? form.PagNr : first();
        return available(page) ? page : first();
    } catch (const std::exception& e) {
        ShowErrorMessage(std::string("Fout bij het kiezen van een pagina: \r\n") + e.what(), false);
        return -1;
    }
}
