#include "platform/DialogPlacement.h"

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

// Places a dialog on every show the program makes (not on a show the window system reports).
class DialogPlacer final : public QObject
{
public:
    using QObject::QObject;

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        if ((type != QEvent::Show && type != QEvent::ShowToParent) || event->spontaneous() || !watched->isWidgetType())
            return false;
        auto* dialog = qobject_cast<QDialog*>(watched);
        if (dialog == nullptr || !dialog->isWindow())
            return false;
        if (type == QEvent::Show) {
            PlaceInWorkArea(dialog);
            dialog->setProperty(kPlacedSize, dialog->size());
        } else if (dialog->property(kPlacedSize).toSize() != dialog->size()) {
            // The dialog sized itself as it was shown: placed again for its new size.
            PlaceInWorkArea(dialog);
        }
        return false;
    }

private:
    static constexpr const char* kPlacedSize = "zorpaPlacedSize";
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
    if (owner == nullptr)
        owner = window->parentWidget();
    if (owner == nullptr || owner == window)
        owner = QApplication::activeWindow();
    if (owner != nullptr)
        owner = owner->window();
    if (owner == window || (owner != nullptr && !owner->isVisible()))
        owner = nullptr;
    window->ensurePolished();
    if (!window->testAttribute(Qt::WA_Resized))
        window->adjustSize();
    const QRect work = WorkArea(owner != nullptr ? owner : window);
    // The frame the window system adds, as far as it is known already.
    const QRect frame = window->frameGeometry();
    const QSize margins(frame.width() - window->width(), frame.height() - window->height());
    const QRect placed =
        PlacedFrame(window->size() + margins, owner != nullptr ? owner->frameGeometry() : QRect(), work);
    const QSize inner = (placed.size() - margins)
                            .expandedTo(QSize(1, 1))
                            .boundedTo(window->maximumSize())
                            .expandedTo(window->minimumSize());
    if (inner != window->size())
        window->resize(inner);
    window->move(placed.topLeft());
}

void InstallDialogPlacement()
{
    if (s_placer || QCoreApplication::instance() == nullptr)
        return;
    s_placer = new DialogPlacer(QCoreApplication::instance());
    QCoreApplication::instance()->installEventFilter(s_placer);
}

void RemoveDialogPlacement() { delete s_placer.data(); }
