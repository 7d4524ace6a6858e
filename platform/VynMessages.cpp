/*
 * Gives each window-message number its own QEvent type and carries the message as a TVynMessage
 * with two parameters and a result. Posting queues a heap event; sending delivers a stack event at
 * once and returns the result the handler set on it. The AsVynMessage overloads compare the event
 * type before casting.
 */
#include "platform/VynMessages.h"

#include <QCoreApplication>
#include <QObject>

namespace {

// Standard (non-WM_USER) messages live above the WM_USER range so the two never meet.
constexpr int kStandardMessageBase = 0x4000;

} // namespace

QEvent::Type VynEventType(int message)
{
    // UM_RECALC (WM_USER + 404) becomes QEvent::User + 404; WM_NEXTDLGCTL (0x28) becomes
    // QEvent::User + 0x4028.
    const int offset = message >= WM_USER ? message - WM_USER : kStandardMessageBase + message;
    return static_cast<QEvent::Type>(QEvent::User + offset);
}

TVynMessage::TVynMessage(int message, qintptr wParam, qintptr lParam)
    : QEvent(VynEventType(message)), m_msg(message), m_wParam(wParam), m_lParam(lParam)
{}

const TVynMessage* AsVynMessage(const QEvent* event, int message)
{
    if (event == nullptr || event->type() != VynEventType(message))
        return nullptr;
    return dynamic_cast<const TVynMessage*>(event);
}

TVynMessage* AsVynMessage(QEvent* event, int message)
{
    if (event == nullptr || event->type() != VynEventType(message))
        return nullptr;
    return dynamic_cast<TVynMessage*>(event);
}

TVynMessage* AsVynMessage(QEvent* event)
{
    // Other user-defined events also pass this test; the dynamic_cast then gives null for them.
    if (event == nullptr || event->type() < QEvent::User)
        return nullptr;
    return dynamic_cast<TVynMessage*>(event);
}

void PostVynMessage(QObject* receiver, int message, qintptr wParam, qintptr lParam)
{
    if (receiver == nullptr)
        return;
    QCoreApplication::postEvent(receiver, new TVynMessage(message, wParam, lParam));
}

qintptr SendVynMessage(QObject* receiver, int message, qintptr wParam, qintptr lParam)
{
    if (receiver == nullptr)
        return 0;
    TVynMessage msg(message, wParam, lParam);
    QCoreApplication::sendEvent(receiver, &msg);
    return msg.Result();
}

void RemovePostedVynMessages(QObject* receiver, int message)
{
    if (receiver != nullptr)
        QCoreApplication::removePostedEvents(receiver, VynEventType(message));
}
