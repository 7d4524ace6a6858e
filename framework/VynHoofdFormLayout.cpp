// The main window's layout: the page forms keep their fixed size and the navigation tree keeps the width it was
// given; what the window gains or loses is the page area's (the application lets it scroll when it is narrower
// than the page).
#include "framework/VynHoofdForm.h"

#include "base/ScopeGuard.h"
#include "framework/FormMetrics.h"
#include "framework/NbTabset.h"
#include "framework/VynTreeView.h"
#include "platform/ScreenInfo.h"

#include <QResizeEvent>

#include <algorithm>

QWidget* TVynHoofdForm::HostOfCurrentPage()
{
    if (CurrentPageForm() != nullptr && CurrentPageForm()->HostControl != nullptr)
        return CurrentPageForm()->HostControl.data();
    if (!m_registry.empty() && m_registry.front().second.HostPanel != nullptr)
        return m_registry.front().second.HostPanel.data();
    if (!m_created.empty() && m_created.front().second->HostControl != nullptr)
        return m_created.front().second->HostControl.data();
    return this;
}

void TVynHoofdForm::moveTabSetToHost()
{
    QWidget* host = HostOfCurrentPage();
    if (MainTabSet == nullptr || host == this || host->parentWidget() != MainTabSet->parentWidget())
        return;
    MainTabSet->move(host->x(), MainTabSet->y());
}

void TVynHoofdForm::placePageForms()
{
    for (const auto& [name, form] : m_created)
        if (form->HostControl != nullptr)
            form->PlaceOnHost(form->HostControl.data(), ScreenMetrics.PageFormWidth, ScreenMetrics.PageFormHeight);
}

void TVynHoofdForm::resizeEvent(QResizeEvent* event)
{
    if (MainClosing) {
        TVynHoofdFormBase::resizeEvent(event);
        return;
    }
    const TScreenMetrics& m = ScreenMetrics;
    if (height() < m.MinWindowHeight) {
        resize(width(), m.MinWindowHeight);
        return;
    }
    if (m.TreeWidth > 0) {
        // The first resize gives the tree its default width; later ones leave it as the user set it.
        if (MainTreeView != nullptr && TreeWidth < 0 && !SettingTreeWidth) {
            SetTreeWidth(m.TreeWidth);
            return;
        }
    } else if (width() < m.MinWindowWidth) {
        moveTabSetToHost();
        resize(m.MinWindowWidth, height());
        return;
    }
    placePageForms();
    TVynHoofdFormBase::resizeEvent(event);
}

void TVynHoofdForm::SetTreeWidth(int width, bool widenWindow)
{
    if (MainTreeView == nullptr || width == TreeWidth || SettingTreeWidth)
        return;
    SettingTreeWidth = true;
    ScopeExit clear([this] { SettingTreeWidth = false; });
    const TScreenMetrics& m = ScreenMetrics;
    auto setTree = [this](int w) { MainTreeView->resize(std::max(w, 1), MainTreeView->height()); };
    if (width <= 0) {
        MainTreeView->hide();
        TreeWidth = 0;
        setTree(1);
    } else {
        MainTreeView->show();
        TreeWidth = width;
        setTree(width);
    }
    moveTabSetToHost();
    placePageForms();
    // A normal window widens until tree and page fit (never beyond the screen); it never narrows here.
    if (widenWindow && windowState() == Qt::WindowNoState &&
        this->width() < TreeWidth + m.MinWindowWidth - m.TreeWidth) {
        int newWidth = TreeWidth + m.MinWindowWidth - m.TreeWidth;
        const int screenWidth = CurrentScreenInfo().width;
        if (screenWidth > 0 && newWidth > screenWidth) {
            newWidth = screenWidth;
            TreeWidth = newWidth - m.MinWindowWidth + m.TreeWidth;
            setTree(TreeWidth);
            moveTabSetToHost();
            placePageForms();
        }
        resize(newWidth, height());
    }
}
