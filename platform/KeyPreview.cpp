#include "platform/KeyPreview.h"

#include "platform/EventGuard.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>

FormEventFilter::FormEventFilter(QWidget* form) : QObject(form), m_form(form) { qApp->installEventFilter(this); }

FormEventFilter::~FormEventFilter()
{
    if (qApp != nullptr)
        qApp->removeEventFilter(this);
}

QWidget* FormEventFilter::formTarget(QObject* watched) const
{
    auto* target = qobject_cast<QWidget*>(watched);
    if (m_form.isNull() || target == nullptr)
        return nullptr;
    return target == m_form || m_form->isAncestorOf(target) ? target : nullptr;
}

KeyPreviewFilter::KeyPreviewFilter(QWidget* form, Handler handler)
    : FormEventFilter(form), m_handler(std::move(handler))
{}

KeyPreviewFilter::~KeyPreviewFilter() = default;

bool KeyPreviewFilter::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease)
        return false;
    QWidget* target = formTarget(watched);
    if (target == nullptr || !m_handler)
        return false;
    // Only the first delivery: to the focus widget, or to the form when the focus lies elsewhere.
    QWidget* focus = QApplication::focusWidget();
    const bool focusInForm = focus != nullptr && (focus == m_form || m_form->isAncestorOf(focus));
    if (focusInForm ? target != focus : target != m_form)
        return false;
    bool consumed = false;
    RunGuarded("de toetsafhandeling van een venster", [&] { consumed = m_handler(static_cast<QKeyEvent*>(event)); });
    return consumed;
}

ClickPreviewFilter::ClickPreviewFilter(QWidget* form, Handler handler)
    : FormEventFilter(form), m_handler(std::move(handler))
{}

ClickPreviewFilter::~ClickPreviewFilter() = default;

bool ClickPreviewFilter::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::MouseButtonPress && event->type() != QEvent::MouseButtonDblClick)
        return false;
    if (formTarget(watched) == nullptr || !m_handler)
        return false;
    // A press that the control ignores is delivered again to its parents, as a copy with the same time stamp
    // and screen position: the form hears of it once.
    auto* press = static_cast<QMouseEvent*>(event);
    const PressKey key{press->type(), press->timestamp(), press->globalPosition(), press->button()};
    if (m_last && *m_last == key)
        return false;
    m_last = key;
    RunGuarded("de muisafhandeling van een venster", [&] { m_handler(static_cast<QMouseEvent*>(event)); });
    return false;
}

FocusChangeWatcher::FocusChangeWatcher(QObject* parent, Handler handler)
    : QObject(parent), m_handler(std::move(handler))
{
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget* from, QWidget* to) {
        if (from == nullptr || to == nullptr || !m_handler)
            return;
        // A message box or modal dialog over the window borrows the focus: the control keeps its place there.
        if (from->window() != to->window() && (from->window()->isModal() || to->window()->isModal()))
            return;
        RunGuarded("de focusafhandeling", [&] { m_handler(from, to); });
    });
}
