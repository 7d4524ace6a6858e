#include "platform/DialogPlacement.h"

#include "base/ScopeGuard.h"
#include "platform/ScreenInfo.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QMainWindow>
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

// The program's main window: the visible main window of the application, if any.
const QWidget* mainWindow()
{
    for (const QWidget* w : QApplication::topLevelWidgets())
        if (qobject_cast<const QMainWindow*>(w) != nullptr && w->isVisible() && !w->isMinimized())
            return w;
    return nullptr;
}

// The window a dialog or box belongs to: the owner named, else its parent's window, else the modal dialog or the
// active window it was opened from, else the window holding the focus, else the main window. A box that comes
// while no window is active (the window's own close button, a check run as the focus leaves, the end of another
// dialog) still opens over the window it belongs to, never at the centre of the screen.
const QWidget* ownerWindow(const QWidget* window, const QWidget* owner)
{
    const QWidget* const candidates[] = {owner,
                                         window->parentWidget(),
                                         QApplication::activeModalWidget(),
                                         QApplication::activeWindow(),
                                         QApplication::focusWidget(),
                                         mainWindow()};
    for (const QWidget* candidate : candidates) {
        if (candidate == nullptr)
            continue;
        candidate = candidate->window();
        if (candidate != window && candidate->isVisible() && !candidate->isMinimized())
            return candidate;
    }
    return nullptr;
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

QRect BesideFrame(const QSize& frameSize, const QRect& ownerFrame, const QRect& field, const QRect& work,
                  const QSize& minimum)
{
    const int w = std::min(frameSize.width(), work.width());
    const int h = std::min(frameSize.height(), work.height());
    if (!ownerFrame.isValid())
        return PlacedFrame({w, h}, ownerFrame, work);
    const auto centredY = [&](int height) {
        return std::clamp(ownerFrame.center().y() - (height - 1) / 2, work.top(), work.bottom() + 1 - height);
    };
    const auto centredX = [&](int width) {
        return std::clamp(ownerFrame.center().x() - (width - 1) / 2, work.left(), work.right() + 1 - width);
    };
    // Beside the owner: the side with the most room, as wide as the room allows.
    const int roomRight = work.right() - ownerFrame.right();
    const int roomLeft = ownerFrame.left() - work.left();
    const int besideWidth = std::min(w, std::max(roomRight, roomLeft));
    if (besideWidth >= std::min(w, minimum.width())) {
        const int x = roomRight >= roomLeft ? ownerFrame.right() + 1 : ownerFrame.left() - besideWidth;
        return {x, centredY(h), besideWidth, h};
    }
    // Else above or below it, as high as the room allows.
    const int roomBelow = work.bottom() - ownerFrame.bottom();
    const int roomAbove = ownerFrame.top() - work.top();
    const int besideHeight = std::min(h, std::max(roomBelow, roomAbove));
    if (besideHeight >= std::min(h, minimum.height())) {
        const int y = roomBelow >= roomAbove ? ownerFrame.bottom() + 1 : ownerFrame.top() - besideHeight;
        return {centredX(w), y, w, besideHeight};
    }
    const QRect centred = PlacedFrame({w, h}, ownerFrame, work);
    if (field.isEmpty() || !centred.intersects(field))
        return centred;
    // Over the owner, beside the field: the side that leaves the largest window.
    const int right = std::min(w, work.right() - field.right());
    const int left = std::min(w, field.left() - work.left());
    const int below = std::min(h, work.bottom() - field.bottom());
    const int above = std::min(h, field.top() - work.top());
    const int across = std::max(right, left);
    const int along = std::max(below, above);
    const bool acrossFits = across >= std::min(w, minimum.width());
    const bool alongFits = along >= std::min(h, minimum.height());
    if (acrossFits && (!alongFits || across * h >= w * along)) {
        const int x = right >= left ? field.right() + 1 : field.left() - left;
        return {x, centredY(h), across, h};
    }
    if (alongFits) {
        const int y = below >= above ? field.bottom() + 1 : field.top() - above;
        return {centredX(w), y, w, along};
    }
    return centred;
}

QRect OwnerFrameBesideHelp(const QRect& ownerFrame, const QSize& frameSize, const QRect& work, const QSize& minimum)
{
    if (!ownerFrame.isValid())
        return ownerFrame;
    const int want = std::min(frameSize.width(), work.width());
    const int roomRight = work.right() - ownerFrame.right();
    const int roomLeft = ownerFrame.left() - work.left();
    const int room = work.width() - ownerFrame.width();
    const int least = std::min(want, minimum.width());
    if (std::max(roomRight, roomLeft) >= least)
        return ownerFrame;
    QRect moved = ownerFrame;
    if (room >= least) {
        // Away from the side that has the most room already, by what that side lacks for the help's width.
        const int width = std::min(want, room);
        if (roomRight >= roomLeft)
            moved.moveLeft(ownerFrame.left() - (width - roomRight));
        else
            moved.moveLeft(ownerFrame.left() + (width - roomLeft));
        return moved;
    }
    // Too wide for the help beside it: up or down, so that the help fits above or below.
    const int wantHigh = std::min(frameSize.height(), work.height());
    const int roomBelow = work.bottom() - ownerFrame.bottom();
    const int roomAbove = ownerFrame.top() - work.top();
    const int roomHigh = work.height() - ownerFrame.height();
    const int leastHigh = std::min(wantHigh, minimum.height());
    if (std::max(roomBelow, roomAbove) >= leastHigh || roomHigh < leastHigh)
        return ownerFrame;
    const int height = std::min(wantHigh, roomHigh);
    if (roomBelow >= roomAbove)
        moved.moveTop(ownerFrame.top() - (height - roomBelow));
    else
        moved.moveTop(ownerFrame.top() + (height - roomAbove));
    return moved;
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
