#pragma once

#include "framework/VynDlgForm.h"
#include "framework/VynMainLink.h"

#include <QWidget>

// The main window a dialog was started from, found through what it was handed: `owner` itself when that is a main
// window, else up the chain of the dialogs that started one another (their OwnerForm, their Qt parent before they
// were started). None when the chain ends elsewhere (a dialog on its own in a test).
[[nodiscard]] inline IVynMainWindow* StartingMainWindow(QWidget* owner)
{
    while (owner != nullptr) {
        if (auto* main = dynamic_cast<IVynMainWindow*>(owner))
            return main;
        auto* dialog = qobject_cast<TVynDlgForm*>(owner);
        owner = dialog != nullptr && dialog->OwnerForm != nullptr ? dialog->OwnerForm.data() : owner->parentWidget();
    }
    return nullptr;
}
