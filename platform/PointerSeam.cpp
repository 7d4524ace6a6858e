/*
 * Routes pointer reads and moves through s_hooks; each of pos and move falls back to QCursor on
 * its own when its function is empty.
 */
#include "platform/PointerSeam.h"

#include <QCursor>

#include <utility>

namespace {

PointerHooks s_hooks;

} // namespace

QPoint PointerPos() { return s_hooks.pos ? s_hooks.pos() : QCursor::pos(); }

void MovePointer(QPoint globalPos)
{
    if (s_hooks.move)
        s_hooks.move(globalPos);
    else
        QCursor::setPos(globalPos);
}

PointerHooks SetPointerHooks(PointerHooks hooks) { return std::exchange(s_hooks, std::move(hooks)); }
