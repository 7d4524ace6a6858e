#pragma once

#include "base/ScopedOverride.h"
#include "platform/PointerSeam.h"

#include <QPoint>

#include <vector>

// A fake mouse pointer at Position for the lifetime of the guard; every move is recorded (and moves it).
class PointerRecorder
{
public:
    explicit PointerRecorder(QPoint start = QPoint(-1000, -1000)) : Position(start) {}
    PointerRecorder(const PointerRecorder&) = delete;
    PointerRecorder& operator=(const PointerRecorder&) = delete;

    QPoint Position;
    std::vector<QPoint> Moves;

private:
    ScopedOverride<PointerHooks> m_installed{SetPointerHooks, PointerHooks{[this] { return Position; },
                                                                           [this](QPoint to) {
                                                                               Position = to;
                                                                               Moves.push_back(to);
                                                                           }}};
};
