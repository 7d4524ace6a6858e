#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

#include <cstdint>

// The control-entered message, the screen-update lock of one form, and the focus helpers of the bound controls.
// User-interface thread only.

// A form that hears which of its data-entry controls was entered. The window message of the original is a
// direct call here.
class IDataForm
{
public:
    IDataForm() = default;
    IDataForm(const IDataForm&) = delete;
    IDataForm& operator=(const IDataForm&) = delete;

    // UM_CONTROLENTERED (WM_USER + 418): a data-entry control got the focus.
    virtual void ControlEnteredMessage(QWidget* control) = 0;

protected:
    virtual ~IDataForm() = default;
};

// Tells the form that holds the control (the nearest IDataForm among the control and its parents), when there is
// one, that the control was entered.
void SendControlEntered(QWidget* control);

// A nested lock of the screen updates of one form's window; only one window is locked at a time. Begin on
// another window while one is locked does nothing, nor does its End.
void BeginFormUpdate(QWidget* form);
void EndFormUpdate(QWidget* form);
// The window that is locked (none when the lock is free) and the nesting depth.
[[nodiscard]] QWidget* FormUpdateLockedWindow();
[[nodiscard]] int FormUpdateCount();

// True, and the control in `focusable`, when the control can take the focus: a typed grid answers with its own
// CanEnter; any other control when it accepts focus and it and its parents up to its window are visible and
// enabled (also before the window is shown). False and no control otherwise.
bool CanTakeFocus(QWidget* control, QWidget*& focusable);

// The first control below the container for which the test holds, depth first: each child is tested, and a
// child with children of its own is searched before the next child. Children in Qt's child order (the order of
// creation, unless a control was raised or lowered).
template <typename Test>
QWidget* FindControlWhere(QWidget* container, Test test)
{
    if (container == nullptr)
        return nullptr;
    for (QObject* child : container->children()) {
        auto* widget = qobject_cast<QWidget*>(child);
        if (widget == nullptr)
            continue;
        if (test(widget))
            return widget;
        if (QWidget* found = FindControlWhere(widget, test))
            return found;
    }
    return nullptr;
}

// The first control of class T (or derived from it) below the container; T may be a widget class or an
// interface such as IKolomGrid.
template <typename T>
T* FindControlOfClass(QWidget* container)
{
    QWidget* found = FindControlWhere(container, [](QWidget* w) { return dynamic_cast<T*>(w) != nullptr; });
    return found != nullptr ? dynamic_cast<T*>(found) : nullptr;
}

// Sets ScreenClass from the primary screen and FrameWidth from the style (start-up of the value-type unit).
void InitScreenClass();
// The primary screen's size as width "x" height, e.g. "1280x1024"; "" without a screen.
[[nodiscard]] QString ScreenSizeText();
[[nodiscard]] bool IsSameScreenSize(const QString& text);
// Whether the screen has more than 8 bits per pixel.
[[nodiscard]] bool HasHighColour();
