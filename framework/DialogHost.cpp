#include "framework/DialogHost.h"

#include "base/ProgramState.h"
#include "framework/VynDlgForm.h"

#include <QCoreApplication>

TDialogHost::TDialogHost(QWidget* owner, QPointer<TVynDlgForm>& child) : m_owner(owner), m_child(child) {}

bool TDialogHost::MayStart(const TVynDlgForm* target)
{
    if (Gate && !Gate())
        return false;
    if (!m_child.isNull()) {
        DebugMessage("Er wordt een dialoog opgestart \r\nterwijl een andere dialoog aktief is ");
        return false;
    }
    // Starting a dialog of the running chain again would re-enter it.
    if (target != nullptr) {
        const auto* d = dynamic_cast<const TVynDlgForm*>(m_owner.data());
        for (int depth = 0; d != nullptr && depth < 100; ++depth) {
            if (d == target) {
                DebugMessage("Er wordt een dialoog opgestart die al in de keten aktief is");
                return false;
            }
            d = dynamic_cast<const TVynDlgForm*>(d->OwnerForm.data());
        }
        if (target->InModalRun()) {
            DebugMessage("Er wordt een dialoog opgestart die al modaal aktief is");
            return false;
        }
    }
    return true;
}

void TDialogHost::link(TVynDlgForm* dialog, bool modal, std::intptr_t param)
{
    dialog->StartedCorrectly = true;
    dialog->Modal = modal;
    dialog->OwnerForm = m_owner.data();
    dialog->InitParam = param;
    m_child = dialog;
}

void TDialogHost::Show(TVynDlgForm* dialog, std::intptr_t param)
{
    link(dialog, false, param);
    dialog->show();
}

int TDialogHost::RunModally(TVynDlgForm* dialog, std::intptr_t param)
{
    link(dialog, true, param);
    QPointer<TVynDlgForm> guard(dialog);
    dialog->m_inModalRun = true;
    const int result = dialog->exec();
    if (guard)
        dialog->m_inModalRun = false;
    QCoreApplication::processEvents();
    return result;
}
