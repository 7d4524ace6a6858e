#pragma once

#include "framework/wtAlg32VarList.h"
#include "gui/ControlWalkContract.h"
#include "gui/wtAlgAllForms.h"

#include <QPointer>
#include <QPushButton>
#include <QWidget>

#include <cstdint>
#include <string>
#include <vector>

class QEvent;
class QKeyEvent;
class IVynMainWindow;
class TVynBasisForm;
class TVynMessage;

// The roots of every form that shows case data. A form joins one of these to its Qt class through the template
// VynForm<QtBase, Logic> (framework/VynForm.h) and is made with CreateTwoPhase (platform/TwoPhase.h), which runs
// the construction steps that call overrides. Tested in tests/framework/forms_test.cpp.

// The invisible zero-size button every bound form owns, so a form always has a focusable control; when it gets
// the focus it passes it to the first (or, after a backward move, the last) bound control.
class TDummyButton final : public QPushButton
{
public:
    TDummyButton(TVynBasisForm& form, QWidget* parent);

protected:
    void focusInEvent(QFocusEvent* event) override;

private:
    TVynBasisForm& m_form;
};

// What a form with bindings is doing, as its recalculation requests, its leave and the autosave see it.
//   NotShown   -> InPass                      the first update pass (or a page change, a full refresh) begins
//   any        -> InPass -> Idle              an update pass (back to Validating when one runs inside a validation)
//   any        -> Validating -> Stale         the focused input is committed and taken (ValidateActiveInput)
//                            -> as before     it is refused (Stale as Idle)
//   any        -> Stale                       MarkStale (a refresh put off), SkipLeaveRulesOnce (a case just read)
//   Stale      -> Idle                        TakeBackInput (a leave refused or going nowhere)
enum class TPageState : std::uint8_t {
    // No update pass ran yet: a recalculation request is ignored, the page is left unasked.
    NotShown,
    // Shown and up to date: a request runs the update pass, a leave takes the focused input first.
    Idle,
    // The input was taken, or the page's refresh put off: the page is left unasked, and a page form's next request
    // refreshes it whole, keeping the focus.
    Stale,
    // A page change, a full refresh or an update pass runs: a request meanwhile is ignored.
    InPass,
    // The focused input is being committed: a request runs the calculation only, as the leave or the command that
    // asked refreshes the page after it.
    Validating,
};

// Where an update pass puts the focus.
enum class TPassFocus : std::uint8_t {
    First, // on the first bound control (a page entered, a full refresh)
    Active, // back on the control that has it (a refresh after the page's input was taken)
    Target, // on the focus target as it is (a leave refused)
    Stay, // nowhere: the focus is not touched (a recalculation)
};

class TVynForm : public IDataForm, public IMacroTextSource
{
public:
    // `self` is the form's own widget, already constructed (VynForm<QtBase, Logic> passes it).
    explicit TVynForm(QWidget* self);
    ~TVynForm() override;

    [[nodiscard]] QWidget* FormWidget() const { return m_self; }

    // The construction steps that call overrides, run by CreateTwoPhase; the destruction step DestroyTwoPhase runs
    // has nothing of the form's own to do.
    void AfterConstruction();
    void BeforeDestruction() {}

    // A recalculation of the form runs (its own request's, or an edit's of its bindings; the window's edit object
    // keeps which, TCaseEdit::RecalcRun): a request arriving meanwhile is posted again, and a commit waits.
    [[nodiscard]] bool RecalcRuns() const;
    // The first show ran Initialiseer.
    bool Initialised = false;
    // Handed to Initialiseer on the first show (a number or an address chosen by whoever starts the form).
    std::intptr_t InitParam = 0;
    // The form recalculates itself (Recalculate runs its update dispatch); page forms and dialogs do not.
    bool IsDataForm = false;

    virtual void InitDataFormFlag() { IsDataForm = true; }
    virtual void Initialiseer(std::intptr_t /*param*/) {}
    virtual void Recalculate() = 0;
    virtual void AfterCreate() {}

    // UM_RECALC: recalculate, or post the request again while one is running. The run ends also when Recalculate
    // throws; the exception goes on to the caller.
    void RecalcMessage();
    void ControlEnteredMessage(QWidget* /*control*/) override {}
    // "###" + letter: the placeholder stays as it is.
    [[nodiscard]] std::string MacroText(char letter) const override;

    // Every show, forwarded by the Qt form class; the first runs Initialiseer, broadcasts UM_FORMSHOWN and sets
    // Initialised.
    virtual void FormShown();
    // The close question: the answer is passed through; an initialised form that may close broadcasts
    // UM_FORMCLOSING.
    bool FormCloseQuery(bool allowed);

    // The program's messages to the form and the window events it follows. Guarded: an exception is reported
    // and the event counts as handled. True when the Qt base must not see the event.
    bool DispatchFormEvent(QEvent* event);
    // The form's paint, show or activation once the Qt class has handled it (a form's step after it, so no form
    // needs an event override of its own on every paint's path); none by default.
    virtual void AfterQtEvent(QEvent& /*event*/) {}

protected:
    // Handles one message; true when it was this form's. Derived forms add theirs and call the base.
    virtual bool HandleFormMessage(TVynMessage& message);
    // The construction steps; a derived form runs the base's first or around its own.
    virtual void ConstructSteps();
    // The name in guard reports.
    [[nodiscard]] std::string FormName() const;

private:
    QWidget* m_self;
};

// The binding owner comes first: Commit asks a form to recalculate through it, which then needs no adjustor.
class TVynBasisForm : public IBindingOwner, public TVynForm
{
public:
    explicit TVynBasisForm(QWidget* self);
    ~TVynBasisForm() override;

    QPointer<QWidget> FocusTarget;
    // Set on every page form when the main window closes: passes and focus placement do nothing.
    bool Closing = false;
    bool FocusPending = false;
    [[nodiscard]] TPageState State() const { return m_state; }
    // The page is not up to date (a refresh put off): its next recalculation request, entry or leave refreshes it
    // whole.
    void MarkStale() { m_state = TPageState::Stale; }
    // The page shows no input of the user (a case just emptied or read): its next leave skips the rules for leaving.
    void SkipLeaveRulesOnce() { m_state = TPageState::Stale; }
    // The input no longer counts as taken: the next leave asks again.
    void TakeBackInput();
    [[nodiscard]] TDummyButton* DummyButton() const { return m_dummyButton.data(); }
    // The main window as page forms and dialogs see it; none before it exists.
    [[nodiscard]] static IVynMainWindow* MainForm();

    // Hooks (framework behaviour in the comments).
    void Recalculate() override; // UpdateDispatch when IsDataForm
    [[nodiscard]] virtual QWidget* ContentParent() { return FormWidget(); }
    // The bindings set up anew, then the update pass.
    void FullUpdate(TPassFocus focus);
    virtual void InitVarList(); // the form's list reset
    // The form's calculation in its passes (an edit on a page form recalculates through the main window's). What it
    // puts right in the case it reports with SetNotice, as an edit's recalculation reports it in its landing.
    virtual void CalcPagina() {}
    virtual void UpdateWarnings() {}
    virtual void UpdatePageState() {}
    virtual void UpdateTekst() {}
    virtual void AfterUpdateControls() {}
    virtual void SetHelpKeyword(); // clears the main window's CurrentHelpKeyword
    virtual void SetPageTopicKey(); // clears the main window's CurrentPageTopicKey
    virtual void ResetPage() {}
    // True when the focused input was accepted (or there was none).
    bool CommitActiveEditor();
    // What a recalculation request (a command's, a posted one's or an edit's) does now: nothing before the first
    // pass or during one, the calculation alone while the focused input is validated, RefreshTakenInput once it
    // was taken (a page form), else the update pass.
    [[nodiscard]] TRecalcStep RecalcStep() const override;
    // The recalculation request, as RecalcStep decides.
    void UpdateDispatch();
    // True when a request once the input was taken refreshes the form whole (a page form).
    [[nodiscard]] virtual bool RefreshesTakenInput() const { return false; }
    // That refresh: a page form's, while its page is available, keeping the focus.
    void RefreshTakenInput() override {}
    // An edit's calculation: the form's own (CalcPagina).
    void CalcAfterEdit() override { CalcPagina(); }
    // An edit landed: when it wrote the bindings, the refresh of the update pass after the edit's recalculation;
    // then its Notice is said as a pass's.
    void EditLanded(const TEditLanding& landing) override;
    virtual void ShowHelp();
    void ShiftF5Key();
    virtual void EscapeKey() {}

    void FullRefresh() { FullUpdate(TPassFocus::First); }
    void RefreshForm(bool full) { FullUpdate(full ? TPassFocus::First : TPassFocus::Stay); }
    // The commit protocol: true when the focused input was accepted (or there was none): the page is Stale then.
    bool ValidateActiveInput();
    void ShowCalculator();
    // The update pass: the page's calculation, then the refresh, then the calculation's notice said.
    void UpdatePass(TPassFocus focus);
    // True while a page change, a full refresh or a pass runs: a recalculation request meanwhile is ignored.
    [[nodiscard]] bool Updating() const { return m_state == TPageState::InPass; }
    // True while ValidateActiveInput commits the focused input.
    [[nodiscard]] bool ValidatingInput() const { return m_state == TPageState::Validating; }
    // How many update passes the form has run: a pass since a moment shows as a different count.
    [[nodiscard]] std::uint64_t PassCount() const { return m_passCount; }
    // UM_REFOCUS: place the pending focus.
    void PlaceFocus();
    // WM_HELP: the help context of the active control or its first parent that has one.
    bool HelpRequest(); // false: no control up from the focus names a help context

    // The form's bindings; the binding calls of its controls fill them in InitVarList.
    [[nodiscard]] TVarList& Bindings() override { return m_bindings; }
    // The form's recalculation request (UM_RECALC): the update dispatch, or the request posted again while one
    // runs.
    void RecalcAfterCommit();
    [[nodiscard]] bool Recalculating() const override { return RecalcRuns(); }
    // Copies every bound variable of this form into its control.
    void VarsNaarControls(std::uint8_t mode = 0) { ::VarsNaarControls(m_bindings, mode); }

    // The control of this form that has (or last had) the focus; null when none.
    [[nodiscard]] QWidget* ActiveControl() const;
    // The dummy button got the focus; true when it was passed on.
    bool DummyButtonFocused();

protected:
    bool HandleFormMessage(TVynMessage& message) override;
    void ConstructSteps() override;
    // Key preview: the form sees each key before its controls; true consumes it.
    virtual bool PreviewKey(QKeyEvent* /*event*/) { return false; }

    // A page change or a full refresh sets its page up: InPass until EndSetUp, which leaves the state as it was
    // before (Stale as Idle).
    [[nodiscard]] TPageState BeginSetUp();
    void EndSetUp(TPageState before);
    // Tests put a form in a state its operations reach only through a case or a window.
    void SetStateForTest(TPageState state) { m_state = state; }
    // What the form's calculation put right in the case (a value beyond its limits), the counterpart of an edit's
    // TEditLanding::Notice: said with it by sayNotice. Empty: nothing to say.
    void SetNotice(const std::string& text);

private:
    // The refresh after a calculation, the same after an update pass's and an edit's: the help keys, the warnings
    // and the state, every bound value written to its control, the controls' follow-up and the texts.
    void refresh();
    // The one place a notice is said, a pass's (SetNotice) or an edit's (TEditLanding::Notice): once the work running
    // now has ended, not from inside it, so after the refresh that follows the calculation; one box for repeated
    // requests before it shows (a paste of several rows). None when both are empty.
    void sayNotice(const std::string& landingNotice = {});

    QPointer<TDummyButton> m_dummyButton;
    TVarList m_bindings{this};
    TPageState m_state = TPageState::NotShown;
    std::uint64_t m_passCount = 0;
    // The notice the form's calculation set, until said.
    std::string m_notice;
    // Notices sayNotice will show.
    std::vector<std::string> m_toSay;
};

// Hands the message (WParam 0, LParam 0) to every control of the form in child order, depth first, without
// entering nested forms; stops at the first non-zero result, which it returns.
qintptr Broadcast(QWidget* form, int message);
