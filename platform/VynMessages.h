#pragma once

#include <QEvent>

class QObject;

// The program's window messages. Each message number becomes its own QEvent type; "post" queues a TVynMessage
// on the receiver (QCoreApplication::postEvent), "send" delivers it at once (QCoreApplication::sendEvent).
// Work that must hand an exception back to its caller (a recalculation request, the focus, a control entered)
// is a direct virtual call instead, never a message.

inline constexpr int WM_USER = 1024;

inline constexpr int UM_GOTOCELL = WM_USER + 402; // to a grid: WParam component index, LParam col + 256 row
inline constexpr int UM_STRIPCELL = WM_USER + 403; // a typed grid to itself when it is entered
inline constexpr int UM_RECALC = WM_USER + 404; // recalculate; item number in the high word of LParam
inline constexpr int UM_CALCRESULT = WM_USER + 408; // the calculator's result into a grid
inline constexpr int UM_REFOCUS = WM_USER + 412; // place the focus after an update pass
inline constexpr int UM_CREATEPAGEFORM = WM_USER + 414; // the main window creates its next page form
inline constexpr int UM_ENDWINDOWLOCK = WM_USER + 415; // end the screen-update lock
inline constexpr int UM_DIALOGCLOSED = WM_USER + 416; // close the main window's active dialog
inline constexpr int UM_PAGEFORMSCREATED = WM_USER + 417; // the last page form of a creation run exists
inline constexpr int UM_CONTROLENTERED = WM_USER + 418; // a data-entry control got the focus
inline constexpr int UM_LABELLINK = WM_USER + 419; // a link of a computed-value label was clicked
inline constexpr int PreviewPageSizeMessage = WM_USER + 422; // page picture size to the preview window
inline constexpr int UM_FORMSHOWN = WM_USER + 424; // broadcast on a form's first show
inline constexpr int UM_FORMCLOSING = WM_USER + 425; // broadcast when an initialised form may close
inline constexpr int UM_AUTOSAVE = WM_USER + 431; // the autosave timer fired
inline constexpr int UM_AFTERUPDATE = WM_USER + 434; // posted after every completed update pass

// Focus to the next (WParam 0) or previous (WParam 1) control in tab order, posted by a grid that is left.
inline constexpr int WM_NEXTDLGCTL = 0x0028;

// The QEvent type of a message number: QEvent::User + n for WM_USER + n, and a private range above them for the
// few standard messages the program posts.
[[nodiscard]] QEvent::Type VynEventType(int message);

// One window message with its two parameters and the handler's answer.
class TVynMessage final : public QEvent
{
public:
    TVynMessage(int message, qintptr wParam, qintptr lParam);

    [[nodiscard]] int Msg() const { return m_msg; }
    [[nodiscard]] qintptr WParam() const { return m_wParam; }
    [[nodiscard]] qintptr LParam() const { return m_lParam; }
    [[nodiscard]] qintptr Result() const { return m_result; }
    void SetResult(qintptr result) { m_result = result; }

private:
    int m_msg;
    qintptr m_wParam;
    qintptr m_lParam;
    qintptr m_result = 0;
};

// The event as that message, or null when it is another event.
[[nodiscard]] const TVynMessage* AsVynMessage(const QEvent* event, int message);
[[nodiscard]] TVynMessage* AsVynMessage(QEvent* event, int message);
// Any of the program's messages, or null.
[[nodiscard]] TVynMessage* AsVynMessage(QEvent* event);

// Queues the message for the receiver; nothing when there is no receiver.
void PostVynMessage(QObject* receiver, int message, qintptr wParam = 0, qintptr lParam = 0);
// Delivers the message now and gives the handler's result (0 when there is no receiver).
qintptr SendVynMessage(QObject* receiver, int message, qintptr wParam = 0, qintptr lParam = 0);
// Drops the queued messages of this number for the receiver.
void RemovePostedVynMessages(QObject* receiver, int message);
