#pragma once

#include "base/ScopedOverride.h"
#include "platform/Beep.h"

#include <vector>

// Records every beep for the lifetime of the guard instead of sounding it.
class BeepRecorder
{
public:
    [[nodiscard]] int Count() const { return static_cast<int>(Sounds.size()); }
    std::vector<BeepSound> Sounds;

private:
    ScopedOverride<BeepHandler> m_installed{SetBeepHandler, [this](BeepSound sound) { Sounds.push_back(sound); }};
};
