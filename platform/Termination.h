#pragma once

#include <functional>

// The end of the session: SIGTERM (the desktop logging out or shutting down) and SIGHUP run `end` on the GUI
// thread, in the event loop, instead of killing the program mid-way; a signal handler itself may do next to
// nothing, so it only wakes the loop. Installing again replaces `end`. Tested in tests/app/SessionEnd_test.cpp.
void InstallTerminationHandler(std::function<void()> end);
// Puts the signals' default actions back and forgets `end`.
void RemoveTerminationHandler();
// Whether the system has asked the program to end (the signal reached the loop): from then on nothing may wait for
// the user, who is logging out.
[[nodiscard]] bool TerminationRequested();
