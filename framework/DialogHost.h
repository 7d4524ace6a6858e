#pragma once

#include "base/ScopeGuard.h"
#include "platform/TwoPhase.h"

#include <QApplication>
#include <QPointer>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <type_traits>
#include <utility>

class TVynDlgForm;

// Starts the dialogs of one owner — a dialog, or the main window — the two ways: Activeerdialoog (the object kept
// in the caller's QPointer and shown again on the next start) and DoeModaleDialoog (created, run modally,
// destroyed). A started dialog gets StartedCorrectly, Modal, OwnerForm (the owner) and InitParam. A dialog owns a
// host whose gate checks its focused grid and its chain and whose Started hook makes the dialog its ChildDialog; the
// main window owns one whose gate is VerlaatPagOk of the page on screen (it learns of the chain through
// SetActieveDialoog instead).
class TDialogHost
{
public:
    // `owner` becomes the OwnerForm of every dialog started here.
    explicit TDialogHost(QWidget* owner);

    // May a dialog start now? `target` is the dialog to start again, none for a new one. None: always.
    std::function<bool(const TVynDlgForm* target)> Gate;
    // Runs with every dialog started, before it is shown.
    std::function<void(TVynDlgForm* dialog)> Started;
    // The Qt parent of a dialog Activeerdialoog creates. None: the owner.
    std::function<QWidget*()> NewDialogParent;

    // Starts a dialog, created in `dialog` when that is empty, modeless or modal. False when the gate refuses, or
    // when `dialog` is empty and the dialog needs more than its owner to be made.
    template <typename D>
    bool Activeerdialoog(QPointer<D>& dialog, bool modal, std::intptr_t param = 0)
    {
        if (Gate && !Gate(dialog.data()))
            return false;
        if (dialog.isNull()) {
            // A dialog made with more than its owner (the window or document it is handed) is made by its caller.
            if constexpr (!std::is_constructible_v<D, const TwoPhaseKey&, QWidget*>) {
                return false;
            } else {
                QApplication::setOverrideCursor(Qt::WaitCursor);
                ScopeExit restore([] { QApplication::restoreOverrideCursor(); });
                dialog = CreateTwoPhase<D>(NewDialogParent ? NewDialogParent() : m_owner.data());
            }
        }
        if (modal)
            RunModally(dialog.data(), param);
        else
            Show(dialog.data(), param);
        return true;
    }

    // Creates the dialog owned by the owner (its constructor given `args` after the owner), runs it modally,
    // destroys it and clears `dialog`; the modal result, or 0 when it could not start.
    template <typename D, typename... Args>
    int DoeModaleDialoog(QPointer<D>& dialog, std::intptr_t param = 0, Args&&... args)
    {
        if (Gate && !Gate(nullptr))
            return 0;
        {
            QApplication::setOverrideCursor(Qt::WaitCursor);
            ScopeExit restore([] { QApplication::restoreOverrideCursor(); });
            dialog = CreateTwoPhase<D>(m_owner.data(), std::forward<Args>(args)...);
        }
        D* created = dialog.data();
        ScopeExit destroy([&dialog, created] {
            dialog = nullptr;
            DestroyTwoPhase(created);
        });
        return RunModally(created, param);
    }

    // Links the dialog and shows it modeless.
    void Show(TVynDlgForm* dialog, std::intptr_t param);
    // Links the dialog and runs it modally; the modal result.
    int RunModally(TVynDlgForm* dialog, std::intptr_t param);

private:
    void link(TVynDlgForm* dialog, bool modal, std::intptr_t param);

    QPointer<QWidget> m_owner;
};
