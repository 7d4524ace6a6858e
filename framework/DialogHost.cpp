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
    // Shown first as exec shows it: a dialog that ended while it was being shown starts no loop of its own,
    // which nothing would end.
    const bool wasShowModal = dialog->testAttribute(Qt::WA_ShowModal);
    dialog->setAttribute(Qt::WA_ShowModal, true);
    dialog->setResult(0);
    dialog->show();
    const int result = guard && dialog->isVisible() ? dialog->exec() : (guard ? dialog->result() : 0);
    if (guard) {
        dialog->setAttribute(Qt::WA_ShowModal, wasShowModal);
        dialog->m_inModalRun = false;
    }
    QCoreApplication::processEvents();
    return result;
}
