// Weak stand-ins for the grid's dialogs until the dialogs themselves are linked in: they change nothing.
#include "controls/KolSGrid32Dialogs.h"

__attribute__((weak)) bool RunGridCopyDialog(TKolomGrid& /*grid*/) { return false; }
__attribute__((weak)) bool RunCountryDialog(TKolomGrid& /*grid*/, int /*col*/, int /*row*/) { return false; }
__attribute__((weak)) bool RunDatePicker(TKolomGrid& /*grid*/, int /*col*/, int /*row*/) { return false; }
