#include "platform/KeyPreview.h"

#include "platform/EventGuard.h"

#include <QApplication>
#include <QKeyEvent>

KeyPreviewFilter::KeyPreviewFilter(QWidget* form, Handler handler)
    : QObject(form), m_form(form), m_handler(std::move(handler))
{
    qApp->installEventFilter(this);
}

KeyPreviewFilter::~KeyPreviewFilter()
{
    if (qApp != nullptr)
        qApp->removeEventFilter(this);
}

bool KeyPreviewFilter::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease)
        return false;
    auto* target = qobject_cast<QWidget*>(watched);
    if (m_form.isNull() || target == nullptr || !m_handler)
        return false;
    if (target != m_form && !m_form->isAncestorOf(target))
        return false;
    // Only the first delivery: to the focus widget, or to the form when the focus lies elsewhere.
    QWidget* focus = QApplication::focusWidget();
    const bool focusInForm = focus != nullptr && (focus == m_form || m_form->isAncestorOf(focus));
    if (focusInForm ? target != focus : target != m_form)
        return false;
    bool consumed = false;
    RunGuarded("de toetsafhandeling van een venster",
               [&] { consumed = m_handler(static_cast<QKeyEvent*>(event)); });
    return consumed;
}
