#include "platform/DialogPlacement.h"

#include "base/ScopeGuard.h"
#include "platform/ScreenInfo.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QPointer>
#include <QScreen>
#include <QVariant>
#include <QWidget>

#include <algorithm>

namespace {

// Where the placer put a dialog, and the owner's frame it centred on; kept while the dialog is shown and neither
// the user nor the dialog itself has moved it.
constexpr const char* kPlacedAt = "zorpaPlacedAt";
constexpr const char* kPlacedSize = "zorpaPlacedSize";
constexpr const char* kPlacedOwner = "zorpaPlacedOwner";

const QWidget* ownerWindow(const QWidget* window, const QWidget* owner)
{
    if (owner == nullptr)
        owner = window->parentWidget();
    if (owner == nullptr || owner == window)
        owner = QApplication::activeWindow();
    if (owner != nullptr)
        owner = owner->window();
    if (owner == window || (owner != nullptr && !owner->isVisible()))
        owner = nullptr;
    return owner;
}

// Sizes and moves `window` so that it lies centred on `ownerFrame` (the work area's centre when empty) within
// `work`.
void placeOn(QWidget* window, const QRect& ownerFrame, const QRect& work)
{
    window->ensurePolished();
    if (!window->testAttribute(Qt::WA_Resized))
        window->adjustSize();
    // The frame the window system adds, as far as it is known already.
    const QRect frame = window->frameGeometry();
    const QSize margins(frame.width() - window->width(), frame.height() - window->height());
    const QRect placed = PlacedFrame(window->size() + margins, ownerFrame, work);
    const QSize inner = (placed.size() - margins)
                            .expandedTo(QSize(1, 1))
                            .boundedTo(window->maximumSize())
                            .expandedTo(window->minimumSize());
    if (inner != window->size())
        window->resize(inner);
    window->move(placed.topLeft());
}

// Places a dialog on every show the program makes (not on a show the window system reports). A dialog often
// takes its final size only after it is shown (its show handler fills texts and fonts, the layout runs later):
// while it still stands where it was put, every size the program gives it is placed again, so that it opens
// centred whatever size it settles on. Once the user or the dialog itself moves it, it stays where it is put.
class DialogPlacer final : public QObject
{
public:
    using QObject::QObject;

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        if ((type != QEvent::Show && type != QEvent::Resize && type != QEvent::Move && type != QEvent::Hide) ||
            !watched->isWidgetType())
            return false;
        auto* dialog = qobject_cast<QDialog*>(watched);
        if (dialog == nullptr || !dialog->isWindow() || m_placing)
            return false;
        if (type == QEvent::Show) {
            if (event->spontaneous())
                return false;
            const QWidget* owner = ownerWindow(dialog, nullptr);
            place(dialog, owner != nullptr ? owner->frameGeometry() : QRect(),
                  WorkArea(owner != nullptr ? owner : dialog));
            return false;
        }
        const QVariant at = dialog->property(kPlacedAt);
        if (!at.isValid())
            return false;
        const bool moved = dialog->pos() != at.toPoint();
        const bool resized = dialog->size() != dialog->property(kPlacedSize).toSize();
        if (type == QEvent::Hide || (event->spontaneous() && (moved || resized)) || (type == QEvent::Move && moved)) {
            forget(dialog);
        } else if (type == QEvent::Resize && !event->spontaneous() && resized && !moved) {
            place(dialog, dialog->property(kPlacedOwner).toRect(), WorkArea(dialog));
        }
        return false;
    }

private:
    void place(QDialog* dialog, const QRect& ownerFrame, const QRect& work)
    {
        m_placing = true;
        const ScopeExit done([this] { m_placing = false; });
        placeOn(dialog, ownerFrame, work);
        dialog->setProperty(kPlacedAt, dialog->pos());
        dialog->setProperty(kPlacedSize, dialog->size());
        dialog->setProperty(kPlacedOwner, ownerFrame);
    }

    static void forget(QDialog* dialog)
    {
        for (const char* name : {kPlacedAt, kPlacedSize, kPlacedOwner})
            dialog->setProperty(name, QVariant());
    }

    bool m_placing = false;
};

QPointer<DialogPlacer> s_placer;

} // namespace

QRect WorkArea(const QWidget* near)
{
    const ScreenInfo info = CurrentScreenInfo();
    const QScreen* screen = near != nullptr ? near->screen() : nullptr;
    if (screen == nullptr)
        screen = QGuiApplication::primaryScreen();
    // A screen fixed by a test differs from the real one: all of it is work area.
    if (screen == nullptr || screen->size() != QSize(info.width, info.height))
        return {0, 0, info.width, info.height};
    return screen->availableGeometry();
}

QRect PlacedFrame(const QSize& frameSize, const QRect& ownerFrame, const QRect& work)
{
    const int w = std::min(frameSize.width(), work.width());
    const int h = std::min(frameSize.height(), work.height());
    const QPoint centre = ownerFrame.isValid() ? ownerFrame.center() : work.center();
    int x = centre.x() - (w - 1) / 2;
    int y = centre.y() - (h - 1) / 2;
    x = std::clamp(x, work.left(), work.left() + work.width() - w);
    y = std::clamp(y, work.top(), work.top() + work.height() - h);
    return {x, y, w, h};
}

void PlaceInWorkArea(QWidget* window, const QWidget* owner)
{
    if (window == nullptr || !window->isWindow())
        return;
    owner = ownerWindow(window, owner);
    placeOn(window, owner != nullptr ? owner->frameGeometry() : QRect(), WorkArea(owner != nullptr ? owner : window));
}

void InstallDialogPlacement()
{
    if (s_placer || QCoreApplication::instance() == nullptr)
        return;
    s_placer = new DialogPlacer(QCoreApplication::instance());
    QCoreApplication::instance()->installEventFilter(s_placer);
}

void RemoveDialogPlacement() { delete s_placer.data(); }
