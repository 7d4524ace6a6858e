#pragma once

#include <QEvent>
#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class QKeyEvent;
class QMouseEvent;

// An application-wide event filter that lives as long as its form and looks at the events of the form and its
// controls only.
class FormEventFilter : public QObject
{
public:
    explicit FormEventFilter(QWidget* form);
    ~FormEventFilter() override;

protected:
    // The widget the event was delivered to, when it is the form or one of its controls; else null.
    [[nodiscard]] QWidget* formTarget(QObject* watched) const;
    QPointer<QWidget> m_form;
};

// Key preview: a form sees the key presses and releases meant for itself or any of its controls before the
// control does. Installed on the application; hands over only the event delivered to the focus widget (or to
// the form itself), so a key that Qt propagates to the parents is seen once.
class KeyPreviewFilter final : public FormEventFilter
{
    Q_OBJECT

public:
    // handler answers true when it consumed the key. The filter lives as long as the form.
    using Handler = std::function<bool(QKeyEvent*)>;
    KeyPreviewFilter(QWidget* form, Handler handler);
    ~KeyPreviewFilter() override;

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Handler m_handler;
};

// Parent notification of clicks: the form hears of every mouse press on itself or any of its controls (same
// window) before the control handles it; the press goes on to the control. Installed on the application.
class ClickPreviewFilter final : public FormEventFilter
{
    Q_OBJECT

public:
    using Handler = std::function<void(QMouseEvent*)>;
    ClickPreviewFilter(QWidget* form, Handler handler);
    ~ClickPreviewFilter() override;

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct PressKey
    {
        QEvent::Type type;
        quint64 timestamp;
        QPointF globalPosition;
        Qt::MouseButton button;
        bool operator==(const PressKey&) const = default;
    };
    Handler m_handler;
    std::optional<PressKey> m_last;
};

// Focus enter and exit of controls: the handler hears of each move of the focus from one widget to another.
// A change to or from no widget (a window activated or deactivated) is not passed on, nor one into or out of a
// message box or other modal window.
class FocusChangeWatcher final : public QObject
{
    Q_OBJECT

public:
    using Handler = std::function<void(QWidget* from, QWidget* to)>;
    FocusChangeWatcher(QObject* parent, Handler handler);

private:
    Handler m_handler;
};
