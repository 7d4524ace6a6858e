#include "framework/DialogHost.h"

#include "framework/VynDlgForm.h"

#include <QCoreApplication>

TDialogHost::TDialogHost(QWidget* owner) : m_owner(owner) {}

void TDialogHost::link(TVynDlgForm* dialog, bool modal, std::intptr_t param)
{
    dialog->StartedCorrectly = true;
    dialog->Modal = modal;
    dialog->OwnerForm = m_owner.data();
    dialog->InitParam = param;
    if (Started)
        Started(dialog);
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
