#include "platform/IdleWork.h"

#include "platform/EventGuard.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QThread>
#include <QWidget>

#include <algorithm>
#include <limits>
#include <utility>

namespace {

QElapsedTimer& inputClock()
{
    static QElapsedTimer clock = [] {
        QElapsedTimer c;
        c.start();
        return c;
    }();
    return clock;
}

// On inputClock; before any input, far enough back to count as quiet.
qint64 s_lastInput = -IdleWork::kQuietMs;
// The event-loop level the last input was delivered at: a deeper loop runs inside a handler of input.
int s_inputLevel = std::numeric_limits<int>::max();

std::function<void(const std::string&)>& observer()
{
    static std::function<void(const std::string&)> o;
    return o;
}

bool isInput(QEvent::Type type)
{
    switch (type) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::InputMethod:
    case QEvent::ContextMenu:
        return true;
    default:
        return false;
    }
}

// A tick's wait while the user is busy elsewhere (a dialog, a menu).
constexpr int kBusyRetryMs = 250;
// The event loop's turn between two slices: input that came during a slice is delivered first.
constexpr int kTurnMs = 15;

} // namespace

IdleWork::IdleWork(QObject* parent) : QObject(parent)
{
    s_lastInput = std::max(s_lastInput, inputClock().elapsed());
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, [this] { Tick(); });
    if (QCoreApplication::instance() != nullptr)
        QCoreApplication::instance()->installEventFilter(this);
}

IdleWork::~IdleWork() = default;

void IdleWork::Add(std::string where, std::function<void()> slice, int afterMs)
{
    m_slices.push_back(Slice{std::move(where), std::move(slice), afterMs});
    if (m_slices.size() == 1) {
        m_lastEnded = inputClock().elapsed();
        Schedule(afterMs);
    }
}

qint64 IdleWork::SinceLastInput() { return inputClock().elapsed() - s_lastInput; }

void IdleWork::SetObserver(std::function<void(const std::string&)> o) { observer() = std::move(o); }

bool IdleWork::eventFilter(QObject* watched, QEvent* event)
{
    // Spontaneous or sent by a test, as a window's input: input of the user either way.
    if (isInput(event->type()) && watched->isWidgetType()) {
        s_lastInput = inputClock().elapsed();
        s_inputLevel = QThread::currentThread()->loopLevel();
    }
    return QObject::eventFilter(watched, event);
}

void IdleWork::Schedule(int ms) { m_timer.start(std::max(ms, 0)); }

bool IdleWork::InsideOtherLoop()
{
    return QThread::currentThread()->loopLevel() > s_inputLevel || QApplication::activeModalWidget() != nullptr ||
           QApplication::activePopupWidget() != nullptr;
}

void IdleWork::Tick()
{
    if (m_slices.empty())
        return;
    const qint64 now = inputClock().elapsed();
    const qint64 quiet = now - s_lastInput;
    if (quiet < kQuietMs) {
        Schedule(static_cast<int>(kQuietMs - quiet) + 1);
        return;
    }
    const qint64 due = m_lastEnded + m_slices.front().afterMs;
    if (now < due) {
        Schedule(static_cast<int>(due - now));
        return;
    }
    if (InsideOtherLoop()) {
        Schedule(kBusyRetryMs);
        return;
    }
    Slice slice = std::move(m_slices.front());
    m_slices.pop_front();
    if (observer())
        observer()(slice.where);
    RunGuarded(slice.where, slice.run);
    m_lastEnded = inputClock().elapsed();
    if (!m_slices.empty())
        Schedule(std::max(kTurnMs, m_slices.front().afterMs));
}
