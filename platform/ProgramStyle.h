#pragma once

// The desktop's style for the whole program, with one change: the arrow a menu bar shows when its menus do not fit
// is read from the style when it is first drawn, not when the bar is made. Reading it at once loads the image
// readers for a button a normal window never shows (about 2.5 million instructions before the window maps).
// Installed once by the program's application object (GuardedApplication), before any window.
void InstallProgramStyle();
