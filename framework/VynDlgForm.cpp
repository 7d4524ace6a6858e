/*
 * Links dialogs into a chain. OwnerForm points up to the dialog or main window that started a
 * dialog, and ChildDialog points down to the one it started. An activation releases any children
 * and re-registers the chain with its owners and the main window; a hide hands activation back to
 * the owner; MayStartChild gates starting another dialog. Close requests, Escape and child starts
 * first let an editing grid commit its cell, and construction scales the layout to the screen.
 */
#include "framework/VynDlgForm.h"

#include "framework/FormMetrics.h"
#include "framework/VynForms.h"
#include "framework/VynMainLink.h"
#include "gui/ControlWalk.h"
#include "gui/PrintForm.h"
#include "gui/ProgramState.h"
#include "platform/EventGuard.h"
#include "platform/QtText.h"
#include "platform/ScreenInfo.h"
#include "platform/VynMessages.h"

#include <QCoreApplication>
#include <QKeyEvent>

#include <cmath>

TVynDlgForm::TVynDlgForm(const TwoPhaseKey& key, QWidget* owner) : TVynDlgFormBase(key, owner), m_host(this)
{
    // These callbacks let m_host refuse a start through MayStartChild, record the started dialog
    // as ChildDialog, and parent new dialogs to the main window when there is one.
    m_host.Gate = [this](const TVynDlgForm* target) { return MayStartChild(target); };
    m_host.Started = [this](TVynDlgForm* child) { ChildDialog = child; };
    m_host.NewDialogParent = [this]() -> QWidget* { return TheMainWindow != nullptr ? TheMainWindow->Window() : this; };
}

TVynDlgForm::~TVynDlgForm() = default;

void TVynDlgForm::ConstructSteps()
{
    ChildDialog = nullptr;
    OwnerForm = nullptr;
    StartedCorrectly = false;
    HideOnRelease = true;
    TVynBasisForm::ConstructSteps();
    ScaleDialog();
    const ScreenInfo screen = CurrentScreenInfo();
    // Centres the dialog on the screen, clamped at the top-left when it is larger: a width of 900
    // on an 800-wide screen gives x = 0.
    move(std::max((screen.width - width()) / 2, 0), std::max((screen.height - height()) / 2, 0));
    if (TheMainWindow != nullptr) {
        const char scheme = TheMainWindow->ColourScheme();
        // Grid borders are drawn when the main window asks for frames around fields or its colour
        // scheme is 'W' or 'Z'.
        const bool border = TheMainWindow->KadersOmInvulVelden() || scheme == 'W' || scheme == 'Z';
        SetGridBorderStyleInTree(this, border ? TGridBorderStyle::bsSingle : TGridBorderStyle::bsNone);
    }
    ExpandControlMacros(this);
}

void TVynDlgForm::ScaleDialog()
{
    // The dialog's own font is kept only when there is no main window.
    std::string fontName = Cp1252FromQt(font().family());
    int fontSize = font().pointSize();
    if (TheMainWindow != nullptr) {
        fontName = TheMainWindow->FontName();
        fontSize = TheMainWindow->FontSize();
    }
    const bool normal = !isMaximized() && !isMinimized();
    if (ScreenClass == 0) {
        const QSize before = size();
        // At screen class 0 everything shrinks to 84 percent. A side that was at least 480 high or
        // 640 wide before is then set to exactly that, so a height of 600 becomes 480.
        ScaleFormBy(this, 84, 100);
        if (normal) {
            if (before.height() >= 480)
                resize(width(), 480);
            if (before.width() >= 640)
                resize(640, height());
        }
        fontName = "MS sans serif";
        fontSize = 8;
    }
    const int ppi = CurrentScreenInfo().ppi;
    if (normal && ppi != 96) {
        // The square root softens the scaling: at 144 ppi the factor is about 1.2247, so a width
        // of 400 becomes lround(1.2247 * 401) = 491.
        const double factor = std::sqrt(ppi / 96.0);
        resize(static_cast<int>(std::lround(factor * (width() + 1))),
               static_cast<int>(std::lround(factor * (height() + 1))));
        fontSize = 8;
    }
    // Any size still too large after scaling is logged and cut to the screen metrics.
    if (height() > ScreenMetrics.MinWindowHeight) {
        DebugMessage("hoogte dialoog (" + std::to_string(height()) + ") is groter dan toegestaan (" +
                     std::to_string(ScreenMetrics.MinWindowHeight) + ")");
        resize(width(), ScreenMetrics.MinWindowHeight);
    }
    if (width() > ScreenMetrics.MinWindowWidth) {
        DebugMessage("breedte dialoog (" + std::to_string(width()) + ") is groter dan toegestaan (" +
                     std::to_string(ScreenMetrics.MinWindowWidth) + ")");
        resize(ScreenMetrics.MinWindowWidth, height());
    }
    // Fonts are applied after all resizing, with the size forced to 8 by either rule above.
    ApplyFontToControls(this, fontSize, fontName);
}

bool TVynDlgForm::OwnerIsMainWindow() const
{
    return TheMainWindow != nullptr && !OwnerForm.isNull() && OwnerForm.data() == TheMainWindow->Window();
}

bool TVynDlgForm::ChildInputAccepted()
{
    // The nearest grid among the active control's parents decides; without one, input counts as
    // accepted.
    for (QWidget* w = ActiveControl(); w != nullptr && w != this; w = w->parentWidget()) {
        if (auto* grid = dynamic_cast<IKolomGrid*>(w))
            return grid->CommitCell();
    }
    return true;
}

bool TVynDlgForm::MayStartChild(const TVynDlgForm* target)
{
    if (!ChildInputAccepted())
        return false;
    if (!ChildDialog.isNull()) {
        DebugMessage("Er wordt een dialoog opgestart \r\nterwijl een andere dialoog aktief is ");
        return false;
    }
    // Starting a dialog of the running chain again would re-enter it.
    if (target != nullptr) {
        const TVynDlgForm* d = this;
        // The walk covers this dialog and its owners, capped at 100 steps so a loop in the owner
        // links ends.
        for (int depth = 0; d != nullptr && depth < 100; ++depth) {
            if (d == target) {
                DebugMessage("Er wordt een dialoog opgestart die al in de keten aktief is");
                return false;
            }
            d = dynamic_cast<const TVynDlgForm*>(d->OwnerForm.data());
        }
        if (target->m_inModalRun) {
            DebugMessage("Er wordt een dialoog opgestart die al modaal aktief is");
            return false;
        }
    }
    return true;
}

void TVynDlgForm::ActivateDialog(bool /*activatedItself*/)
{
    try {
        // This is only logged; activation goes on.
        if (!StartedCorrectly)
            DebugMessage("Dialoog is niet correct opgestart; Gebruik Activeerdialoog of DoeModaleDialoog");
        // A child that refuses to release stops the activation. The function then returns without
        // FullRefresh, which otherwise runs on success and, before rethrowing, on an exception.
        if (!ChildDialog.isNull() && !ChildDialog->ReleaseChildDialogs())
            return;
        ChildDialog = nullptr;
        RegisterWithOwners();
    } catch (...) {
        FullRefresh();
        throw;
    }
    FullRefresh();
}

void TVynDlgForm::RegisterWithOwners()
{
    TVynDlgForm* dialog = this;
    for (int depth = 0; depth < 100; ++depth) {
        // Each owner up the chain gets the dialog below it as ChildDialog; the walk stops at a
        // non-dialog owner, at a link back to this dialog, or after 100 steps.
        auto* owner = dynamic_cast<TVynDlgForm*>(dialog->OwnerForm.data());
        if (owner == nullptr || owner == this)
            break;
        owner->ChildDialog = dialog;
        dialog = owner;
    }
    QWidget* top = dialog->OwnerForm.data();
    if (top == nullptr || dynamic_cast<TVynDlgForm*>(top) != nullptr)
        return;
    // The main window is given the topmost dialog of the chain, which need not be this one. A
    // chain that has no top owner, or is cut off after 100 steps, registers nothing.
    if (TheMainWindow != nullptr && top == TheMainWindow->Window())
        TheMainWindow->SetActieveDialoog(dialog);
    else
        DebugMessage("Onbekend dialoogType");
}

bool TVynDlgForm::ReleaseChildDialogs()
{
    if (!ChildInputAccepted())
        return false;
    bool answer = true;
    // Release runs bottom-up: the deepest child goes first, and a refusal anywhere leaves every
    // dialog above it shown and linked.
    if (!ChildDialog.isNull())
        answer = ChildDialog->ReleaseChildDialogs();
    if (answer) {
        if (HideOnRelease) {
            // m_releasing keeps hideEvent from handing activation back while the chain is being
            // taken down.
            m_releasing = true;
            ScopeExit done([this] { m_releasing = false; });
            // A modal run ends with its window: a bare hide would leave its loop running with nothing on screen.
            if (m_inModalRun) {
                this->done(QDialog::Rejected);
                // FormCloseQuery can refuse done, so a dialog that is still visible means the
                // release failed.
                if (isVisible())
                    return false;
            } else {
                hide();
            }
        }
        // Cleared also when HideOnRelease is false; the dialog then stays shown but unlinked.
        ChildDialog = nullptr;
    }
    return answer;
}

void TVynDlgForm::HandActivationBack()
{
    // Only a modal dialog with no child hands activation back, and never during a release.
    if (!Modal || !ChildDialog.isNull() || m_releasing)
        return;
    if (auto* owner = dynamic_cast<TVynDlgForm*>(OwnerForm.data())) {
        if (owner->ChildDialog.data() == this)
            owner->ChildDialog = nullptr;
        owner->ActivateDialog(false);
    } else if (OwnerIsMainWindow()) {
        TheMainWindow->ActivateFromDialog();
    }
}

void TVynDlgForm::Recalculate()
{
    // Forwarded down the chain, so only the deepest dialog recalculates.
    if (!ChildDialog.isNull())
        ChildDialog->Recalculate();
    else
        UpdateDispatch();
}

void TVynDlgForm::EscapeKey()
{
    if (ChildInputAccepted())
        reject();
}

void TVynDlgForm::done(int result)
{
    bool allowed = false;
    RunGuarded(FormName() + ".CloseQuery", [&] {
        // The main window is told only when it started this dialog and the close is allowed, and
        // this happens before the base class closes the window.
        allowed = FormCloseQuery(ChildInputAccepted());
        if (allowed && OwnerIsMainWindow())
            PostVynMessage(TheMainWindow->Window(), UM_DIALOGCLOSED);
    });
    if (allowed)
        QDialog::done(result);
}

bool TVynDlgForm::event(QEvent* event)
{
    switch (event->type()) {
    case QEvent::WindowActivate:
        // An activation that arrives after the dialog was hidden (queued by the platform) is stale; so is one that
        // arrives while a modal child of this dialog is on screen, which blocks it.
        if (isVisible() && !(ChildDialog && ChildDialog->m_inModalRun && ChildDialog->isVisible()))
            RunGuarded(FormName() + ".Activate", [this] { ActivateDialog(true); });
        // WindowActivate returns straight from QDialog::event and skips TVynDlgFormBase::event.
        return QDialog::event(event);
    case QEvent::Show:
        RunGuarded(FormName() + ".FormShow", [this] {
            // Tells the main window whether the dialog being shown is modal.
            if (TheMainWindow != nullptr)
                TheMainWindow->DialogShown(Modal);
        });
        break;
    default:
        break;
    }
    return TVynDlgFormBase::event(event);
}

void TVynDlgForm::hideEvent(QHideEvent* event)
{
    // The base hide runs before activation is handed back.
    QDialog::hideEvent(event);
    RunGuarded(FormName() + ".Deactivate", [this] { HandActivationBack(); });
}

bool TVynDlgForm::PreviewKey(QKeyEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    // Only Shift, Control and Alt count, so other modifiers such as the keypad flag do not stop a
    // match. Returns true when the key was handled here.
    const Qt::KeyboardModifiers mods = event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    const int key = event->key();
    if (key == Qt::Key_Escape && mods == Qt::NoModifier) {
        EscapeKey();
        return true;
    }
    if (key == Qt::Key_F5 && mods == Qt::ShiftModifier) {
        ShiftF5Key();
        return true;
    }
    if (key == Qt::Key_F12 && mods == Qt::AltModifier) {
        PrintForm(this);
        return true;
    }
    if (key == Qt::Key_F1 && mods == Qt::NoModifier) {
        // The keyword is one for the whole program and the page behind refreshes too: name this dialog's own.
        SetHelpKeyword();
        ShowHelp();
        return true;
    }
    if (key == Qt::Key_F5 && mods == Qt::NoModifier && TheMainWindow != nullptr) {
        // The active editor's text is committed before the calculator command runs; without a main
        // window, plain F5 is not handled here.
        CommitActiveEditor();
        TheMainWindow->CalculatorCommand();
        return true;
    }
    return false;
}
