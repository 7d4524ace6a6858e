/*
 * Sends each beep to the installed handler, or to the application's beep while none is installed.
 */
#include "platform/Beep.h"

#include <QApplication>

#include <utility>

namespace {

BeepHandler s_handler;

} // namespace

void MessageBeep(BeepSound sound)
{
    if (s_handler) {
        s_handler(sound);
        return;
    }
    QApplication::beep();
}

BeepHandler SetBeepHandler(BeepHandler handler) { return std::exchange(s_handler, std::move(handler)); }
