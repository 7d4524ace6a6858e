/*
 * Carries SIGTERM and SIGHUP into the event loop through a pipe. The handler writes one byte, a
 * QSocketNotifier on the read end fires on the GUI thread, and its slot drains the pipe, sets
 * s_requested and runs the stored callback at most once. Installing needs a QCoreApplication;
 * removing puts back the default actions and closes both pipe ends.
 */
#include "platform/Termination.h"

#include <QCoreApplication>
#include <QPointer>
#include <QSocketNotifier>

#include <csignal>
#include <fcntl.h>
#include <unistd.h>
#include <utility>

namespace {

int s_pipe[2] = {-1, -1};
QPointer<QSocketNotifier> s_notifier;
std::function<void()> s_end;
bool s_requested = false;

extern "C" void onTerminationSignal(int)
{
    const char wake = 1;
    // Only an async-signal-safe write; a full pipe already holds a wake-up.
    [[maybe_unused]] const ssize_t written = ::write(s_pipe[1], &wake, 1);
}

void setHandler(void (*handler)(int))
{
    struct sigaction action = {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int sig : {SIGTERM, SIGHUP})
        sigaction(sig, &action, nullptr);
}

} // namespace

void InstallTerminationHandler(std::function<void()> end)
{
    s_end = std::move(end);
    // A repeat install, or one made before the application exists, only replaces the callback.
    if (s_notifier || QCoreApplication::instance() == nullptr)
        return;
    // Non-blocking, so neither the handler's write nor the drain loop can stall.
    if (::pipe2(s_pipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    s_notifier = new QSocketNotifier(s_pipe[0], QSocketNotifier::Read, QCoreApplication::instance());
    QObject::connect(s_notifier, &QSocketNotifier::activated, s_notifier, [] {
        char drained[16];
        while (::read(s_pipe[0], drained, sizeof drained) > 0) {
        }
        s_requested = true;
        // Once: a second signal while the end runs is the same request.
        if (std::function<void()> run = std::exchange(s_end, nullptr))
            run();
    });
    // The handler comes last, once the pipe it writes to exists.
    setHandler(&onTerminationSignal);
}

void RemoveTerminationHandler()
{
    setHandler(SIG_DFL);
    delete s_notifier.data();
    s_end = nullptr;
    s_requested = false;
    for (int& fd : s_pipe) {
        if (fd >= 0)
            ::close(fd);
        fd = -1;
    }
}

bool TerminationRequested() { return s_requested; }
