/*
 * Main window logic. It keeps a registry of page forms by display name, with underscores shown as
 * spaces, and builds them at start, later one per event-loop turn after the first paint, or on
 * demand when navigated to. StartSubForm switches the current page form after the current page
 * agrees to be left. The contents list (m_toc) maps entries to registry indexes and pages, and
 * drives GotoTocIndex, back and forward, and warnings. While a dialog is active it takes the
 * recalculation requests, the tab strip is disabled and the info bar shows the Esc hint, until a
 * dialog-closed message or a click returns control to the page. An application-wide filter reports
 * key presses and left clicks in this window.
 */
#include "framework/VynHoofdForm.h"

#include "base/Accents.h"
#include "base/FileUtils.h"
#include "base/MessageBox.h"
#include "base/ScopeGuard.h"
#include "base/VynErrors.h"
#include "base/clock.h"
#include "base/wtAlg32.h"
#include "base/wtAlg32Settings.h"
#include "framework/FormMetrics.h"
#include "framework/NbTabset.h"
#include "framework/VynDirDlg.h"
#include "framework/VynForms.h"
#include "framework/VynResults.h"
#include "framework/VynTreeView.h"
#include "gui/GridContract.h"
#include "gui/wtAlgAllForms.h"
#include "platform/EventGuard.h"
#include "platform/Fonts.h"
#include "platform/QtText.h"
#include "platform/VynMessages.h"

#include <QApplication>
#include <QCoreApplication>
#include <QMouseEvent>
#include <QTimer>

#include <algorithm>
#include <cctype>
#include <exception>
#include <optional>

TStatusLineRef& TStatusLineRef::operator=(IStatusLine* line)
{
    // Both the interface and its widget are kept; m_widget is null when the status line is not a
    // QWidget.
    m_line = line;
    m_widget = dynamic_cast<QWidget*>(line);
    return *this;
}

namespace {

bool sameText(std::string_view a, std::string_view b)
{
    // The lengths must match, and then each byte is compared through tolower on an unsigned char,
    // so only ASCII letters fold.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

std::string replaced(std::string text, char from, char to)
{
    std::replace(text.begin(), text.end(), from, to);
    return text;
}

// Accents stripped, letter case ignored, only digits and letters kept.
std::string fontKey(std::string_view name)
{
    std::string key;
    for (char c : StripAccents(name))
        if (std::isalnum(static_cast<unsigned char>(c)))
            key += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return key;
}

std::string exceptionText(const std::exception_ptr& error)
{
    // The exception is rethrown only to read its message; anything that is not a std::exception
    // reads "Onbekende fout".
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "Onbekende fout";
    }
}

// Runs a step of a page change; a failure is shown with the step's name in front and the change goes on.
template <typename F>
void shownStep(const char* name, F&& f)
{
    // Catches everything, so one failing step of a page change cannot stop the steps after it.
    try {
        f();
    } catch (...) {
        ShowErrorMessage(std::string(name) + ": " + exceptionText(std::current_exception()), false);
    }
}

} // namespace

void TVynHoofdForm::setInfoBarSpecial(std::string_view text)
{
    if (MainInfoBar != nullptr)
        MainInfoBar->SetSpeciaal(text);
}

// A dialog that was destroyed before its closing reached the main window leaves no active dialog behind, but
// its hint and the dimmed tab strip would stay: the window is free again.
void TVynHoofdForm::releaseGoneDialog()
{
    // Acts only while the info bar shows exactly kEscHint, so another special text is never
    // cleared here.
    if (MainInfoBar == nullptr || MainInfoBar->Speciaal() != kEscHint)
        return;
    if (MainTabSet != nullptr)
        MainTabSet->setEnabled(true);
    setInfoBarSpecial({});
}

// A left-button press on any control of the main window, seen before the control gets it.
class TVynHoofdForm::ClickPreviewFilter final : public QObject
{
public:
    // The filter is a child of the main window and is deleted with it; ConstructSteps installs it
    // on the application.
    explicit ClickPreviewFilter(TVynHoofdForm& mainWindow) : QObject(&mainWindow), m_main(mainWindow) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // A key press in any widget of this window marks input activity. The event is never
        // consumed: every branch returns false.
        if (event->type() == QEvent::KeyPress) {
            auto* widget = qobject_cast<QWidget*>(watched);
            if (widget != nullptr && widget->window() == &m_main)
                m_main.InputActivity = true;
            return false;
        }
        if (event->type() != QEvent::MouseButtonPress)
            return false;
        auto* widget = qobject_cast<QWidget*>(watched);
        auto* press = static_cast<QMouseEvent*>(event);
        // Only left-button presses on widgets inside this window go further.
        if (widget == nullptr || press->button() != Qt::LeftButton || widget->window() != &m_main)
            return false;
        // A press the control ignores travels up its parents with the same time stamp and screen position: one
        // notice is enough. Qt builds each press anew at a reused address, so the address tells nothing.
        const PressKey key{press->timestamp(), press->globalPosition(), press->button()};
        if (m_last && *m_last == key)
            return false;
        m_last = key;
        // A press inside the grid being typed in is the grid's own: it checks the cell it leaves itself, and a
        // second check would warn twice.
        if (insideFocusedGrid(widget))
            return false;
        RunGuarded("TVynHoofdForm.ParentNotify", [this] { m_main.LeftClickInWindow(); });
        // A control that takes no input does not take the focus either: the typing that follows the click must
        // not go unseen into the control the user just left.
        if (!widget->isEnabled())
            if (QWidget* focus = QApplication::focusWidget(); focus != nullptr && focus->window() == &m_main)
                focus->clearFocus();
        return false;
    }

private:
    // Walks up from the focus widget to the nearest IKolomGrid. It answers whether the pressed
    // widget is that grid or inside it, and false when the focus is in no grid.
    static bool insideFocusedGrid(const QWidget* pressed)
    {
        for (QWidget* w = QApplication::focusWidget(); w != nullptr; w = w->parentWidget())
            if (dynamic_cast<IKolomGrid*>(w) != nullptr)
                return w == pressed || w->isAncestorOf(pressed);
        return false;
    }

    struct PressKey
    {
        quint64 timestamp;
        QPointF globalPosition;
        Qt::MouseButton button;
        // The defaulted == compares all three fields, so a press at the same place but a later
        // time counts as new.
        bool operator==(const PressKey&) const = default;
    };
    TVynHoofdForm& m_main;
    std::optional<PressKey> m_last;
};

TVynHoofdForm::TVynHoofdForm(const TwoPhaseKey& key, QWidget* parent, TBeginEditTransaction beginTransaction,
                             IMainPrintSettings* printSettings, TEditRecalc editRecalc)
    : TVynHoofdFormBase(key, parent), m_dialogs(this),
      m_caseEdit(this, std::move(beginTransaction), std::move(editRecalc)), m_printSettings(printSettings)
{
    // The trace starts at construction, before ConstructSteps has made this the global main
    // window.
    m_trace.push_back("TVynHoofdForm.create");
    // The controls made next inherit the font the settings give by default, so each is measured once.
    setWindowFont(FontName(), FontSize());
    // The error log's header names this window's version once the settings are read.
    m_previousVersionHook = SetProgramVersionTextHook([this] {
        // Uses the version text from the settings once they are loaded and carry one, else the
        // program file's version. The hook replaced here is kept so the destructor can put it
        // back.
        return m_ini != nullptr && !m_ini->pc_Versienummer.empty() ? m_ini->pc_Versienummer : GetFileVersion();
    });
    createFeedReader();
    TakeUsageSample();
    m_autosaveTimer = new QTimer(this);
    // 300000 ms is five minutes. The timer posts UM_AUTOSAVE rather than saving directly, so the
    // save runs through HandleFormMessage like other messages.
    m_autosaveTimer->setInterval(300000);
    connect(m_autosaveTimer, &QTimer::timeout, this, [this] { PostVynMessage(this, UM_AUTOSAVE); });
    const QStringList arguments = QCoreApplication::arguments();
    // Index 0 is the program path and is skipped; each remaining argument is converted to a Cp1252
    // path.
    for (qsizetype i = 1; i < arguments.size(); ++i)
        CommandLineArguments.push_back(Cp1252PathFromQt(arguments[i]));
    connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        if (state == Qt::ApplicationActive)
            RunGuarded("TVynHoofdForm.OldApplicationActivate", [this] { OldApplicationActivate(); });
        else if (state == Qt::ApplicationInactive)
            RunGuarded("TVynHoofdForm.OnApplicationDeActivate", [this] { OnApplicationDeActivate(); });
    });
    // Every dialog start is refused while the page on screen may not be left.
    m_dialogs.Gate = [this](const TVynDlgForm*) {
        // The dialog being started is not looked at; only the current page's consent to be left
        // decides.
        return m_currentPageForm == nullptr || m_currentPageForm->VerlaatPagOk();
    };
}

TVynHoofdForm::~TVynHoofdForm()
{
    // The global is cleared only if it still points at this window.
    if (TheMainWindow == this)
        TheMainWindow = nullptr;
    if (m_ini != nullptr && DirDlgSettings == m_ini.get())
        DirDlgSettings = nullptr;
    // A late feed report does nothing; the reader waits for its worker as it goes.
    SetProgramVersionTextHook(m_previousVersionHook);
    // The stop flag is set before the timer stops and the reader is reset, so a report still
    // arriving finds the window going.
    m_feedStop = true;
    m_feedTimer->stop();
    m_feedReader.reset();
    m_autosaveTimer->stop();
    if (m_clickFilter != nullptr)
        qApp->removeEventFilter(m_clickFilter);
    // Each entry is nulled first. The QPointer then tells whether the form still exists, since a
    // form with a Qt parent may already be gone, before DestroyTwoPhase ends it.
    for (auto& created : m_created) {
        QPointer<TVynSubForm> form(created.second);
        created.second = nullptr;
        if (form != nullptr)
            DestroyTwoPhase(form.data());
    }
}

void TVynHoofdForm::ConstructSteps()
{
    // Runs after construction through CreateTwoPhase, so the global and the application-wide
    // filter only appear once the window is complete.
    TVynForm::ConstructSteps();
    TheMainWindow = this;
    m_clickFilter = new ClickPreviewFilter(*this);
    qApp->installEventFilter(m_clickFilter);
}

ITabStrip* TVynHoofdForm::TabStrip() { return MainTabSet.data(); }

bool TVynHoofdForm::HasNavigationTree() const { return MainTreeView != nullptr; }

TVynTreeView* TVynHoofdForm::NavigationTree() { return MainTreeView.data(); }

void TVynHoofdForm::setWindowFont(const std::string& name, int size)
{
    QFont font = DrawingFont(QtFromCp1252(name));
    font.setPointSize(size);
    setFont(font);
}

// An empty font name, like a size of 0 or less below, falls back to the screen metrics.
std::string TVynHoofdForm::FontName() const { return m_fontName.empty() ? ScreenMetrics.FontName : m_fontName; }

int TVynHoofdForm::FontSize() const { return m_fontSize > 0 ? m_fontSize : ScreenMetrics.FontSize; }

// --- registry ---

void TVynHoofdForm::RegisterSubForm(const std::string& name, PageFormFactory formClass, QWidget* hostPanel,
                                    std::vector<TTocRec> tocRecords)
{
    // Underscores become spaces in the stored name. Duplicates are not checked; RegistryIndexOf
    // finds the first.
    m_registry.emplace_back(replaced(name, '_', ' '),
                            TsfParamRec{hostPanel, std::move(formClass), std::move(tocRecords)});
}

bool TVynHoofdForm::TocPreregistered(int registryIndex) const
{
    // Any index outside the flag list, including -1, counts as not preregistered.
    return registryIndex >= 0 && static_cast<std::size_t>(registryIndex) < m_tocPreregistered.size() &&
           m_tocPreregistered[static_cast<std::size_t>(registryIndex)];
}

void TVynHoofdForm::EnsurePageFormsUpTo(int registryIndex)
{
    // In registry order, so forms that register their contents entries as they are created keep their place.
    const int last = std::min(registryIndex, RegistryCount() - 1);
    for (int i = 0; i <= last; ++i)
        if (FindCreatedPageForm(m_registry[static_cast<std::size_t>(i)].first) == nullptr)
            buildPageForm(m_registry[static_cast<std::size_t>(i)].first);
    // The pending flag is recomputed after every call, so the idle build stops once everything is
    // built or has failed.
    m_lateFormsPending = !AllPageFormsCreated();
}

bool TVynHoofdForm::buildFailed(const std::string& name) const
{
    return std::find(m_buildFailed.begin(), m_buildFailed.end(), name) != m_buildFailed.end();
}

bool TVynHoofdForm::buildPageForm(const std::string& name)
{
    // A form that failed once is not built again; its error was already shown.
    if (buildFailed(name))
        return false;
    try {
        CreateSubForm(name);
        return true;
    } catch (...) {
        // The name is recorded before the error box, so any page change the box lets run does not
        // try the same form again.
        m_buildFailed.push_back(name);
        ErrorMessage("Het onderdeel " + name + " kon niet worden opgebouwd en is niet beschikbaar:\r\n" +
                         exceptionText(std::current_exception()),
                     TMsgDlgType::mtError, mbOK, false, 0);
        return false;
    }
}

void TVynHoofdForm::EnsureAllPageForms()
{
    EnsurePageFormsUpTo(RegistryCount() - 1);
    // After every form exists, each one also builds the parts it left for later.
    for (const auto& [name, form] : m_created)
        form->BuildLateParts();
}

bool TVynHoofdForm::AllPageFormsCreated() const
{
    // Failed forms count as done, so a registry with a broken form can still finish building.
    return static_cast<int>(m_created.size() + m_buildFailed.size()) >= RegistryCount();
}

void TVynHoofdForm::scheduleIdleBuild()
{
    // The flag keeps at most one build queued at a time.
    if (m_idleBuildScheduled || !m_lateFormsPending)
        return;
    m_idleBuildScheduled = true;
    // One form per turn of the event loop, so keys and paints in between are not held up.
    QTimer::singleShot(0, this, [this] {
        m_idleBuildScheduled = false;
        if (MainClosing || !m_lateFormsPending)
            return;
        std::string next;
        // Picks the first registry entry that is neither built nor failed.
        for (int i = 0; i < RegistryCount() && next.empty(); ++i) {
            const std::string& name = m_registry[static_cast<std::size_t>(i)].first;
            if (FindCreatedPageForm(name) == nullptr && !buildFailed(name))
                next = name;
        }
        if (next.empty()) {
            m_lateFormsPending = false;
            return;
        }
        // The forms before it are built or failed: this one is next in registry order.
        buildPageForm(next);
        m_lateFormsPending = !AllPageFormsCreated();
        // Queues the next build only after this one finishes.
        scheduleIdleBuild();
    });
}

int TVynHoofdForm::RegistryIndexOf(std::string_view name) const
{
    // Compares case-insensitively but without the underscore change, so callers pass display
    // names; -1 when none matches.
    for (std::size_t i = 0; i < m_registry.size(); ++i)
        if (sameText(m_registry[i].first, name))
            return static_cast<int>(i);
    return -1;
}

const std::string& TVynHoofdForm::RegistryName(int index) const
{
    // An index outside the registry throws instead of returning an empty name.
    if (index < 0 || index >= RegistryCount())
        throw EVynFouten("Geen pagina-formulier met nummer " + std::to_string(index));
    return m_registry[static_cast<std::size_t>(index)].first;
}

TVynSubForm* TVynHoofdForm::FindCreatedPageForm(std::string_view name) const
{
    // Underscores are turned into spaces before comparing, so "Een_naam" and "een naam" both find
    // "Een naam".
    const std::string display = replaced(std::string(name), '_', ' ');
    for (const auto& [createdName, form] : m_created)
        if (sameText(createdName, display))
            return form;
    return nullptr;
}

int TVynHoofdForm::CreateSubForm(const std::string& name)
{
    const std::string display = replaced(name, '_', ' ');
    StartupTrace("TVynHoofdForm.CreateSubForm: " + display);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The wait cursor is restored on every way out, including the throw for an unknown name.
    ScopeExit restoreCursor([] { QApplication::restoreOverrideCursor(); });
    const int index = RegistryIndexOf(display);
    if (index < 0)
        throw EVynFouten("Onbekend pagina-formulier: " + display);
    const TsfParamRec& rec = m_registry[static_cast<std::size_t>(index)].second;
    QWidget* host = rec.HostPanel.data();
    // The form goes into the host panel's parent, else the central widget, else this window when
    // even that is null.
    QWidget* parent = host != nullptr && host->parentWidget() != nullptr ? host->parentWidget() : centralWidget();
    TVynSubForm* form = nullptr;
    {
        // What the form does not show is built when it is first entered.
        std::optional<TVynSubForm::LeaveLatePartsForLater> leaveParts;
        if (m_deferPageForms)
            leaveParts.emplace();
        form = rec.FormClass(parent != nullptr ? parent : this);
    }
    // The form is listed before Attach, so FindCreatedPageForm already finds it while it is being
    // attached.
    m_created.emplace_back(display, form);
    form->setObjectName(QtFromCp1252(replaced(display, ' ', '_')));
    form->Attach(host);
    // After start, or while late builds are pending, the host has been laid out. A late form
    // copies the geometry of an earlier form on the same host control and gets the late state,
    // instead of the font walk.
    if (m_started || m_lateFormsPending) {
        // The host was laid out since start: a late form takes the place of the forms before it.
        for (const auto& [otherName, other] : m_created)
            if (other != form && other->HostControl == form->HostControl) {
                form->setGeometry(other->geometry());
                break;
            }
        applyLateFormState(*form);
    } else if (fontKey(FontName()) != fontKey("Arial") || FontSize() != 9)
        ApplyFontToControls(form, FontSize(), FontName());
    // Its contents entries, in place since the start, follow the case from now on.
    form->SyncAvailablePages();
    // The new form's index in m_created, which is not its registry index when forms were built out
    // of order.
    return static_cast<int>(m_created.size()) - 1;
}

void TVynHoofdForm::BuildPageForms()
{
    // On a small screen the window's own bars and buttons shrink as its pages do; the pages, made next, scale
    // themselves when they are attached.
    if (ScreenMetrics.ScaleMainWindow && !m_scaledForSmallScreen && m_created.empty()) {
        m_scaledForSmallScreen = true;
        ScaleFormBy(this, 84, 100);
    }
    if (MainTreeView == nullptr)
        MainTreeView = FindControlOfClass<TVynTreeView>(this);
    const bool treeVisible = MainTreeView != nullptr && !MainTreeView->isHidden();
    // The tree is hidden while RegisterSubForms runs and then set back to the visibility it had
    // before.
    if (MainTreeView != nullptr)
        MainTreeView->hide();
    RegisterSubForms();
    if (MainTreeView != nullptr) {
        ClearTocPosition();
        MainTreeView->setVisible(treeVisible);
    }
    if (MainInfoBar == nullptr)
        MainInfoBar = FindControlOfClass<IStatusLine>(this);
    if (MainTabSet == nullptr)
        MainTabSet = FindControlOfClass<TNbTabset>(this);
    // The flags are sized to the whole registry before any entry is marked.
    m_tocPreregistered.assign(m_registry.size(), false);
    for (int i = 0; i < RegistryCount(); ++i) {
        const auto& [name, rec] = m_registry[static_cast<std::size_t>(i)];
        if (FindCreatedPageForm(name) != nullptr)
            continue;
        // A deferred form with contents records gets its entries now and is marked only after they
        // are added. Marking first would make AddTocRec skip them. Any other form is built at
        // once.
        if (m_deferPageForms && !rec.TocRecords.empty()) {
            for (const TTocRec& entry : rec.TocRecords)
                AddTocRec(entry, i);
            m_tocPreregistered[static_cast<std::size_t>(i)] = true;
            m_lateFormsPending = true;
        } else {
            CreateSubForm(name);
        }
    }
}

int TVynHoofdForm::CurrentRegistryIndex() const
{
    return m_currentPageForm != nullptr ? RegistryIndexOf(m_currentPageForm->DisplayName()) : -1;
}

bool TVynHoofdForm::StartSubForm(const std::string& name, const std::string& pageName, int nr)
{
    bool result = false;
    try {
        // A page that refuses to be left blocks the change before any form is built.
        if (m_currentPageForm != nullptr && !m_currentPageForm->VerlaatPagOk())
            return false;
        TVynSubForm* form = FindCreatedPageForm(name);
        if (form == nullptr) {
            // An unbuilt form is built in registry order together with every form before it. For a
            // name not in the registry the index is -1 and nothing is built.
            EnsurePageFormsUpTo(RegistryIndexOf(replaced(name, '_', ' ')));
            form = FindCreatedPageForm(name);
            // A form that failed to build was reported then; it is not tried again.
            if (form == nullptr && buildFailed(replaced(name, '_', ' ')))
                return false;
            if (form == nullptr)
                CreateSubForm(name);
            form = FindCreatedPageForm(name);
        }
        int wanted = nr;
        int defaultPage = form->GetDefaultPage();
        // With a page name, the page is looked up by name and becomes -1 when it is not found. The
        // number passed in then serves as the default page instead.
        if (!pageName.empty()) {
            wanted = -1;
            for (std::size_t i = 0; i < form->PageNames.size(); ++i)
                if (sameText(form->PageNames[i], pageName)) {
                    wanted = static_cast<int>(i);
                    break;
                }
            defaultPage = nr;
        }
        // GeldigePagina decides the page to open; a negative result ends the change without
        // leaving the current form.
        const int page = GeldigePagina(*form, wanted);
        if (page < 0)
            return false;
        TVynSubForm* previous = m_currentPageForm.data();
        // The previous form is left and the main form recalculated only when the form really
        // changes; each step runs in shownStep.
        if (previous != nullptr && previous != form) {
            shownStep("Verlaatsubform", [&] { previous->Verlaatsubform(); });
            shownStep("Calchoofdform", [&] { Calchoofdform(); });
        }
        // The new form becomes current before its own VerlaatPagOk is asked. If it declines, it
        // stays current, but the result stays false.
        m_currentPageForm = form;
        shownStep("VerlaatPagOk", [&] {
            if (!form->VerlaatPagOk())
                return;
            form->SetDefaultPage(defaultPage);
            shownStep("StartSubForm", [&] { form->StartSubForm(page); });
            result = true;
            if (m_activeDialog != nullptr && m_activeDialog->Modal) {
                // A modal dialog that navigates ends its run.
                shownStep("Application.ProcessMessages", [&] {
                    // Closes the modal dialog's run as accepted, then lets pending events run so
                    // the page change is shown.
                    m_activeDialog->done(QDialog::Accepted);
                    QCoreApplication::processEvents();
                });
            }
        });
    } catch (...) {
        const int answer =
            ErrorMessage("De pagina kan niet worden getoond:\r\r" + exceptionText(std::current_exception()),
                         TMsgDlgType::mtError, mbOK | mbAbort, false, 0);
        // The first page form is tried once; when that fails too, it is left there.
        static bool s_recovering = false;
        if (answer == mrOk && !s_recovering) {
            s_recovering = true;
            ScopeExit done([] { s_recovering = false; });
            StartFirstSubForm();
        }
        return false;
    }
    return result;
}

void TVynHoofdForm::StartFirstSubForm()
{
    // Opens the first registered form at page -1.
    if (!m_registry.empty())
        StartSubForm(m_registry.front().first, {}, -1);
}

bool TVynHoofdForm::NextPageFormExists() const
{
    const int index = CurrentRegistryIndex();
    return index >= 0 && index < RegistryCount() - 1;
}

bool TVynHoofdForm::PreviousPageFormExists() const { return CurrentRegistryIndex() > 0; }

void TVynHoofdForm::NextPageForm()
{
    if (m_registry.empty())
        return;
    // Wraps around: from the last form to the first. With no current form the index is -1, so the
    // first form opens.
    const int index = (CurrentRegistryIndex() + 1) % RegistryCount();
    StartSubForm(m_registry[static_cast<std::size_t>(index)].first, {}, -1);
}

void TVynHoofdForm::PreviousPageForm()
{
    if (m_registry.empty())
        return;
    int index = CurrentRegistryIndex() - 1;
    // Wraps from the first form, or from no current form, to the last, which opens at kLastPage.
    if (index < 0)
        index = RegistryCount() - 1;
    StartSubForm(m_registry[static_cast<std::size_t>(index)].first, {}, kLastPage);
}

bool TVynHoofdForm::NextPageForm(TVynSubForm&)
{
    // The form argument is not used. Unlike NextPageForm(), this overload does not wrap at the
    // end.
    if (!NextPageFormExists())
        return false;
    NextPageForm();
    return true;
}

bool TVynHoofdForm::PreviousPageForm(TVynSubForm&)
{
    if (!PreviousPageFormExists())
        return false;
    PreviousPageForm();
    return true;
}

void TVynHoofdForm::SaveAllPages()
{
    // A read-only document is never written.
    if (!m_readOnlyDocument)
        WriteDocumentData();
}

// --- contents ---

void TVynHoofdForm::OnTocNodeAdded(TVynTreeNode* node)
{
    // Each contents node added is marked to stay visible.
    if (TVynTreeViewNodeData* display = TVynTreeView::DataOf(node))
        display->KeepVisible = true;
}

void TVynHoofdForm::AddTocRec(const TTocRec& rec, int pageFormIndex)
{
    // A form built late finds its entries already in place.
    if (TocPreregistered(pageFormIndex))
        return;
    TVynTree* tree = MainTreeView != nullptr ? &MainTreeView->Items() : nullptr;
    m_toc.AddTocRec(rec, pageFormIndex, tree, [this](TVynTreeNode* node) { OnTocNodeAdded(node); });
}

void TVynHoofdForm::SyncTocPosition(TVynSubForm&)
{
    // Nothing happens with an empty contents list or without a current page form.
    if (m_toc.Count() == 0 || m_currentPageForm == nullptr)
        return;
    m_toc.SyncTocPosition(CurrentRegistryIndex(), m_currentPageForm->PagNr, m_currentPageForm->SubKey,
                          [this](const std::string& path) {
                              if (MainTreeView != nullptr)
                                  MainTreeView->SelectTreeNodeByPath(path);
                          });
}

int TVynHoofdForm::GotoTocNr(int n)
{
    // Asking for the current entry returns its number unchanged; otherwise 1 on success and 0 on
    // failure. With TocNr 5, asking for 5 gives 5, and asking for 3 gives 1 when the change
    // succeeds.
    if (n == m_toc.TocNr)
        return m_toc.TocNr;
    return GotoTocIndex(n) ? 1 : 0;
}

bool TVynHoofdForm::GotoTocIndex(int n)
{
    const TTocRec* entry = m_toc.Entry(n);
    if (entry == nullptr || entry->PageFormIndex < 0 || entry->PageFormIndex >= RegistryCount())
        return false;
    // The sub key is read before StartSubForm, which may build forms that add contents entries.
    const int subKey = entry->SubKey;
    if (!StartSubForm(RegistryName(entry->PageFormIndex), {}, entry->Page))
        return false;
    if (m_currentPageForm != nullptr) {
        // A sub key below 1 is stored as 0 and no sub-key jump is made.
        m_currentPageForm->SubKey = subKey >= 1 ? subKey : 0;
        if (subKey >= 1)
            m_currentPageForm->GotoSubKey();
    }
    return true;
}

std::uint64_t TVynHoofdForm::PageStamp()
{
    const std::uint64_t revision = CaseRevision();
    // A revision of 0 gives stamp 0 and leaves the stored stamp unchanged.
    if (revision == 0)
        return 0;
    // The pages' figures count from today (ages, years to go).
    const LocalDateTime today = localNow();
    // One number per calendar day: the month fits below 16 and the day below 32, so no two days
    // collide.
    const std::int64_t day = (today.year * 16 + today.month) * 32 + today.day;
    if (revision != m_stampedRevision || day != m_stampedDay) {
        m_stampedRevision = revision;
        m_stampedDay = day;
        // The stamp moves on when either the case revision or the day changes.
        ++m_pageStamp;
    }
    return m_pageStamp;
}

void TVynHoofdForm::SyncPageAvailability()
{
    for (const auto& [name, form] : m_created)
        if (form != nullptr)
            form->SyncAvailablePages();
}

std::string TVynHoofdForm::UnavailablePageReason(int tocIndex)
{
    const TTocRec* entry = m_toc.Entry(tocIndex);
    // Headings, unknown entries and entries outside the registry have no reason.
    if (entry == nullptr || entry->IsHeading() || entry->PageFormIndex < 0 || entry->PageFormIndex >= RegistryCount())
        return {};
    const int page = entry->Page;
    EnsurePageFormsUpTo(entry->PageFormIndex);
    TVynSubForm* form = FindCreatedPageForm(RegistryName(entry->PageFormIndex));
    // Builds the forms up to the entry's form first. A form that failed, a page past its count, or
    // an available page gives an empty text.
    if (form == nullptr || page >= form->PageCount() || form->PageAvailable(page))
        return {};
    return form->PageUnavailableReason(page);
}

std::string TVynHoofdForm::UnavailablePageReason(const std::string& tocPath)
{
    // An empty path and "\\", the root, have no reason.
    return tocPath.empty() || tocPath == "\\" ? std::string() : UnavailablePageReason(m_toc.FindTocByPathText(tocPath));
}

void TVynHoofdForm::GotoTocSubstring(const std::string& text)
{
    // Text made only of spaces and control characters, or empty text, does nothing.
    const bool blank =
        std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) <= ' '; });
    if (blank)
        return;
    // A path match is tried first and the description only when no path matches.
    int index = m_toc.FindTocByPathText(text);
    if (index < 0)
        index = m_toc.FindTocByDescription(text);
    if (index >= 0)
        GotoTocIndex(index);
}

bool TVynHoofdForm::GotoTocPath(const std::string& path)
{
    if (m_currentPageForm != nullptr && !m_currentPageForm->VerlaatPagOk())
        return false;
    // An empty path succeeds without moving, but only after the current page agrees to be left.
    if (path.empty())
        return true;
    if (path == "\\") {
        StartFirstSubForm();
        return true;
    }
    const int index = m_toc.FindTocByPathText(path);
    if (index < 0 || !GotoTocIndex(index))
        return false;
    // True only when the contents position really ended on the entry found.
    return m_toc.TocNr == index;
}

void TVynHoofdForm::GoBack()
{
    // m_toc keeps the history; each step goes through GotoTocIndex.
    m_toc.GoBack([this](int index) { return GotoTocIndex(index); });
}

void TVynHoofdForm::GoForward()
{
    m_toc.GoForward([this](int index) { return GotoTocIndex(index); });
}

// --- recalculation and messages ---

void TVynHoofdForm::Recalculate()
{
    // A dialog takes the request before the page, and passes it on to its own child dialog.
    if (m_activeDialog != nullptr)
        m_activeDialog->Recalculate();
    else if (m_currentPageForm != nullptr)
        m_currentPageForm->UpdateDispatch();
}

bool TVynHoofdForm::HandleFormMessage(TVynMessage& message)
{
    switch (message.Msg()) {
    case UM_DIALOGCLOSED:
        // Ignored while the main window closes. With an active dialog, ShowCurrent closes it;
        // without one, the hint and tab strip left by a destroyed dialog are reset.
        if (!MainClosing && m_activeDialog != nullptr)
            ShowCurrent();
        else if (!MainClosing)
            releaseGoneDialog();
        return true;
    case UM_CREATEPAGEFORM: {
        const qintptr index = message.WParam();
        // Builds forms up to the index and posts the next index, until the index passes the end;
        // then UM_PAGEFORMSCREATED is posted with the original parameters. Starting at 0 with
        // three forms, it posts 1, 2, 3 and then the completion message.
        if (index < 0 || index >= RegistryCount()) {
            PostVynMessage(this, UM_PAGEFORMSCREATED, message.WParam(), message.LParam());
        } else {
            EnsurePageFormsUpTo(static_cast<int>(index));
            PostVynMessage(this, UM_CREATEPAGEFORM, index + 1, message.LParam());
        }
        return true;
    }
    case UM_AUTOSAVE:
        Autosave();
        return true;
    case WM_NEXTDLGCTL:
        // A grid asks its window for the next control; the page on screen knows its own Tab order.
        if (CurrentPageForm() == nullptr)
            return false;
        // Sent synchronously, so the answer is given before this message handler returns.
        SendVynMessage(CurrentPageForm(), WM_NEXTDLGCTL, message.WParam(), message.LParam());
        return true;
    case UM_PAGEFORMSCREATED:
    // Both messages are consumed here without any action.
    case WM_USER + 406:
        return true;
    default:
        return TVynForm::HandleFormMessage(message);
    }
}

void TVynHoofdForm::AfterQtEvent(QEvent& event)
{
    switch (event.type()) {
    case QEvent::WindowActivate:
        // Activating the main window closes an active dialog, or shows and focuses the current
        // page.
        RunGuarded("TVynHoofdForm.Activate", [this] { ShowCurrent(); });
        break;
    case QEvent::Show:
        // Sent rather than posted, so the page takes the focus during the show itself.
        if (m_currentPageForm != nullptr)
            SendVynMessage(m_currentPageForm.data(), UM_REFOCUS);
        break;
    case QEvent::Paint:
        // The forms left for later are built once the window is on screen.
        scheduleIdleBuild();
        break;
    default:
        break;
    }
}

void TVynHoofdForm::LeftClickInWindow()
{
    if (m_currentPageForm == nullptr)
        return;
    // With an active dialog, closing it is posted, so it runs after the click. Without one, the
    // page's active editor is committed.
    if (m_activeDialog != nullptr)
        PostVynMessage(this, UM_DIALOGCLOSED);
    else
        m_currentPageForm->CommitActiveEditor();
}

// --- dialogs ---

void TVynHoofdForm::SetActieveDialoog(TVynDlgForm* dialog)
{
    // A dialog over the page may write what the pages show beside the case (a tool's own figures).
    PagesOutOfDate();
    // The first dialog disables the tab strip and shows the Esc hint. A replacement only swaps the
    // pointer, and null closes the active one. With no dialog before or after, only PagesOutOfDate
    // runs.
    if (m_activeDialog == nullptr && dialog != nullptr) {
        m_activeDialog = dialog;
        if (MainTabSet != nullptr)
            MainTabSet->setEnabled(false);
        setInfoBarSpecial(kEscHint);
    } else if (m_activeDialog != nullptr && dialog != nullptr) {
        m_activeDialog = dialog;
    } else if (m_activeDialog != nullptr) {
        CloseActiveDialog();
    }
}

void TVynHoofdForm::CloseActiveDialog()
{
    // Without a current page form even an active dialog is kept.
    if (m_currentPageForm == nullptr)
        return;
    // A child dialog that refuses to be released keeps the whole chain active.
    if (m_activeDialog != nullptr && !m_activeDialog->ReleaseChildDialogs())
        return;
    m_activeDialog = nullptr;
    if (MainTabSet != nullptr)
        MainTabSet->setEnabled(true);
    setInfoBarSpecial({});
    // The page recalculates at once, so it shows what the dialog changed.
    m_currentPageForm->UpdateDispatch();
}

void TVynHoofdForm::ShowCurrent()
{
    // With an active dialog this only closes it; the page is shown on a later call.
    if (m_activeDialog != nullptr) {
        CloseActiveDialog();
        return;
    }
    releaseGoneDialog();
    if (m_currentPageForm != nullptr) {
        m_currentPageForm->show();
        m_currentPageForm->FocusForm();
    }
}

void TVynHoofdForm::UpdatePageWarnings(TVynSubForm& form)
{
    // The order matters. Old warnings are cleared, the hook runs, persistent warnings are kept,
    // the form's warnings are copied into the contents, and the closing hook runs last.
    m_tocWarnings.ClearTocWarnings(m_toc);
    BeforeTocWarnings();
    m_tocWarnings.CopyPersistentWarnings(m_tocWarnings.CurrentWarnings);
    m_tocWarnings.WarningsToToc(m_toc, &form, RegistryIndexOf(form.DisplayName()));
    AfterTocWarnings();
}

void TVynHoofdForm::RefreshTocWarnings()
{
    if (m_currentPageForm != nullptr)
        UpdatePageWarnings(*m_currentPageForm);
}

std::string TVynHoofdForm::WarningTextOfEntry(int number) const
{
    // The number is looked up under the current contents entry.
    return m_tocWarnings.WarningTextOfEntry(m_toc.TocNr, number);
}

// The qualified call reaches the global function, not this member.
void TVynHoofdForm::ShowDebugWindow(QWidget* form) { ::ShowDebugWindow(form); }
