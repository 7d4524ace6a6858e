#pragma once

#include "framework/wtAlg32VarList.h"
#include "gui/ControlWalkContract.h"
#include "gui/wtAlgAllForms.h"

#include <QPointer>
#include <QPushButton>
#include <QWidget>

#include <cstdint>
#include <string>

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

// The state of a form's update cycle (stored in 8 bits; page navigation treats any other value as idle).
enum TUpdateStatus : std::uint8_t {
    usIdle = 0, // idle: the end of every pass, ResetStatus, a failed validation
    usValidating = 1, // validating the active input: a recalculation request only runs CalcPagina
    usAccepted = 2, // input accepted, the page may be left
    usLeaveRefused = 3, // leaving refused; the focus target stays
    usFullRefresh = 4, // full refresh; the focus goes to the first bound control
    usKeepFocus = 5, // refresh keeping the focus on the active control
    usAfterRecalc = 6, // refresh after a recalculation; the focus is not moved
    usNeverUpdated = 7, // constructed, never updated; recalculation requests are ignored
};

class TVynForm : public IDataForm, public IMacroTextSource
{
public:
    // `self` is the form's own widget, already constructed (VynForm<QtBase, Logic> passes it).
    explicit TVynForm(QWidget* self);
    ~TVynForm() override;

    [[nodiscard]] QWidget* FormWidget() const { return m_self; }

    // The construction steps that call overrides, and the first destruction step; run by CreateTwoPhase and
    // DestroyTwoPhase.
    void AfterConstruction();
    void BeforeDestruction();

    // Set while a recalculation runs; a request arriving meanwhile is posted again.
    bool RecalcBusy = false;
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
    virtual void BeforeDestroy() {}

    // UM_RECALC: recalculate, or post the request again while one is running. RecalcBusy is cleared also when
    // Recalculate throws; the exception goes on to the caller.
    virtual void RecalcMessage();
    void ControlEnteredMessage(QWidget* /*control*/) override {}
    // "###" + letter: the placeholder stays as it is.
    [[nodiscard]] std::string MacroText(char letter) const override;

    // The library's notifications, forwarded by the Qt form class.
    virtual void FormActivated();
    // Every show; the first runs Initialiseer, broadcasts UM_FORMSHOWN and sets Initialised.
    virtual void FormShown();
    // The close question: the answer is passed through; an initialised form that may close broadcasts
    // UM_FORMCLOSING.
    bool FormCloseQuery(bool allowed);

    // The program's messages to the form and the window events it follows. Guarded: an exception is reported
    // and the event counts as handled. True when the Qt base must not see the event.
    bool DispatchFormEvent(QEvent* event);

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

class TVynBasisForm : public TVynForm, public IBindingOwner
{
public:
    explicit TVynBasisForm(QWidget* self);
    ~TVynBasisForm() override;

    QPointer<QWidget> FocusTarget;
    // Set on every page form when the main window closes: passes and focus placement do nothing.
    bool Closing = false;
    TUpdateStatus UpdateStatus = usNeverUpdated;
    bool FocusPending = false;
    [[nodiscard]] TDummyButton* DummyButton() const { return m_dummyButton.data(); }
    // The main window as page forms and dialogs see it; none before it exists.
    [[nodiscard]] static IVynMainWindow* MainForm();

    // Hooks (framework behaviour in the comments).
    void Recalculate() override; // UpdateDispatch when IsDataForm
    [[nodiscard]] virtual QWidget* ContentParent() { return FormWidget(); }
    virtual void FullUpdate();
    virtual void InitVarList(); // the form's list reset
    virtual void CalcPagina() {}
    virtual void UpdateWarnings() {}
    virtual void UpdatePageState() {}
    virtual void UpdateTekst() {}
    virtual void AfterUpdateControls() {}
    virtual void SetHelpKeyword(); // clears the main window's CurrentHelpKeyword
    virtual void SetPageTopicKey(); // clears the main window's CurrentPageTopicKey
    virtual void AfterUpdate() {}
    virtual void ResetPage() {}
    // True when the focused input was accepted (or there was none).
    virtual bool CommitActiveEditor();
    virtual void UpdateDispatch();
    virtual void FlushPage() {}
    virtual void ShowHelp();
    virtual void ShiftF5Key();
    virtual void EscapeKey() {}

    void FullRefresh();
    void RefreshForm(bool full);
    // The commit protocol: true when the focused input was accepted (or there was none).
    bool ValidateActiveInput();
    void ResetStatus() { UpdateStatus = usIdle; }
    void ShowCalculator();
    // The steps of the update pass.
    void UpdatePass();
    void BepaalTeFocussenControl();
    void UpdateControls();
    // UM_REFOCUS: place the pending focus.
    void PlaceFocus();
    // WM_HELP: the help context of the active control or its first parent that has one.
    bool HelpRequest(); // false: no control up from the focus names a help context

    // The form's bindings; the binding calls of its controls fill them in InitVarList.
    [[nodiscard]] TVarList& Bindings() override { return m_bindings; }
    // A commit on one of the form's controls: the update dispatch, or the request posted again while one runs.
    void RecalcAfterCommit() override;
    [[nodiscard]] bool Recalculating() const override { return RecalcBusy; }
    // Copies every bound variable of this form into its control.
    void VarsNaarControls(std::uint8_t mode = 0) { ::VarsNaarControls(m_bindings, mode); }

    // The control of this form that has (or last had) the focus; null when none.
    [[nodiscard]] virtual QWidget* ActiveControl() const;
    // The dummy button got the focus; true when it was passed on.
    bool DummyButtonFocused();

protected:
    bool HandleFormMessage(TVynMessage& message) override;
    void ConstructSteps() override;
    // Key preview: the form sees each key before its controls; true consumes it.
    virtual bool PreviewKey(QKeyEvent* /*event*/) { return false; }

private:
    QPointer<TDummyButton> m_dummyButton;
    TVarList m_bindings{this};
};

// Hands the message (WParam 0, LParam 0) to every control of the form in child order, depth first, without
// entering nested forms; stops at the first non-zero result, which it returns.
qintptr Broadcast(QWidget* form, int message);
