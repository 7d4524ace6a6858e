#pragma once

#include "base/ScopeGuard.h"
#include "platform/TwoPhase.h"

#include <QApplication>
#include <QPointer>
#include <QWidget>

#include <cstdint>
#include <functional>

class TVynDlgForm;

// Starts the dialogs of one owner — a dialog, or the main window — and links them into the dialog chain: the
// started dialog gets StartedCorrectly, Modal, OwnerForm (the owner) and InitParam, and becomes the owner's
// child. A dialog owns its host; the main window owns one with VerlaatPagOk as its gate.
class TDialogHost
{
public:
    // `owner` becomes the OwnerForm of every dialog started here; `child` is the owner's slot for the dialog it
    // started (a dialog's ChildDialog, the main window's active dialog).
    TDialogHost(QWidget* owner, QPointer<TVynDlgForm>& child);

    // May a dialog start now? Asked before every start (a dialog: its focused grid accepted its input; the main
    // window: VerlaatPagOk). None: always.
    std::function<bool()> Gate;
    // The Qt parent of a dialog Activeerdialoog creates. None: the owner.
    std::function<QWidget*()> NewDialogParent;

    // Starts a dialog, created in `dialog` when that is empty, modeless or modal. False when the gate refuses, a
    // child is already active, or the dialog is the owner, one of its owners or already running modally.
    template <typename D>
    bool Activeerdialoog(QPointer<D>& dialog, bool modal, std::intptr_t param = 0)
    {
        if (!MayStart(dialog.data()))
            return false;
        if (dialog.isNull()) {
            QApplication::setOverrideCursor(Qt::WaitCursor);
            ScopeExit restore([] { QApplication::restoreOverrideCursor(); });
            dialog = CreateTwoPhase<D>(NewDialogParent ? NewDialogParent() : m_owner.data());
        }
        if (modal)
            RunModally(dialog.data(), param);
        else
            Show(dialog.data(), param);
        return true;
    }

    // Creates the dialog owned by the owner, runs it modally, destroys it and clears `dialog`; the modal result,
    // or 0 when it could not start.
    template <typename D>
    int DoeModaleDialoog(QPointer<D>& dialog, std::intptr_t param = 0)
    {
        if (!MayStart(nullptr))
            return 0;
        {
            QApplication::setOverrideCursor(Qt::WaitCursor);
            ScopeExit restore([] { QApplication::restoreOverrideCursor(); });
            dialog = CreateTwoPhase<D>(m_owner.data());
        }
        D* created = dialog.data();
        ScopeExit destroy([&dialog, created] {
            dialog = nullptr;
            DestroyTwoPhase(created);
        });
        return RunModally(created, param);
    }

    // The checks of a start; `target` is the dialog to start again (none: a new one).
    bool MayStart(const TVynDlgForm* target);
    // Links the dialog and shows it modeless.
    void Show(TVynDlgForm* dialog, std::intptr_t param);
    // Links the dialog and runs it modally; the modal result.
    int RunModally(TVynDlgForm* dialog, std::intptr_t param);

private:
    void link(TVynDlgForm* dialog, bool modal, std::intptr_t param);

    QPointer<QWidget> m_owner;
    QPointer<TVynDlgForm>& m_child;
};
