/*
 * Plays the grids' beep through a swappable hook, falling back to QApplication::beep when none is
 * set; SetGridBeepHook hands back the old hook so it can be restored.
 */
#include "controls/GridBeep.h"

#include <QApplication>

namespace {

GridBeepHook s_beep;

} // namespace

void GridBeep()
{
    if (s_beep)
        s_beep();
    else
        QApplication::beep();
}

GridBeepHook SetGridBeepHook(GridBeepHook hook)
{
    GridBeepHook previous = std::move(s_beep);
    s_beep = std::move(hook);
    return previous;
}
