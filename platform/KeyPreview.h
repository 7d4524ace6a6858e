#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>

#include <functional>

class QKeyEvent;

// Key preview: a form sees the key presses and releases meant for itself or any of its controls before the
// control does. Installed on the application; hands over only the event delivered to the focus widget (or to
// the form itself), so a key that Qt propagates to the parents is seen once.
class KeyPreviewFilter final : public QObject
{
    Q_OBJECT

public:
    // handler answers true when it consumed the key. The filter lives as long as the form.
    using Handler = std::function<bool(QKeyEvent*)>;
    KeyPreviewFilter(QWidget* form, Handler handler);
    ~KeyPreviewFilter() override;

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QWidget> m_form;
    Handler m_handler;
};
