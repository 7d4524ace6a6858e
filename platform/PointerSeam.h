#pragma once

#include <QPoint>

#include <functional>

// The mouse pointer's screen position, read and moved through one seam so tests can place it and see where the
// program moved it (tests/doubles/PointerRecorder.h). A platform that refuses pointer moves (Wayland, offscreen)
// simply ignores the move.

[[nodiscard]] QPoint PointerPos();
void MovePointer(QPoint globalPos);

// Where PointerPos and MovePointer go; empty functions: QCursor.
struct PointerHooks
{
    std::function<QPoint()> pos;
    std::function<void(QPoint)> move;
};
// Installs the hooks and gives back the previous ones.
PointerHooks SetPointerHooks(PointerHooks hooks);
