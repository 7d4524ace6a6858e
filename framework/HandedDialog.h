#pragma once

#include "base/ScopeGuard.h"
#include "framework/VynHoofdForm.h"
#include "platform/TwoPhase.h"

#include <QApplication>
#include <QPointer>

#include <cstdint>
#include <utility>

// A dialog made with what it is handed besides its owner (the document it reads), run modally by the main window's
// dialog host and destroyed, as DoeModaleDialoog does for a dialog that needs nothing but its owner. False when the
// host's gate refused it (the page on screen may not be left).
template <typename D, typename... Args>
bool RunHandedDialogModally(TVynHoofdForm& main, std::intptr_t param, Args&&... args)
{
    QPointer<D> dialog;
    {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        ScopeExit restore([] { QApplication::restoreOverrideCursor(); });
        dialog = CreateTwoPhase<D>(&main, std::forward<Args>(args)...);
    }
    D* created = dialog.data();
    ScopeExit destroy([&dialog, created] {
        dialog = nullptr;
        DestroyTwoPhase(created);
    });
    return main.Activeerdialoog(dialog, true, param);
}
