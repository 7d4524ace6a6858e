#pragma once

#include <functional>

// The default beep of the grids (a refused key or click). A small seam until the program-wide beep is in
// platform/: tests install a counter.
void GridBeep();
using GridBeepHook = std::function<void()>;
// Installs the beep; an empty hook restores the application's beep. Returns the previous hook.
GridBeepHook SetGridBeepHook(GridBeepHook hook);
