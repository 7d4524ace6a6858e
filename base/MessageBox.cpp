/*
 * Routes message boxes to a handler installed at run time, and writes the text to standard error
 * with a default answer when none is installed. ShowMessageBox copies the handler under the mutex
 * and calls it outside the lock, so a handler may show boxes or install another handler without
 * deadlocking on the non-recursive mutex.
 */
#include "base/MessageBox.h"

#include "base/cp1252.h"

#include <cstdio>
#include <mutex>

namespace {

std::mutex s_handlerMutex;
MessageBoxHandler s_handler;

} // namespace

int DefaultModalResult(TMsgDlgButtons buttons)
{
    struct Pair
    {
        TMsgDlgBtn button;
        int result;
    };
    // Checked in this order, so Yes, No and Cancel together give mrYes, and mbHelp alone falls
    // through to mrOk.
    static constexpr Pair kOrder[] = {{mbOK, mrOk},       {mbYes, mrYes}, {mbRetry, mrRetry},  {mbIgnore, mrIgnore},
                                      {mbAbort, mrAbort}, {mbNo, mrNo},   {mbCancel, mrCancel}};
    for (const Pair& p : kOrder) {
        if (buttons & p.button)
            return p.result;
    }
    return mrOk;
}

int ShowMessageBox(std::string_view text, TMsgDlgType type, TMsgDlgButtons buttons, int helpContext)
{
    MessageBoxHandler handler;
    {
        std::lock_guard lock(s_handlerMutex);
        handler = s_handler;
    }
    MessageBoxRequest request{std::string(text), type, buttons, helpContext};
    if (handler)
        return handler(request);
    std::fprintf(stderr, "%s\n", cp1252ToUtf8(text).c_str());
    return DefaultModalResult(buttons);
}

MessageBoxHandler SetMessageBoxHandler(MessageBoxHandler handler)
{
    std::lock_guard lock(s_handlerMutex);
    MessageBoxHandler previous = std::move(s_handler);
    s_handler = std::move(handler);
    return previous;
}
