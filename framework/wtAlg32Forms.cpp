/*
 * Implements the shared form behaviour. TVynForm runs a form's one-time initialisation on its
 * first show and routes the program's own messages, while TVynBasisForm adds the page update
 * cycle, focus placement, notices and help. The update cycle is steered by m_state: a pass sets
 * InPass, an input validation sets Validating, a taken input leaves Stale, and RecalcStep turns
 * that state into what a recalculation may do. Focus changes and notice boxes are deferred through
 * posted messages or zero-delay timers, so they happen after the current pass. A zero-sized dummy
 * button holds the focus when no bound control can, and Broadcast sends a message down a form's
 * child widgets.
 */
#include "framework/wtAlg32Forms.h"

#include "base/MessageBox.h"
#include "base/ScopeGuard.h"
#include "framework/CaseEdit.h"
#include "framework/VynMainLink.h"
#include "framework/wtAlg32VarList.h"
#include "gui/GridContract.h"
#include "gui/ProgramState.h"
#include "platform/EventGuard.h"
#include "platform/HelpViewer.h"
#include "platform/KeyPreview.h"
#include "platform/QtText.h"
#include "platform/VynMessages.h"

#include <QAbstractButton>
#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QRadioButton>
#include <QTimer>
#include <QVariant>

#include <algorithm>
#include <utility>

// --- TDummyButton ---

TDummyButton::TDummyButton(TVynBasisForm& form, QWidget* parent) : QPushButton(parent), m_form(form)
{
    // With no size and no text the button cannot be seen, but it can still take the focus while
    // enabled.
    setObjectName(QStringLiteral("Dummyknop"));
    setGeometry(0, 0, 0, 0);
    setText(QString());
    setEnabled(true);
}

void TDummyButton::focusInEvent(QFocusEvent*)
{
    // The button's own focus handling never runs: it only passes the focus on.
    RunGuarded("TDummyButton.WMSetFocus", [this] { m_form.DummyButtonFocused(); });
}

// --- TVynForm ---

TVynForm::TVynForm(QWidget* self) : m_self(self) {}

TVynForm::~TVynForm() = default;

void TVynForm::AfterConstruction() { ConstructSteps(); }

void TVynForm::ConstructSteps()
{
    Initialised = false;
    InitParam = 0;
    InitDataFormFlag();
}

bool TVynForm::RecalcRuns() const { return CurrentCaseEdit().Recalculating(*this); }

// A recalculation asked for while one already runs for this form is not nested: it is posted as
// UM_RECALC and handled once control returns to the event loop. Otherwise the RecalcRun object is
// held for the length of Recalculate.
void TVynForm::RecalcMessage()
{
    TCaseEdit& edit = CurrentCaseEdit();
    if (edit.Recalculating(*this)) {
        PostVynMessage(m_self, UM_RECALC, 0, 0);
        return;
    }
    const TCaseEdit::RecalcRun run(edit, *this);
    Recalculate();
}

// For example, letter 'A' gives "###A".
std::string TVynForm::MacroText(char letter) const { return std::string("###") + letter; }

void TVynForm::FormShown()
{
    if (Initialised)
        return;
    Initialiseer(InitParam);
    Broadcast(m_self, UM_FORMSHOWN);
    // Initialised is set only after Initialiseer and the UM_FORMSHOWN broadcast, so if either
    // throws, the next Show runs them again; later shows do nothing.
    Initialised = true;
}

bool TVynForm::FormCloseQuery(bool allowed)
{
    // Children hear UM_FORMCLOSING only when the close goes ahead and the form was initialised;
    // their replies do not change the answer.
    if (allowed && Initialised)
        Broadcast(m_self, UM_FORMCLOSING);
    return allowed;
}

std::string TVynForm::FormName() const
{
    // A form without a widget or a name reports "TVynForm", which also labels its guarded runs.
    const std::string name = m_self != nullptr ? Cp1252FromQt(m_self->objectName()) : std::string();
    return name.empty() ? std::string("TVynForm") : name;
}

bool TVynForm::HandleFormMessage(TVynMessage& message)
{
    if (message.Msg() == UM_RECALC) {
        RecalcMessage();
        return true;
    }
    return false;
}

bool TVynForm::DispatchFormEvent(QEvent* event)
{
    if (TVynMessage* message = AsVynMessage(event)) {
        // handled starts true, so a guarded run that ends without setting it still reports the
        // message as handled.
        bool handled = true;
        RunGuarded(FormName(), [&] { handled = HandleFormMessage(*message); });
        return handled;
    }
    switch (event->type()) {
    case QEvent::Show:
        RunGuarded(FormName() + ".FormShow", [this] { FormShown(); });
        break;
    default:
        break;
    }
    // Show is only observed: false lets the normal show handling go on.
    return false;
}

// --- TVynBasisForm ---

TVynBasisForm::TVynBasisForm(QWidget* self) : TVynForm(self) {}

TVynBasisForm::~TVynBasisForm() = default;

IVynMainWindow* TVynBasisForm::MainForm() { return TheMainWindow; }

void TVynBasisForm::ConstructSteps()
{
    FocusPending = false;
    m_state = TPageState::NotShown;
    FocusTarget = nullptr;
    Closing = false;
    TVynForm::ConstructSteps();
    // The filter is created on the form widget and passes its keys to PreviewKey.
    new KeyPreviewFilter(FormWidget(), [this](QKeyEvent* event) { return PreviewKey(event); });
    m_dummyButton = new TDummyButton(*this, FormWidget());
    AfterCreate();
    // IsDataForm is read only here, after the base steps have called InitDataFormFlag and
    // AfterCreate has run.
    if (IsDataForm)
        FullRefresh();
}

void TVynBasisForm::Recalculate()
{
    if (IsDataForm)
        UpdateDispatch();
}

void TVynBasisForm::InitVarList() { m_bindings.Reset(); }

// Same re-entry rule as RecalcMessage, but it goes straight to UpdateDispatch.
void TVynBasisForm::RecalcAfterCommit()
{
    TCaseEdit& edit = CurrentCaseEdit();
    if (edit.Recalculating(*this)) {
        PostVynMessage(FormWidget(), UM_RECALC, 0, 0);
        return;
    }
    const TCaseEdit::RecalcRun run(edit, *this);
    UpdateDispatch();
}

void TVynBasisForm::TakeBackInput()
{
    if (m_state == TPageState::Stale)
        m_state = TPageState::Idle;
}

TPageState TVynBasisForm::BeginSetUp() { return std::exchange(m_state, TPageState::InPass); }

void TVynBasisForm::EndSetUp(TPageState before)
{
    // NotShown and Validating survive the set-up; any other earlier state ends as Idle, so Stale
    // before gives Idle after.
    m_state = before == TPageState::NotShown || before == TPageState::Validating ? before : TPageState::Idle;
}

void TVynBasisForm::SetHelpKeyword() { WindowData().SetCurrentHelpKeyword({}); }

void TVynBasisForm::SetPageTopicKey() { WindowData().SetCurrentPageTopicKey({}); }

void TVynBasisForm::FullUpdate(TPassFocus focus)
{
    {
        // On success the block closes first, so EndSetUp has restored the state before UpdatePass
        // runs and UpdatePass still sees, say, Validating. On a throw UpdatePass runs inside the
        // block while the state is InPass and leaves Idle; EndSetUp then sets the final state
        // before the exception goes on.
        const TPageState before = BeginSetUp();
        ScopeExit done([this, before] { EndSetUp(before); });
        try {
            InitVarList();
            m_bindings.SetBoundTabOrder();
        } catch (...) {
            UpdatePass(focus);
            throw;
        }
    }
    UpdatePass(focus);
}

TRecalcStep TVynBasisForm::RecalcStep() const
{
    // Nothing before the first show or during a pass; only the calculation while an input is
    // validated; a full pass otherwise, except that a stale page takes RefreshTakenInput when
    // RefreshesTakenInput says so.
    switch (m_state) {
    case TPageState::NotShown:
    case TPageState::InPass:
        return TRecalcStep::Nothing;
    case TPageState::Validating:
        return TRecalcStep::Calculation;
    case TPageState::Stale:
        return RefreshesTakenInput() ? TRecalcStep::TakenInput : TRecalcStep::Pass;
    case TPageState::Idle:
        break;
    }
    return TRecalcStep::Pass;
}

void TVynBasisForm::UpdateDispatch()
{
    switch (RecalcStep()) {
    case TRecalcStep::Nothing:
        break;
    case TRecalcStep::Calculation:
        // During a validation only the page is calculated and the notice offered; refresh is not
        // called, so the controls are not rewritten while the input is being committed.
        CalcPagina();
        sayNotice();
        break;
    case TRecalcStep::TakenInput:
        RefreshTakenInput();
        break;
    case TRecalcStep::Pass:
        UpdatePass(TPassFocus::Stay);
        break;
    }
}

void TVynBasisForm::EditLanded(const TEditLanding& landing)
{
    // Only a landing that refreshed the page redraws it; its notice is offered in either case.
    if (landing.Refreshed) {
        WindowData().SetCurrentPageTopicKey({});
        refresh();
        PostVynMessage(FormWidget(), UM_AFTERUPDATE);
    }
    sayNotice(landing.Notice);
}

void TVynBasisForm::refresh()
{
    // The help keyword and topic key are cleared before the controls are filled;
    // AfterUpdateControls and UpdateTekst run after VarsNaarControls so they see the new values.
    SetHelpKeyword();
    SetPageTopicKey();
    UpdateWarnings();
    UpdatePageState();
    ::VarsNaarControls(m_bindings);
    AfterUpdateControls();
    UpdateTekst();
}

void TVynBasisForm::SetNotice(const std::string& text)
{
    // An empty text leaves a pending notice in place; a non-empty one replaces it.
    if (!text.empty())
        m_notice = text;
}

void TVynBasisForm::sayNotice(const std::string& landingNotice)
{
    // The form's own notice is always taken and cleared, even when a landing notice wins and it is
    // dropped.
    const std::string own = std::exchange(m_notice, {});
    const std::string& text = landingNotice.empty() ? own : landingNotice;
    // A text already waiting is not queued again, so one text gives one box until that box is
    // shown.
    if (text.empty() || std::find(m_toSay.begin(), m_toSay.end(), text) != m_toSay.end())
        return;
    m_toSay.push_back(text);
    // The zero-delay timer has the form as context: the box appears after the current pass, and
    // not at all if the form is gone by then. The text leaves the list before the box opens, so it
    // can be queued again while the box is up.
    QTimer::singleShot(0, FormWidget(), [this, text] {
        m_toSay.erase(std::find(m_toSay.begin(), m_toSay.end(), text));
        ShowMessageBox(text, TMsgDlgType::mtInformation, mbOK, 0);
    });
}

void TVynBasisForm::UpdatePass(TPassFocus focus)
{
    ++m_passCount;
    // A pass inside a validation leaves it validating.
    const bool validating = std::exchange(m_state, TPageState::InPass) == TPageState::Validating;
    // After the pass the state is Idle, so a stale page counts as fresh again, unless the pass ran
    // inside a validation.
    ScopeExit idle([this, validating] { m_state = validating ? TPageState::Validating : TPageState::Idle; });
    WindowData().SetCurrentPageTopicKey({});
    // A closing form only gets the topic key cleared; focus and controls stay as they are.
    if (Closing)
        return;
    // First clears the target so PlaceFocus falls back to the first focusable bound control;
    // Active keeps the control that has the focus now; other values keep the earlier target.
    if (focus == TPassFocus::First)
        FocusTarget = nullptr;
    else if (focus == TPassFocus::Active)
        FocusTarget = ActiveControl();
    CalcPagina();
    refresh();
    sayNotice();
    if (focus != TPassFocus::Stay) {
        // The focus is placed when UM_REFOCUS is handled, after the pass; FocusPending tells
        // PlaceFocus that a placement was asked for.
        FocusPending = true;
        PostVynMessage(FormWidget(), UM_REFOCUS);
    }
    PostVynMessage(FormWidget(), UM_AFTERUPDATE);
}

QWidget* TVynBasisForm::ActiveControl() const
{
    QWidget* form = FormWidget();
    QWidget* focus = QApplication::focusWidget();
    if (focus == nullptr || !form->isAncestorOf(focus))
        focus = form->window()->focusWidget();
    if (focus == nullptr || !form->isAncestorOf(focus))
        return nullptr;
    // A typed grid's cell editor counts as its grid.
    for (QWidget* w = focus; w != nullptr && w != form; w = w->parentWidget())
        if (dynamic_cast<IKolomGrid*>(w) != nullptr)
            return w;
    return focus;
}

void TVynBasisForm::PlaceFocus()
{
    if (Closing || !FocusPending)
        return;
    QWidget* target = FocusTarget.data();
    QWidget* focusable = nullptr;
    // A missing, dummy or unfocusable target falls back to the first focusable bound control, and
    // to the dummy button when there is none.
    if (target == nullptr || target == m_dummyButton || !CanTakeFocus(target, focusable)) {
        target = m_bindings.FirstFocusableControl();
        if (target == nullptr)
            target = m_dummyButton.data();
    }
    FocusTarget = target;
    // The dummy button is enabled only while it is the target; a disabled button takes no focus.
    if (m_dummyButton)
        m_dummyButton->setEnabled(target == m_dummyButton);
    // A grid target is put back on its first cell each time the focus is placed on it.
    if (auto* grid = dynamic_cast<IKolomGrid*>(target))
        grid->GotoCell(0, 0);
    // A radio button in a bound radio group hands the focus target over to its group.
    if (qobject_cast<QRadioButton*>(target) != nullptr) {
        auto* group = dynamic_cast<IBindable*>(target->parentWidget());
        if (group != nullptr && group->BindKind() == TBindKind::RadioGroup)
            target = target->parentWidget();
        FocusTarget = target;
    }
    QWidget* form = FormWidget();
    // The focus moves only on a visible, enabled form; FocusPending is cleared either way, so a
    // failed placement waits for the next request.
    if (target != nullptr && form->isVisible() && form->isEnabled() && CanTakeFocus(target, focusable))
        target->setFocus();
    FocusPending = false;
}

bool TVynBasisForm::DummyButtonFocused()
{
    // With one bound control or none the dummy button keeps the focus; otherwise it passes it to
    // the last control when moving backward and to the first otherwise, true only if the focus
    // moved.
    if (m_bindings.UsedCount() <= 1)
        return false;
    QWidget* control =
        FocusDirection == kFocusBackward ? m_bindings.LastFocusableControl() : m_bindings.FirstFocusableControl();
    QWidget* focusable = nullptr;
    QWidget* form = FormWidget();
    if (control == nullptr || !form->isVisible() || !form->isEnabled() || !CanTakeFocus(control, focusable))
        return false;
    control->setFocus();
    return true;
}

bool TVynBasisForm::CommitActiveEditor()
{
    // The grid's cell editor is a child of the grid: the grid is the first grid among the focus and its parents.
    QWidget* active = ActiveControl();
    // The walk stops above the form, so the form widget itself is checked too; a grid's CommitCell
    // result is the answer.
    for (QWidget* w = active; w != nullptr && w != FormWidget()->parentWidget(); w = w->parentWidget()) {
        if (auto* grid = dynamic_cast<IKolomGrid*>(w))
            return grid->CommitCell();
    }
    // A bound memo is committed without a chance to refuse; any other control counts as taken.
    if (auto* memo = dynamic_cast<IBindable*>(active); memo != nullptr && memo->BindKind() == TBindKind::Memo)
        CommitControl(active);
    return true;
}

bool TVynBasisForm::ValidateActiveInput()
{
    // While the commit runs the state is Validating, so a recalculation it sets off only
    // calculates. For example, Idle before and taken gives Stale; Stale before and refused gives
    // Idle.
    const TPageState before = std::exchange(m_state, TPageState::Validating);
    bool taken = false;
    // A refusal leaves the state as it was (an input taken before counts no more); a throw as a refusal.
    ScopeExit done([this, before, &taken] {
        if (taken)
            m_state = TPageState::Stale;
        else
            m_state = before == TPageState::NotShown || before == TPageState::InPass ? before : TPageState::Idle;
    });
    taken = CommitActiveEditor();
    return taken;
}

void TVynBasisForm::ShowHelp()
{
    const IWindowData& window = WindowData();
    if (const std::string& shownKeyword = window.CurrentHelpKeyword(); !shownKeyword.empty()) {
        // A keyword is split at its first '#': "a#b" is passed to ShowTopic as "a" and "b"; a
        // keyword without '#' goes to ShowKeyword whole.
        const std::size_t hash = shownKeyword.find('#');
        if (hash != std::string::npos)
            CurrentHelpViewer().ShowTopic(window.HelpFileName(), shownKeyword.substr(0, hash),
                                          shownKeyword.substr(hash + 1));
        else
            CurrentHelpViewer().ShowKeyword(window.HelpFileName(), shownKeyword);
        return;
    }
    // Without a keyword, the first button marked with the gsHelp glyph gives the help context; the
    // search ends at that button even when its context is 0.
    for (QAbstractButton* button : FormWidget()->findChildren<QAbstractButton*>()) {
        if (button->property("GlyphSoort").toString() == QStringLiteral("gsHelp")) {
            if (const int context = HelpContextOf(button); context != 0)
                CurrentHelpViewer().ShowContext(window.HelpFileName(), context);
            return;
        }
    }
}

bool TVynBasisForm::HelpRequest()
{
    QWidget* control = ActiveControl();
    if (control == nullptr)
        control = FormWidget();
    // The first non-zero help context from the active control up to its window wins; false when
    // none is found.
    for (QWidget* w = control; w != nullptr; w = w->parentWidget()) {
        if (const int context = HelpContextOf(w); context != 0) {
            CurrentHelpViewer().ShowContext(WindowData().HelpFileName(), context);
            return true;
        }
        if (w->isWindow())
            break;
    }
    return false;
}

void TVynBasisForm::ShiftF5Key() { DebugMessage("U heeft Shift+F5 ingedrukt !!!"); }

void TVynBasisForm::ShowCalculator()
{
    const CalculatorHook& calculator = CurrentCalculatorHook();
    if (!calculator)
        return;
    // The grid passed is the nearest grid among the active control and its parents below the form,
    // or null.
    QWidget* grid = nullptr;
    for (QWidget* w = ActiveControl(); w != nullptr && grid == nullptr && w != FormWidget(); w = w->parentWidget())
        if (dynamic_cast<IKolomGrid*>(w) != nullptr)
            grid = w;
    calculator(FormWidget(), grid, 0, std::string());
}

bool TVynBasisForm::HandleFormMessage(TVynMessage& message)
{
    switch (message.Msg()) {
    case UM_RECALC:
        RecalcAfterCommit();
        return true;
    case UM_REFOCUS:
        PlaceFocus();
        return true;
    case UM_AFTERUPDATE:
        // Told after every pass; no form acts on it.
        return true;
    case WM_NEXTDLGCTL: {
        QWidget* from = ActiveControl();
        if (from == nullptr)
            from = FormWidget();
        // WM_NEXTDLGCTL moves the focus like Tab: a WParam of 0 goes forward, any other value
        // backward.
        QWidget* next = message.WParam() == 0 ? from->nextInFocusChain() : from->previousInFocusChain();
        // The walk ends back at the start control or after 10000 steps, so a chain without a
        // fitting control cannot loop forever; the dummy button and controls outside the form are
        // skipped.
        for (int guard = 0; next != nullptr && next != from && guard < 10000; ++guard) {
            QWidget* focusable = nullptr;
            // A compound control's own parts (a spin box's editor, a combo box's line edit) are not the next one.
            if (next != m_dummyButton && FormWidget()->isAncestorOf(next) && !from->isAncestorOf(next) &&
                CanTakeFocus(next, focusable) && next->focusPolicy() & Qt::TabFocus) {
                next->setFocus(message.WParam() == 0 ? Qt::TabFocusReason : Qt::BacktabFocusReason);
                break;
            }
            next = message.WParam() == 0 ? next->nextInFocusChain() : next->previousInFocusChain();
        }
        return true;
    }
    default:
        return TVynForm::HandleFormMessage(message);
    }
}

// --- Broadcast ---

namespace {

// True when the walk must stop.
bool broadcastTo(QWidget* parent, int message, qintptr& result)
{
    // Depth first: each child widget gets the message before its own children; top-level windows
    // are skipped, and the children of a nested TVynForm widget are not visited.
    for (QObject* child : parent->children()) {
        auto* widget = qobject_cast<QWidget*>(child);
        if (widget == nullptr || widget->isWindow())
            continue;
        result = SendVynMessage(widget, message, 0, 0);
        // The first non-zero reply stops the whole walk and stays in result.
        if (result != 0)
            return true;
        if (dynamic_cast<TVynForm*>(widget) == nullptr && broadcastTo(widget, message, result))
            return true;
    }
    return false;
}

} // namespace

// Returns the first non-zero reply from the form's child widgets, or 0 when all replied 0 or form
// is null.
qintptr Broadcast(QWidget* form, int message)
{
    qintptr result = 0;
    if (form != nullptr)
        broadcastTo(form, message, result);
    return result;
}
