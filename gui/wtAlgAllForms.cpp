/*
 * Finds the form that owns a control and tells it the control was entered. Holds one nested lock
 * on a single window's screen updates. Decides whether a control can take the focus, and reads the
 * primary screen's size and depth. The lock lives in two file-level values: the locked window,
 * held through QPointer, and a depth count. Each lock function first resets the count when that
 * window has been destroyed, so the lock is freed when its window is destroyed.
 */
#include "gui/wtAlgAllForms.h"

#include "gui/GridContract.h"
#include "gui/ProgramState.h"
#include "platform/ScreenInfo.h"

#include <QApplication>
#include <QStyle>

void SendControlEntered(QWidget* control)
{
    // The walk starts at the control itself, so a control that is itself a form is told too; only
    // the nearest form hears it.
    for (QWidget* w = control; w != nullptr; w = w->parentWidget()) {
        if (auto* form = dynamic_cast<IDataForm*>(w)) {
            form->ControlEnteredMessage(control);
            return;
        }
    }
}

namespace {

QPointer<QWidget> s_lockedWindow;
int s_updateCount = 0;

// A locked window that was destroyed frees the lock.
void forgetDestroyedLock()
{
    // QPointer becomes null when its widget is destroyed, which is how a destroyed lock is
    // detected; there is no window left to re-enable, so only the count is reset.
    if (s_updateCount > 0 && s_lockedWindow.isNull())
        s_updateCount = 0;
}

} // namespace

void BeginFormUpdate(QWidget* form)
{
    forgetDestroyedLock();
    if (form == nullptr)
        return;
    // While a lock is held, only the same window deepens it; Begin on another window is dropped.
    if (s_updateCount > 0) {
        if (s_lockedWindow == form)
            ++s_updateCount;
        return;
    }
    form->setUpdatesEnabled(false);
    s_lockedWindow = form;
    s_updateCount = 1;
}

void EndFormUpdate(QWidget* form)
{
    forgetDestroyedLock();
    // An End for a window that holds no lock is ignored, so a stray End cannot free another
    // window's lock.
    if (form == nullptr || s_updateCount == 0 || s_lockedWindow != form)
        return;
    // Updates return only at the outermost End: Begin, Begin, End, End enables them at the second
    // End.
    if (s_updateCount == 1) {
        s_updateCount = 0;
        s_lockedWindow = nullptr;
        form->setUpdatesEnabled(true);
    } else {
        --s_updateCount;
    }
}

QWidget* FormUpdateLockedWindow()
{
    forgetDestroyedLock();
    return s_updateCount > 0 ? s_lockedWindow.data() : nullptr;
}

int FormUpdateCount()
{
    forgetDestroyedLock();
    return s_updateCount;
}

bool CanTakeFocus(QWidget* control, QWidget*& focusable)
{
    focusable = nullptr;
    if (control == nullptr)
        return false;
    bool can = false;
    // A grid decides for itself; the focus policy and visibility tests are not applied to it.
    if (const auto* grid = dynamic_cast<const IKolomGrid*>(control))
        can = grid->CanEnter();
    else
        can = control->focusPolicy() != Qt::NoFocus && control->isEnabled() && control->isVisibleTo(control->window());
    if (can)
        focusable = control;
    return can;
}

void InitScreenClass()
{
    const ScreenInfo screen = CurrentScreenInfo();
    ScreenClass = ScreenClassFor(screen.width, screen.height);
    // The width of a sizeable window's frame, for placing a window beside the active form.
    FrameWidth = QApplication::style()->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth);
}

QString ScreenSizeText()
{
    const ScreenInfo screen = CurrentScreenInfo();
    return QStringLiteral("%1x%2").arg(screen.width).arg(screen.height);
}

bool IsSameScreenSize(const QString& text) { return !text.isEmpty() && text == ScreenSizeText(); }

// Eight bits per pixel or fewer does not count as high colour.
bool HasHighColour() { return CurrentScreenInfo().depth > 8; }
