#pragma once

#include <cstdint>
#include <functional>

// The system beep of the data-entry controls (a refused key, a type-ahead without a match). Tests install a
// recorder (tests/doubles/BeepRecorder.h) and count the beeps instead of hearing them.

enum class BeepSound : std::uint8_t { Default, Ok };

// Sounds the beep through the installed handler (the application's beep when none is installed).
void MessageBeep(BeepSound sound = BeepSound::Default);

using BeepHandler = std::function<void(BeepSound)>;
// Installs a handler (none: the application's beep again) and gives back the previous one.
BeepHandler SetBeepHandler(BeepHandler handler);
