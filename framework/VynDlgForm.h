#pragma once

#include "framework/DialogHost.h"
#include "framework/VynForm.h"
#include "framework/wtAlg32Forms.h"

#include <QDialog>
#include <QPointer>

#include <cstdint>

// The base of every dialog and tool window. A dialog is started with Activeerdialoog (modeless or modal, the
// object kept in the caller's QPointer for reuse) or DoeModaleDialoog (created, run modally, destroyed).
// Dialogs form a chain: OwnerForm started this one, ChildDialog is the one this started. While a dialog is
// active its bindings fill the variable list and it receives the recalculation requests. Tested in
// tests/framework/dlgform_test.cpp.
using TVynDlgFormBase = VynForm<QDialog, TVynBasisForm>;

class TVynDlgForm : public TVynDlgFormBase
{
    Q_OBJECT

public:
    explicit TVynDlgForm(const TwoPhaseKey& key, QWidget* owner = nullptr);
    ~TVynDlgForm() override;

    QPointer<TVynDlgForm> ChildDialog;
    bool Modal = false;
    QPointer<QWidget> OwnerForm; // the main window or a dialog
    bool HideOnRelease = true;
    bool StartedCorrectly = false;

    void InitDataFormFlag() override { IsDataForm = false; }
    // The active end of the chain runs its update dispatch; a dialog with a child passes the request on.
    void Recalculate() override;
    // Esc: closes the dialog when its input is accepted.
    void EscapeKey() override;

    // Commits the grid that has the focus: whether its cell was accepted; true without a grid.
    bool ChildInputAccepted();
    void ActivateDialog(bool activatedItself);
    void RegisterWithOwners();
    bool ReleaseChildDialogs();
    // Fits the dialog to the screen: screen class 0 and pixels per inch other than 96 scale it, the largest
    // dialog is the smallest main window, and the font goes to every control.
    void ScaleDialog();

    // Starts a child dialog, created in `dialog` when that is empty (the main window, else this dialog, owns
    // it), modeless or modal. False when the input is not accepted, a child is already active, or the dialog
    // is this one, one of its owners or already running modally.
    template <typename D>
    bool Activeerdialoog(QPointer<D>& dialog, bool modal, std::intptr_t param = 0)
    {
        return m_host.Activeerdialoog(dialog, modal, param);
    }

    // Creates the dialog owned by this one, runs it modally, destroys it and clears `dialog`; the modal
    // result, or 0 when it could not start.
    template <typename D>
    int DoeModaleDialoog(QPointer<D>& dialog, std::intptr_t param = 0)
    {
        return m_host.DoeModaleDialoog(dialog, param);
    }

    // Running in a modal loop started by a dialog host.
    [[nodiscard]] bool InModalRun() const { return m_inModalRun; }

    void done(int result) override;

protected:
    bool event(QEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool PreviewKey(QKeyEvent* event) override;
    void ConstructSteps() override;

private:
    friend class TDialogHost;

    bool MayStartChild(const TVynDlgForm* target);
    void HandActivationBack();
    [[nodiscard]] bool OwnerIsMainWindow() const;

    TDialogHost m_host;
    bool m_inModalRun = false;
    bool m_releasing = false;
};
